/*
 * Checks what a gas enemy's state machine does to its clouds and explosions when it is removed,
 * and how a gas explosion picks its direction. The first test hangs a machine on a brain inside a
 * real Space, so the deletion marks can be read from objects the space created. The second works
 * on a lone explosion with a seeded random source.
 */
#include <memory>

#include <gtest/gtest.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/State.h"
#include "Game/Enemies/GasEnemyMachine.h"
#include "Game/Enemies/GasExplosion.h"
#include "Platform/Random.h"
#include "Space/Space.h"

namespace
{
TEST(GasEnemyMachine, ShutdownQueuesThePoolThenDropsTheStates)
{
    std::unique_ptr<Space> space(Factory::Instance()->Create<Space>());
    GameObject* enemy = space->CreateObject("GasEnemy");
    GameObject* cloud = space->CreateObject("Cloud");
    GameObject* explosion = space->CreateObject("Explosion");
    auto* brain = static_cast<BrainComponent*>(enemy->AddComponent(Factory::Instance()->Create<BrainComponent>()));
    auto* machine = static_cast<GasEnemyMachine*>(brain->AddMachine(Factory::Instance()->Create<GasEnemyMachine>()));
    machine->AddState(new State("GasIdle"));
    machine->ChangeState("GasIdle");
    machine->Update();
    machine->mGasClouds = {cloud};
    machine->mExplosions[0] = explosion;
    // An object the space no longer holds (already gone with an emptied space) is left alone.
    GameObject stray;
    machine->mExplosions[1] = &stray;

    // Removal shuts the machine down, which marks the objects deleted without freeing them at
    // once; the pointers can still be read below.
    brain->RemoveMachine(machine);
    EXPECT_TRUE(cloud->IsDeleted());
    EXPECT_TRUE(explosion->IsDeleted());
    EXPECT_FALSE(stray.IsDeleted());
    EXPECT_FALSE(enemy->IsDeleted());
    EXPECT_TRUE(brain->GetMachines().empty());

    // Destruction after an explicit shutdown finds nothing left to queue or delete.
    GasEnemyMachine alone;
    alone.AddState(new State("GasIdle"));
    // The cloud already carries its deletion mark from the first half, and this machine hangs on
    // no brain.
    alone.mGasClouds = {cloud};
    alone.Shutdown();
    EXPECT_TRUE(alone.GetStates().empty());
    EXPECT_TRUE(alone.mGasClouds.empty());
}

TEST(GasExplosion, EnablingDrawsANewUnitDirection)
{
    // A fixed seed repeats the same draws on each run, so the inequality at the end cannot fail by
    // chance.
    Random::Seed(7);
    GasExplosion explosion;
    explosion.SetEnabled(false);
    EXPECT_FALSE(explosion.IsEnabled());
    const glm::vec2 first = explosion.mDirection;
    EXPECT_NEAR(first.x * first.x + first.y * first.y, 1.0f, 1e-5f);
    explosion.SetEnabled(true);
    EXPECT_TRUE(explosion.IsEnabled());
    EXPECT_NE(explosion.mDirection, first);
}
} // namespace
