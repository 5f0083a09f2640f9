#include "Game/Enemies/EnemyRules.h"

#include <cmath>

#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Game/Player/CallBars.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Graphics/Renderable.h"
#include "Physics/RigidBody.h"
#include "Platform/Random.h"
#include "Space/Scene.h"
#include "Space/Space.h"

Hitbox* EnemyRules::CountedHit(GameObject* other)
{
    auto* hitbox = other ? other->GetComponent<Hitbox>() : nullptr;
    return hitbox && !hitbox->Enemy ? hitbox : nullptr;
}

void EnemyRules::CutFirstContact(Hitbox& hitbox)
{
    if (hitbox.mDamageCut || hitbox.mNoDamageCut)
        return;
    hitbox.Damage *= 0.6666667f;
    hitbox.mDamageCut = true;
}

bool EnemyRules::ApplyDamage(Health* health, float damage)
{
    if (!health)
        return false;
    health->Damage(damage);
    return health->mHealth <= 0.0f;
}

void EnemyRules::GiveReward(int index)
{
    Space* hud = Scene::Instance()->FindSpace("HUD");
    GameObject* bars = hud ? hud->FindObjectByName("CallBars") : nullptr;
    if (auto* meter = bars ? bars->GetComponent<CallBars>() : nullptr)
        meter->AddCall(index);
}

GameObject* EnemyRules::SpawnDebris(const char* archetype, Space* space, const glm::vec3& position, bool flipX)
{
    GameObject* piece = InstantiateArchetype(archetype, space, position);
    if (!piece)
        return nullptr;
    if (auto* renderable = piece->GetComponent<Renderable>())
        renderable->mFlipX = flipX;
    if (auto* body = piece->GetComponent<RigidBody>())
    {
        const float angle = static_cast<float>(Random::Next() % 181) * 0.017453294f;
        body->AddForce({50000.0f * std::cos(angle), 50000.0f * std::sin(angle)});
    }
    return piece;
}
