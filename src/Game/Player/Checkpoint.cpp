/*
 * Detects the player's arrival at a respawn point and later brings the level back from it. Update
 * tests the two boxes until they overlap, then Reach heals the player, hands a copy of the scene
 * to the snapshot writer and records its number in the static fields. Respawn reads those fields,
 * so it needs no particular checkpoint object. Number and snapshot path belong together: the path
 * is built from the number both when writing and when loading.
 */
#include "Game/Player/Checkpoint.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/Health.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/Renderable.h"
#include "Physics/Collider.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"
#include "Space/LevelTasks.h"
#include "Space/Scene.h"
#include "Space/SnapshotWriter.h"
#include "Space/Space.h"

int32_t Checkpoint::sCounter = 0;
bool Checkpoint::sReached = false;
int32_t Checkpoint::sLastNumber = 0;
std::string Checkpoint::sReportedMissing;

namespace
{
constexpr float kGlowSeconds = 2.0f;
constexpr const char* kGlowFile = "./data/Particles/Checkpoint_good.json";

struct Box
{
    glm::vec2 centre;
    glm::vec2 size;
};

bool Overlap(const Box& a, const Box& b)
{
    // Boxes overlap when the centre distance on each axis is at most half the summed sizes. Widths
    // of 100 and 40 reach 70 apart, and boxes that just touch count.
    return std::fabs(a.centre.x - b.centre.x) <= (a.size.x + b.size.x) / 2.0f &&
           std::fabs(a.centre.y - b.centre.y) <= (a.size.y + b.size.y) / 2.0f;
}

// The plain drawable (by type name): the particle effect is a drawable too, and keeps its colours.
Renderable* Sprite(const GameObject* owner)
{
    return dynamic_cast<Renderable*>(owner->GetComponentByName("Renderable"));
}
} // namespace

void Checkpoint::ToJson(nlohmann::json& j) const
{
    IComp::ToJson(j);
    j["activated"] = activated;
    j["own_num"] = own_num;
}

void Checkpoint::FromJson(const nlohmann::json& j)
{
    IComp::FromJson(j);
    // A missing key keeps the current value, while a value that is not a boolean makes get throw.
    if (auto it = j.find("activated"); it != j.end())
        activated = it->get<bool>();
    if (auto it = j.find("own_num"); it != j.end())
        JsonFile::ReadInt32(*it, own_num, "Checkpoint own_num");
}

void Checkpoint::Initialize()
{
    LogicComponent::Initialize();
    Space* first = Scene::Instance()->GetFirstSpace();
    mPlayer = first ? first->FindObjectByName("Player") : nullptr;
    mTransform = GetOwner() ? GetOwner()->GetComponent<TransformComponent>() : nullptr;
    mPlayerTransform = mPlayer ? mPlayer->GetComponent<TransformComponent>() : nullptr;
    mPlayerCollider = mPlayer ? mPlayer->GetComponent<Collider>() : nullptr;
    // Numbers follow the order of initialization: starting from 0, three checkpoints get 0, 1 and
    // 2. This replaces the number read by FromJson, and the flag below is replaced likewise.
    own_num = sCounter++;
    activated = false;
    mActiveTime = 0.0f;
    if (auto* emitter = GetOwner() ? GetOwner()->GetComponent<ParticleEmitter>() : nullptr)
        emitter->ActiveSystem = false;
}

void Checkpoint::Update()
{
    if (activated)
    {
        // Tested before the time is added, so the emitter is switched off in the frame after the
        // total passes 2 s.
        if (mActiveTime > kGlowSeconds)
            if (auto* emitter = GetOwner() ? GetOwner()->GetComponent<ParticleEmitter>() : nullptr)
                emitter->ActiveSystem = false;
        mActiveTime += static_cast<float>(FRC::Instance()->GetDeltaTime());
        // Leaving here keeps a reached checkpoint from testing the overlap again, so the player
        // can stand in it without a new snapshot each frame.
        return;
    }
    if (!mPlayer || !mTransform || !mPlayerTransform)
        return;
    const TransformComponent* parent = mTransform->GetParent();
    // The box size is the local scale times the parent's world scale: 2 under a parent of 50 gives
    // 100. Without a parent the local scale stands alone.
    const glm::vec2 ownScale = glm::vec2(mTransform->GetLocal().mScale) *
                               (parent ? glm::vec2(parent->GetWorldScale()) : glm::vec2(1.0f));
    const Box own{glm::vec2(mTransform->GetWorldPosition()), ownScale};
    // The player's collision box, which need not match its transform (the skeleton's origin is
    // at its feet).
    const TransformComponent& body = mPlayerCollider ? mPlayerCollider->GetTransform() : *mPlayerTransform;
    const Box player{glm::vec2(body.GetWorldPosition()), glm::vec2(body.GetWorldScale())};
    if (Overlap(own, player))
        Reach();
}

IComp* Checkpoint::CloneComponent() const
{
    return Factory::Instance()->Create<Checkpoint>();
}

void Checkpoint::Reach()
{
    GameObject* owner = GetOwner();
    if (auto* emitter = owner ? owner->GetComponent<ParticleEmitter>() : nullptr)
    {
        emitter->ActiveSystem = true;
        LoadParticleSystem(emitter, kGlowFile);
    }
    if (Renderable* sprite = owner ? Sprite(owner) : nullptr)
        sprite->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    Space* first = Scene::Instance()->GetFirstSpace();
    GameObject* player = first ? first->FindObjectByName("Player") : nullptr;
    if (auto* health = player ? player->GetComponent<Health>() : nullptr)
        if (health->mHealth < Health::kMaxHeal)
            health->mHealth = health->mHealth > 0.0f ? Health::kMaxHeal : health->mHealth + Health::kMaxHeal;

    // Built here on the main thread: the pool task touches only its own copy and the file.
    nlohmann::json snapshot = nlohmann::json::object();
    // Serialised after the heal and the recolouring, so what those components save reflects the
    // new state.
    Scene::Instance()->ToJson(snapshot);
    SnapshotWriter::Instance().Post(CheckpointSnapshotPath(own_num), std::move(snapshot));

    sReached = true;
    activated = true;
    // Respawn derives the snapshot path from this number, so it must be the one just posted above.
    sLastNumber = own_num;
}

void Checkpoint::Respawn()
{
    Scene* scene = Scene::Instance();
    const std::string current = scene->GetCurrentLevelPath();
    // With no checkpoint reached, or an unreadable snapshot, this path stands and the level
    // restarts.
    std::string path = current;
    if (sReached)
    {
        const std::string snapshot = CheckpointSnapshotPath(sLastNumber);
        // The snapshot must be complete before it is opened.
        SnapshotWriter::Instance().WaitFor(snapshot);
        if (FileSystem::CanRead(snapshot))
        {
            path = snapshot;
            // Forgetting the last report lets a later failure of the same snapshot be printed
            // again.
            sReportedMissing.clear();
        }
        else if (sReportedMissing != snapshot)
        {
            Console::Instance()->Print("Checkpoint snapshot %s does not open; restarting %s\n", snapshot.c_str(),
                                       current.c_str());
            sReportedMissing = snapshot;
        }
    }
    scene->RequestLevel(path);
    scene->mLevelChangeRequested = true;
}
