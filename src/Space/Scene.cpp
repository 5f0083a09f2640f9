#include "Space/Scene.h"

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Space/Space.h"

// Stand-ins: the scene with its level files and the deferred switch replaces these.
Scene::~Scene() = default;

bool Scene::Initialize()
{
    GetOrCreateSpace("Main");
    return true;
}

void Scene::EndFrame()
{
    mLevelChangeRequested = false;
}

void Scene::UpdateSpaces()
{
    for (Space* space : mSpaces)
        space->Update();
}

void Scene::InitializeSpaces()
{
    for (Space* space : mSpaces)
    {
        if (space->mCustomGridSize)
            space->RebuildGrid(space->mGridX, space->mGridY);
        space->InitializeComponents();
        space->FillGrid(true);
        space->FillGrid(false);
    }
}

void Scene::Clear()
{
    for (Space* space : mSpaces)
    {
        space->Shutdown();
        delete space;
    }
    mSpaces.clear();
}

void Scene::Shutdown()
{
    Clear();
}

void Scene::RequestLevel(const std::string&) {}
void Scene::RetryLevel() {}
void Scene::LoadLevel(const std::string&) {}
void Scene::ReloadLevel() {}
void Scene::CreateLevel(const std::string&) {}
void Scene::SaveLevel() {}

std::string Scene::GetCurrentLevelPath() const
{
    return "";
}

void Scene::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
}

void Scene::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
}

Space* Scene::GetOrCreateSpace(const std::string& spaceName)
{
    if (Space* found = FindSpace(spaceName))
        return found;
    Space* space = Factory::Instance()->Create<Space>();
    space->SetName(spaceName);
    mSpaces.push_back(space);
    return space;
}

Space* Scene::GetMainSpace()
{
    return GetOrCreateSpace("Main");
}

Space* Scene::FindSpace(const std::string& spaceName) const
{
    for (Space* space : mSpaces)
        if (space->GetName() == spaceName)
            return space;
    return nullptr;
}

void Scene::DeleteSpace(const std::string&) {}

GameObject* Scene::FindObjectByName(const std::string& objectName) const
{
    for (Space* space : mSpaces)
        if (GameObject* found = space->FindObjectByName(objectName))
            return found;
    return nullptr;
}

GameObject* Scene::FindObjectById(uint32_t uid) const
{
    for (Space* space : mSpaces)
    {
        if (space->mUID == uid)
            return space;
        if (GameObject* found = space->FindObjectById(uid))
            return found;
    }
    return nullptr;
}

uint32_t Scene::GetHighestId() const
{
    uint32_t highest = 0;
    for (Space* space : mSpaces)
    {
        if (space->mUID != kNoUID)
            highest = std::max(highest, space->mUID);
        highest = std::max(highest, space->GetHighestId());
    }
    return highest;
}

void Scene::AddTag(const std::string& tag)
{
    if (std::find(mAllTags.begin(), mAllTags.end(), tag) == mAllTags.end())
        mAllTags.push_back(tag);
}

void Scene::RemoveTag(const std::string& tag)
{
    auto it = std::find(mAllTags.begin(), mAllTags.end(), tag);
    if (it != mAllTags.end())
        mAllTags.erase(it);
}
