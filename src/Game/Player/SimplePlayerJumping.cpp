/*
 * Launches the owner by setting its body's vertical speed on entry, then steers it until it
 * touches an object tagged "Platform".
 */
#include "Game/Player/SimplePlayerJumping.h"

#include "Core/GameObject.h"
#include "Engine/InputManager.h"
#include "Game/Player/SimpleMovementMachine.h"
#include "Physics/RigidBody.h"

void SimplePlayerJumping::Initialize()
{
    State::Initialize();
    mMachine = dynamic_cast<SimpleMovementMachine*>(GetMachine());
}

void SimplePlayerJumping::Enter()
{
    if (mMachine && mMachine->mRigidBody)
        mMachine->mRigidBody->Velocity.y = SimpleMovementMachine::kJumpSpeed;
    mDoubleJumped = false;
}

void SimplePlayerJumping::Update()
{
    SimpleMovementMachine* m = mMachine;
    if (!m)
        return;
    if (IsRightHeld() || IsLeftHeld())
        m->Steer(IsRightHeld());
    else
        m->mVelocityX = 0.0f;
    // A turn discards the speed Steer has just changed: moving right at 300 and pressing left
    // gives 0 in this frame, and leftward speed builds from rest in the next.
    if (m->mFacingRight != m->mPrevFacingRight)
        m->mVelocityX = 0.0f;
    if (IsJumpPressed() && !mDoubleJumped)
    {
        // The speed is set, not added, so a fall at -400 still becomes a rise at 600.
        if (m->mRigidBody)
            m->mRigidBody->Velocity.y = SimpleMovementMachine::kJumpSpeed;
        mDoubleJumped = true;
    }
    m->EndMoveFrame();
}

void SimplePlayerJumping::OnCollisionStarted(GameObject* other)
{
    if (!mMachine || !other || !other->HasTag("Platform"))
        return;
    mMachine->mCanJump = true;
    mMachine->ChangeState("SimplePlayerIdle");
}
