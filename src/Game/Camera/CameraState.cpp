/*
 * Gives the camera states their common access to the camera machine: Initialize stores the typed
 * link, the accessors go through it, and Advance and BlendView supply the steps of a timed blend.
 * The accessors use the link unchecked, so a state must see Ready return true before calling them.
 */
#include "Game/Camera/CameraState.h"

#include <limits>

#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraMachine.h"

void CameraState::Initialize()
{
    State::Initialize();
    // Null when the machine is of another type, which makes Ready false.
    mCamera = dynamic_cast<CameraMachine*>(mMachine);
}

float CameraState::FrameTime()
{
    return static_cast<float>(FRC::Instance()->GetDeltaTime());
}

float CameraState::Advance(float progress) const
{
    const float transition = mCamera ? mCamera->mTransitionTime : 0.0f;
    if (!(transition > 0.0f))
        return std::numeric_limits<float>::infinity();
    // With a transition of 2 and a frame of 0.1 each call adds 0.05.
    return progress + FrameTime() / transition;
}

glm::vec3 CameraState::CameraPosition() const
{
    return mCamera->mCameraTransform->GetWorldPosition();
}

glm::vec2 CameraState::PlayerPosition() const
{
    const glm::vec3& p = mCamera->mPlayerTransform->GetWorldPosition();
    return {p.x, p.y};
}

void CameraState::SetCameraPosition(const glm::vec3& position) const
{
    mCamera->mCameraTransform->SetWorldPosition(position);
}

glm::vec2 CameraState::GetViewSize() const
{
    return mCamera->GetViewSize();
}

void CameraState::SetViewSize(const glm::vec2& size) const
{
    mCamera->SetViewSize(size);
}

void CameraState::BlendView(float progress, const glm::vec2& from, const glm::vec2& to) const
{
    if (progress < 1.0f)
        SetViewSize(from * (1.0f - progress) + to * progress);
}

bool CameraState::Ready() const
{
    return mCamera && mCamera->HasPartners();
}
