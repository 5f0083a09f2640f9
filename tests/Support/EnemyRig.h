#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "Support/PlayerRig.h"

class BasicEnemyMachine;
class GameObject;
class StateMachine;

// Enemies on the player rig's ground: its level (the real "Player" with its machine, the floor
// with its ledge, the wall, the "HUD" with its meter) without the dummy enemy, plus the enemies
// and props a test gives, the basic enemy's skeleton (tools/spinegen) and every enemy's debris
// archetypes, held from the start. The player can be held in place: before each frame its
// position is set and its velocity cleared, so only the enemies move.
// Geometry: the floor's top is at y = kFloorTop from x -1000 to 1000; the wall stands at x -600.
class EnemyRig
{
public:
    using json = nlohmann::json;
    static constexpr float kFloorTop = -80.0f;
    static constexpr float kFloorEnd = 1000.0f;
    static constexpr const char* kBasicSkeleton = "./data/Animations/Basic/basic.anim";
    // Lengths of the test skeleton's animations.
    static constexpr float kBasicSeconds = 0.5f;
    static constexpr float kBasicDeathSeconds = 0.75f;
    // A basic enemy's size; it stands on the floor at y = kFloorTop + kBasicHeight / 2.
    static constexpr float kBasicWidth = 60.0f;
    static constexpr float kBasicHeight = 80.0f;
    static constexpr int kDefaultGroup = PlayerRig::kDefaultGroup, kEnemyGroup = PlayerRig::kEnemyGroup;

    // Level JSON pieces for the first space (the player rig's, with an ignored box).
    static json Component(const std::string& type, uint32_t uid, json fields = json::object());
    static json Transform(uint32_t uid, float x, float y, float w, float h, float z = 0.0f);
    static json Body(uint32_t uid, float invMass, float gravityY);
    // A box the size of its owner; an ignored one reports contacts without pushing.
    static json Box(uint32_t uid, int group, bool ignored = false);
    static json Object(const std::string& objectName, uint32_t uid, json components, json tags = json::array());
    // A ray pointing straight down from x beside the owner's centre.
    static json DownRay(const std::string& rayName, uint32_t uid, float x, float length);
    // A basic enemy standing on the floor at x: tag "Enemy", its own basic Hitbox, Health, the two
    // ledge rays, a sound emitter, a particle emitter, a ShotReceiver and its machine's entry
    // (tuning merged into it); uids from uid to uid + 20.
    static json BasicEnemy(const std::string& objectName, uint32_t uid, float x, const json& tuning,
                           bool withSkeleton = true);
    // A still, non-pushing "Hitbox" object of the player's side.
    static json PlayerHitbox(const std::string& objectName, uint32_t uid, float x, float y, float w, float h,
                             const json& hitbox);
    // A debris piece: sprite and a static body (the burst's force stays readable), no collider.
    static json Debris(const std::string& archetypeName);
    // Moves an object of the level JSON before the level is written.
    static void PlaceInLevel(json& level, const std::string& objectName, const glm::vec2& position);
    // The basic skeleton, and every debris archetype listed to load at start.
    static SteppedEngine::Extras Files();

    // objects join the rig's first space; edit then changes the level as a whole; files in more
    // are written after the rig's own (same path: more wins).
    explicit EnemyRig(const std::vector<json>& objects, const PlayerRig::Edit& edit = {},
                      const SteppedEngine::Extras& more = {});

    bool Started() const { return mRig.Started(); }
    PlayerRig& Rig() { return mRig; }
    // Frames of the given player input, holding the player first when held.
    void Step(int frames = 1, const InputFrame& input = {});
    void HoldPlayerAt(const glm::vec2& position);
    void ReleasePlayer() { mHolding = false; }

    static GameObject* Find(const std::string& objectName) { return SteppedEngine::Find(objectName); }
    static StateMachine* MachineOf(const std::string& objectName, const std::string& machineName);
    static BasicEnemyMachine* Basic(const std::string& objectName);
    // The current state's name; "" without the object or machine.
    static std::string StateOf(const std::string& objectName, const std::string& machineName = "BasicEnemyMachine");
    static glm::vec3 PositionOf(const std::string& objectName);
    static void Place(const std::string& objectName, const glm::vec2& position);
    // Objects of the first space made from that archetype.
    static std::vector<GameObject*> Spawned(const std::string& archetypeName);

private:
    PlayerRig mRig;
    bool mHolding = false;
    glm::vec2 mHold{0.0f, 0.0f};
};
