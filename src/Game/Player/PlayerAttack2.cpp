/*
 * Plays the second attack of a combo, found as the follow-up to the last record by the second
 * buffered press. Enter settles the record and whether the laser is armed; Update hits, fires the
 * beam at most once, lunges and moves on by the number of buffered presses. Exit passes the record
 * index on.
 */
#include "Game/Player/PlayerAttack2.h"

#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/AttackRecord.h"
#include "Game/Player/MovementMachine.h"

namespace
{
constexpr int kLaserRecord = 5; // PointBlankNormal3
}

void PlayerAttack2::Enter()
{
    mLaserArmed = mLaserFired = false;
    // Read before BeginStep, which calls LeaveCombo on an empty buffer. It stays false without a
    // machine, so the flag below is set only through a valid pointer.
    const bool empty = mMachine && mMachine->mInputBuffer.empty();
    if (!BeginStep())
    {
        if (empty)
            mMachine->mSkipAttackUpdate = true;
        return;
    }
    if (!TakeFollowUp(1))
        return;
    MovementMachine* m = mMachine;
    mLaserArmed = mRecordIndex == kLaserRecord && m->mLaserObject && m->mLaser;
    if (!mRecord->mAnimation.empty())
        m->PlayAnimation(mRecord->mAnimation.c_str(), false);
    m->TurnToHeldSide(2);
}

void PlayerAttack2::Update()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    if (m->mSkipAttackUpdate)
    {
        m->mSkipAttackUpdate = false;
        return;
    }
    const AttackRecord* record = Playing();
    if (!record)
        return;
    const AttackRecord& r = *record;
    const float t = mTimeInState;
    const float s = m->FacingSign();
    const bool onGround = !m->mAirborne;

    if (IsJumpPressed())
        m->LeaveCombo("PlayerJumping");
    if (IsDashPressed() && m->CanDash())
        m->LeaveCombo("PlayerDashingFast");
    if (t > r.Delay && m->mAttackHitboxObject)
    {
        if (mLaserArmed && !mLaserFired && m->mTransform)
        {
            mLaserFired = true;
            const glm::vec3& p = m->mTransform->GetWorldPosition();
            // With the player at x 100, y 0 and s at -1, the beam starts at x 50, y 75.
            m->FireBeam(m->mLaserObject, m->mLaser, {p.x + 50.0f * s, p.y + 75.0f, p.z}, nullptr, nullptr, false);
        }
        m->HitWithRecord(r);
        if (onGround)
            m->mVelocityX = s * r.Displacement.x;
    }
    m->BufferAttackInput();
    if (t >= r.Displacement.y)
        m->mVelocityX = 0.0f;
    else
    {
        if (onGround)
            m->mVelocityX = static_cast<float>(m->LungeVelocity(r, t));
        m->ApplyVelocity();
        m->MoveAttackHitbox(m->mAttackHitboxObject, r.Displacement.x);
    }
    if (r.InputMargin.x < t && t < r.InputMargin.y)
        m->BufferAttackInput();
    // {1, 1} ends in PlayerIdle; {1, 1, 2} goes on, and PlayerAttack3 takes the 2 at position 2.
    if (t > r.Time + r.Recovery)
        m->ChangeState(m->mInputBuffer.size() < 3 ? "PlayerIdle" : "PlayerAttack3");
}

void PlayerAttack2::Exit()
{
    if (mMachine && mRecord && mRecord->mNextLight == AttackRecord::kNone)
        mMachine->ResetCombo();
    EndStep();
}
