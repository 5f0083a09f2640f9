/*
 * Closes a twentieth of the horizontal gap per update while height and depth are written outright;
 * Enter stores the size the view blend starts from.
 */
#include "Game/Camera/CameraFollowStatic.h"

void CameraFollowStatic::Enter()
{
    mProgress = 0.0f;
    if (Ready())
        mRememberedViewSize = GetViewSize();
}

void CameraFollowStatic::Update()
{
    if (!Ready())
        return;
    const glm::vec3 c = CameraPosition();
    const glm::vec2 p = PlayerPosition();
    SetCameraPosition({0.05f * p.x + 0.95f * c.x, mHeight, 20.0f});
    mProgress = Advance(mProgress);
    BlendView(mProgress, mRememberedViewSize, mFocusSize);
}
