/*
 * Decides at the moment the player leaves the trigger whether the camera changes state. A contact
 * start stores the entry point; the contact end compares it with the exit point on one axis, asks
 * the machine for the target state or the remembered one, and on the way forward passes the
 * parameters through the matching row of kEntries. The same table picks the inspector block, so
 * state name, editor and parameter transfer stay together. mFocusSize and mYOffSet are single
 * fields that serve several target states, so editing one for one state changes it for the others.
 */
#include "Game/Camera/CameraTriggerer.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/Console.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraArenaState.h"
#include "Game/Camera/CameraFollowStateIdle.h"
#include "Game/Camera/CameraFollowStatic.h"
#include "Game/Camera/CameraHoverboardState.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/CameraPurificationState.h"
#include "Game/Camera/CameraStaticState.h"
#include "Game/Camera/JsonFields.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "CameraTriggerer";
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kOrange{1.0f, 0.5f, 0.0f, 1.0f};
const glm::vec4 kYellow{1.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// True just in the frame in which an edit ends, not while the value is being dragged, so callers
// can treat it as one finished change. With low and high both 0 ImGui applies no limits.
bool Drag(const char* label, float* value, float step, float low = 0.0f, float high = 0.0f)
{
    ImGui::DragFloat(label, value, step, low, high, "%.3f");
    return ImGui::IsItemDeactivatedAfterEdit();
}

// Leaves block null both when the key is absent, which is silent, and when its value is not an
// object, which is reported. Otherwise block points into j, so it is usable only while j lives and
// is unchanged.
void ReadBlock(const nlohmann::json& j, const char* key, const nlohmann::json*& block)
{
    block = nullptr;
    if (!j.is_object())
        return;
    auto it = j.find(key);
    if (it == j.end())
        return;
    if (it->is_object())
        block = &*it;
    else
        Console::Instance()->Print("%s: \"%s\" is not an object; its values keep their defaults.\n", kName, key);
}

void Box(Space* space, const glm::vec2& centre, const glm::vec2& size, const glm::vec4& colour)
{
    space->DrawDebugBox(glm::vec3(centre, 0.0f), static_cast<int32_t>(size.x), static_cast<int32_t>(size.y), colour);
}
} // namespace

bool CameraTriggerer::sDrawCenterMargins = false;
bool CameraTriggerer::sDrawViewMargins = false;

// A further target state needs a row here, the array size raised here and in the header, and its
// own edit and apply methods. Edit uses the first row's name as the label of the closed combo.
const CameraTriggerer::Entry CameraTriggerer::kEntries[6] = {
    {"CameraStaticState", &CameraTriggerer::EditStatic, &CameraTriggerer::ApplyStatic},
    {"CameraPurificationState", &CameraTriggerer::EditPurification, &CameraTriggerer::ApplyPurification},
    {"CameraHoverboardState", &CameraTriggerer::EditHoverboard, &CameraTriggerer::ApplyHoverboard},
    {"CameraArenaState", &CameraTriggerer::EditArena, &CameraTriggerer::ApplyArena},
    {"CameraFollowStateIdle", &CameraTriggerer::EditFollow, &CameraTriggerer::ApplyFollow},
    {"CameraFollowStatic", &CameraTriggerer::EditFollowStatic, &CameraTriggerer::ApplyFollowStatic},
};

const CameraTriggerer::Entry* CameraTriggerer::FindEntry(const std::string& stateName)
{
    for (const Entry& entry : kEntries)
        if (stateName == entry.mState)
            return &entry;
    return nullptr;
}

void CameraTriggerer::Initialize()
{
    // This lookup replaces any link mCamera already had, and mCameraMachine is taken from the same
    // object so that the two stay a pair.
    Space* first = Scene::Instance()->GetFirstSpace();
    mCamera = first ? first->FindObjectByName("Camera") : nullptr;
    mCameraMachine = FindCameraMachine(mCamera);
    // One message at most: an unknown state name is reported first and hides a missing machine.
    // OnCollisionEnded tests both again, so the trigger stays idle in either case.
    if (!FindEntry(mCameraState))
        Console::Instance()->Print("%s: \"%s\" is not a camera state; the trigger does nothing.\n", kName,
                                   mCameraState.c_str());
    else if (!mCameraMachine)
        Console::Instance()->Print("%s: the first space has no \"Camera\" with a CameraMachine; the trigger does nothing.\n",
                                   kName);
}

