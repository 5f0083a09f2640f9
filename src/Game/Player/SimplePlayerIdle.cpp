/*
 * Waits for input and asks the machine for the next state. The checks form one chain, jump before
 * direction before dash, so a jump wins when several are pressed together. With no input the
 * horizontal velocity is zeroed.
 */
#include "Game/Player/SimplePlayerIdle.h"

#include "Core/GameObject.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/SimpleMovementMachine.h"

void SimplePlayerIdle::Initialize()
{
    State::Initialize();
    mMachine = dynamic_cast<SimpleMovementMachine*>(GetMachine());
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
}

void SimplePlayerIdle::Enter()
{
    mTimeInState = 0.0f;
    if (mMachine)
        mMachine->mCanJump = true;
}

void SimplePlayerIdle::Update()
{
    if (!mMachine)
        return;
    if (IsJumpPressed())
    {
        if (mMachine->mCanJump)
            mMachine->ChangeState("SimplePlayerJumping");
        // Spent at takeoff; entering idle gives it back.
        mMachine->mCanJump = false;
    }
    else if (IsRightHeld() || IsLeftHeld())
        mMachine->ChangeState("SimplePlayerMoving");
    else if (IsDashPressed())
        mMachine->ChangeState("SimplePlayerDashingFast"); // not one of its states: nothing switches
    else
        mMachine->mVelocityX = 0.0f;
    // Also runs after a requested switch, so the frame that leaves idle still moves.
    mMachine->ApplyVelocity();
}
