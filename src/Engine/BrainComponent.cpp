/*
 * Owns an object's state machines and passes lifecycle calls, updates and collisions on to them in
 * list order. Machines arrive from JSON, from the editor or by cloning another brain, and all
 * three routes go through AddMachine, which refuses duplicate names and sets the back pointers. An
 * accepted machine belongs to this brain until RemoveMachine or DeleteMachines frees it. The
 * forwarding loops iterate the list directly, so a machine must not add or remove machines of its
 * own brain during such a call.
 */
#include "Engine/BrainComponent.h"

#include <algorithm>
#include <memory>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Editor/Editor.h"
#include "Engine/Console.h"
#include "Engine/StateMachine.h"

size_t BrainComponent::sChosenMachine = 0;

BrainComponent::~BrainComponent()
{
    // Finds nothing to delete when Shutdown has already run, because the list is then empty.
    DeleteMachines();
    LogicComponent::Shutdown();
}

void BrainComponent::DeleteMachines()
{
    // The list is emptied before the first delete, so code run by a machine's destructor that
    // looks at this brain finds no half-deleted machines.
    std::vector<StateMachine*> machines;
    machines.swap(mStateMachines);
    for (StateMachine* machine : machines)
        delete machine;
}

void BrainComponent::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    // An empty brain writes no "states" key, which FromJson accepts as having no machines.
    if (mStateMachines.empty())
        return;
    nlohmann::json states = nlohmann::json::array();
    for (const StateMachine* machine : mStateMachines)
    {
        nlohmann::json entry = nlohmann::json::object();
        machine->ToJson(entry);
        states.push_back(std::move(entry));
    }
    j["states"] = std::move(states);
}

void BrainComponent::FromJson(const nlohmann::json& j)
{
    if (!j.is_object())
        return;
    auto states = j.find("states");
    if (states == j.end() || states->is_null())
        return;
    // Accepts several shapes: an array gives its elements, an object gives its values (keys are
    // ignored), and a lone value becomes one entry. With {"a": {...}, "b": {...}} two entries are
    // read.
    std::vector<const nlohmann::json*> entries;
    if (states->is_array() || states->is_object())
        for (const nlohmann::json& entry : *states)
            entries.push_back(&entry);
    else
        entries.push_back(&*states);

    for (const nlohmann::json* entry : entries)
    {
        if (!entry->is_object() || !entry->contains("name"))
            continue;
        const nlohmann::json& nameValue = entry->at("name");
        if (!nameValue.is_string())
        {
            // One bad entry costs its machine, not the whole object.
            Console::Instance()->Print("A state machine's \"name\" is not a string; machine skipped.\n");
            continue;
        }
        const std::string machineName = nameValue.get<std::string>();
        // The smart pointer frees the new object if it is not a StateMachine or if its name is
        // already taken.
        std::unique_ptr<IBase> made(Factory::Instance()->Create(machineName));
        auto* machine = dynamic_cast<StateMachine*>(made.get());
        if (!machine || !AddMachine(machine))
            continue;
        // Ownership passes to the brain before the machine reads its entry, so the machine already
        // has its brain and owner while reading, and an exception there does not leak it.
        made.release();
        machine->FromJson(*entry);
    }
}

void BrainComponent::Initialize()
{
    LogicComponent::Initialize();
    for (StateMachine* machine : mStateMachines)
    {
        // Set again here because a machine may have been added before the component had its owner.
        machine->mOwner = mOwner;
        machine->Initialize();
    }
}

void BrainComponent::Update()
{
    for (StateMachine* machine : mStateMachines)
        machine->Update();
}

void BrainComponent::Shutdown()
{
    DeleteMachines();
    LogicComponent::Shutdown();
}

IComp* BrainComponent::CloneComponent() const
{
    BrainComponent* copy = Factory::Instance()->Create<BrainComponent>();
    copy->mUID = mUID;
    copy->name = name;
    copy->enabled = enabled;
    copy->mOwner = mOwner;
    copy->mCompKey = mCompKey;
    // Must follow the owner and flag assignments: AddMachine hands the copy's current owner and
    // enabled flag to each clone.
    copy->CopyMachinesFrom(this);
    return copy;
}

