/*
 * Eases the camera a fixed share of the way to its goal on every update. Enter restarts the offset
 * ramp and the view blend. Update picks the chase or the slower drift by the player's distance,
 * and the look-down can replace the vertical goal of either one.
 */
#include "Game/Camera/CameraFollowStateIdle.h"

#include <cmath>

#include "Game/Camera/CameraMachine.h"

void CameraFollowStateIdle::Enter()
{
    mProgress = 0.0f;
    mRampTimer = 0.0f;
    if (Ready())
        mStartViewSize = GetViewSize();
}

void CameraFollowStateIdle::Update()
{
    if (!Ready())
        return;
    const float dt = FrameTime();
    const glm::vec3 c = CameraPosition();
    const glm::vec2 p = PlayerPosition();

    mRampTimer += dt;
    const float half = mCamera->mTransitionTime * 0.5f;
    // At half of this ramp the offset is half of mYOffSet, 62.5 of 125; afterwards the last
    // computed value stays. With half at zero the test fails, so nothing is divided by it.
    if (mRampTimer < half)
        mCurrentYOffset = mRampTimer / half * mYOffSet;

    const float target = p.y + mCurrentYOffset;
    const float dy = std::fabs(target - c.y);
    const float dx = std::fabs(p.x - c.x);
    mWorking = c;
    const bool lookDown = mCamera->mLookDown && dy < kLookDownReach;

    if (dy > mMaxDistanceY || dx > mMaxDistanceX)
    {
        if (dx > mMaxDistanceX)
            mWorking.x = 0.95f * c.x + 0.05f * p.x;
        mWorking.y = dy > mMaxDistanceY ? 0.9f * c.y + 0.1f * target : 0.95f * c.y + 0.05f * target;
        mWorking.z = 20.0f;
        if (lookDown)
        {
            mWorking.y = 0.95f * c.y + 0.05f * (c.y - kLookDownReach);
            ReleaseLookDown(c, p);
        }
        SetCameraPosition(mWorking);
        mStillnessTimer = 0.0f;
    }
    else
    {
        // Until the timer passes the delay, mWorking.x equals c.x, so the camera holds its x.
        mStillnessTimer += dt;
        if (std::fabs(c.x - p.x) < kDeadBand)
            mStillnessTimer = 0.0f;
        else if (mStillnessTimer > kRecentreDelay)
            mWorking.x = p.x;
        mWorking.y = target;
        if (lookDown)
        {
            // Together with the easing below this moves the camera 22.5 down per update, a
            // twentieth of 450, the same step as in the chase.
            mWorking.y = c.y - kLookDownReach;
            ReleaseLookDown(c, p);
        }
        SetCameraPosition({0.95f * c.x + 0.05f * mWorking.x, 0.95f * c.y + 0.05f * mWorking.y, c.z});
    }

    mProgress = Advance(mProgress);
    BlendView(mProgress, mStartViewSize, mFocusSize);
}

void CameraFollowStateIdle::ReleaseLookDown(const glm::vec3& camera, const glm::vec2& player) const
{
    const glm::vec2 view = GetViewSize();
    if (std::fabs(camera.x - player.x) > 0.25f * view.x || std::fabs(camera.y - player.y) > 0.25f * view.y)
        mCamera->mLookDown = false;
}
