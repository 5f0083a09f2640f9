/*
 * Serves as the resting state from which the other moves start, and handles crouching. Each update
 * tests jump, walk and dash as one chain, then attacks and special moves, whose requests can
 * follow in the same update. Vertical speed picks between the idle and fall animations, and the
 * machine's mCrouching remembers which collision box is in use.
 */
#include "Game/Player/PlayerIdle.h"

#include "Core/GameObject.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/MovementMachine.h"
#include "Physics/Collider.h"

namespace
{
constexpr const char* kIdle = "Tavik_Idle";
constexpr const char* kFall = "Tavik_Jump/Tavik_Jump_Down4";
constexpr const char* kCrouch = "Tavik_Crouch";
constexpr float kStandingHeight = 112.0f, kStandingLift = 56.0f;
constexpr float kCrouchingHeight = 37.0f, kCrouchingOffset = 18.0f;
} // namespace

void PlayerIdle::Enter()
{
    mTimeInState = 0.0f;
    if (!mMachine || !mMachine->mSkeleton)
        return;
    if (mMachine->VerticalVelocity() < -100.0f)
        mMachine->PlayUnlessCurrent(kFall, false);
    else
        mMachine->PlayAnimation(kIdle, true);
}

void PlayerIdle::Update()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    m->StopBodyHorizontal();

    // Jump heads the chain even in the air: pressed there it starts nothing, but walking, dashing
    // and the stop below are skipped for this update.
    if (IsJumpPressed())
    {
        if (m->mGrounded)
        {
            m->ChangeState("PlayerJumping");
            m->mGrounded = false;
        }
    }
    else if (IsRightHeld() || IsLeftHeld())
        m->ChangeState("PlayerMoving");
    else if (IsDashPressed() && m->CanDash())
        m->ChangeState("PlayerDashingFast");
    else
        m->mVelocityX = 0.0f;

    if (m->BufferAttackInput() != 0)
        m->SelectComboState();
    m->ApplyVelocity();

    const float vy = m->VerticalVelocity();
    if (vy < -100.0f)
        m->PlayUnlessCurrent(kFall, false);
    if (vy > -0.1f && vy < 0.1f)
        m->PlayUnlessCurrent(kIdle, false);

    if (IsUpAttackInput())
    {
        // BufferAttackInput above may have stored this press; clearing keeps it from counting as a
        // combo press later.
        m->mInputBuffer.clear();
        m->ChangeState("PlayerUpwardsAttack");
    }
    if (m->mAirborne && IsDownHeld() && IsHeavyAttackPressed())
        m->ChangeState("PlayerGroundSlam");
    if (MovementMachine::IsCallPressed())
        m->ChangeState("TheCall");

    // Crouching shrinks the collision box, standing up gives it back.
    Collider* collider = m->mCollider;
    if (IsDownHeld())
    {
        if (!m->mCrouching)
        {
            m->PlayAnimation(kCrouch, false);
            if (collider && mTransform)
            {
                TransformComponent& box = collider->GetTransform();
                box.SetWorldScale({box.GetWorldScale().x, kCrouchingHeight});
                box.SetWorldPosition(mTransform->GetWorldPosition() + glm::vec3(kCrouchingOffset));
            }
        }
        else
            m->PlayAnimation(kCrouch, false);
        // Kept in the machine, so a player who left this state crouched stands up on the next
        // update here without Down held.
        m->mCrouching = true;
    }
    else if (m->mCrouching)
    {
        if (collider && mTransform)
        {
            TransformComponent& box = collider->GetTransform();
            box.SetWorldScale({box.GetWorldScale().x, kStandingHeight});
            // The lift of 56 is half the standing height of 112: with the player at y 10 the box
            // goes to y 66.
            box.SetWorldPosition(mTransform->GetWorldPosition() + glm::vec3(0.0f, kStandingLift, 0.0f));
        }
        m->mCrouching = false;
    }
}
