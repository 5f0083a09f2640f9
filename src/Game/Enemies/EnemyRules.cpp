/*
 * Holds the stateless rules that enemy machines and states share for taking hits, ending and
 * throwing debris. CountedHit filters a contact and returns its Hitbox, which CutFirstContact can
 * reduce and StoreHit can keep for the hurt state. ApplyDamage then takes the health and tells
 * whether the enemy is beaten, and RequestEnd rolls between purification and death. Cutting has to
 * come before storing, since StoreHit copies Damage as it stands at that moment.
 */
#include "Game/Enemies/EnemyRules.h"

#include <cmath>
#include <cstring>

#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/BrainComponent.h"
#include "Engine/State.h"
#include "Engine/StateMachine.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/ObjectLink.h"
#include "Game/Player/CallBars.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/MovementMachine.h"
#include "Game/Player/PurificationChance.h"
#include "Game/Player/ShotReceiver.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/Renderable.h"
#include "Physics/Collider.h"
#include "Physics/RigidBody.h"
#include "Platform/Random.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
bool Named(const State* state, const char* stateName)
{
    return state && stateName && state->GetName() == stateName;
}

bool IsEnd(const State* state, const char* deathState)
{
    return Named(state, EnemyRules::kPurificationState) || Named(state, deathState);
}
} // namespace

Hitbox* EnemyRules::CountedHit(const StateMachine& machine, GameObject* other, const char* deathState,
                               std::initializer_list<const char*> alsoIgnored)
{
    if (!other || !other->HasTag("Hitbox") || IsFinishing(machine, deathState))
        return nullptr;
    // Only the current state is compared here, unlike in IsFinishing, which also looks at the
    // pending one: a pending ignored state does not block the hit.
    for (const char* ignored : alsoIgnored)
        if (Named(machine.GetCurrentState(), ignored))
            return nullptr;
    auto* hitbox = other->GetComponent<Hitbox>();
    if (!hitbox || hitbox->Enemy)
        return nullptr;
    return hitbox;
}

bool EnemyRules::IsFinishing(const StateMachine& machine, const char* deathState)
{
    return IsEnd(machine.GetCurrentState(), deathState) || IsEnd(machine.GetNextState(), deathState);
}

void EnemyRules::CutFirstContact(Hitbox& hitbox)
{
    // The mark sits on the hitbox, not on the enemy: a Damage of 30 becomes about 20 at the first
    // contact, and later contacts find mDamageCut set and leave it there.
    if (hitbox.mDamageCut || hitbox.mNoDamageCut)
        return;
    hitbox.Damage *= kFirstContactCut;
    hitbox.mDamageCut = true;
}

void EnemyRules::StoreHit(const Hitbox& hitbox, GameObject* other, float& damage, float& knockbackTime,
                          ObjectLink& hitter)
{
    damage = hitbox.Damage;
    if (!hitbox.Knocback)
        return;
    knockbackTime = hitbox.KnockbackTime;
    hitter.Set(other);
}

bool EnemyRules::ApplyDamage(Health* health, float damage)
{
    if (!health)
        return false;
    // Negative damage is skipped, so it cannot heal. The beaten check runs even when nothing was
    // taken, so an enemy already at 0 still reports true; 10 damage on 10 health leaves 0, which
    // counts as beaten.
    if (health->can_get_damaged && damage >= 0.0f)
        health->mHealth -= damage;
    return IsBeaten(health);
}

bool EnemyRules::IsBeaten(const Health* health)
{
    return health && health->mHealth <= 0.0f;
}

bool EnemyRules::RollPurification()
{
    const int roll = Random::Next() % 100 + 1;
    return roll < GetPurificationChance();
}

void EnemyRules::RequestEnd(StateMachine& machine, const char* deathState)
{
    machine.ChangeState(RollPurification() ? kPurificationState : deathState);
}

