#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"
#include "Game/Enemies/TicketPositions.h"

class ChargerEnemyMachine;
class TransformComponent;

// A group of chargers spawned at its positions ("ChargerEnemy") in which only the holder of the
// one ticket may charge. The holder is drawn among the current members; it is drawn again when
// the holder's stun ends.
class ChargerTicketer : public LogicComponent
{
    VORLUNE_TYPE(ChargerTicketer, "LogicComponent")

public:
    ChargerTicketer() : LogicComponent("ChargerTicketer") {}
    // Lets go of the members, so none of them reaches a freed group.
    ~ChargerTicketer() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Spawns the members, draws the holder.
    void Initialize() override;
    // The positions and escape lines while debug drawing is on.
    void Update() override;
    // Leaves the logic system and lets go of the members (they stay in the level).
    void Shutdown() override;
    IComp* CloneComponent() const override;
    bool Edit() override;

    // Only without a holder and with members: one of the current members gets the ticket.
    void PickRandomHolder();
    void ClearTicket();
    // Out of the list; a holder taken out leaves the group without a holder.
    void RemoveMember(ChargerEnemyMachine* member);
    // After the holder's stun: cleared and drawn again (the same member may win).
    void HandOver();
    void ReleaseMembers();

    bool mHasHolder = false;
    TransformComponent* mTransform = nullptr;
    TicketPositions mPlaces;
    float mScapeRange = 0.0f; // saved, edited and drawn only
    ChargerEnemyMachine* mHolder = nullptr;
    std::vector<ChargerEnemyMachine*> mMembers;
};