IComp* CameraTriggerer::CloneComponent() const
{
    return Factory::Instance()->Create<CameraTriggerer>();
}

// --- contacts -----------------------------------------------------------------------------------

bool CameraTriggerer::ReadPoint(const GameObject* other, glm::vec2& point) const
{
    auto* transform = other ? other->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
        return false;
    point = glm::vec2(transform->GetWorldPosition());
    return true;
}

glm::vec2 CameraTriggerer::OwnPosition() const
{
    auto* transform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    return transform ? glm::vec2(transform->GetWorldPosition()) : glm::vec2(0.0f);
}

void CameraTriggerer::OnCollisionStarted(GameObject* other)
{
    // Once a one-time trigger has fired, neither contact event does anything more, so its way back
    // is closed as well.
    if ((mTriggerOnce && mFired) || !other || !other->HasTag("Player"))
        return;
    ReadPoint(other, mEntryPoint);
}

void CameraTriggerer::OnCollisionEnded(GameObject* other)
{
    if ((mTriggerOnce && mFired) || !other || !other->HasTag("Player"))
        return;
    const Entry* entry = FindEntry(mCameraState);
    glm::vec2 exit;
    // A camera that stands still for want of its partners takes no requests either.
    if (!entry || !mCameraMachine || !mCameraMachine->HasPartners() || !ReadPoint(other, exit))
        return;
    // Only one axis counts. With an entry x of 10, an exit x of 14 is forwards and 6 is backwards;
    // an exit exactly at 10 does nothing.
    const float e = mHorizontal ? exit.y : exit.x;
    const float start = mHorizontal ? mEntryPoint.y : mEntryPoint.x;
    // After a forward exit mFired blocks further ones until a backward exit clears it, unless
    // mTriggerAlwaysTheSame lets each forward exit apply the target again.
    if ((!mFired || mTriggerAlwaysTheSame) && e > start)
    {
        // Has to be read before ChangeState, which may make the target the current state.
        mPreviousState = mCameraMachine->GetCurrentStateName();
        mCameraMachine->ChangeState(mCameraState);
        mCameraMachine->mTransitionTime = mTransitionSpeed;
        (this->*entry->mApply)(*mCameraMachine);
        mFired = true;
    }
    else if (mFired && e < start)
    {
        // The way back passes no parameters and leaves mTransitionTime as the machine has it;
        // clearing mFired arms the trigger for the next forward exit.
        mCameraMachine->ChangeState(mPreviousState);
        mFired = false;
    }
}

// --- what each target state receives ------------------------------------------------------------

void CameraTriggerer::ApplyStatic(CameraMachine& machine) const
{
    if (auto* state = machine.FindCameraState<CameraStaticState>())
    {
        // Only x and y are copied: z is the camera's depth, which CameraStaticState::Enter puts
        // into its focus position, and writing it here could move the camera in depth.
        state->mFocusPosition.x = mFocusPosition.x;
        state->mFocusPosition.y = mFocusPosition.y;
        state->mFocusSize = mFocusSize;
    }
}

void CameraTriggerer::ApplyPurification(CameraMachine& machine) const
{
    if (auto* state = machine.FindCameraState<CameraPurificationState>())
        state->SetReturnState(machine.GetCurrentStateName());
}

void CameraTriggerer::ApplyHoverboard(CameraMachine& machine) const
{
    if (auto* state = machine.FindCameraState<CameraHoverboardState>())
        state->mFocusSize = mFocusSize;
}

void CameraTriggerer::ApplyFollow(CameraMachine& machine) const
{
    if (auto* state = machine.FindCameraState<CameraFollowStateIdle>())
    {
        state->mFocusSize = mFocusSize;
        state->mMaxDistanceX = mMaxDistanceX;
        state->mMaxDistanceY = mMaxDistanceY;
        state->mYOffSet = mYOffSet;
    }
}

void CameraTriggerer::ApplyArena(CameraMachine& machine) const
{
    // mCenter is an offset from the trigger: a trigger at (100, 50) with mCenter (20, 0) gives an
    // arena centre of (120, 50). ApplyStatic, by contrast, passes mFocusPosition without adding
    // the trigger's position.
    if (auto* state = machine.FindCameraState<CameraArenaState>())
        state->SetArena(mViewRectangle, OwnPosition() + mCenter, mYOffSet, mHorizontalMargins.x, mHorizontalMargins.y,
                        mVerticalMargins.x, mVerticalMargins.y);
}

