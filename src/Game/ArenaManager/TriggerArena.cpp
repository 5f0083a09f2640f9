/*
 * Drives an arena's two locks: Initialize spawns them disabled, a collision with the player
 * enables them, and EndArena disables them and sends the camera back to following. The lock
 * offsets sit in a property bag, the centre, size and margins in plain fields, and both are saved.
 * Loading has to come before Initialize, which reads the centre and offsets once to place the
 * locks. The locks are checked against the owner's space at each use, so one that has been deleted
 * is simply skipped. The rest draws the layout and lets a designer edit it.
 */
#include "Game/ArenaManager/TriggerArena.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/Console.h"
#include "Engine/Settings.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/JsonFields.h"
#include "Graphics/CameraComponent.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "TriggerArena";
// All debug shapes are drawn at this depth, whatever the depth of mCenter.
constexpr float kDebugDepth = 20.0f;
const glm::vec4 kYellow{1, 1, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

void DrawRectangle(Space* space, const glm::vec2& low, const glm::vec2& high, const glm::vec4& colour)
{
    const glm::vec3 a{low.x, low.y, kDebugDepth}, b{high.x, low.y, kDebugDepth}, c{high.x, high.y, kDebugDepth},
        d{low.x, high.y, kDebugDepth};
    space->DrawDebugLine(a, b, colour);
    space->DrawDebugLine(b, c, colour);
    space->DrawDebugLine(c, d, colour);
    space->DrawDebugLine(d, a, colour);
}

bool Drag(const char* label, float* value)
{
    ImGui::DragFloat(label, value, 1.0f, 0.0f, 0.0f, "%.3f");
    // True only on the frame in which an edit ends, not while the value is still moving, so one
    // drag reports one change. The equal bounds of 0 passed above mean no limit to ImGui.
    return ImGui::IsItemDeactivatedAfterEdit();
}
} // namespace

TriggerArena::TriggerArena() : LogicComponent("TriggerArena")
{
    // The three properties exist from construction on, before any JSON is read.
    for (const char* propertyName : kPropertyNames)
        mProperties.AddProperty<float>(propertyName);
}

TriggerArena::~TriggerArena()
{
    mProperties.Clear();
}

void TriggerArena::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    mProperties.ToJson(j);
    // The player, the camera and the locks are not saved; Initialize finds or spawns them again.
    // The key strings must match those in FromJson.
    JsonFields::WriteVec3(j, "mCenter", mCenter);
    JsonFields::WriteVec2(j, "mSize", mSize);
    JsonFields::WriteVec2(j, "mHorizontalMargins", mHorizontalMargins);
    JsonFields::WriteVec2(j, "mVerticalMargins", mVerticalMargins);
}

void TriggerArena::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    mProperties.FromJson(j);
    JsonFields::ReadVec3(j, "mCenter", mCenter, kName);
    JsonFields::ReadVec2(j, "mSize", mSize, kName);
    JsonFields::ReadVec2(j, "mHorizontalMargins", mHorizontalMargins, kName);
    JsonFields::ReadVec2(j, "mVerticalMargins", mVerticalMargins, kName);
}

void TriggerArena::Initialize()
{
    LogicComponent::Initialize();
    // The offsets are distances outwards from the centre: with a centre at x 100, a left offset of
    // 30 and a right one of 40, the locks stand at 70 and 140. Changing them later does not move
    // locks already spawned.
    const float left = *mProperties.GetProperty<float>("mLeftLock");
    const float right = *mProperties.GetProperty<float>("mRightLock");
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    if (!space)
        return;
    // Locks always stand at depth 0, whatever the centre's depth.
    mLeftLock = HeldObject(InstantiateArchetype(kLockArchetype, space, {mCenter.x - left, mCenter.y, 0.0f}));
    mRightLock = HeldObject(InstantiateArchetype(kLockArchetype, space, {mCenter.x + right, mCenter.y, 0.0f}));
    if (!mLeftLock.mObject || !mRightLock.mObject)
        Console::Instance()->Print("%s %s: no \"%s\" archetype is loaded; the arena has no locks.\n", kName,
                                   mOwner->GetName().c_str(), kLockArchetype);

    // The player and camera are looked for in the scene's first space, which need not be the one
    // that holds the arena and its locks.
    Space* first = Scene::Instance()->GetFirstSpace();
    mPlayer = first ? first->FindObjectByName("Player") : nullptr;
    mCamera = first ? first->FindObjectByName("Camera") : nullptr;
    // Comes after both locks are stored, because it reaches them through mLeftLock and mRightLock.
    SetLocksEnabled(false);
}

GameObject* TriggerArena::GetLeftLock() const
{
    return mOwner ? mLeftLock.In(mOwner->GetSpace()) : nullptr;
}

GameObject* TriggerArena::GetRightLock() const
{
    return mOwner ? mRightLock.In(mOwner->GetSpace()) : nullptr;
}

void TriggerArena::SetLocksEnabled(bool enabled)
{
    for (GameObject* lock : {GetLeftLock(), GetRightLock()})
        if (lock)
            lock->SetEnabled(enabled);
}

