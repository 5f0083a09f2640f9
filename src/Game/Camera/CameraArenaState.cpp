/*
 * Places the camera for a bounded rectangle. SetArena has to supply the bounds before Enter,
 * because Enter compares the camera with them and records where a blend starts and ends. Each
 * Update then takes one of three paths, tried in order: the return to the centre, the entry blend,
 * or plain following. The first two end the update early, and they share mProgress with the view
 * blend.
 */
#include "Game/Camera/CameraArenaState.h"

#include <algorithm>
#include <cmath>

#include "Engine/Console.h"
#include "Game/Camera/CameraMachine.h"
#include "Space/Scene.h"

void CameraArenaState::SetArena(const glm::vec2& viewRectangle, const glm::vec2& centre, float yOffset, float left,
                                float right, float bottom, float top)
{
    mViewRectangle = viewRectangle;
    mCenter = centre;
    mYOffset = yOffset;
    mTopBound = centre.y + top;
    mBottomBound = centre.y - bottom;
    mRightBound = centre.x + right;
    mLeftBound = centre.x - left;
}

bool CameraArenaState::IsOutside(const glm::vec3& c) const
{
    return c.x < mLeftBound || c.x > mRightBound || c.y < mBottomBound || c.y > mTopBound;
}

void CameraArenaState::Enter()
{
    Console::Instance()->Print("CameraArenaState Entered\n");
    mProgress = 0.0f;
    if (!Ready())
        return;
    const glm::vec3 c = CameraPosition();
    mRememberedViewSize = GetViewSize();
    mRememberedPosition = c;
    mEntryTarget = {mCenter.x, mCenter.y, c.z};
    if (!IsOutside(c))
        return;
    // Each axis goes to the bound on the camera's side of the centre, even where that axis is
    // already inside: bounds of -100 and 100 around 0 with the camera at (150, 20) give the target
    // (100, 100).
    if (c.x < mCenter.x)
        mEntryTarget.x = mLeftBound;
    else if (c.x > mCenter.x)
        mEntryTarget.x = mRightBound;
    if (c.y > mCenter.y)
        mEntryTarget.y = mTopBound;
    else if (c.y < mCenter.y)
        mEntryTarget.y = mBottomBound;
}

void CameraArenaState::Update()
{
    if (!Ready())
        return;
    const glm::vec3 c = CameraPosition();
    const glm::vec2 p = PlayerPosition();

    mProgress = Advance(mProgress);
    BlendView(mProgress, mRememberedViewSize, mViewRectangle);

    if (Scene::Instance()->GetCurrentLevelPath() != CameraMachine::kFinalArenaLevel)
        mReturn = false;

    if (mReturn)
    {
        const float q = std::min(mProgress, 1.0f);
        const glm::vec2 back = glm::vec2(mRememberedPosition) * (1.0f - q) + mCenter * q;
        SetCameraPosition({back.x, back.y, mRememberedPosition.z});
        // c was read before the move above, so the flag clears by the position this update started
        // from.
        if (std::fabs(c.x - mCenter.x) < kReturnReach && std::fabs(c.y - mCenter.y) < kReturnReach)
            mReturn = false;
        return;
    }

    if (mProgress < 1.0f && IsOutside(c))
    {
        SetCameraPosition({mRememberedPosition.x * (1.0f - mProgress) + mEntryTarget.x * mProgress,
                           mRememberedPosition.y * (1.0f - mProgress) + mEntryTarget.y * mProgress,
                           mRememberedPosition.z});
        return;
    }

    glm::vec3 w = c;
    if (mLeftBound < p.x && p.x < mRightBound)
        w.x = p.x;
    // The offset counts in the test: with an offset of 50 and a top bound of 100, a player at 60
    // leaves the camera's height unchanged.
    const float yy = p.y + mYOffset;
    if (mBottomBound < yy && yy < mTopBound)
        w.y = yy;
    w.z = 20.0f;
    SetCameraPosition(w);
}
