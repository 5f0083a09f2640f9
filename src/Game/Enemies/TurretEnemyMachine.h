#pragma once
#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/StateMachine.h"
#include "Game/Enemies/ArenaLink.h"

class ArenaManager;
class Collider;
class GameObject;
class ParticleEmitter;
class SkeletonRenderable;
class SoundEmiter;
class TransformComponent;

// The stationary turret: turns its head bone toward the player in range and fires from a pool of
// five "Bullet"s: single shots and a spread of three when low on rounds, or bursts in arena mode.
// Base states "TurretEnemyCheckForPlayer" (current), "TurretEnemyReload", "TurretEnemyDie",
// "TurretEnemyReset", "PurificationState"; Initialize adds the shooting states.
class TurretEnemyMachine : public StateMachine
{
    VORLUNE_TYPE(TurretEnemyMachine, "StateMachine")

public:
    static constexpr size_t kPoolSize = 5;

    TurretEnemyMachine();

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // A factory machine with the eleven saved parameters.
    StateMachine* CloneMachine() override;
    // A counted hit stores its damage and asks for "TurretEnemyReset"; never passed to the state.
    void OnCollisionStarted(GameObject* other) override;
    // Shooting states, links, the pool, range, obstacles, mixes and health. Stops early without an
    // own transform, a player transform or a skeleton: the states get their machine but none runs.
    void Initialize() override;
    // The switch and the Tick (only after a full Initialize), then the debug circles.
    void Update() override;
    // Every state deleted without its Shutdown; the bullets stay.
    void Shutdown() override;
    bool Edit() override;

    // Degrees for the head bone toward the player's middle; refreshes the aim point and direction.
    // An aim point on the muzzle keeps the previous direction.
    float ComputeAimAngle();
    // Walls (not "Shootable") and platforms whose box is within Range of the turret.
    static void CollectObstacles(const std::vector<Collider*>& colliders, TurretEnemyMachine* machine);
    // The next live pool slot enabled, sent along the aim from the muzzle; null when the pool has
    // none left (a slot whose spawn failed or whose bullet was destroyed is skipped).
    GameObject* FireBullet();
    // Each pool bullet still held by its space destroyed there; the slots emptied.
    void DestroyPool();
    // The obstacle list without objects their space has let go of.
    void PruneObstacles();
    bool IsReady() const { return mReady; }
    // Set by the arena that counts this enemy; gone with the arena.
    void SetArena(ArenaManager* arena) { mArena.Set(arena); }

    TransformComponent* mTransform = nullptr;
    TransformComponent* mPlayerTransform = nullptr;
    SkeletonRenderable* mSkeleton = nullptr;
    Collider* mPlayerCollider = nullptr;
    ArenaLink mArena;
    SoundEmiter* mShotSound = nullptr;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mTurretRotation = 0.0f; // radians
    std::array<GameObject*, kPoolSize> mBullets{};
    std::vector<GameObject*> mObstacles;
    int mNextBullet = 0;
    float ReloadTime = 3.0f; // seconds
    float ShootSpeed = 1.0f; // units per second
    int Ammo = 4;
    int mMagazine = 4;
    float FireRate = 1.5f; // seconds
    float Range = 0.0f;
    float BurstRate = 0.1f; // seconds
    glm::vec2 mMuzzle{0.0f, 0.0f};
    glm::vec2 mShootingOffset{0.0f, 0.0f};
    glm::vec2 mAimDirection{0.0f, 0.0f};
    glm::vec2 mAimPoint{0.0f, 0.0f};
    float mAimAngle = 90.0f; // degrees
    bool ArenaMode = false;
    bool OnCeiling = false;
    float mStoredDamage = 0.0f;
    float mStoredKnockbackTime = 0.0f;
    int PurificationProb = 50; // saved, edited and cloned only
    ParticleEmitter* mParticles = nullptr;
    bool mRebuild = false;

private:
    void DrawRangeCircles(const glm::vec2& centre);

    bool mReady = false;
};

// The skeleton's post-animation callback: the head bone "Flower_Back_Piece" takes the aim angle of
// the owner's "TurretEnemyMachine". Nothing without either.
void ApplyTurretAimToSkeleton(SkeletonRenderable* renderable);