void TriggerArena::OnCollisionStarted(GameObject* other)
{
    // Only addresses are compared. The test of other keeps a null from matching when no player was
    // found.
    if (other && other == mPlayer)
        SetLocksEnabled(true);
}

void TriggerArena::EndArena()
{
    Space* first = Scene::Instance()->GetFirstSpace();
    const HeldObject camera(mCamera);
    CameraMachine* machine = FindCameraMachine(first && mCamera ? camera.In(first) : nullptr);
    if (machine)
        machine->ResetToFollow();
    else
        Console::Instance()->Print("%s: no \"Camera\" with a \"CameraMachine\"; the camera is left as it is.\n",
                                   kName);
    // Runs with or without a camera machine, so a missing camera does not leave the player shut
    // in.
    SetLocksEnabled(false);
}

void TriggerArena::Update()
{
    if (Settings::Instance()->mDebugDraw)
        DrawArena(false);
}

void TriggerArena::DrawArena(bool withLocks)
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    if (!space)
        return;
    const glm::vec2 centre(mCenter);
    // Margins count outwards from the centre, x to the left or down and y to the right or up. With
    // a centre at (0, 0), horizontal margins (10, 20) and vertical margins (5, 5), the yellow box
    // runs from (-10, -5) to (20, 5).
    const glm::vec2 low = centre - glm::vec2(mHorizontalMargins.x, mVerticalMargins.x);
    const glm::vec2 high = centre + glm::vec2(mHorizontalMargins.y, mVerticalMargins.y);
    DrawRectangle(space, low, high, kYellow);
    const float yOffset = *mProperties.GetProperty<float>("YOffSet");
    // The yellow box grown by half of mSize on each side, with the Y offset added at the top only.
    // For the box above, a size of (16, 9) and an offset of 2 give (-18, -9.5) to (28, 11.5).
    DrawRectangle(space, low - mSize * 0.5f, high + mSize * 0.5f + glm::vec2(0.0f, yOffset), kRed);
    DrawRectangle(space, centre - mSize * 0.5f, centre + mSize * 0.5f, kGreen);
    space->DrawDebugCircle(glm::vec3(centre, kDebugDepth), 5.0f, kRed);
    if (!withLocks)
        return;
    // Read afresh on each draw, so the blue circles follow an edit at once while the spawned locks
    // stay where they are.
    const float left = *mProperties.GetProperty<float>("mLeftLock");
    const float right = *mProperties.GetProperty<float>("mRightLock");
    space->DrawDebugCircle(glm::vec3(mCenter.x - left, mCenter.y, kDebugDepth), 5.0f, kBlue);
    space->DrawDebugCircle(glm::vec3(mCenter.x + right, mCenter.y, kDebugDepth), 5.0f, kBlue);
}

bool TriggerArena::Edit()
{
    ImGui::Text("Camera: %s", mCamera ? mCamera->GetName().c_str() : "");
    ImGui::Text("Object that triggers the arena: %s", mPlayer ? mPlayer->GetName().c_str() : "");
    if (ImGui::BeginDragDropTarget())
    {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload("DND_DEMO_CELL"))
        {
            GameObject* dropped = *static_cast<GameObject* const*>(payload->Data);
            // The component is tested before the name, so an object that has a camera is taken as
            // the camera even if it is called "Player".
            if (dropped && dropped->GetComponent<CameraComponent>())
                mCamera = dropped;
            else if (dropped && dropped->GetName() == "Player")
                mPlayer = dropped;
        }
        ImGui::EndDragDropTarget();
    }
    bool ended = false;
    ImGui::Text("Center");
    // The |= operator always calls Drag, so each field is drawn even after an earlier one has
    // reported a change; a short-circuiting || would hide the rest for that frame. The labels are
    // also the ImGui ids and must differ from one another.
    ended |= Drag("X", &mCenter.x);
    ended |= Drag("Y", &mCenter.y);
    ImGui::Text("Margins");
    ImGui::Text("HorizontalMargins");
    ended |= Drag("Left", &mHorizontalMargins.x);
    ended |= Drag("Right", &mHorizontalMargins.y);
    ImGui::Text("VerticalMargins");
    ended |= Drag("Bot", &mVerticalMargins.x);
    ended |= Drag("Top", &mVerticalMargins.y);
    ImGui::Text("Locks");
    ended |= Drag("mLeftLock", mProperties.GetProperty<float>("mLeftLock"));
    ended |= Drag("mRightLock", mProperties.GetProperty<float>("mRightLock"));
    ended |= Drag("YOffSet", mProperties.GetProperty<float>("YOffSet"));
    ImGui::Text("Size");
    if (Drag("Width", &mSize.x))
    {
        // The height follows the width at 16:9, so 1920 gives 1080. It is set when the edit ends;
        // during the drag the boxes are drawn with the old height.
        mSize.y = mSize.x * 0.5625f;
        ended = true;
    }
    DrawArena(true);
    return ended;
}