void CameraTriggerer::ApplyFollowStatic(CameraMachine& machine) const
{
    if (auto* state = machine.FindCameraState<CameraFollowStatic>())
    {
        // A height above the trigger: at y 50 with mYHeight 30 the state receives 80.
        state->mHeight = OwnPosition().y + mYHeight;
        state->mFocusSize = mFocusSize;
    }
}

// --- files --------------------------------------------------------------------------------------

void CameraTriggerer::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["mCameraState"] = mCameraState;
    JsonFields::WriteReference(j, "Camera", mCamera);
    j["mTransitionSpeed"] = static_cast<double>(mTransitionSpeed);
    j["mTriggerOnce"] = mTriggerOnce;
    j["mTriggerAlwaysTheSame"] = mTriggerAlwaysTheSame;
    j["mHorizontal"] = mHorizontal;

    // One field, mFocusSize, is written to three blocks, so the copies agree. The hoverboard state
    // has no block, as that shared size is all ApplyHoverboard passes, and the arena's mYOffSet is
    // kept under CameraFollowState.
    nlohmann::json& still = j["CameraStaticState"];
    JsonFields::WriteVec2(still, "mFocusPosition", mFocusPosition);
    JsonFields::WriteVec2(still, "mFocusSize", mFocusSize);
    nlohmann::json& follow = j["CameraFollowState"];
    JsonFields::WriteVec2(follow, "mFocusSize", mFocusSize);
    follow["mMaxDistanceX"] = static_cast<double>(mMaxDistanceX);
    follow["mMaxDistanceY"] = static_cast<double>(mMaxDistanceY);
    follow["mYOffSet"] = static_cast<double>(mYOffSet);
    nlohmann::json& arena = j["CameraArenaState"];
    JsonFields::WriteVec2(arena, "mCenter", mCenter);
    JsonFields::WriteVec2(arena, "mViewRectangle", mViewRectangle);
    JsonFields::WriteVec2(arena, "mHorizontalMargins", mHorizontalMargins);
    JsonFields::WriteVec2(arena, "mVerticalMargins", mVerticalMargins);
    nlohmann::json& fixed = j["CameraFollowStatic"];
    fixed["mYHeight"] = static_cast<double>(mYHeight);
    JsonFields::WriteVec2(fixed, "mFocusSize", mFocusSize);
}

void CameraTriggerer::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    JsonFields::ReadString(j, "mCameraState", mCameraState, kName);
    JsonFields::ReadFloat(j, "mTransitionSpeed", mTransitionSpeed, kName);
    // A negative time becomes 0, which CameraState::Advance treats as a blend that is finished at
    // once. The inspector's drag range stops at 15, but a file may hold more.
    if (mTransitionSpeed < 0.0f)
        mTransitionSpeed = 0.0f;
    JsonFields::ReadBool(j, "mTriggerOnce", mTriggerOnce, kName);
    JsonFields::ReadBool(j, "mTriggerAlwaysTheSame", mTriggerAlwaysTheSame, kName);
    JsonFields::ReadBool(j, "mHorizontal", mHorizontal, kName);

    JsonFields::ReadReference(j, "Camera", &mCamera, mOwner ? mOwner->GetSpace() : nullptr, kName);

    // The order of the blocks matters: CameraStaticState, CameraFollowState and CameraFollowStatic
    // all read into mFocusSize, so when a file holds different sizes the last one read stays.
    const nlohmann::json* block = nullptr;
    ReadBlock(j, "CameraStaticState", block);
    if (block)
    {
        JsonFields::ReadVec2(*block, "mFocusPosition", mFocusPosition, kName);
        JsonFields::ReadVec2(*block, "mFocusSize", mFocusSize, kName);
    }
    ReadBlock(j, "CameraFollowState", block);
    if (block)
    {
        JsonFields::ReadVec2(*block, "mFocusSize", mFocusSize, kName);
        JsonFields::ReadFloat(*block, "mMaxDistanceX", mMaxDistanceX, kName);
        JsonFields::ReadFloat(*block, "mMaxDistanceY", mMaxDistanceY, kName);
        JsonFields::ReadFloat(*block, "mYOffSet", mYOffSet, kName);
    }
    ReadBlock(j, "CameraArenaState", block);
    if (block)
    {
        JsonFields::ReadVec2(*block, "mCenter", mCenter, kName);
        JsonFields::ReadVec2(*block, "mViewRectangle", mViewRectangle, kName);
        JsonFields::ReadVec2(*block, "mHorizontalMargins", mHorizontalMargins, kName);
        JsonFields::ReadVec2(*block, "mVerticalMargins", mVerticalMargins, kName);
    }
    ReadBlock(j, "CameraFollowStatic", block);
    if (block)
    {
        JsonFields::ReadFloat(*block, "mYHeight", mYHeight, kName);
        JsonFields::ReadVec2(*block, "mFocusSize", mFocusSize, kName);
    }
}

