/*
 * Runs the level camera by letting a state place it and then laying an effect on top. Initialize
 * looks up the player and the camera, and without them Update does nothing. Effects copy the
 * transform pointers found there, and the states reach the machine through mCamera. AddEffect,
 * UpdateEffects, StopShakes and RemoveEffect share mEffects, whose limit of one entry is kept by
 * the check in AddEffect. The margins, view rectangle and offset reach the arena state when
 * Initialize hands them over, so a later edit doesn't move its bounds by itself.
 */
#include "Game/Camera/CameraMachine.h"

#include <algorithm>
#include <string>

#include <SDL2/SDL_scancode.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/Console.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraArenaState.h"
#include "Game/Camera/CameraFollowStateIdle.h"
#include "Game/Camera/CameraFollowStatic.h"
#include "Game/Camera/CameraHoverboardState.h"
#include "Game/Camera/CameraPurificationState.h"
#include "Game/Camera/CameraStaticState.h"
#include "Game/Camera/JsonFields.h"
#include "Graphics/CameraComponent.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "CameraMachine";

template <class T>
T* NamedComponent(const GameObject* object, const char* componentName)
{
    return object ? dynamic_cast<T*>(object->GetComponentByName(componentName)) : nullptr;
}

// A drag of step 1 without limits; true when its edit just ended.
bool DragEnded(const char* label, float* value)
{
    ImGui::DragFloat(label, value, 1.0f, 0.0f, 0.0f, "%.3f");
    return ImGui::IsItemDeactivatedAfterEdit();
}
} // namespace

CameraMachine::CameraMachine() : StateMachine(kName)
{
    // The order counts, because the front state becomes the initial and current one below. mCamera
    // is set for each state here, before it can run, since states read the machine's settings
    // through it.
    for (CameraState* state : std::initializer_list<CameraState*>{
             new CameraFollowStateIdle, new CameraStaticState, new CameraHoverboardState, new CameraArenaState,
             new CameraPurificationState, new CameraFollowStatic})
    {
        AddState(state);
        state->mCamera = this;
    }
    mInitialState = mCurrentState = mStates.front();
}

void CameraMachine::Initialize()
{
    Space* first = Scene::Instance()->GetFirstSpace();
    GameObject* player = first ? first->FindObjectByName("Player") : nullptr;
    GameObject* camera = first ? first->FindObjectByName("Camera") : nullptr;
    mPlayerTransform = NamedComponent<TransformComponent>(player, "TransformComponent");
    mCameraTransform = NamedComponent<TransformComponent>(camera, "TransformComponent");
    mCameraComponent = NamedComponent<CameraComponent>(camera, "CameraComponent");
    if (!HasPartners())
    {
        std::string missing;
        if (!mPlayerTransform)
            missing += player ? " the \"Player\" TransformComponent" : " \"Player\"";
        if (!camera)
            missing += " \"Camera\"";
        else
        {
            if (!mCameraTransform)
                missing += " the \"Camera\" TransformComponent";
            if (!mCameraComponent)
                missing += " the \"Camera\" CameraComponent";
        }
        Console::Instance()->Print("CameraMachine: the first space lacks%s; the camera stands still.\n",
                                   missing.c_str());
    }

    if (Scene::Instance()->GetCurrentLevelPath() == kFinalArenaLevel)
    {
        // The switch is only requested here, and the bounds are set right after it, so they are in
        // place when the arena state's Enter compares the camera with them.
        ChangeState("CameraArenaState");
        glm::vec2 centre{0.0f};
        if (auto* own = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr)
            centre = glm::vec2(own->GetWorldPosition());
        else if (mCameraTransform)
            centre = glm::vec2(mCameraTransform->GetWorldPosition());
        if (auto* arena = FindCameraState<CameraArenaState>())
            arena->SetArena(mViewRectangle, centre, mYOffset, mLeftMargin, mRightMargin, mBotMargin, mTopMargin);
    }

    StateMachine::Initialize();
}

