#pragma once
#include <initializer_list>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class Collider;
class GameObject;
class Health;
class Hitbox;
class MovementMachine;
class ObjectLink;
class ShotReceiver;
class Space;
class StateMachine;

// How every enemy kind is hit, dies and is purified. Each kind's machine and states call these
// where its own rules say; nothing here keeps state.
class EnemyRules
{
public:
    static constexpr float kFirstContactCut = 0.6666667f; // the float nearest 2/3
    static constexpr float kDebrisForce = 50000.0f;
    static constexpr float kRadiansPerDegree = 0.017453294f;
    static constexpr const char* kPurificationState = "PurificationState";

    // The contact rule: the Hitbox of other when the contact is a counted hit, else null. Not a
    // hit: other not tagged "Hitbox", without a Hitbox, or with an enemy one; any contact while
    // the machine's current state is "PurificationState", deathState or one of alsoIgnored; any
    // contact while the enemy is on its way out (see IsFinishing), so a pending death or
    // purification is never replaced by a hurt state.
    static Hitbox* CountedHit(const StateMachine& machine, GameObject* other, const char* deathState,
                              std::initializer_list<const char*> alsoIgnored = {});
    // The current or the pending state is "PurificationState" or deathState.
    static bool IsFinishing(const StateMachine& machine, const char* deathState);

    // The first contact of an activation takes a third off the Hitbox's own Damage (unless it is
    // cut already or must not be), so every enemy touched later reads the cut value.
    static void CutFirstContact(Hitbox& hitbox);
    // Keeps the hit for the hurt state: the damage always; with knock-back also its time and the
    // hitter, otherwise the earlier ones stay.
    static void StoreHit(const Hitbox& hitbox, GameObject* other, float& damage, float& knockbackTime,
                         ObjectLink& hitter);

    // Takes damage of 0 or more from a Health that can be damaged; true when the enemy is beaten
    // afterwards. Without a Health nothing is taken and the enemy is never beaten.
    static bool ApplyDamage(Health* health, float damage);
    // Health present and at 0 or below.
    static bool IsBeaten(const Health* health);

    // One roll against the purification chance: true purifies.
    static bool RollPurification();
    // The roll, then "PurificationState" or deathState is requested (a name the machine lacks
    // leaves no request).
    static void RequestEnd(StateMachine& machine, const char* deathState);

    // The increment of that index (CallBars::kKill ...) on the "HUD" space's "CallBars" meter;
    // nothing without them.
    static void RewardKill(int index);

    // 50000 along a random angle from 0 to 180 degrees: up and to either side.
    static glm::vec2 DebrisForce();
    // The enemy's damage particles, when it has an emitter: the effect file loaded into it and
    // one burst started.
    static void BurstDamageParticles(GameObject* enemy, const char* particleFile);
    // One debris piece from its archetype (nothing when it is not held), pushed by DebrisForce and,
    // given a facing, flipped to it (else it keeps the archetype's); a piece without Renderable or
    // RigidBody just goes without.
    static GameObject* SpawnDebris(const char* archetypeName, Space* space, const glm::vec3& position,
                                   std::optional<bool> flipX = std::nullopt);

    // Bounds included: |dx| <= (w1 + w2) / 2 and |dy| <= (h1 + h2) / 2.
    static bool BoxesTouch(const glm::vec2& centreA, const glm::vec2& sizeA, const glm::vec2& centreB,
                           const glm::vec2& sizeB);
    static bool PointInBox(const glm::vec2& point, const glm::vec2& centre, const glm::vec2& size);
    // The boxes of two colliders (centre and world scale); false when either is missing.
    static bool CollidersTouch(const Collider* a, const Collider* b);
    static glm::vec2 Centre(const Collider& collider);
    static glm::vec2 Size(const Collider& collider);

    // "Player" in the scene's first space, or null.
    static GameObject* FindPlayer();
    // The player's "MovementMachine", or null.
    static MovementMachine* PlayerMachine(const GameObject* player);

    // The shot flag is cleared; true when the shot stuns, which a beaten enemy never is.
    static bool ConsumeShot(ShotReceiver* receiver, const StateMachine& machine, const char* deathState);
};
