/*
 * Turns the player's collision events into a one-time action on another object. Started saves the
 * colour and tints the object, Persisted waits for the input and destroys the target, and Ended
 * puts the colour back. mUsed links the three: once it is set they all return early, until
 * Initialize clears it. The target is held as a uid and a name and resolved through FindTarget at
 * the moment of use, so no pointer to it is kept between frames.
 */
#include "Game/Camera/InteractableComp.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/Console.h"
#include "Engine/InputManager.h"
#include "Engine/StateMachine.h"
#include "Graphics/Renderable.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "InteractableComp";
constexpr const char* kActionNames[] = {"DESTROY"};
} // namespace

void InteractableComp::ToJson(nlohmann::json& j) const
{
    j["mAction"] = mAction;
    if (HasTarget())
        j["mDestroyObject"] = {{"Name", mTargetName}, {"UID", static_cast<uint64_t>(mTargetUid)}};
}

void InteractableComp::FromJson(const nlohmann::json& j)
{
    if (!j.is_object())
        return;
    if (auto action = j.find("mAction"); action != j.end())
    {
        if (action->is_number_integer())
            mAction = action->get<int32_t>();
        else
            Console::Instance()->Print("%s: \"mAction\" is not an integer; the default is kept.\n", kName);
    }
    // An absent key is silent and leaves the target fields alone, unlike a malformed one, which is
    // reported.
    auto target = j.find("mDestroyObject");
    if (target == j.end())
        return;
    auto uid = target->is_object() ? target->find("UID") : target->end();
    // The object test comes first, so the iterator is read only when it belongs to a real object.
    // kNoTarget itself is refused: the largest uid accepted is 4294967294, which also means the
    // 32-bit read below cannot truncate.
    if (!target->is_object() || uid == target->end() || !uid->is_number_unsigned() ||
        uid->get<uint64_t>() >= kNoTarget)
    {
        Console::Instance()->Print("%s: \"mDestroyObject\" needs a \"UID\"; no target.\n", kName);
        return;
    }
    mTargetUid = uid->get<uint32_t>();
    auto targetName = target->find("Name");
    // Only the uid is mandatory; without a usable name the target still counts as set.
    mTargetName = targetName != target->end() && targetName->is_string() ? targetName->get<std::string>() : "";
}

void InteractableComp::Initialize()
{
    LogicComponent::Initialize();
    mUsed = false;
    mRenderable = mOwner ? mOwner->GetComponent<Renderable>() : nullptr;
}

IComp* InteractableComp::CloneComponent() const
{
    return Factory::Instance()->Create<InteractableComp>();
}

void InteractableComp::SetTarget(const GameObject* target)
{
    mTargetUid = target ? target->GetUID() : kNoTarget;
    mTargetName = target ? target->GetName() : "";
}

GameObject* InteractableComp::FindTarget() const
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    if (!HasTarget() || !space)
        return nullptr;
    GameObject* target = space->FindObjectByIdAndName(mTargetUid, mTargetName);
    return target && !target->IsDeleted() ? target : nullptr;
}

void InteractableComp::OnCollisionStarted(GameObject* other)
{
    if (mUsed || !mRenderable || !other || !other->HasTag("Player"))
        return;
    // Has to be read before the tint overwrites it; OnCollisionEnded restores this value.
    mSavedColor = mRenderable->GetColor();
    mRenderable->SetColor(kTouched);
}

void InteractableComp::OnCollisionPersisted(GameObject* other)
{
    if (mUsed || mAction != DESTROY || !other || !other->HasTag("Player"))
        return;
    const InputManager* input = InputManager::Instance();
    if (!input->IsKeyPressed(SDL_SCANCODE_E) && !input->IsPadButtonPressed(SDL_CONTROLLER_BUTTON_LEFTSHOULDER))
        return;
    GameObject* target = FindTarget();
    if (!target)
        return;
    // Set only after the target was found, so a press without a live target does not use the
    // object up.
    mUsed = true;
    auto* brain = other->GetComponent<BrainComponent>();
    // The state change is optional: a player without the brain, the machine or the state still
    // triggers the destruction below.
    if (StateMachine* machine = brain ? brain->FindMachine("MovementMachine") : nullptr)
        if (machine->FindState("PlayerInteract"))
            machine->ChangeState("PlayerInteract");
    target->GetSpace()->DestroyObject(target);
    // With the uid back at kNoTarget, ToJson no longer writes "mDestroyObject".
    SetTarget(nullptr);
    if (mRenderable)
        mRenderable->SetColor(kUsed);
}

void InteractableComp::OnCollisionEnded(GameObject* other)
{
    // After use the saved colour must not come back over the grey, hence the mUsed test.
    if (mUsed || !mRenderable || !other || !other->HasTag("Player"))
        return;
    mRenderable->SetColor(mSavedColor);
}

bool InteractableComp::Edit()
{
    bool ended = false;
    ImGui::PushID("ActionSelect");
    if (ImGui::BeginCombo("Action", kActionNames[mInspectorEntry]))
    {
        for (int32_t i = 0; i < static_cast<int32_t>(std::size(kActionNames)); ++i)
            if (ImGui::Selectable(kActionNames[i], i == mInspectorEntry))
            {
                mInspectorEntry = mAction = i;
                ended = true;
            }
        ImGui::EndCombo();
    }
    ImGui::PopID();
    if (mAction != DESTROY)
        return ended;
    ImGui::Text("Target: ");
    if (const GameObject* target = FindTarget())
    {
        ImGui::SameLine();
        ImGui::TextUnformatted(target->GetName().c_str());
    }
    if (ImGui::BeginDragDropTarget())
    {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload("DND_DEMO_CELL"))
        {
            // The payload's data is a pointer to an object pointer, so it is dereferenced once to
            // get the dropped object.
            SetTarget(*static_cast<GameObject* const*>(payload->Data));
            ended = true;
        }
        ImGui::EndDragDropTarget();
    }
    return ended;
}