void CameraMachine::Update()
{
    if (!HasPartners())
        return;
    // The state goes first because it writes the camera's position outright; a shake applied
    // before it could be overwritten.
    StateMachine::Update();
    // Holding the key asks for a shake on every update, but AddEffect drops the requests until the
    // running effect is removed.
    if (InputManager::Instance()->IsKeyHeld(SDL_SCANCODE_G))
        AddEffect(CameraEffect(CameraEffect::kStoppableShake, 0.3f, 3.0f));
    UpdateEffects();
}

void CameraMachine::ResetToFollow()
{
    ChangeState("CameraFollowStateIdle");
    if (auto* follow = FindCameraState<CameraFollowStateIdle>())
    {
        // These values apply at once, ahead of the switch. The follow state's Enter leaves them
        // alone, so limits or a focus size set earlier would otherwise carry over.
        follow->mMaxDistanceX = follow->mMaxDistanceY = 125.0f;
        follow->mCurrentYOffset = 0.0f;
        follow->mFocusSize = {1280.0f, 720.0f};
    }
}

glm::vec2 CameraMachine::GetViewSize() const
{
    return mCameraComponent ? mCameraComponent->GetCamera().GetSize() : glm::vec2(0.0f);
}

void CameraMachine::SetViewSize(const glm::vec2& size) const
{
    if (mCameraComponent)
        mCameraComponent->GetCamera().SetSize(size);
}

// --- effects ------------------------------------------------------------------------------------

void CameraMachine::AddEffect(const CameraEffect& effect)
{
    // HasPartners also covers the dereference of mCameraTransform below. The limit of one matters
    // to RemoveEffect, whose match accepts a single equal field and could pick the wrong one of
    // several.
    if (!mEffects.empty() || !HasPartners())
        return;
    if (!CameraEffect::FindFunction(effect.mType))
    {
        Console::Instance()->Print("CameraMachine: camera effect type %d does not exist; request dropped.\n",
                                   effect.mType);
        return;
    }
    CameraEffect added = effect;
    added.mCameraTransform = mCameraTransform;
    added.mPlayerTransform = mPlayerTransform;
    // Taken before the first step, so removal puts the camera back where it stood when the effect
    // began.
    added.mSavedPosition = mCameraTransform->GetWorldPosition();
    mEffects.push_back(added);
}

void CameraMachine::UpdateEffects()
{
    std::stable_sort(mEffects.begin(), mEffects.end(),
                     [](const CameraEffect& a, const CameraEffect& b) { return a.EndsSoonerThan(b); });
    // Finished effects are copied out first, since RemoveEffect erases from mEffects, which would
    // invalidate the loop's iterators.
    std::vector<CameraEffect> finished;
    for (CameraEffect& effect : mEffects)
    {
        if (CameraEffectFunction function = CameraEffect::FindFunction(effect.mType))
            function(effect);
        if (effect.IsOver())
            finished.push_back(effect);
    }
    for (const CameraEffect& effect : finished)
        RemoveEffect(effect);
}

void CameraMachine::StopShakes()
{
    // A stoppable shake takes this step too, but RemoveEffect then returns the camera to the saved
    // position.
    for (CameraEffect& effect : mEffects)
        if (CameraEffectFunction function = CameraEffect::FindFunction(effect.mType))
            function(effect);
    std::vector<CameraEffect> stopped;
    for (const CameraEffect& effect : mEffects)
        if (effect.mType == CameraEffect::kStoppableShake)
            stopped.push_back(effect);
    for (const CameraEffect& effect : stopped)
        RemoveEffect(effect);
}

