#pragma once
#include <glm/vec3.hpp>

class GameObject;
class Health;
class Hitbox;
class Space;

// Interim: the shared hit and death rules this branch needs until the common set lands.
class EnemyRules
{
public:
    // The other object's Hitbox when it is a player's hitbox; null otherwise.
    static Hitbox* CountedHit(GameObject* other);
    // Damage x 2/3 on the first contact of an activation unless the hitbox is never cut.
    static void CutFirstContact(Hitbox& hitbox);
    // True when the enemy is beaten afterwards; nothing without Health.
    static bool ApplyDamage(Health* health, float damage);
    // The kill reward on the HUD's call meter.
    static void GiveReward(int index);
    // A debris piece spawned with the enemy's flip and its upward push.
    static GameObject* SpawnDebris(const char* archetype, Space* space, const glm::vec3& position, bool flipX);
};
