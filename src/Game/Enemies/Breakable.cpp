/*
 * Watches the owner's ShotReceiver and, once it reports a hit, scatters debris and has the space
 * destroy the owner. Burst relies on Update having checked the owner and its space.
 */
#include "Game/Enemies/Breakable.h"

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Player/ShotReceiver.h"
#include "Platform/Random.h"
#include "Space/Space.h"

void Breakable::Initialize()
{
    LogicComponent::Initialize();
    mShotReceiver = GetOwner() ? GetOwner()->GetComponent<ShotReceiver>() : nullptr;
    mBroken = false;
}

void Breakable::Update()
{
    GameObject* owner = GetOwner();
    if (!mShotReceiver || !mShotReceiver->IsHit() || !owner || !owner->GetSpace())
        return;
    // The flag stays set until the object is gone: one burst only.
    if (!mBroken)
        Burst();
    // Set even when Burst found no transform, so the burst is not tried again while the object
    // waits for destruction.
    mBroken = true;
    owner->GetSpace()->DestroyObject(owner);
}

void Breakable::Burst()
{
    GameObject* owner = GetOwner();
    auto* transform = owner->GetComponent<TransformComponent>();
    if (!transform)
        return;
    const glm::vec3 centre = transform->GetWorldPosition();
    const glm::vec3 size = transform->GetWorldScale();
    // Pieces from all over the box, each flung its own way like an enemy's debris.
    for (int i = 0; i < kDebrisPieces; ++i)
    {
        // A draw of 75 gives 0.75 - 0.5 = 0.25; with a width of 2 the piece starts 0.25 * 2 * 0.8
        // = 0.4 right of the centre. The factor 0.8 keeps starts within 40% of the size on either
        // side.
        const float u = static_cast<float>(Random::Next() % 101) / 100.0f - 0.5f;
        const float v = static_cast<float>(Random::Next() % 101) / 100.0f - 0.5f;
        const glm::vec3 at(centre.x + u * size.x * 0.8f, centre.y + v * size.y * 0.8f, centre.z);
        if (GameObject* piece = EnemyRules::SpawnDebris(kDebrisArchetype, owner->GetSpace(), at))
            if (auto* pieceTransform = piece->GetComponent<TransformComponent>())
                pieceTransform->SetWorldAngle(static_cast<float>(Random::Next() % 628) / 100.0f);
    }
}
