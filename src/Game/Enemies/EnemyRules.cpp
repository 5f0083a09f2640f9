#include "Game/Enemies/EnemyRules.h"

#include <algorithm>
#include <cmath>

#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/BrainComponent.h"
#include "Engine/State.h"
#include "Engine/StateMachine.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/CallBars.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/MovementMachine.h"
#include "Game/Player/PurificationChance.h"
#include "Graphics/Renderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/RigidBody.h"
#include "Platform/Random.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace EnemyRules
{
State* NewPurificationState()
{
    return new State("PurificationState");
}

void RollPurification(StateMachine* machine, const char* deathState)
{
    const int threshold = GetPurificationChance();
    const int r = Random::Next() % 100 + 1;
    machine->ChangeState(r < threshold ? "PurificationState" : deathState);
}

void SpawnDebris(GameObject* enemy, bool flip, const std::vector<std::pair<std::string, glm::vec3>>& pieces,
                 bool copyFlip)
{
    auto* transform = enemy ? enemy->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
        return;
    const glm::vec3 p = transform->GetWorldPosition();
    for (const auto& [archetype, offset] : pieces)
    {
        GameObject* piece = InstantiateArchetype(archetype, enemy->GetSpace(), p + offset);
        if (!piece)
            continue;
        if (auto* renderable = copyFlip ? piece->GetComponent<Renderable>() : nullptr)
            renderable->SetFlipX(flip);
        if (auto* body = piece->GetComponent<RigidBody>())
        {
            const float a = static_cast<float>(Random::Next() % 181) * 0.017453294f;
            body->AddForce({std::cos(a) * 50000.0f, std::sin(a) * 50000.0f});
        }
    }
}

void Play(SkeletonRenderable* skeleton, const char* animation, bool loop)
{
    if (skeleton)
        skeleton->SetAnimation(animation, loop);
}

void PlayUnlessPlaying(SkeletonRenderable* skeleton, const char* animation, bool loop)
{
    if (skeleton && skeleton->GetCurrentAnimationName() != animation)
        skeleton->SetAnimation(animation, loop);
}

void SetBasicMixes(SkeletonRenderable* skeleton)
{
    if (!skeleton)
        return;
    skeleton->SetMix("Basic_Idle01", "Basic_Walk", 0.5f);
    skeleton->SetMix("Basic_Idle02", "Basic_Walk", 0.5f);
    skeleton->SetMix("Basic_Walk", "Basic_Idle01", 0.5f);
    skeleton->SetMix("Basic_Walk", "Basic_Idle02", 0.5f);
    skeleton->SetMix("Basic_Attack", "Basic_Idle01", 0.2f);
    skeleton->SetMix("Basic_Attack", "Basic_Walk", 0.2f);
    skeleton->SetMix("Basic_Idle01", "Basic_Attack", 0.5f);
    skeleton->SetMix("Basic_Damage", "Basic_Idle01", 0.5f);
}

bool KnockbackTarget(GameObject* hitter, GameObject* player, float enemyX, float& targetX)
{
    auto* hitbox = hitter ? hitter->GetComponent<Hitbox>() : nullptr;
    auto* hitterTransform = hitter ? hitter->GetComponent<TransformComponent>() : nullptr;
    auto* playerTransform = player ? player->GetComponent<TransformComponent>() : nullptr;
    if (!hitbox || !hitterTransform || !playerTransform)
        return false;
    const float w = hitterTransform->GetWorldScale().x;
    const float px = playerTransform->GetWorldPosition().x;
    if (hitbox->mGroundSlam)
        targetX = px + (enemyX > px ? w : -w);
    else
    {
        auto* brain = player->GetComponent<BrainComponent>();
        auto* movement = brain ? dynamic_cast<MovementMachine*>(brain->FindMachine("MovementMachine")) : nullptr;
        // Without the player's machine the push goes the player's default way, right.
        const bool facingRight = movement ? movement->mFacingRight : true;
        targetX = px + (facingRight ? w + 100.0f : -w - 100.0f);
    }
    return true;
}

void LeaveArena(ArenaManager* /*arena*/, GameObject* /*enemy*/) {}

void KillReward(int index)
{
    Space* hud = Scene::Instance()->FindSpace("HUD");
    GameObject* bars = hud ? hud->FindObjectByName("CallBars") : nullptr;
    if (auto* meter = bars ? bars->GetComponent<CallBars>() : nullptr)
        meter->AddCall(index);
}

void ArmBullet(GameObject* /*bullet*/, GameObject* /*shooter*/, const glm::vec3& /*start*/) {}

bool IsLive(const Space* space, const GameObject* object)
{
    if (!space || !object)
        return false;
    const std::vector<GameObject*>& held = space->GetObjects();
    return std::find(held.begin(), held.end(), object) != held.end() && !object->IsDeleted();
}
} // namespace EnemyRules
