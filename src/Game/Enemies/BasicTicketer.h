#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"
#include "Game/Enemies/TicketPositions.h"

class BasicEnemyTicketMachine;
class Collider;
class TransformComponent;

// A group of ticketed basic enemies spawned at its positions ("BasicEnemyTicket"): it wakes them
// together, owns the one attack ticket, and sends them home once the player has stayed beyond its
// vertical escape range for longer than its deactivation time. Invariant: the ticket is taken
// exactly when there is a holder, and only the holder has its ticket flag set.
class BasicTicketer : public LogicComponent
{
    VORLUNE_TYPE(BasicTicketer, "LogicComponent")

public:
    BasicTicketer() : LogicComponent("BasicTicketer") {}
    // Lets go of the members, so none of them reaches a freed group.
    ~BasicTicketer() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Spawns the members, then finds the player's collider and its own transform.
    void Initialize() override;
    // The escape timer while the group is awake.
    void Update() override;
    // Leaves the logic system and lets go of the members (they stay in the level).
    void Shutdown() override;
    IComp* CloneComponent() const override;
    bool Edit() override;

    // Wakes the group with that member holding the ticket; nothing while awake.
    void Activate(BasicEnemyTicketMachine* member);
    // Every member home; the ticket free. Nothing while asleep.
    void Deactivate();
    // Only while the ticket is free.
    void GiveTicket(BasicEnemyTicketMachine* member);
    // The holder loses the ticket (and, with remove, leaves the group).
    void ReleaseTicket(bool remove);
    // Out of the group; a holder taken out frees the ticket.
    void RemoveMember(BasicEnemyTicketMachine* member);
    // The ticket moves to the member from whoever holds it now.
    void TakeTicket(BasicEnemyTicketMachine* member);
    void ReleaseMembers();

    bool mTicketTaken = false;
    bool mActive = false;
    TransformComponent* mTransform = nullptr;
    Collider* mPlayerCollider = nullptr;
    TicketPositions mPlaces;
    float mScapeRange = 0.0f;
    BasicEnemyTicketMachine* mHolder = nullptr;
    std::vector<BasicEnemyTicketMachine*> mMembers;
    float mEscapeTimer = 0.0f; // seconds
    float mTimeToDeactivate = 0.0f;
    bool mEscaping = false;
};
