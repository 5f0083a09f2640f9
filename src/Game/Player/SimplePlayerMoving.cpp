/*
 * Walks while a direction is held and asks for idle on a release, a turn or lasting platform
 * contact. In Update a release or a turn does not return early, so the jump check and EndMoveFrame
 * still follow.
 */
#include "Game/Player/SimplePlayerMoving.h"

#include "Core/GameObject.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/SimpleMovementMachine.h"

void SimplePlayerMoving::Initialize()
{
    State::Initialize();
    mMachine = dynamic_cast<SimpleMovementMachine*>(GetMachine());
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
}

void SimplePlayerMoving::Enter()
{
    mTimeInState = 0.0f;
}

void SimplePlayerMoving::Update()
{
    SimpleMovementMachine* m = mMachine;
    if (!m)
        return;
    const bool right = IsRightHeld();
    if (right || IsLeftHeld())
    {
        // Right wins when both directions are held, as only its flag is passed on.
        m->Steer(right);
        if (m->mFacingRight != m->mPrevFacingRight)
        {
            m->mVelocityX = 0.0f;
            m->ChangeState("SimplePlayerIdle");
        }
    }
    else
    {
        m->mVelocityX = 0.0f;
        m->ChangeState("SimplePlayerIdle");
    }
    // Checked after the direction, so a jump pressed in the frame of a release or turn is the
    // later request.
    if (IsJumpPressed() && m->mCanJump)
    {
        m->ChangeState("SimplePlayerJumping");
        m->mCanJump = false;
    }
    m->EndMoveFrame();
}

void SimplePlayerMoving::OnCollisionPersisted(GameObject* other)
{
    if (!mMachine || !other || !other->HasTag("Platform"))
        return;
    mMachine->mCanJump = true;
    mMachine->ChangeState("SimplePlayerIdle");
}
