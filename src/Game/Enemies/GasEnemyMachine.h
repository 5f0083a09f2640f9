#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/StateMachine.h"
#include "Engine/Timer.h"
#include "Game/Enemies/ArenaLink.h"
#include "Game/Enemies/ObjectLink.h"

class GameObject;
class GasTicketer;
class Health;
class RigidBody;
class SkeletonRenderable;
class SoundEmiter;
class TransformComponent;

// The gas toad: sits, hops about its group's area, now and then puffs a drifting cloud of gas
// beside itself, and flees in hops when hit, leaving lingering clouds behind. A toad of a ticketer
// acts only while it holds a ticket. Its clouds and puffs are pooled objects of its own space,
// made at Initialize and destroyed with it.
class GasEnemyMachine : public StateMachine
{
    VORLUNE_TYPE(GasEnemyMachine, "StateMachine")

public:
    static constexpr const char* kName = "GasEnemyMachine";
    // Burst at every counted hit, so a player sees the hit land.
    static constexpr const char* kDamageParticles = "./data/Particles/GasDamage.json";
    static constexpr size_t kCloudCount = 25;
    static constexpr size_t kExplosionCount = 5;

    // The eight states; "GasEnemyIdle" is current. Nothing asks for "PurificationState": a
    // beaten toad always dies.
    GasEnemyMachine();
    // Shuts down first, so the states are gone before the base destructor runs.
    ~GasEnemyMachine() override;

    // The base keys, "mMinJumpVelocity", "mMaxJumpVelocity" and "mJumpTimer".
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // The jump velocities and the whole jump timer.
    StateMachine* CloneMachine() override;
    void OnCollisionStarted(GameObject* other) override;
    // Caches the toad's parts and the player, sets the mixes and makes the pools.
    void Initialize() override;
    // The attack timer, the blink, then the state switch and Tick unless frozen without a ticket.
    void Update() override;
    // Leaves the ticketer, queues the pooled clouds and explosions for destruction in the owner's
    // space, then shuts down and deletes the states.
    void Shutdown() override;
    bool Edit() override;

    // The skeleton's flip and the facing flag together.
    void Face(bool right);
    glm::vec3 GetPosition() const;
    // Track 0's animation length in seconds; 0 without one.
    float CurrentAnimationLength() const;
    void PlayOnce(const char* animation);
    void PlayLooped(const char* animation);
    // The touched platforms that still exist, for the hop rays.
    std::vector<GameObject*> LivePlatforms() const;
    // The last knocking hitter, while it exists; null otherwise.
    GameObject* Hitter() const;
    // Out of the ticketer's enemies and ticket queue; the link goes.
    void LeaveTicketer();
    // The ticketer went first.
    void ForgetTicketer() { mTicketer = nullptr; }
    // The machine of that name in the object's brain; null without one.
    static GasEnemyMachine* Of(const GameObject* toad);
    // A draw of the attack interval: 1 to 8 s.
    static float DrawAttackTime();

    bool mTicket = false;
    GameObject* mPlayer = nullptr;
    TransformComponent* mPlayerTransform = nullptr;
    GasTicketer* mTicketer = nullptr;
    bool mFacingRight = false;
    TransformComponent* mTransform = nullptr;
    SkeletonRenderable* mSkeleton = nullptr;
    Health* mHealth = nullptr;
    RigidBody* mRigidBody = nullptr;
    ArenaLink mArena; // set by the arena that counts the toad
    SoundEmiter* mSound = nullptr;
    // Each touched platform once: one destroyed since is never read again.
    std::vector<ObjectLink> mPlatforms;
    uint32_t mCloudPoolSize = kCloudCount;
    uint32_t mNextCloud = 0;
    std::vector<GameObject*> mGasClouds;
    Timer mCloudTimer;
    std::array<GameObject*, kExplosionCount> mExplosions{};
    Timer mAttackTimer;
    glm::vec2 mAreaCentre{0.0f};
    glm::vec2 mAreaSize{0.0f};
    float mMaxJumpVelocity = 0.0f;
    float mMinJumpVelocity = 0.0f;
    Timer mJumpTimer;
    float mKnockbackTime = 0.0f; // seconds
    // Held so that its destruction is noticed.
    ObjectLink mHitter;
    // A visibility blink nothing starts yet.
    Timer mBlinkLength;
    Timer mBlinkInterval;
    float mBlinkStartInterval = 0.75f;
    bool mBlinking = false;

private:
    void MakePools();
    void DestroyPools();
    void UpdateBlink();
    void NotePlatform(GameObject* platform);
};
