/*
 * Eases a bird part of the way to its idle target each frame and adds a vertical bob from a clock
 * held once for the whole class. Within 10 units sideways of the target, the flock picks the next
 * one and the bird turns; the attacker flag ends the state.
 */
#include "Game/Enemies/FlyingEnemyNewIddle.h"

#include <cmath>

#include "Game/Enemies/FlockComp.h"
#include "Game/Enemies/FlyingEnemyMachine.h"
#include "Graphics/SkeletonRenderable.h"

void FlyingEnemyNewIddle::Initialize()
{
    State::Initialize();
    mBird = dynamic_cast<FlyingEnemyMachine*>(mMachine);
}

void FlyingEnemyNewIddle::Enter()
{
    if (mBird && mBird->mSkeleton)
        mBird->mSkeleton->SetAnimation("Flying_Idle", true);
}

void FlyingEnemyNewIddle::Update()
{
    if (!mBird)
        return;
    FlyingEnemyMachine& bird = *mBird;
    if (bird.mFlock)
    {
        const float f = bird.mIdleLerp;
        // With f = 0.1, a bird 100 units away closes 10 units this frame and 9 the next, bob
        // aside.
        glm::vec3 position = bird.GetPosition() * (1.0f - f) + bird.mIdleTarget * f;
        position.y += 0.8f * std::sin(0.5f * FlyingEnemyMachine::sBobClock);
        bird.SetPosition(position);
        if (std::abs(bird.mIdleTarget.x - position.x) <= 10.0f)
            bird.Face(bird.mFlock->PickIdleTarget(bird));
    }
    if (bird.mAttacker)
        bird.ChangeState("FlyingEnemyDartAnticipation");
    FlyingEnemyMachine::sBobClock += 0.016f;
}

void FlyingEnemyNewIddle::OnCollisionStarted(GameObject* other)
{
    if (mBird)
        mBird->TakeContact(other, false);
}
