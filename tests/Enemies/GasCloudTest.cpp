/*
 * Checks the two kinds of gas, one that stays put and one that drifts, against a player and
 * against their own lifetimes. Damage is a small amount taken per frame of contact, and a life
 * that runs out disables the object instead of destroying it. That lets the same object be enabled
 * again, with its clock back at zero.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/GasCloud.h"
#include "Game/Enemies/GasExplosion.h"
#include "Game/Player/Health.h"
#include "Support/FlockGasRig.h"

namespace
{
using json = nlohmann::json;

TEST(GasCloud, HurtsEveryFrameOfAContinuingContactThenSwitchesItselfOff)
{
    struct Case
    {
        const char* type;
        json keys;
        bool canBeDamaged;
        float perFrame;
    };
    // Ten frames at 0.04 take 0.4, leaving 99.6. The last two rows must leave 100: a player who
    // cannot be damaged loses nothing, and negative damage does not heal.
    const Case cases[] = {
        {"GasCloud", {{"mDamage", 0.04}, {"mLifeTime", 10.0}}, true, 0.04f},
        {"GasExplosion", {{"mDamage", 0.04}, {"mLifeTime", 10.0}, {"mVelocity", 0.0}}, true, 0.04f},
        {"GasCloud", {{"mDamage", 0.04}, {"mLifeTime", 10.0}}, false, 0.0f},
        {"GasCloud", {{"mDamage", -1.0}, {"mLifeTime", 10.0}}, true, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.keys.dump() << " " << c.canBeDamaged);
        // Away from the player until the test moves it there.
        FlockGasRig rig(std::vector<json>{FlockGasRig::Gas(c.type, "Gas", 800, 500, 500, c.keys)});
        ASSERT_TRUE(rig.Started());
        rig.Enemies().HoldPlayerAt({0.0f, -40.0f});
        Health* health = PlayerRig::PlayerHealth();
        health->can_get_damaged = c.canBeDamaged;
        rig.Step();
        EnemyRig::Place("Gas", {0.0f, -40.0f});
        // The frame the contact starts takes nothing.
        rig.Step();
        EXPECT_FLOAT_EQ(health->mHealth, 100.0f);
        rig.Step(10);
        EXPECT_NEAR(health->mHealth, 100.0f - 10.0f * c.perFrame, 1e-4f);
    }
    // A life of 0 ends in the first update.
    FlockGasRig rig(std::vector<json>{FlockGasRig::Gas("GasCloud", "Gas", 800, 500, 500, {{"mLifeTime", 0.0}})});
    ASSERT_TRUE(rig.Started());
    GameObject* gas = EnemyRig::Find("Gas");
    EXPECT_FALSE(gas->IsEnabled());
    EXPECT_EQ(gas->GetComponent<GasCloud>()->mLifeClock, 0.0f);
}

TEST(GasExplosion, DriftsUntilItsLifeIsOverAndDrawsANewDirectionWhenSwitched)
{
    FlockGasRig rig(std::vector<json>{
        FlockGasRig::Gas("GasExplosion", "Gas", 800, 500, 500, {{"mLifeTime", 0.5}, {"mVelocity", 120.0}})});
    ASSERT_TRUE(rig.Started());
    GameObject* gas = EnemyRig::Find("Gas");
    auto* puff = gas->GetComponent<GasExplosion>();
    const glm::vec3 start = EnemyRig::PositionOf("Gas");
    rig.Step(10);
    // The tolerance of 2.5 around 22 also admits the 20 units of exactly ten frames.
    const glm::vec3 moved = EnemyRig::PositionOf("Gas") - start;
    // A unit direction at 120 units a second: about 2 units a frame over the 11 frames so far.
    EXPECT_NEAR(glm::length(glm::vec2(moved)), 120.0f * 11.0f / 60.0f, 2.5f);
    EXPECT_NEAR(glm::length(puff->mDirection), 1.0f, 1e-5f);
    // Half a second is 30 frames, and 10 + 25 goes past it.
    rig.Step(25);
    EXPECT_FALSE(gas->IsEnabled());
    EXPECT_EQ(puff->mLifeClock, 0.0f);
    const glm::vec2 before = puff->mDirection;
    gas->SetEnabled(true);
    // No step lies in between, so enabling itself must draw the new direction.
    EXPECT_NE(puff->mDirection, before);
    EXPECT_NEAR(glm::length(puff->mDirection), 1.0f, 1e-5f);
    EXPECT_TRUE(gas->IsEnabled());
}
} // namespace