void BrainComponent::CopyMachinesFrom(const BrainComponent* other)
{
    // Copying from itself would delete the very machines it is about to clone.
    if (!other || other == this)
        return;
    DeleteMachines();
    for (StateMachine* machine : other->mStateMachines)
    {
        StateMachine* clone = machine->CloneMachine();
        // A refused clone still belongs to this function, so it is deleted here.
        if (clone && !AddMachine(clone))
            delete clone;
    }
}

StateMachine* BrainComponent::AddMachine(StateMachine* machine)
{
    // Names are the lookup key, so a second machine with the same name could never be found by
    // FindMachine.
    if (!machine || FindMachine(machine->GetName()))
        return nullptr;
    machine->mBrain = this;
    machine->mOwner = mOwner;
    machine->SetEnabled(enabled);
    mStateMachines.push_back(machine);
    return machine;
}

void BrainComponent::RemoveMachine(StateMachine* machine)
{
    // Reads the machine's back pointer, so the argument must be null or a live machine.
    if (!machine || machine->mBrain != this)
        return;
    auto it = std::find(mStateMachines.begin(), mStateMachines.end(), machine);
    if (it == mStateMachines.end())
        return;
    machine->Shutdown();
    mStateMachines.erase(it);
    delete machine;
}

StateMachine* BrainComponent::FindMachine(const char* machineName) const
{
    // The null test comes first because building a std::string from a null pointer is undefined.
    return machineName ? FindMachine(std::string(machineName)) : nullptr;
}

StateMachine* BrainComponent::FindMachine(const std::string& machineName) const
{
    for (StateMachine* machine : mStateMachines)
        if (machine->GetName() == machineName)
            return machine;
    return nullptr;
}

bool BrainComponent::Edit()
{
    bool changed = false;
    const std::vector<std::string>& offered = Editor::Instance()->GetStateMachineList();
    if (!offered.empty())
    {
        // The choice outlives this call and is shared, so an index past the end of the offered
        // list falls back to the first entry.
        if (sChosenMachine >= offered.size())
            sChosenMachine = 0;
        if (ImGui::BeginCombo("Add State", offered[sChosenMachine].c_str()))
        {
            for (size_t i = 0; i < offered.size(); ++i)
            {
                const bool selected = i == sChosenMachine;
                if (ImGui::Selectable(offered[i].c_str(), selected))
                {
                    sChosenMachine = i;
                    std::unique_ptr<IBase> made(Factory::Instance()->Create(offered[i]));
                    if (AddMachine(dynamic_cast<StateMachine*>(made.get())))
                        made.release();
                    changed = true;
                }
                if (selected)
                    ImGui::SetItemDefaultFocus();
            }
            ImGui::EndCombo();
        }
    }

    if (ImGui::TreeNode("RemoveState"))
    {
        // Only remembered inside the loop: RemoveMachine erases from the list being iterated,
        // which would invalidate the loop's iterators.
        StateMachine* removed = nullptr;
        for (StateMachine* machine : mStateMachines)
            if (ImGui::Selectable(machine->GetName().c_str()))
                removed = machine;
        ImGui::TreePop();
        if (removed)
        {
            RemoveMachine(removed);
            changed = true;
        }
    }

    for (StateMachine* machine : mStateMachines)
        if (ImGui::CollapsingHeader(machine->GetName().c_str()))
            machine->Edit();
    return changed;
}

void BrainComponent::OnCollisionStarted(GameObject* other)
{
    for (StateMachine* machine : mStateMachines)
        machine->OnCollisionStarted(other);
}

void BrainComponent::OnCollisionPersisted(GameObject* other)
{
    for (StateMachine* machine : mStateMachines)
        machine->OnCollisionPersisted(other);
}

void BrainComponent::OnCollisionEnded(GameObject* other)
{
    for (StateMachine* machine : mStateMachines)
        machine->OnCollisionEnded(other);
}
