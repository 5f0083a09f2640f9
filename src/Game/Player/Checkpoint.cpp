#include "Game/Player/Checkpoint.h"

#include <cmath>
#include <thread>

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/MainEngine.h"
#include "Engine/ThreadPool.h"
#include "Engine/TransformComponent.h"
#include "Platform/JsonFile.h"
#include "Space/LevelTasks.h"
#include "Space/Scene.h"
#include "Space/Space.h"

int32_t Checkpoint::sCounter = 0;
bool Checkpoint::sReached = false;
int32_t Checkpoint::sLastNumber = 0;
std::atomic<int32_t> Checkpoint::sPendingWrites{0};

void Checkpoint::ToJson(nlohmann::json& j) const
{
    IComp::ToJson(j);
    j["activated"] = activated;
    j["own_num"] = own_num;
}

void Checkpoint::FromJson(const nlohmann::json& j)
{
    IComp::FromJson(j);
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
    own_num = sCounter++;
    activated = false;
}

void Checkpoint::Update()
{
    if (activated || !mTransform || !mPlayerTransform)
        return;
    const glm::vec3 a = mTransform->GetWorldPosition(), b = mPlayerTransform->GetWorldPosition();
    const glm::vec3 sa = mTransform->GetWorldScale(), sb = mPlayerTransform->GetWorldScale();
    if (std::fabs(a.x - b.x) <= (sa.x + sb.x) / 2.0f && std::fabs(a.y - b.y) <= (sa.y + sb.y) / 2.0f)
        Reach();
}

IComp* Checkpoint::CloneComponent() const
{
    return Factory::Instance()->Create<Checkpoint>();
}

void Checkpoint::Reach()
{
    activated = true;
    sReached = true;
    sLastNumber = own_num;
    // Built here, on the main thread, after the flag is set: the snapshot shows it reached.
    nlohmann::json snapshot = nlohmann::json::object();
    Scene::Instance()->ToJson(snapshot);
    std::string text = JsonFile::Dump(snapshot);
    MainEngine::Instance(); // made here, never first on a worker
    sPendingWrites.fetch_add(1, std::memory_order_acq_rel);
    ThreadPool::Instance()->PostTask([text = std::move(text), number = own_num] {
        SaveCheckpointTask(text, number);
        sPendingWrites.fetch_sub(1, std::memory_order_acq_rel);
    });
}

void Checkpoint::Respawn()
{
    Scene* scene = Scene::Instance();
    if (sReached)
    {
        // The snapshot must be complete before it is opened.
        while (sPendingWrites.load(std::memory_order_acquire) > 0 && ThreadPool::Instance()->WorkerCount() > 0)
            std::this_thread::yield();
        scene->RequestLevel(CheckpointSnapshotPath(sLastNumber));
    }
    else
        scene->RequestLevel(scene->GetCurrentLevelPath());
    scene->mLevelChangeRequested = true;
}
