#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/PlayerRig.h"

class GameObject;
class StateMachine;

// The enemy kinds of this folder's tests as level JSON on the player's fixture level (floor top at
// y = -80, player 40 x 80 at (0, -40)): each an object with every component its machine reads, the
// kind's test skeleton (tools/spinegen) and the archetypes their groups and turrets spawn.
namespace EnemyKinds
{
using json = nlohmann::json;

// A ground enemy 40 x 80 standing on the floor at x (y = -40), tagged "Enemy", with its machine's
// JSON (name added) in its brain. Uids from uid to uid + 20.
json Charger(const std::string& objectName, uint32_t uid, float x, json machine = json::object());
json Turret(const std::string& objectName, uint32_t uid, float x, float y, json machine = json::object(),
            float width = 80.0f);
json Dummy(uint32_t uid, float x, float deathSpeed, float health);
// A still box (no gravity) with one tag.
json Block(const std::string& objectName, uint32_t uid, float x, float y, float w, float h, const std::string& tag);
// A ticketed basic enemy placed on its own (no group), with its machine's tuning.
json TicketMember(const std::string& objectName, uint32_t uid, float x, json machine);
// A group leader: "BasicTicketer" or "ChargerTicketer" with its own keys.
json Ticketer(const std::string& objectName, uint32_t uid, const std::string& type, json fields);
// A "Hitbox"-tagged object carrying a player Hitbox (not an enemy one), w wide.
json PlayerHit(const std::string& objectName, uint32_t uid, float x, float y, float w, json hitbox);

// Skeletons, archetypes ("ChargerEnemy", "BasicEnemyTicket" with that member machine, "Bullet")
// and the collision tables.
SteppedEngine::Extras Files(json ticketMember = json::object(), json chargerMember = json::object());
// The fixture level with the objects added to the first space (the rig's "Enemy" taken out).
PlayerRig::Edit Place(std::vector<json> objects);

StateMachine* MachineOf(GameObject* object, const std::string& machineName);
template <class T>
T* Machine(GameObject* object, const std::string& machineName)
{
    return dynamic_cast<T*>(MachineOf(object, machineName));
}
} // namespace EnemyKinds