void CameraMachine::RemoveEffect(const CameraEffect& finished)
{
    auto it = std::find_if(mEffects.begin(), mEffects.end(),
                           [&finished](const CameraEffect& effect) { return effect.Matches(finished); });
    if (it == mEffects.end())
        return;
    // Has to come before the erase, which invalidates the iterator.
    if (it->mCameraTransform)
        it->mCameraTransform->SetWorldPosition(it->mSavedPosition);
    mEffects.erase(it);
}

// --- files and inspector ------------------------------------------------------------------------

void CameraMachine::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    JsonFields::WriteVec2(j, "mViewRectangle", mViewRectangle);
    j["mLeftMargin"] = static_cast<double>(mLeftMargin);
    j["mRightMargin"] = static_cast<double>(mRightMargin);
    j["mBotMargin"] = static_cast<double>(mBotMargin);
    j["mTopMargin"] = static_cast<double>(mTopMargin);
}

void CameraMachine::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    JsonFields::ReadVec2(j, "mViewRectangle", mViewRectangle, kName);
    JsonFields::ReadFloat(j, "mLeftMargin", mLeftMargin, kName);
    JsonFields::ReadFloat(j, "mRightMargin", mRightMargin, kName);
    JsonFields::ReadFloat(j, "mBotMargin", mBotMargin, kName);
    JsonFields::ReadFloat(j, "mTopMargin", mTopMargin, kName);
}

bool CameraMachine::Edit()
{
    bool ended = false;
    ImGui::Text("Margins");
    ImGui::Columns(2, "HorizontalMargins");
    // With |= the widget is drawn even when ended is already true; a short-circuiting || would
    // skip it.
    ended |= DragEnded("Left", &mLeftMargin);
    ImGui::NextColumn();
    ended |= DragEnded("Right", &mRightMargin);
    ImGui::Columns(1);
    ImGui::Columns(2, "VerticalMargins");
    ended |= DragEnded("Bot", &mBotMargin);
    ImGui::NextColumn();
    ended |= DragEnded("Top", &mTopMargin);
    ImGui::Columns(1);
    // Not counted in ended: ToJson doesn't write mYOffset, so this edit leaves the saved data as
    // it was.
    DragEnded("YOffSet", &mYOffset);
    ImGui::Text("Size");
    if (DragEnded("Width", &mViewRectangle.x))
    {
        // Keeps the view at 16:9, so a width of 1280 gives a height of 720. The height follows
        // only once the drag ends.
        mViewRectangle.y = mViewRectangle.x * 0.5625f;
        ended = true;
    }
    DrawMargins();
    return ended;
}

void CameraMachine::DrawMargins() const
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    auto* own = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    if (!space || !own)
        return;
    const glm::vec3 p = own->GetWorldPosition();
    const float left = p.x - mLeftMargin, right = p.x + mRightMargin;
    const float bottom = p.y - mBotMargin, top = p.y + mTopMargin;
    auto box = [space, &p](float x0, float y0, float x1, float y1, const glm::vec4& colour) {
        // The box is given by its centre and a whole-number size, so the casts drop fractions:
        // 100.7 becomes 100.
        space->DrawDebugBox(glm::vec3((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, p.z), static_cast<int32_t>(x1 - x0),
                            static_cast<int32_t>(y1 - y0), colour);
    };
    box(left, bottom, right, top, {1.0f, 1.0f, 0.0f, 1.0f});
    const glm::vec2 half = mViewRectangle * 0.5f;
    // The bounds limit the camera's centre, so this box adds half a view on each side: with a left
    // edge at -100 and a width of 1280 it starts at -740.
    box(left - half.x, bottom - half.y, right + half.x, top + half.y + mYOffset, {1.0f, 0.0f, 0.0f, 1.0f});
}

CameraMachine* FindCameraMachine(const GameObject* cameraObject)
{
    auto* brain = cameraObject ? cameraObject->GetComponent<BrainComponent>() : nullptr;
    // A machine of that name but of another type also gives null.
    return brain ? dynamic_cast<CameraMachine*>(brain->FindMachine(kName)) : nullptr;
}
