/*
 * Sets the dash speed and animation on entry, then moves the player once and hands over to the
 * recovery state on the first update, with the speed kept in the machine.
 */
#include "Game/Player/HoverBoardEntryState.h"

#include "Game/Player/MovementMachine.h"
#include "Graphics/SkeletonRenderable.h"

void HoverBoardEntryState::Initialize()
{
    State::Initialize();
    mMachine = dynamic_cast<MovementMachine*>(GetMachine());
}

void HoverBoardEntryState::Enter()
{
    if (!mMachine)
        return;
    if (mMachine->mSkeleton)
        mMachine->mSkeleton->SetAnimation("Tavik_Hoverboard", true);
    mMachine->mVelocityX = mMachine->mFacingRight ? kDashSpeed : -kDashSpeed;
}

void HoverBoardEntryState::Update()
{
    if (!mMachine)
        return;
    mMachine->ApplyVelocity();
    mMachine->ChangeState("HoverBoardEntryStateRecovery");
}