void EnemyRules::RewardKill(int index)
{
    Space* hud = Scene::Instance()->FindSpace("HUD");
    GameObject* object = hud ? hud->FindObjectByName("CallBars") : nullptr;
    auto* meter = object ? object->GetComponent<CallBars>() : nullptr;
    if (meter)
        meter->AddCall(index);
}

glm::vec2 EnemyRules::DebrisForce()
{
    // Whole degrees with both ends included: 0 pushes along +x, 90 straight up, 180 along -x.
    const float angle = static_cast<float>(Random::Next() % 181) * kRadiansPerDegree;
    return kDebrisForce * glm::vec2(std::cos(angle), std::sin(angle));
}

void EnemyRules::BurstDamageParticles(GameObject* enemy, const char* particleFile)
{
    auto* particles = enemy ? enemy->GetComponent<ParticleEmitter>() : nullptr;
    if (!particles)
        return;
    // The emitter is switched on after the load, so the burst runs with the newly loaded effect.
    LoadParticleSystem(particles, particleFile);
    particles->ActiveSystem = true;
}

GameObject* EnemyRules::SpawnDebris(const char* archetypeName, Space* space, const glm::vec3& position,
                                    std::optional<bool> flipX)
{
    GameObject* piece = space ? InstantiateArchetype(archetypeName, space, position) : nullptr;
    if (!piece)
        return nullptr;
    // Tests whether flipX holds a value, not the value itself: a given false still reaches
    // SetFlipX.
    if (auto* renderable = piece->GetComponent<Renderable>(); renderable && flipX)
        renderable->SetFlipX(*flipX);
    if (auto* body = piece->GetComponent<RigidBody>())
        body->AddForce(DebrisForce());
    return piece;
}

bool EnemyRules::BoxesTouch(const glm::vec2& centreA, const glm::vec2& sizeA, const glm::vec2& centreB,
                            const glm::vec2& sizeB)
{
    // Half the summed sizes is the largest centre distance that still touches: widths 2 and 4
    // touch up to 3 apart, and exactly 3 counts.
    return std::fabs(centreA.x - centreB.x) <= (sizeA.x + sizeB.x) * 0.5f &&
           std::fabs(centreA.y - centreB.y) <= (sizeA.y + sizeB.y) * 0.5f;
}

bool EnemyRules::PointInBox(const glm::vec2& point, const glm::vec2& centre, const glm::vec2& size)
{
    // The point is treated as a box of size zero, so a point on the edge is inside.
    return BoxesTouch(point, glm::vec2(0.0f), centre, size);
}

glm::vec2 EnemyRules::Centre(const Collider& collider)
{
    return glm::vec2(collider.GetTransform().GetWorldPosition());
}

glm::vec2 EnemyRules::Size(const Collider& collider)
{
    // The world scale serves as the full width and height, which is why BoxesTouch halves the
    // sums.
    return glm::vec2(collider.GetTransform().GetWorldScale());
}

bool EnemyRules::CollidersTouch(const Collider* a, const Collider* b)
{
    return a && b && BoxesTouch(Centre(*a), Size(*a), Centre(*b), Size(*b));
}

GameObject* EnemyRules::FindPlayer()
{
    Space* first = Scene::Instance()->GetFirstSpace();
    return first ? first->FindObjectByName("Player") : nullptr;
}

MovementMachine* EnemyRules::PlayerMachine(const GameObject* player)
{
    auto* brain = player ? player->GetComponent<BrainComponent>() : nullptr;
    return brain ? dynamic_cast<MovementMachine*>(brain->FindMachine("MovementMachine")) : nullptr;
}

bool EnemyRules::ConsumeShot(ShotReceiver* receiver, const StateMachine& machine, const char* deathState)
{
    if (!receiver || !receiver->IsHit())
        return false;
    // Cleared before the finishing check, so a shot that lands on an enemy already ending is used
    // up and does not linger for a later call.
    receiver->SetHit(false);
    return !IsFinishing(machine, deathState);
}
