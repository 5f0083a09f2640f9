/*
 * Alternates between walking and waiting until the player enters the detection box, which leads to
 * DoPath. mWalking picks the half of Update that runs: a walk ends by distance, a wait by time.
 * The state has to belong to a BasicEnemyMachine, since Initialize casts the machine to that type
 * for the other methods.
 */
#include "Game/Enemies/BasicEnemyDeChill.h"

#include <cmath>

#include "Core/GameObject.h"
#include "Game/Enemies/BasicEnemyMachine.h"
#include "Platform/Random.h"

namespace
{
constexpr float kIdleAfter = 1.0f; // seconds of waiting before the idle look
}

void BasicEnemyDeChill::Initialize()
{
    BasicEnemyState::Initialize();
    mBasic = dynamic_cast<BasicEnemyMachine*>(mMachine);
}

void BasicEnemyDeChill::Enter()
{
    mWalkedDistance = 0.0f;
    mWalking = true;
    mBasic->Play("Basic_Walk");
    mBasic->mDirection = mBasic->DirectionFromFacing();
    mBasic->ShowFacing();
    mTimeInState = 0.0f;
}

void BasicEnemyDeChill::Update()
{
    if (mBasic->PlayerInDetectionBox())
    {
        mBasic->Growl("./data/Sounds/detection_grrr.mp3");
        mBasic->ChangeState("DoPath");
    }
    if (mWalking)
    {
        const float step = mBasic->mWanderingVelocity * FrameTime() * mBasic->mDirection;
        mBasic->MoveBy(step);
        // The sum is signed, so it measures the distance from where the walk began: 30 one way and
        // 30 back make 0, not 60.
        mWalkedDistance += step;
        if (std::fabs(mWalkedDistance) >= mBasic->mWanderingDistance)
        {
            mBasic->Play("Basic_Idle02");
            mWalkedDistance = 0.0f;
            mWalking = false;
            mTimeInState = 0.0f;
        }
        return;
    }
    if (mTimeInState >= kIdleAfter)
        mBasic->PlayUnlessPlaying("Basic_Idle02");
    if (mTimeInState >= mBasic->mWaitingTime)
    {
        // Remainders 6 to 10 turn the enemy, five of the eleven from 0 to 10, so slightly less
        // than half.
        if (Random::Next() % 11 > 5)
            TurnWithDirection();
        mBasic->Play("Basic_Walk");
        mWalking = true;
    }
}

void BasicEnemyDeChill::OnCollisionStarted(GameObject* other)
{
    if (other && (other->HasTag("Wall") || (mWalking && other->HasTag("Platform"))))
        TurnWithDirection();
}
