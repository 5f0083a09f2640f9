#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"
#include "Engine/Timer.h"

class GameObject;
class GasEnemyMachine;

// A group of gas toads: spawns its "GasEnemy" toads left and right of itself, tells them the
// group's area and hands out attack tickets in turns from a queue, with events that shuffle the
// queue or hand out several at once. Destroys its own object once every toad is dead. Its JSON
// holds only its nine keys.
class GasTicketer : public LogicComponent
{
    VORLUNE_TYPE(GasTicketer, "LogicComponent")

public:
    GasTicketer() : LogicComponent("GasTicketer") {}
    // Unlinks the toads still held.
    ~GasTicketer() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Spawns the toads, then joins the logic system.
    void Initialize() override;
    void Update() override;
    void LateUpdate() override {}
    // Leaves the logic system and unlinks the toads still held.
    void Shutdown() override;
    // A ticketer with the same saved keys.
    IComp* CloneComponent() const override;
    bool Edit() override;

    // The front machine goes to the back with a ticket; the single-ticket interval restarts.
    void GiveTicket();
    // The same as that many GiveTicket calls, without looping more than once along the queue.
    void GiveTickets(int32_t count);
    // The hit toad goes to the back of the queue with a ticket; the interval restarts.
    void OnEnemyHit(GasEnemyMachine* machine);
    void AddEnemy(GasEnemyMachine* machine);
    // The first occurrence of the object leaves the enemies.
    void RemoveEnemy(GameObject* enemy);
    // The machine leaves the ticket queue.
    void RemoveFromQueue(GasEnemyMachine* machine);
    // The event's roll r (1 to 100): shuffle, several tickets or nothing.
    void RunEvent(int r);

    std::vector<GameObject*> mEnemies;
    std::deque<GasEnemyMachine*> mTicketQueue;
    int32_t mEventProbability = 0;
    int32_t mShuffleProbability = 0;
    int32_t mMultiTicketProbability = 0;
    int32_t mMaxTickets = 0;
    Timer TicketsTimer;
    Timer EventTimer;
    int32_t mNumOfToads = 0;
    glm::vec2 mOffSet{0.0f};
    glm::vec2 mArea{0.0f};

private:
    void SpawnToads();
    void UnlinkToads();
};
