/*
 * Holds the player in its purification pose while the game runs in slow motion and the camera is
 * in its purification state. Enter saves the camera's position and state name before switching it,
 * and Exit uses both to put the camera back, so the two must run as a pair. Update only moves the
 * animation from its first part to the loop. The state does not end itself; another object has to
 * change the machine's state.
 */
#include "Game/Player/PlayerPurification.h"

#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraArenaState.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/CameraPurificationState.h"
#include "Game/Player/Health.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/CameraComponent.h"
#include "Physics/PhysicSystem.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kFirst = "Tavik_Purification/Tavik_Purification_1";
constexpr const char* kLoop = "Tavik_Purification/Tavik_Purification_Loop";
constexpr float kHeal = 10.0f;

// The "Camera" of the first space with its component and machine; null parts when missing.
struct CameraParts
{
    GameObject* object = nullptr;
    CameraComponent* component = nullptr;
    CameraMachine* machine = nullptr;
};

// The machine is looked up only when the camera object has both a CameraComponent and a
// BrainComponent; otherwise it stays null and the callers skip the camera work.
CameraParts FindCamera()
{
    CameraParts parts;
    Space* first = Scene::Instance()->GetFirstSpace();
    parts.object = first ? first->FindObjectByName("Camera") : nullptr;
    parts.component = parts.object ? parts.object->GetComponent<CameraComponent>() : nullptr;
    if (parts.component && parts.object->GetComponent<BrainComponent>())
        parts.machine = FindCameraMachine(parts.object);
    return parts;
}
} // namespace

void PlayerPurification::Enter()
{
    MovementMachine* m = mMachine;
    mPlaying = 0.0f;
    if (!m)
        return;
    m->mInputBuffer.clear();
    if (m->mSkeleton)
    {
        m->PlayAnimation(kFirst, true);
        mFirstLength = m->AnimationLength();
    }
    const CameraParts camera = FindCamera();
    mCameraComponent = camera.component;
    if (CameraMachine* machine = camera.machine)
    {
        // Saved before the camera changes state, since Exit writes this position back.
        if (auto* transform = camera.object->GetComponent<TransformComponent>())
            mSavedCameraPosition = transform->GetWorldPosition();
        if (mTransform)
            machine->SetFocusPoint(mTransform->GetWorldPosition());
        // The current state name must be read before the ChangeState below, or the camera would be
        // told to return to the purification state itself.
        if (auto* zoom = machine->FindCameraState<CameraPurificationState>())
            zoom->SetReturnState(machine->GetCurrentStateName());
        machine->ChangeState("CameraPurificationState");
    }
    PhysicSystem::Instance()->mSlowMotion = true;
}

void PlayerPurification::Update()
{
    MovementMachine* m = mMachine;
    if (!m)
        return;
    // With a first part of 1.5 s the loop starts on the first update that finds more than 1.5 s
    // played; after that the call leaves the running loop alone.
    if (m->mSkeleton && mPlaying > mFirstLength)
        m->PlayUnlessCurrent(kLoop, true);
    mPlaying += static_cast<float>(FRC::Instance()->GetDeltaTime());
}

void PlayerPurification::Exit()
{
    PhysicSystem::Instance()->mSlowMotion = false;
    // Looked up afresh instead of kept from Enter, as the camera may have gone in the meantime.
    const CameraParts camera = FindCamera();
    mCameraComponent = camera.component;
    if (CameraMachine* machine = camera.machine)
    {
        if (auto* transform = camera.object->GetComponent<TransformComponent>())
            transform->SetWorldPosition(mSavedCameraPosition);
        if (auto* zoom = machine->FindCameraState<CameraPurificationState>())
        {
            const std::string back = zoom->mReturnState;
            // A camera that was following resumes through its idle follow state; any other state
            // is re-entered by name, and the arena state is also told that this is a return.
            if (back != "CameraFollowStateFollow")
            {
                machine->ChangeState(back);
                if (back == "CameraArenaState")
                    if (auto* arena = machine->FindCameraState<CameraArenaState>())
                        arena->mReturn = true;
            }
            else
                machine->ChangeState("CameraFollowStateIdle");
        }
    }
    if (mMachine && mMachine->mHealthComponent)
        mMachine->mHealthComponent->Heal(kHeal);
}
