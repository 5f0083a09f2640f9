/*
 * Times the charger's daze against mTimeStunned: a turn at half time, then the ticket's hand-over
 * and the return to idle, while hits from non-enemy hitboxes only change the animation.
 */
#include "Game/Enemies/ChargerEnemyStunned.h"

#include "Core/GameObject.h"
#include "Game/Enemies/ChargerEnemyMachine.h"
#include "Game/Enemies/ChargerTicketer.h"
#include "Game/Player/Hitbox.h"

void ChargerEnemyStunned::Enter()
{
    Play("Charger_Damage_02", false);
    mTurned = false;
    mTimeInState = 0.0f;
}

void ChargerEnemyStunned::Update()
{
    if (!mCharger)
        return;
    // With mTimeStunned at 2, the first Update at 1 second or later turns the charger once; the
    // return leaves the ending to a later Update, even if the full time has already passed.
    if (mTimeInState >= mCharger->mTimeStunned / 2.0f && !mTurned)
    {
        mCharger->SetLookingRight(!mCharger->mLookingRight);
        mTurned = true;
        return;
    }
    if (mTimeInState < mCharger->mTimeStunned)
        return;
    if (mCharger->mHasTicket && mCharger->mTicketer)
        mCharger->mTicketer->HandOver();
    mCharger->ChangeState("ChargerEnemyIdle");
}

void ChargerEnemyStunned::OnCollisionStarted(GameObject* other)
{
    if (!other || !other->HasTag("Hitbox"))
        return;
    auto* hitbox = other->GetComponent<Hitbox>();
    if (hitbox && !hitbox->Enemy)
        PlayUnlessPlaying("Charger_Damage_01", false);
}
