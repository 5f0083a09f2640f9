/*
 * Switches the player into or out of hoverboard flight when it touches this volume. The collision
 * handler picks the path from mMode and the machine's current state. StartFlight fills the flight
 * and recovery states with gravity, height, speed and respawn point around a change of state;
 * EndFlight takes the gravity back, closes the volume and leaves through a dash. HoverBoardState
 * in the player's machine therefore carries data from a starting volume to an ending one.
 * Initialize must have found that machine, or contacts are ignored.
 */
#include "Game/Player/TriggerHoverBoard.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraFollow.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Player/HoverBoardEntryStateRecovery.h"
#include "Game/Player/HoverBoardState.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/CameraComponent.h"
#include "Physics/Collider.h"
#include "Physics/CollisionTable.h"
#include "Physics/RigidBody.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "TriggerHoverBoard";

GameObject* FindInFirstSpace(const char* objectName)
{
    Space* first = Scene::Instance()->GetFirstSpace();
    return first ? first->FindObjectByName(objectName) : nullptr;
}

void SetAngle(TransformComponent* transform, float angle)
{
    if (transform)
        transform->SetWorldAngle(angle);
}

// True on the frame the widget is let go after a change, so a whole drag counts as one edit,
// although the value itself follows the mouse all along.
bool Drag(const char* label, float* value, float low, float high)
{
    ImGui::DragFloat(label, value, 1.0f, low, high, "%.3f");
    return ImGui::IsItemDeactivatedAfterEdit();
}
} // namespace

void TriggerHoverBoard::ToJson(nlohmann::json& j) const
{
    JsonFields::WriteReference(j, "Camera", mCamera);
    j["mFlyingSpeed"] = static_cast<double>(mFlyingSpeed);
    j["mMode"] = mMode;
    j["mOrientation"] = static_cast<double>(mOrientation);
    j["mResetYvelocity"] = mResetYvelocity;
    JsonFields::WriteVec2(j, "mRespawnPosition", {mRespawnPosition.x, mRespawnPosition.y});
}

void TriggerHoverBoard::FromJson(const nlohmann::json& j)
{
    JsonFields::ReadReference(j, "Camera", &mCamera, mOwner ? mOwner->GetSpace() : nullptr, kName);
    JsonFields::ReadFloat(j, "mFlyingSpeed", mFlyingSpeed, kName);
    JsonFields::ReadBool(j, "mMode", mMode, kName);
    JsonFields::ReadFloat(j, "mOrientation", mOrientation, kName);
    JsonFields::ReadBool(j, "mResetYvelocity", mResetYvelocity, kName);
    // ReadVec2 fills two numbers while the field has three, so x and y pass through a copy that
    // starts from the current values; z is left alone.
    glm::vec2 respawn{mRespawnPosition.x, mRespawnPosition.y};
    JsonFields::ReadVec2(j, "mRespawnPosition", respawn, kName);
    mRespawnPosition.x = respawn.x;
    mRespawnPosition.y = respawn.y;
}

void TriggerHoverBoard::Initialize()
{
    mPlayer = FindInFirstSpace("Player");
    // Replaces whatever mCamera held before, including a reference that FromJson had resolved in
    // the owner's own space.
    mCamera = FindInFirstSpace("Camera");
    mTriggerCollider = mOwner ? mOwner->GetComponent<Collider>() : nullptr;
    mPlayerTransform = mPlayer ? mPlayer->GetComponent<TransformComponent>() : nullptr;
    mPlayerBody = mPlayer ? mPlayer->GetComponent<RigidBody>() : nullptr;
    mPlayerMachine = FindMovementMachine(mPlayer);
    if (!mPlayer)
        Console::Instance()->Print("%s: no \"Player\" object in the first space; the trigger does nothing.\n", kName);
    else if (!mPlayerMachine)
        Console::Instance()->Print("%s: the player has no \"MovementMachine\"; the trigger does nothing.\n", kName);
    LogicComponent::Initialize();
}

void TriggerHoverBoard::OnCollisionStarted(GameObject* other)
{
    if (!other || !other->HasTag("Player") || !mPlayerMachine)
        return;
    // A mode-on volume touched during HoverBoardEntryStateRecovery does not start a flight; it
    // takes the ending branch, provided it was not touched before. mTriggered holds back just the
    // ending, so a starting volume can start a flight on a later touch too.
    const bool start = mMode && mPlayerMachine->GetCurrentStateName() != "HoverBoardEntryStateRecovery";
    if (start)
        StartFlight();
    else if (!mTriggered)
        EndFlight();
    mTriggered = true;
}

