/*
 * Alternates between standing and walking until the player is in sight and the ticket is held.
 * Direction and facing live in the machine, so they carry over between walks and into the charge.
 */
#include "Game/Enemies/ChargerEnemyIdle.h"

#include <cmath>

#include "Core/GameObject.h"
#include "Game/Enemies/ChargerEnemyMachine.h"
#include "Platform/Random.h"

void ChargerEnemyIdle::Initialize()
{
    ChargerEnemyState::Initialize();
    mWalkedDistance = 0.0f;
    mPickDirection = true;
    mWalking = false;
}

void ChargerEnemyIdle::Enter()
{
    mWalkedDistance = 0.0f;
    mPickDirection = true;
    mWalking = false;
    Play("Charger_Idle_02", true);
    mTimeInState = 0.0f;
}

void ChargerEnemyIdle::Update()
{
    if (!mCharger)
        return;
    // CanSeePlayer is asked first and turns the charger toward a visible player, so this happens
    // even without the ticket.
    if (mCharger->CanSeePlayer() && mCharger->mHasTicket)
        mCharger->ChangeState("ChargerEnemyCharge");
    if (mWalking)
    {
        const float step = mCharger->mWanderingVelocity * FrameTime() * mCharger->mDirection;
        MoveX(step);
        // The sum is signed, hence the fabs: steps of -5 reach a distance of 20 on the fourth.
        mWalkedDistance += step;
        if (std::fabs(mWalkedDistance) >= mCharger->mWanderingDistance)
        {
            Play("Charger_Idle_02", true);
            mWalkedDistance = 0.0f;
            mWalking = false;
            mTimeInState = 0.0f;
        }
        return;
    }
    if (mTimeInState >= 1.0f)
        PlayUnlessPlaying("Charger_Idle_01", true);
    if (mTimeInState >= mCharger->mWaitingTime)
    {
        if (mPickDirection)
        {
            // Remainders 6 to 10 mean right and 0 to 5 left.
            const bool right = Random::Next() % 11 > 5;
            mCharger->mDirection = right ? 1.0f : -1.0f;
            mCharger->SetLookingRight(right);
        }
        else
            mPickDirection = true;
        Play("Charger_Walk", true);
        mWalking = true;
    }
}

void ChargerEnemyIdle::OnCollisionStarted(GameObject* other)
{
    if (!mCharger || !other || !(other->HasTag("Wall") || (mWalking && other->HasTag("Platform"))))
        return;
    Play("Charger_Idle_02", true);
    mWalkedDistance = 0.0f;
    // The turn below already chose the way out, so the next walk keeps it instead of drawing one
    // that might lead back into the obstacle.
    mPickDirection = false;
    mWalking = false;
    mTimeInState = 0.0f;
    mCharger->mDirection = -mCharger->mDirection;
    mCharger->SetLookingRight(!mCharger->mLookingRight);
}
