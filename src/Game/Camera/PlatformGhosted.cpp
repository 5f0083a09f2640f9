/*
 * Holds the platform in its passable group until the player's feet are above the platform's
 * centre, then changes to PlatformNormal.
 */
#include "Game/Camera/PlatformGhosted.h"

#include "Engine/FRC.h"
#include "Game/Camera/PlatformMachine.h"
#include "Physics/Collider.h"

void PlatformGhosted::Initialize()
{
    State::Initialize();
}

void PlatformGhosted::Enter()
{
    mPlatform->SetGroup("PlatformGhost");
}

void PlatformGhosted::Update()
{
    PlatformMachine& platform = *mPlatform;
    platform.mDropTimer += static_cast<float>(FRC::Instance()->GetDeltaTime());
    const TransformComponent& player = platform.mPlayerCollider->GetTransform();
    // Feet are half the player's height below its centre: y 100 with scale 60 gives 70.
    const float feet = player.GetWorldPosition().y - player.GetWorldScale().y * 0.5f;
    if (feet > platform.mCollider->GetTransform().GetWorldPosition().y && mTimeInState > kMinTimeInState &&
        platform.mDropTimer > kMinTimeSinceDrop)
        platform.ChangeState("PlatformNormal");
}
