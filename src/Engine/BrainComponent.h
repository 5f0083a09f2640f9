#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class StateMachine;

// Puts state machines on an object: owns them, reads and writes them under "states", and hands
// them the object's start of play, updates and collisions, in list order.
class BrainComponent : public LogicComponent
{
    VORLUNE_TYPE(BrainComponent, "IComp")

public:
    BrainComponent() : LogicComponent("BrainComponent") {}
    BrainComponent(const BrainComponent&) = delete;
    BrainComponent& operator=(const BrainComponent&) = delete;
    // Deletes every machine, then leaves the logic system.
    ~BrainComponent() override;

    void ToJson(nlohmann::json& j) const override;
    // Reads only "states"; the component keeps its own uid, name and flag.
    void FromJson(const nlohmann::json& j) override;
    void OnCreate() override {}
    void Initialize() override;
    void Update() override;
    // Deletes every machine (their states shut down), then leaves the logic system.
    void Shutdown() override;
    // Same uid, name, flag, owner and key; each machine as its CloneMachine gives it.
    IComp* CloneComponent() const override;
    // "Add State" combo, "RemoveState" list and each machine's inspector; true when one was added
    // or removed. Needs an ImGui frame.
    bool Edit() override;
    void OnCollisionStarted(GameObject* other) override;
    void OnCollisionPersisted(GameObject* other) override;
    void OnCollisionEnded(GameObject* other) override;

    // Takes ownership and returns the machine; null (the caller keeps it) for null or a name
    // already held.
    StateMachine* AddMachine(StateMachine* machine);
    // Shuts down and deletes a machine of this brain.
    void RemoveMachine(StateMachine* machine);
    StateMachine* FindMachine(const char* machineName) const;
    StateMachine* FindMachine(const std::string& machineName) const;
    // Replaces this brain's machines with clones of the other's.
    void CopyMachinesFrom(const BrainComponent* other);
    const std::vector<StateMachine*>& GetMachines() const { return mStateMachines; }

    std::vector<StateMachine*> mStateMachines;

private:
    void DeleteMachines();
    // The "Add State" choice, shared by every brain.
    static size_t sChosenMachine;
};
