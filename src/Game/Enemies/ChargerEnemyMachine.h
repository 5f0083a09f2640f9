#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/StateMachine.h"
#include "Game/Enemies/ArenaLink.h"

class ArenaManager;
class ChargerTicketer;
class Collider;
class GameObject;
class Health;
class ParticleEmitter;
class Renderable;
class SkeletonRenderable;
class SoundEmiter;
class TransformComponent;

// The charger: wanders, and when it sees the player in its view box (with the ticket, when in a
// group) waits a moment and runs at growing speed until it rams a wall or a platform, which stuns
// it. States "ChargerEnemyIdle" (current from construction), "ChargerEnemyCharge",
// "ChargerEnemyStunned", "ChargerEnemyDie" and "PurificationState". Borrowed pointers may be null;
// each step that needs one is skipped without it.
class ChargerEnemyMachine : public StateMachine
{
    VORLUNE_TYPE(ChargerEnemyMachine, "StateMachine")

public:
    ChargerEnemyMachine();
    // Leaves its group first, so a group torn down later holds nothing freed.
    ~ChargerEnemyMachine() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // A factory machine with the thirteen saved parameters.
    StateMachine* CloneMachine() override;
    void OnCollisionStarted(GameObject* other) override;
    // Components, player, obstacles, mixes, the states, then the idle state's Enter.
    void Initialize() override;
    // Sparks timer, the own hitbox dropped after a hit, the switch and the Tick; a machine emptied
    // by its death is emptied here, after the Tick has returned.
    void Update() override;
    // Leaves the group; every state deleted (without its Shutdown).
    void Shutdown() override;
    bool Edit() override;

    // In the view box and not hidden behind a wall or platform; turns toward the player when seen.
    bool CanSeePlayer();
    // The colliders near the charger (box plus the view range): "Platform" and "Wall" owners.
    static void CollectObstacles(const std::vector<Collider*>& colliders, ChargerEnemyMachine* machine);
    // Flips the facing and shows it on the facing renderable.
    void SetLookingRight(bool right);
    // Asked by the death state: the machine empties itself once the running Tick is over.
    void EmptyAfterTick() { mEmptyAfterTick = true; }
    // Out of the group (and its ticket) now; nothing without one.
    void LeaveGroup();
    // The obstacle lists without objects their space has let go of.
    void PruneObstacles();
    // Set by the arena that counts this enemy; gone with the arena.
    void SetArena(ArenaManager* arena) { mArena.Set(arena); }

    TransformComponent* mPlayerTransform = nullptr;
    TransformComponent* mTransform = nullptr;
    std::vector<GameObject*> mPlatformsInView;
    SkeletonRenderable* mSkeleton = nullptr;
    ChargerTicketer* mTicketer = nullptr;
    SoundEmiter* mRunSound = nullptr;
    Collider* mPlayerCollider = nullptr;
    Collider* mCollider = nullptr;
    std::vector<GameObject*> mWallsInView;
    Renderable* mRenderable = nullptr;
    ArenaLink mArena;
    GameObject* mPlayer = nullptr;
    Health* mHealth = nullptr;
    float mWanderingDistance = 0.0f;
    float mWanderingVelocity = 0.0f; // units per second
    float mWaitingTime = 0.0f;       // seconds
    glm::vec2 mViewRange{0.0f, 0.0f};
    float mChargeAcceleration = 0.0f; // speed added per frame
    float mStartingVelocity = 0.0f;
    float mPreparationTime = 0.0f; // seconds
    float mEndVelocity = 0.0f;
    bool mHasTicket = true;
    float mBackwardsDistance = 0.0f; // saved and edited only
    float mTimeStunned = 0.0f;       // seconds
    float mShakeFactor = 0.0f;       // saved and edited only
    bool mLookingRight = true;
    float mDirection = 1.0f;
    int purif_prob = 50; // saved, edited and cloned only
    ParticleEmitter* mParticles = nullptr;
    float mParticleTimer = 0.0f; // seconds of sparks left

private:
    void DrawViewBox();

    bool mEmptyAfterTick = false;
};
