#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/StateMachine.h"
#include "Game/Enemies/ArenaLink.h"

class Collider;
class FlockComp;
class GameObject;
class Health;
class SkeletonRenderable;
class SoundEmiter;
class TransformComponent;

// One bird of a flock: drifts between the edges of its flock's idle area, and when the flock picks
// it, anticipates, dives along a half circle through the player, waits and flies the other half
// back. Saves only the base keys. Its flock and the bird unlink each other when either goes.
class FlyingEnemyMachine : public StateMachine
{
    VORLUNE_TYPE(FlyingEnemyMachine, "StateMachine")

public:
    static constexpr const char* kName = "FlyingEnemyMachine";
    // Burst at every counted hit, so a player sees the hit land.
    static constexpr const char* kDamageParticles = "./data/Particles/FlyingDamage.json";
    static constexpr float kAngularStep = 0.0418879f; // radians per frame of a dive
    static constexpr float kNearSquared = 25.0f;      // within 5 units of a dive's end or start

    // The five states; "FlyingEnemyNewIddle" is current.
    FlyingEnemyMachine();
    // Leaves the flock first.
    ~FlyingEnemyMachine() override;

    // A new machine from the factory; nothing is copied.
    StateMachine* CloneMachine() override;
    void OnCollisionStarted(GameObject* other) override;
    // Caches the bird's and the player's parts and sets the collider to report without pushing;
    // stops early without a transform or a player.
    void Initialize() override;
    // Leaves the flock, then every state goes.
    void Shutdown() override;
    bool Edit() override;

    // The contact rule of the living states: for a player hitbox (cut first when asked) the
    // damage, and "FlyingEnemyDie" when it beats the bird. True for every "Hitbox"-tagged object.
    bool TakeContact(GameObject* other, bool cut);
    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& position);
    // The skeleton's flip: set means facing right.
    void Face(bool right);
    bool IsFacingRight() const;
    // The player's collider centre (and depth); the player transform's position without one.
    glm::vec3 PlayerCentre() const;
    // The point of the dive circle at that angle, at the circle's depth.
    glm::vec3 PointOnCircle(float angle) const;
    // The flock is told of the bird no more (it went first).
    void ForgetFlock() { mFlock = nullptr; }
    // The machine of that name in the object's brain; null without one.
    static FlyingEnemyMachine* Of(const GameObject* bird);

    TransformComponent* mPlayerTransform = nullptr;
    Collider* mPlayerCollider = nullptr;
    GameObject* mPlayer = nullptr;
    TransformComponent* mTransform = nullptr;
    Collider* mCollider = nullptr;
    ArenaLink mArena; // set by the arena that counts the bird
    Health* mHealth = nullptr;
    SkeletonRenderable* mSkeleton = nullptr;
    SoundEmiter* mSound = nullptr;
    bool mAttacker = false;
    bool mSide = false; // the next idle target lies on the right edge
    glm::vec3 mIdleTarget{0.0f};
    FlockComp* mFlock = nullptr;
    float mDiveAngle = 0.0f; // radians: where the dive ended or broke off
    float mIdleLerp = 1.0f;  // share of the way to the idle target per frame
    float mDiveStartAngle = 0.0f;
    glm::vec3 mDiveEnd{0.0f};
    float mAngularStep = 0.0f;
    float mDiveRadius = 0.0f;
    glm::vec3 mDiveCentre{0.0f};
    glm::vec3 mDiveStart{0.0f};
    bool mHit = false;

    // Shared by every idle bird: each idle Update advances it.
    static float sBobClock;
};
