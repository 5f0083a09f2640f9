/*
 * Closes a tenth of the gap to the player on both axes per update, so 100 shrinks to 90, then 81;
 * Enter stores the size the view blend starts from.
 */
#include "Game/Camera/CameraHoverboardState.h"

#include "Engine/Console.h"

void CameraHoverboardState::Enter()
{
    Console::Instance()->Print("CameraHoverboardState Entered\n");
    mProgress = 0.0f;
    if (Ready())
        mRememberedViewSize = GetViewSize();
}

void CameraHoverboardState::Update()
{
    if (!Ready())
        return;
    const glm::vec3 c = CameraPosition();
    const glm::vec2 p = PlayerPosition();
    SetCameraPosition({0.9f * c.x + 0.1f * p.x, 0.9f * c.y + 0.1f * p.y, 20.0f});
    mProgress = Advance(mProgress);
    BlendView(mProgress, mRememberedViewSize, mFocusSize);
}
