/*
 * Blends camera position and view size with one shared progress, from the values Enter saved to
 * the focus values, and writes nothing once progress reaches 1.
 */
#include "Game/Camera/CameraStaticState.h"

#include "Engine/Console.h"

void CameraStaticState::Enter()
{
    Console::Instance()->Print("CameraStaticState Entered\n");
    mProgress = 0.0f;
    if (!Ready())
        return;
    mRememberedPosition = CameraPosition();
    // Equal depths at both ends keep z constant through the blend.
    mFocusPosition.z = mRememberedPosition.z;
    mRememberedViewSize = GetViewSize();
}

void CameraStaticState::Update()
{
    if (!Ready())
        return;
    mProgress = Advance(mProgress);
    if (mProgress >= 1.0f)
        return;
    SetCameraPosition(mRememberedPosition * (1.0f - mProgress) + mFocusPosition * mProgress);
    BlendView(mProgress, mRememberedViewSize, mFocusSize);
}
