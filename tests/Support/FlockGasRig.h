#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/EnemyRig.h"

class FlockComp;
class FlyingEnemyMachine;
class GameObject;
class GasEnemyMachine;
class GasTicketer;

// Flocks and gas toads on the enemy rig's ground, with the "FlyingEnemy", "GasEnemy",
// "GasCloudHitbox" and "GasExplosion" archetypes and the two test skeletons (tools/spinegen) held
// from the start. Birds are 40 x 40, toads 50 x 40 and stand on the floor.
class FlockGasRig
{
public:
    using json = nlohmann::json;
    static constexpr float kBirdSize = 40.0f;
    static constexpr float kToadWidth = 50.0f;
    static constexpr float kToadHeight = 40.0f;
    static constexpr float kToadY = EnemyRig::kFloorTop + kToadHeight * 0.5f;
    // What the archetypes' enemy hitboxes take off the player.
    static constexpr float kBirdDamage = 10.0f;
    static constexpr float kCloudDamage = 0.04f;
    static constexpr float kAnticipationSeconds = 0.4f;
    static constexpr float kAttackSeconds = 0.6f;
    static constexpr float kDeathSeconds = 0.75f;

    // An object carrying a FlockComp with the given keys.
    static json Flock(const std::string& objectName, uint32_t uid, float x, float y, const json& keys);
    // An object carrying a GasTicketer with the given keys.
    static json Ticketer(const std::string& objectName, uint32_t uid, float x, float y, const json& keys);
    // A bird of the archetype's make placed by itself, with no flock.
    static json Bird(const std::string& objectName, uint32_t uid, float x, float y);
    // A pooled gas object of the archetype's make, placed and switched on.
    static json Gas(const std::string& type, const std::string& objectName, uint32_t uid, float x, float y,
                    const json& keys);
    // toadMachine goes into the toad archetype's machine entry (jump speeds and timer); without
    // gasPools the cloud and puff archetypes are not held, so toads make no pools.
    static SteppedEngine::Extras Files(const json& toadMachine, bool gasPools = true);

    explicit FlockGasRig(const std::vector<json>& objects, const json& toadMachine = json::object(),
                         const PlayerRig::Edit& edit = {}, bool gasPools = true);

    bool Started() const { return mRig.Started(); }
    EnemyRig& Enemies() { return mRig; }
    void Step(int frames = 1, const InputFrame& input = {}) { mRig.Step(frames, input); }

    static std::vector<GameObject*> Birds() { return EnemyRig::Spawned("FlyingEnemy"); }
    static std::vector<GameObject*> Toads() { return EnemyRig::Spawned("GasEnemy"); }
    static FlyingEnemyMachine* BirdMachine(const GameObject* bird);
    static GasEnemyMachine* ToadMachine(const GameObject* toad);
    static FlockComp* FlockOf(const std::string& objectName);
    static GasTicketer* TicketerOf(const std::string& objectName);

private:
    EnemyRig mRig;
};
