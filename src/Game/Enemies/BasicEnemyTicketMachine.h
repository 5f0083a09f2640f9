#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/StateMachine.h"

class BasicTicketer;
class Collider;
class GameObject;
class Health;
class ParticleEmitter;
class Ray;
class Renderable;
class ShotReceiver;
class SkeletonRenderable;
class SoundEmiter;
class TransformComponent;

// A basic enemy fighting in a group led by a BasicTicketer: it sleeps at its spawn point, wakes
// the whole group when the player comes near, attacks only while it holds the group's ticket and
// walks home when the group is sent home. States "Idle" (current from construction),
// "GoToPlayer", "Attack", "DoPath", "Die", "Reset", "Stunned", "PurificationState". Placed
// without a group it wakes and attacks on its own.
class BasicEnemyTicketMachine : public StateMachine
{
    VORLUNE_TYPE(BasicEnemyTicketMachine, "StateMachine")

public:
    BasicEnemyTicketMachine();
    // Leaves its group first, so a group torn down later holds nothing freed.
    ~BasicEnemyTicketMachine() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // A factory machine with the sixteen tuning values.
    StateMachine* CloneMachine() override;
    // A non-enemy hitbox (no first-contact cut) stores the hit and asks for "Reset"; platforms are
    // remembered for the ledge test; then the current state hears of the contact.
    void OnCollisionStarted(GameObject* other) override;
    void Initialize() override;
    // A shot stuns; then the switch and the Tick.
    void Update() override;
    // Leaves the group; every state deleted.
    void Shutdown() override;
    bool Edit() override;

    void TurnAround();
    // Exactly one of the two ledge rays hits a known platform.
    bool IsAtLedge();
    // Another member stands closer in x than this collider's width on the side it faces.
    bool IsBlockedByGroupMember() const;
    // Out of the group (and its ticket) now; nothing without one.
    void LeaveGroup();
    // Wakes the group (or, without one, this enemy alone).
    void WakeGroup();
    // The stored hitter while its space still holds it.
    GameObject* Hitter() const;

    TransformComponent* mPlayerTransform = nullptr;
    TransformComponent* mTransform = nullptr;
    SkeletonRenderable* mSkeleton = nullptr;
    std::vector<GameObject*> mPlatforms;
    Collider* mPlayerCollider = nullptr;
    SoundEmiter* mSound = nullptr;
    Collider* mCollider = nullptr;
    BasicTicketer* mTicketer = nullptr;
    Renderable* mRenderable = nullptr;
    ParticleEmitter* mParticles = nullptr;
    GameObject* mPlayer = nullptr;
    ShotReceiver* mShotReceiver = nullptr;
    Health* mHealthComponent = nullptr;
    Ray* mRightRay = nullptr;
    Ray* mLeftRay = nullptr;
    float mSleepDetectionRange = 0.0f;
    glm::vec3 mSpawnPosition{0.0f, 0.0f, 0.0f};
    float mMoveSpeed = 0.0f;
    float mChaseSpeed = 0.0f;
    float mBackwardsDistance = 0.0f;
    float mShakingDuration = 0.0f;
    float mJumpAttackSpeed = 0.0f;
    float mBackAttackSpeed = 0.0f;
    float mAttackDistance = 0.0f;
    float mAttackCooldown = 0.0f;
    float mTimeEatingWall = 0.0f;
    glm::vec2 mAttackRange{0.0f, 0.0f};
    bool mHasTicket = false;
    // The last stored hit; the hitter is held by uid so a destroyed one is never read.
    uint32_t mHitter = 0xFFFFFFFFu;
    float mHitDamage = 0.0f;
    float mKnockbackTime = 0.0f;
    float mStunDuration = 0.0f;
    bool mFacingRight = false;
    float mDirection = 1.0f;
    bool mArenaMode = false;   // saved, cloned and edited only
    int mPurificationProb = 50; // saved, cloned and edited only
};