void TriggerHoverBoard::StartFlight()
{
    // Either cast gives null when the machine lacks the state or it has another type, so each use
    // below is guarded and the rest of the start still runs.
    auto* flight = dynamic_cast<HoverBoardState*>(mPlayerMachine->FindState("HoverBoardState"));
    auto* recovery = dynamic_cast<HoverBoardEntryStateRecovery*>(mPlayerMachine->FindState("HoverBoardEntryStateRecovery"));
    auto* own = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    if (mResetYvelocity)
    {
        if (recovery)
        {
            recovery->mAlignHeight = true;
            // The collider's own transform is preferred for the height; the owner's is the
            // fallback, and with neither the old target height stays.
            if (mTriggerCollider)
                recovery->mTargetHeight = mTriggerCollider->GetTransform().GetWorldPosition().y;
            else if (own)
                recovery->mTargetHeight = own->GetWorldPosition().y;
        }
        if (mPlayerBody)
        {
            // Must come before gravity.y is zeroed, since EndFlight gives the player back what the
            // flight state holds in mSavedGravity.
            if (flight)
                flight->SaveGravity(mPlayerBody->gravity);
            mPlayerBody->Velocity.y = 0.0f;
            mPlayerBody->gravity.y = 0.0f;
        }
    }
    // The target height and gravity are ready before this switch, but the speed and respawn point
    // are stored after it, so the entry code of HoverBoardEntryState must not count on those two.
    mPlayerMachine->ChangeState("HoverBoardEntryState");
    if (flight)
    {
        flight->mFlightSpeed = mFlyingSpeed;
        const glm::vec3 here = own ? own->GetWorldPosition() : glm::vec3(0.0f);
        // The offset is relative to the trigger: a trigger at (1000, 200) with an offset of (-50,
        // 30) gives (950, 230, 0). Without a transform it is measured from the world origin.
        flight->mRespawnPoint = {here.x + mRespawnPosition.x, here.y + mRespawnPosition.y, 0.0f};
    }
    SetAngle(mPlayerTransform, mOrientation);
}

void TriggerHoverBoard::EndFlight()
{
    if (mPlayerBody)
    {
        if (auto* flight = dynamic_cast<HoverBoardState*>(mPlayerMachine->FindState("HoverBoardState")))
            mPlayerBody->gravity = flight->mSavedGravity;
        mPlayerBody->Velocity.x = 0.0f;
        if (mTriggerCollider)
            mTriggerCollider->TypeOfObject = CollisionTable::Instance()->FindGroupId("Wall");
        auto* own = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
        if (own && mPlayerTransform)
        {
            const float width = own->GetComputedWorldScale().x;
            glm::vec3 position = mPlayerTransform->GetWorldPosition();
            // Carries the player over to the other side of the volume, which has just joined the
            // "Wall" group. With the volume at x = 100 and 20 wide, a player at 90 goes to 90 + 5
            // * 20 = 190, and one at 110 goes to 10.
            position.x += position.x >= own->GetWorldPosition().x ? -5.0f * width : 5.0f * width;
            mPlayerTransform->SetWorldPosition(position);
        }
        SetAngle(mPlayerTransform, 0.0f);
    }
    // Refilled before the switch, so the dash begins with full charges.
    mPlayerMachine->mDashCharges = MovementMachine::kMaxDashCharges;
    mPlayerMachine->ChangeState("PlayerDashingFast");
}

// ---------------------------------------------------------------------------------------------------
// Inspector

bool TriggerHoverBoard::EditRespawnPosition(glm::vec3& offset, const GameObject* owner)
{
    bool changed = false;
    ImGui::Text("Respawn Position");
    ImGui::Columns(2, nullptr, false);
    // The |= form still evaluates the call when changed is already true; a short-circuiting ||
    // would skip drawing the row.
    changed |= Drag("X", &offset.x, 0.0f, 0.0f);
    ImGui::NextColumn();
    changed |= Drag("Y", &offset.y, 0.0f, 0.0f);
    // Back to one column, or the widgets drawn after this would stay in the two-column layout.
    ImGui::Columns(1);
    Space* space = owner ? owner->GetSpace() : nullptr;
    auto* transform = owner ? owner->GetComponent<TransformComponent>() : nullptr;
    if (space)
    {
        const glm::vec3 here = transform ? transform->GetWorldPosition() : glm::vec3(0.0f);
        space->DrawDebugCircle(glm::vec3(here.x + offset.x, here.y + offset.y, 0.0f), 2.0f, {0.0f, 1.0f, 0.0f, 1.0f});
    }
    return changed;
}

bool TriggerHoverBoard::Edit()
{
    bool changed = false;
    // An empty item that gives the drop target its area, as ImGui attaches a target to the item
    // submitted last.
    ImGui::Dummy({200.0f, 20.0f});
    if (ImGui::BeginDragDropTarget())
    {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload("DND_DEMO_CELL"))
        {
            // The payload carries a GameObject pointer by value, so its data is read as a pointer
            // to that pointer; the drag source has to send the same form.
            GameObject* dropped = *static_cast<GameObject* const*>(payload->Data);
            // An object lacking either camera component is ignored, and the earlier choice stays.
            if (dropped && dropped->GetComponent<CameraComponent>() && dropped->GetComponent<CameraFollow>())
                mCamera = dropped;
        }
        ImGui::EndDragDropTarget();
    }
    changed |= EditRespawnPosition(mRespawnPosition, mOwner);
    changed |= Drag("Flying Velocity", &mFlyingSpeed, 0.0f, 1000.0f);
    changed |= Drag("Orientation", &mOrientation, 0.0f, 1000.0f);
    ImGui::Checkbox("Turn Hoverboard On", &mMode);
    // Refers to the item just submitted, so it has to follow its checkbox directly.
    changed |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::Checkbox("Reset Y velocity", &mResetYvelocity);
    changed |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::Text("Camera: ");
    if (mCamera)
    {
        ImGui::SameLine();
        ImGui::Text("%s", mCamera->GetName().c_str());
    }
    return changed;
}
