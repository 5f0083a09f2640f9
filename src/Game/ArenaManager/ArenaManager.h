#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"
#include "Game/ArenaManager/HeldObject.h"

class GameObject;
class StateMachine;

// Keeps an arena's enemies and the link to its trigger; when no enemy is left it ends the arena
// (locks open, camera back to following) and both objects go. Enemies leave the list when their
// Health drops to 0, or through RemoveEnemy from their death states.
class ArenaManager : public LogicComponent
{
    VORLUNE_TYPE(ArenaManager, "LogicComponent")

public:
    // The machines that keep an arena link, in the order they are looked for.
    static constexpr const char* kLinkedMachines[] = {"ChargerEnemyMachine", "TurretEnemyMachine",
                                                      "FlyingEnemyMachine", "BasicEnemyMachine",
                                                      "GasEnemyMachine"};

    ArenaManager() : LogicComponent("ArenaManager") {}

    // No base keys: "Enemies" and "Triggerer" only.
    void ToJson(nlohmann::json& j) const override;
    // The links are filled by the owner's space once the level is read.
    void FromJson(const nlohmann::json& j) override;
    void Update() override;
    // Clears the arena link of every enemy it linked that still stands.
    void Shutdown() override;
    bool Edit() override;

    // Appends the enemy and links this arena into its first linked machine kind.
    void AddEnemy(GameObject* enemy);
    // The first occurrence leaves the list; nothing when absent.
    void RemoveEnemy(GameObject* enemy);

    // The listed enemies still held by the owner's space, in list order.
    std::vector<GameObject*> GetEnemies() const;
    GameObject* GetTriggerer() const;
    size_t GetEnemyCount() const { return mEnemies.size(); }

    // The machine of the enemy that keeps (or would keep) an arena link, or null.
    static StateMachine* FindLinkedMachine(const GameObject* enemy);
    // Sets the link of a machine of one of the linked kinds; false for any other machine.
    static bool SetArenaLink(StateMachine* machine, ArenaManager* arena);
    static ArenaManager* GetArenaLink(const StateMachine* machine);

    std::vector<HeldObject> mEnemies;
    HeldObject mArenaTriggerer;

private:
    Space* OwnSpace() const;
    void EndArena();

    std::vector<HeldObject> mLinked;
    bool mEnded = false;
};
