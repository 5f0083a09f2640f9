#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/StateMachine.h"
#include "Game/Enemies/ObjectLink.h"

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

// What the basic melee enemies share, the plain one and the ticketed group member: the cached
// components, the attack and stun tuning, the stored hit, and the small moves their states are
// made of. Every cached pointer may be null; the states wait or skip a step without what they
// need, so an incomplete enemy in a level stands still instead of crashing.
class BasicEnemyCore : public StateMachine
{
public:
    static constexpr const char* kDeathState = "Die";
    static constexpr const char* kHurtState = "Reset";

    explicit BasicEnemyCore(const char* machineName) : StateMachine(machineName) {}

    // Turns the enemy about: the facing flag, the renderable's flip, the signed ranges. The walking
    // direction is the states' own business.
    virtual void TurnAround();
    // The player inside the view box; the ticketed member has none.
    virtual bool PlayerInViewBox() const { return false; }
    // Leaves the arena that counts the enemy, when it has one that still exists.
    virtual void LeaveArena() {}
    // Exactly one of the two ledge rays is over a platform the enemy has touched.
    bool IsAtLedge() const;

    // Hitbox contacts by the shared rules (with or without the first-contact cut), platforms
    // remembered, then the current state's hook.
    void HandleContact(GameObject* other, bool firstContactCut);
    // A shot stuns, unless the enemy is beaten; the flag is always cleared.
    void HandleShot();
    // The cached components, the ledge rays, the animation mixes and the gravity.
    void CachePartsAndMixes();

    // The box of a signed range: shifted by half its x toward the facing side.
    bool PlayerInRangeBox(const glm::vec2& range) const;
    // Whether the player's collider overlaps the enemy's.
    bool TouchesPlayer() const;
    // The player and both colliders are there: the states that read them can run.
    bool HasPlayerParts() const { return mPlayer && mPlayerTransform && mPlayerCollider && mCollider && mTransform; }

    void Play(const char* animation, bool loop = true) const;
    void PlayUnlessPlaying(const char* animation, bool loop = true) const;
    // Sets and plays the growl on the enemy's sound emitter.
    void Growl(const char* soundPath) const;
    float X() const;
    // New x, same y, z 0.
    void MoveTo(float x) const;
    // New x, same y and z.
    void MoveToKeepingZ(float x) const;
    void MoveBy(float dx) const { MoveTo(X() + dx); }
    void MoveByKeepingZ(float dx) const { MoveToKeepingZ(X() + dx); }
    float DirectionFromFacing() const { return mFacingRight ? 1.0f : -1.0f; }
    // The renderable's flip follows the facing flag.
    void ShowFacing() const;
    // The platforms touched that still exist (a destroyed one is never cast against).
    std::vector<GameObject*> LivePlatforms() const;

    TransformComponent* mPlayerTransform = nullptr;
    TransformComponent* mTransform = nullptr;
    SkeletonRenderable* mSkeleton = nullptr;
    std::vector<GameObject*> mPlatforms; // each touched "Platform" once; compared, never followed blindly
    SoundEmiter* mSound = nullptr;
    Collider* mPlayerCollider = nullptr;
    Collider* mCollider = nullptr;
    Renderable* mRenderable = nullptr;
    ParticleEmitter* mParticles = nullptr;
    GameObject* mPlayer = nullptr;
    ShotReceiver* mShotReceiver = nullptr;
    Health* mHealthComponent = nullptr;
    Ray* mRightRay = nullptr;
    Ray* mLeftRay = nullptr;

    float mMoveSpeed = 0.0f;
    float mChaseSpeed = 0.0f;
    float mBackwardsDistance = 0.0f;
    float mShakingDuration = 0.0f;
    float mJumpAttackSpeed = 0.0f;
    float mBackAttackSpeed = 0.0f;
    float mAttackDistance = 0.0f;
    float mAttackCooldown = 0.0f;
    float mTimeEatingWall = 0.0f;
    glm::vec2 mAttackRange{0.0f, 0.0f}; // x signed by the facing

    // The last stored hit; the hitter is noticed when it is destroyed.
    ObjectLink mHitter;
    float mHitDamage = 0.0f;
    float mKnockbackTime = 0.0f;

    float mStunDuration = 0.0f;
    bool mFacingRight = false;
    float mDirection = 1.0f; // sign of walking and lunging along x
    bool mArenaMode = false;
    int mPurificationProb = 50;
};