// --- inspector ----------------------------------------------------------------------------------

bool CameraTriggerer::EditWidth(const char* label, glm::vec2& size)
{
    if (!Drag(label, &size.x, 1.0f))
        return false;
    // A width of 1600 gives a height of 900, a 16:9 view.
    size.y = size.x * 0.5625f;
    return true;
}

// The result comes from the block of the chosen state alone: changes to the camera link, the state
// or the shared variables do not raise it.
bool CameraTriggerer::Edit()
{
    ImGui::Text("This trigger will activate: %s", mCamera ? mCamera->GetName().c_str() : "");
    if (ImGui::BeginDragDropTarget())
    {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload("DND_DEMO_CELL"))
        {
            // The payload's data is a GameObject pointer, not the object, so the drag source must
            // store the pointer's own bytes under this type name.
            GameObject* dropped = *static_cast<GameObject* const*>(payload->Data);
            if (CameraMachine* machine = FindCameraMachine(dropped))
            {
                mCamera = dropped;
                mCameraMachine = machine;
            }
        }
        ImGui::EndDragDropTarget();
    }
    if (ImGui::BeginCombo("Camera States", kEntries[0].mState))
    {
        for (const Entry& entry : kEntries)
            if (ImGui::Selectable(entry.mState, mCameraState == entry.mState))
                mCameraState = entry.mState;
        ImGui::EndCombo();
    }
    // The closed combo keeps showing the first row's name, so this line is where the actual choice
    // can be read.
    ImGui::Text("My State: %s", mCameraState.c_str());
    if (ImGui::CollapsingHeader("Shared variables"))
    {
        Drag("TransitionSpeed", &mTransitionSpeed, 0.1f, 0.0f, 15.0f);
        ImGui::Checkbox("Trigger just once", &mTriggerOnce);
        ImGui::Checkbox("Trigger alwayse the same state", &mTriggerAlwaysTheSame);
        ImGui::Checkbox("Is a horizontal triggerer?", &mHorizontal);
    }
    const Entry* entry = FindEntry(mCameraState);
    return entry ? (this->*entry->mEdit)() : false;
}

bool CameraTriggerer::EditStatic()
{
    if (!ImGui::CollapsingHeader("CameraStaticState"))
        return false;
    bool ended = false;
    ImGui::Text("Focus Position");
    // The text after ## is not displayed but gives each X field its own ImGui ID. The |= also
    // matters: a short-circuiting || would skip drawing the later fields once one edit had ended.
    ended |= Drag("X##FocusPosition", &mFocusPosition.x, 1.0f);
    ended |= Drag("Y##FocusPosition", &mFocusPosition.y, 1.0f);
    ImGui::Text("View Rectangle");
    ended |= EditWidth("X##ViewRectangle", mFocusSize);
    if (Space* space = mOwner ? mOwner->GetSpace() : nullptr)
    {
        space->DrawDebugLine2D(mFocusPosition - glm::vec2(5.0f), mFocusPosition + glm::vec2(5.0f), kRed);
        space->DrawDebugLine2D(mFocusPosition + glm::vec2(-5.0f, 5.0f), mFocusPosition + glm::vec2(5.0f, -5.0f), kRed);
        Box(space, mFocusPosition, mFocusSize, kOrange);
    }
    return ended;
}

