/*
 * Blends the view down from the size Enter remembered, then hands the camera to the state named by
 * mReturnState. SetReturnState has to name that state before the timer in Update reaches 1, and
 * Enter restarts the timer on each visit.
 */
#include "Game/Camera/CameraPurificationState.h"

#include "Engine/Console.h"
#include "Game/Camera/CameraArenaState.h"
#include "Game/Camera/CameraEffect.h"
#include "Game/Camera/CameraMachine.h"

void CameraPurificationState::SetReturnState(const std::string& stateName)
{
    if (stateName != GetName())
        mReturnState = stateName;
}

void CameraPurificationState::Enter()
{
    Console::Instance()->Print("CameraPurificationState Entered\n");
    mTimer = 0.0f;
    if (!Ready())
        return;
    CameraEffect bounce(CameraEffect::kBounce, 1.0f);
    bounce.mRiseTime = 0.5f;
    bounce.mBouncePeriod = 1.0f;
    mCamera->AddEffect(bounce);
    mRememberedViewSize = GetViewSize();
}

void CameraPurificationState::Update()
{
    if (!Ready())
        return;
    mTimer += FrameTime() * kTimeScale;
    if (mTimer < 1.0f)
    {
        // Halfway, at mTimer 0.5, a remembered width of 1600 gives 800 + 400 = 1200.
        SetViewSize(mRememberedViewSize * (1.0f - mTimer) + mRememberedViewSize * 0.5f * mTimer);
        return;
    }
    if (mReturnState == "CameraFollowStateFollow")
    {
        mCamera->ChangeState("CameraFollowStateIdle");
        return;
    }
    mCamera->ChangeState(mReturnState);
    if (mReturnState == "CameraArenaState")
        if (auto* arena = mCamera->FindCameraState<CameraArenaState>())
            arena->mReturn = true;
}
