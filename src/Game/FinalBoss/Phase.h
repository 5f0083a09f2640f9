#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Game/ArenaManager/HeldObject.h"

class FinalBossManager;
class GameObject;
class Space;

// One stage of the final boss fight: a run of enemy waves. The enemies of every wave are made at
// Initialize and wait disabled; a wave is laid out (warning markers where its enemies will stand),
// warned for a second, then placed and fought until none of its enemies has health left. The
// kinds add an arena hazard beside the waves.
class Phase
{
public:
    // Where the enemies of the current wave go, in order.
    struct SpawnPoint
    {
        int kind; // 0 turret, 1 basic, 2 charger
        float x, y, z;
    };
    struct WaveEnemy
    {
        int wave;
        HeldObject object;
    };

    static constexpr const char* kTurretArchetype = "Turret_Enemy";
    static constexpr const char* kBasicArchetype = "Basic_Enemy";
    static constexpr const char* kChargerArchetype = "Charger_Enemy";
    static constexpr const char* kMarkerArchetype = "Exclamation";
    static constexpr float kTurretMarkerHeight = 50.0f;
    static constexpr float kTurretDrop = 25.0f;

    Phase() = default;
    Phase(const Phase&) = delete;
    Phase& operator=(const Phase&) = delete;
    virtual ~Phase() = default;

    // Makes the enemies of all waves (disabled; turrets without their states) and the markers.
    virtual void Initialize();
    // One frame of the wave machine.
    virtual void Update();
    virtual void Edit();
    // Destroys every listed enemy and marker the manager's space still holds.
    virtual void Cleanup();
    virtual void Start() {}
    virtual void End() {}
    virtual void ToJson(nlohmann::json& j) const;
    // Replaces the wave lists from the keys present.
    virtual void FromJson(const nlohmann::json& j);

    // The platform posts of the turrets: the first three platform positions, the last one where
    // there are fewer, the arena centre where there are none.
    glm::vec3 TurretPost(size_t turret) const;

    std::vector<WaveEnemy> mTurretEnemies;
    std::vector<WaveEnemy> mBasicEnemies;
    std::vector<WaveEnemy> mChargerEnemies;
    std::vector<int> mChargerWaves;
    std::vector<int> mBasicWaves;
    std::vector<int> mTurretWaves;
    int mLastWave = 0;
    int mCurrentWave = 0;
    FinalBossManager* mManager = nullptr;
    std::string mName;
    bool mWaveStarting = true;
    bool mFinished = false;
    float mWarningTimer = 0.0f;
    float mWarningTime = 1.0f;
    uint8_t mStage = 0; // 0 laying out or fighting, 1 warning
    std::vector<SpawnPoint> mSpawnPoints;
    std::vector<HeldObject> mMarkers;
    int mMarkersInUse = 0;
    // Initialize has made its objects (Cleanup is owed).
    bool mInitialized = false;

protected:
    Space* GetSpace() const;
    glm::vec3 GetCentre() const;
    // The frame time of the logic frame.
    static float FrameTime();
    // A held object of the manager's space, or null.
    GameObject* Get(const HeldObject& held) const;
    void SetEnabled(const HeldObject& held, bool enabled) const;
    void MoveTo(const HeldObject& held, const glm::vec3& position) const;
    void SetAllEnabled(const std::vector<HeldObject>& objects, bool enabled) const;
    // Destroys what the manager's space still holds of them and empties the list.
    void DestroyAll(std::vector<HeldObject>& objects) const;
    // A copy of a held archetype at a place (null, with a console line naming the phase, when not held).
    GameObject* Spawn(const char* archetypeName, const glm::vec3& position) const;
    // A copy of an archetype read from its file (null, with a console line, when it cannot be made).
    GameObject* SpawnFromFile(const char* archetypeName) const;

private:
    void MakeEnemies(const std::vector<int>& waves, const char* archetypeName, std::vector<WaveEnemy>& out, bool turret);
    void LayOut();
    void PlaceWave();
    void Fight();
    // Counts the living enemies of the current wave in the list and drops the rest.
    int CountLiving(std::vector<WaveEnemy>& enemies);
    void ShowMarker(const glm::vec3& position);
};