void CameraTriggerer::DrawFollowBoxes() const
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    if (!space)
        return;
    Box(space, OwnPosition(), mFocusSize, kOrange);
    Box(space, OwnPosition(), glm::vec2(mMaxDistanceX, mMaxDistanceY) * 2.0f, kRed);
}

bool CameraTriggerer::EditFollow()
{
    if (!ImGui::CollapsingHeader("CameraFollowState"))
        return false;
    ImGui::Text("View Rectangle");
    const bool ended = EditWidth("X##ViewRectangle", mFocusSize);
    DrawFollowBoxes();
    Drag("Max Distance X", &mMaxDistanceX, 5.0f);
    Drag("Max Distance Y", &mMaxDistanceY, 5.0f);
    Drag("Y OffSet", &mYOffSet, 5.0f);
    return ended;
}

bool CameraTriggerer::EditHoverboard()
{
    if (!ImGui::CollapsingHeader("CamerHoverBoardState"))
        return false;
    ImGui::Text("View Rectangle");
    EditWidth("X##ViewRectangle", mFocusSize);
    DrawFollowBoxes();
    return false;
}

bool CameraTriggerer::EditFollowStatic()
{
    if (!ImGui::CollapsingHeader("EditFollowStatic"))
        return false;
    ImGui::Text("View Rectangle");
    EditWidth("X##ViewRectangle", mFocusSize);
    DrawFollowBoxes();
    Drag("Y Heigh", &mYHeight, 1.0f, 0.0f, 1000000.0f);
    return false;
}

bool CameraTriggerer::EditArena()
{
    if (!ImGui::CollapsingHeader("CameraArenaState"))
        return false;
    bool ended = false;
    ImGui::Text("Center");
    ended |= Drag("X##Center", &mCenter.x, 1.0f);
    ended |= Drag("Y##Center", &mCenter.y, 1.0f);
    ImGui::Text("Margins");
    ImGui::Columns(2, "HorizontalMargins");
    ended |= Drag("Left", &mHorizontalMargins.x, 1.0f);
    ImGui::NextColumn();
    ended |= Drag("Right", &mHorizontalMargins.y, 1.0f);
    ImGui::Columns(1);
    ImGui::Columns(2, "VerticalMargins");
    ended |= Drag("Bot", &mVerticalMargins.x, 1.0f);
    ImGui::NextColumn();
    ended |= Drag("Top", &mVerticalMargins.y, 1.0f);
    ImGui::Columns(1);
    ended |= Drag("YOffSet", &mYOffSet, 1.0f);
    ImGui::Text("Size");
    ended |= EditWidth("Width", mViewRectangle);
    ImGui::Checkbox("Draw Camera Center Margins", &sDrawCenterMargins);
    ImGui::Checkbox("Draw Camera View Margins", &sDrawViewMargins);
    ImGui::SameLine();
    ImGui::TextDisabled("(?)");
    // Refers to the item submitted last, the (?) text, so no widget may come between them.
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Activating this there will be debug lines showing what the camera can see.");

    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    if (!space)
        return ended;
    // Same sum as in ApplyArena, so the drawing shows the centre the state will receive.
    const glm::vec2 centre = OwnPosition() + mCenter;
    // Margins are distances outwards from the centre: at x 120 with 30 left and 50 right the
    // rectangle runs from 90 to 170.
    const float left = centre.x - mHorizontalMargins.x, right = centre.x + mHorizontalMargins.y;
    const float bottom = centre.y - mVerticalMargins.x, top = centre.y + mVerticalMargins.y;
    auto rectangle = [space](float x0, float y0, float x1, float y1, const glm::vec4& colour) {
        Box(space, {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {x1 - x0, y1 - y0}, colour);
    };
    if (sDrawCenterMargins)
        rectangle(left, bottom, right, top, kYellow);
    if (sDrawViewMargins)
    {
        const glm::vec2 half = mViewRectangle * 0.5f;
        // Half a view is added beyond the margins on each side: with margins reaching from 90 to
        // 170 and a view width of 1600 the red box runs from -710 to 970. Only the top edge also
        // takes mYOffSet.
        rectangle(left - half.x, bottom - half.y, right + half.x, top + half.y + mYOffSet, kRed);
        Box(space, centre, mViewRectangle, kGreen);
    }
    space->DrawDebugCircle(centre, 5.0f, kGreen);
    return ended;
}
