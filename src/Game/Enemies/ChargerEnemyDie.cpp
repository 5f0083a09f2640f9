/*
 * Waits out the death animation, then takes the enemy apart once, guarded by mDone. The order
 * matters: the debris needs the owner's transform and space, so it is spawned before the
 * destruction request, and the machine is emptied only after the tick because this state is still
 * running.
 */
#include "Game/Enemies/ChargerEnemyDie.h"

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/ChargerEnemyMachine.h"
#include "Game/Enemies/EnemyRules.h"
#include "Graphics/Renderable.h"
#include "Space/Space.h"

void ChargerEnemyDie::Initialize()
{
    ChargerEnemyState::Initialize();
    mDone = false;
}

void ChargerEnemyDie::Enter()
{
    Play("Charger_Death", false);
    mTimeInState = 0.0f;
}

void ChargerEnemyDie::Update()
{
    if (!mCharger || mDone || static_cast<double>(mTimeInState) <= kDeathSeconds)
        return;
    mDone = true;
    mCharger->LeaveGroup();
    mCharger->mArena.RemoveEnemy(mOwner);
    if (mCharger->mTransform && mOwner)
    {
        auto* renderable = mOwner->GetComponent<Renderable>();
        const bool flipped = renderable && renderable->GetFlipX();
        const float f = flipped ? 1.0f : -1.0f;
        // Half the width, signed by facing. With a width of 100, a flipped enemy has h = 50 and
        // its arms appear at +75 and legs at -80; unflipped, the signs swap.
        const float h = f * mCharger->mTransform->GetWorldScale().x / 2.0f;
        const glm::vec3 at = mCharger->mTransform->GetWorldPosition();
        const struct
        {
            const char* name;
            glm::vec3 offset;
        } pieces[] = {{"ChargerArms", {1.5f * h, 15.0f, 0.0f}},
                      {"ChargerBody", {25.0f * f, 40.0f, 0.0f}},
                      {"ChargerHead", {4.0f * h, 25.0f, 0.0f}},
                      {"ChargerLegs", {-1.6f * h, 15.0f, 0.0f}}};
        for (const auto& piece : pieces)
            EnemyRules::SpawnDebris(piece.name, mOwner->GetSpace(), at + piece.offset, flipped);
    }
    if (mOwner && mOwner->GetSpace())
        mOwner->GetSpace()->DestroyObject(mOwner);
    mCharger->EmptyAfterTick();
}
