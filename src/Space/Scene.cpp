#include "Space/Scene.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

#include "Core/EventDispatcher.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Editor/Editor.h"
#include "Editor/Menus.h"
#include "Engine/Archetype.h"
#include "Engine/Console.h"
#include "Engine/InputManager.h"
#include "Engine/MainEngine.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Engine/ThreadPool.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
#include "Graphics/Renderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/CollisionTable.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"
#include "Space/Level.h"
#include "Space/LevelTasks.h"
#include "Space/LoadingScreen.h"
#include "Space/Space.h"

namespace
{
// The elements of a list key: an array's elements, an object's member values in key order, none
// for null, any other value itself.
std::vector<const nlohmann::json*> ElementsOf(const nlohmann::json& value)
{
    std::vector<const nlohmann::json*> elements;
    if (value.is_null())
        return elements;
    if (value.is_array() || value.is_object())
    {
        for (const nlohmann::json& element : value)
            elements.push_back(&element);
        return elements;
    }
    elements.push_back(&value);
    return elements;
}

// The faults a level file can have where the scene reads strings; deeper ones surface as JSON
// errors while the spaces are read.
bool HasLevelShape(const nlohmann::json& doc, std::string& problem)
{
    if (!doc.is_object())
    {
        problem = "it does not hold a JSON object";
        return false;
    }
    if (auto spaces = doc.find("spaces"); spaces != doc.end())
        for (const nlohmann::json* entry : ElementsOf(*spaces))
            if (entry->is_object() && entry->contains("name") && !(*entry)["name"].is_string())
            {
                problem = "a space's \"name\" is not a string";
                return false;
            }
    if (auto tags = doc.find("AllTags"); tags != doc.end())
        for (const nlohmann::json* tag : ElementsOf(*tags))
            if (!tag->is_string())
            {
                problem = "an \"AllTags\" entry is not a string";
                return false;
            }
    return true;
}

bool CanOpen(const std::string& path)
{
    return !path.empty() && FileSystem::Exists(path) && !FileSystem::IsDirectory(path);
}

Resource<Level>* LoadLevelResource(const std::string& path)
{
    ResourceManager::Instance()->Load(path);
    return FindResource<Level>(path);
}

template <class T>
void TruncateTo(std::vector<T>& list, size_t size)
{
    if (list.size() > size)
        list.resize(size);
}
} // namespace

bool IsGameplayLevel(const std::string& path)
{
    static const char* const kGameplayLevels[] = {
        "./data/Levels/CityLevel.lvl",
        "./data/Levels/ForestLevel.lvl",
        "./data/Levels/HoverBoardLevel.lvl",
        "./data/Levels/FinalArena.lvl",
    };
    return std::any_of(std::begin(kGameplayLevels), std::end(kGameplayLevels),
                       [&path](const char* level) { return path == level; });
}

Scene::~Scene()
{
    DestroyDetachedObject(mLoadingObject);
}

// --- level files --------------------------------------------------------------------------------

bool Scene::ReadLevelFile(const std::string& path, bool startWithMain)
{
    std::string text;
    if (!FileSystem::ReadFile(path, text))
        return false;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    std::string problem = "it is not valid JSON";
    if (doc.is_discarded() || !HasLevelShape(doc, problem))
    {
        Console::Instance()->Print("Level %s not loaded: %s\n", path.c_str(), problem.c_str());
        return false;
    }

    // Read beside what is held, so that a fault deep in the file leaves the scene as it was.
    std::vector<Space*> previous;
    previous.swap(mSpaces);
    const std::vector<std::string> tagsBefore = mAllTags;
    const std::string nameBefore = name;
    const bool enabledBefore = enabled;
    const uint32_t uidBefore = mUID;
    const size_t linesBefore = mSpacesAwaitingLineMesh.size(), textBefore = mTextAwaitingMesh.size(),
                 masksBefore = mMasksAwaitingTarget.size(), framebuffersBefore = mFramebuffersToDelete.size(),
                 deferredBefore = Menus::Instance()->mDeferredRenderables.size();
    try
    {
        if (startWithMain)
            GetOrCreateSpace("Main");
        FromJson(doc);
    }
    catch (const std::exception& error)
    {
        Console::Instance()->Print("Level %s not loaded: %s\n", path.c_str(), error.what());
        DeleteSpaces(mSpaces);
        // Whatever the half-read objects queued for the main thread is gone with them.
        TruncateTo(mSpacesAwaitingLineMesh, linesBefore);
        TruncateTo(mTextAwaitingMesh, textBefore);
        TruncateTo(mMasksAwaitingTarget, masksBefore);
        TruncateTo(mFramebuffersToDelete, framebuffersBefore);
        TruncateTo(Menus::Instance()->mDeferredRenderables, deferredBefore);
        mSpaces = previous;
        mAllTags = tagsBefore;
        name = nameBefore;
        enabled = enabledBefore;
        mUID = uidBefore;
        return false;
    }
    DeleteSpaces(previous);
    return true;
}

void Scene::DeleteSpaces(std::vector<Space*>& spaces)
{
    for (Space* space : spaces)
    {
        Editor::ForgetSpace(space);
        // A freed space's address may come back for a new one, which no old request may reach.
        mSpacesToDelete.erase(std::remove(mSpacesToDelete.begin(), mSpacesToDelete.end(), space), mSpacesToDelete.end());
        space->Shutdown();
        mSpacesAwaitingLineMesh.erase(std::remove(mSpacesAwaitingLineMesh.begin(), mSpacesAwaitingLineMesh.end(), space),
                                      mSpacesAwaitingLineMesh.end());
        delete space;
    }
    spaces.clear();
}

void Scene::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    if (!mSpaces.empty())
    {
        nlohmann::json spaces = nlohmann::json::array();
        for (const Space* space : mSpaces)
        {
            nlohmann::json entry = nlohmann::json::object();
            space->ToJson(entry);
            spaces.push_back(std::move(entry));
        }
        j["spaces"] = std::move(spaces);
    }
    if (!mAllTags.empty())
        j["AllTags"] = mAllTags;
}

void Scene::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    if (!j.is_object())
        return;
    if (auto spaces = j.find("spaces"); spaces != j.end())
        for (const nlohmann::json* entry : ElementsOf(*spaces))
        {
            if (!entry->is_object() || !entry->contains("name"))
                continue;
            GetOrCreateSpace((*entry)["name"].get<std::string>())->FromJson(*entry);
        }
    if (auto tags = j.find("AllTags"); tags != j.end())
        for (const nlohmann::json* tag : ElementsOf(*tags))
            AddTag(tag->get<std::string>());
}

// --- level flow ---------------------------------------------------------------------------------

bool Scene::Initialize()
{
    Settings* settings = Settings::Instance();
    if (Resource<Level>* start = FindResource<Level>(settings->mStartLevel))
        mCurrentLevel = mNextLevel = start;
    else
    {
        settings->mStartLevel = kMainMenuLevel;
        mCurrentLevel = mNextLevel = LoadLevelResource(kMainMenuLevel);
    }
    // "Main" is made first, so it is the first space of the start level whatever the file says.
    if (!ReadLevelFile(settings->mStartLevel, true) && mSpaces.empty())
        GetOrCreateSpace("Main");
    mLevelInPlay = mCurrentLevel;
    settings->mHighestUID = GetHighestId();
    Factory::Instance()->mNextUID = settings->mHighestUID + 1;
    return true;
}

void Scene::RequestLevel(const std::string& path)
{
    if (CanOpen(path))
        mNextLevel = LoadLevelResource(path);
}

void Scene::RetryLevel()
{
    mNextLevel = mLastGameplayLevel ? mLastGameplayLevel : mCurrentLevel;
    mCurrentLevel = nullptr;
}

bool Scene::LoadLevel(const std::string& path)
{
    if (!ReadLevelFile(path, false))
        return false;
    mCurrentLevel = mNextLevel = LoadLevelResource(path);
    mLevelInPlay = mCurrentLevel;
    return true;
}

void Scene::ReloadLevel()
{
    const std::string current = GetCurrentLevelPath();
    const bool fallBack = !CanOpen(current);
    Resource<Level>* target = fallBack ? LoadLevelResource(kDefaultLevel) : FindResource<Level>(current);
    const std::string path = fallBack ? std::string(kDefaultLevel) : current;
    if (!target || !CanOpen(path))
    {
        mCurrentLevel = mNextLevel = nullptr;
        Clear();
        return;
    }
    // A file that opens but is not a level keeps the scene and its references as they were, so
    // no later save writes this level into another level's file.
    if (!ReadLevelFile(path, false))
        return;
    mCurrentLevel = target;
    if (fallBack)
        mNextLevel = target;
    mLevelInPlay = mCurrentLevel;
}

void Scene::CreateLevel(const std::string& levelName)
{
    if (levelName.empty() || !Archetype::IsSafeFileName(levelName, "Level"))
        return;
    const std::string path = kLevelFolder + levelName + kLevelExtension;
    if (FileSystem::Exists(path))
        return;
    SaveLevel();
    const std::string old = GetCurrentLevelPath();
    Clear();
    GetOrCreateSpace("Main");
    // Written at once as a valid level (the "Main" space), so it can be reloaded before a save.
    nlohmann::json doc = nlohmann::json::object();
    ToJson(doc);
    if (!JsonFile::Write(path, doc))
    {
        // The old level stays current: bring its spaces back so no save empties its file.
        if (!old.empty())
            ReadLevelFile(old, false);
        return;
    }
    mCurrentLevel = LoadLevelResource(path);
    mLevelInPlay = mCurrentLevel;
}

void Scene::SaveLevel()
{
    if (!mCurrentLevel)
        return;
    nlohmann::json doc = nlohmann::json::object();
    ToJson(doc);
    JsonFile::Write(mCurrentLevel->GetPath(), doc);
}

std::string Scene::GetCurrentLevelPath() const
{
    return mCurrentLevel ? mCurrentLevel->GetPath() : "";
}

void Scene::Clear()
{
    DeleteSpaces(mSpaces);
}

void Scene::Shutdown()
{
    Clear();
    CollisionTable::Instance()->Save();
}

// --- the deferred switch ------------------------------------------------------------------------

void Scene::EndFrame()
{
    DeleteRequestedSpaces();
    for (Space* space : mSpaces)
        space->EndFrame();
    if (!mLevelChangeRequested)
        return;
    if (mNextLevel && IsGameplayLevel(mNextLevel->GetPath()))
        mLastGameplayLevel = mNextLevel;
    mFramebuffersToDelete.clear();
    mMasksAwaitingTarget.clear();
    mLoaderFinished.store(false, std::memory_order_release);
    mLoadingFrames.store(0, std::memory_order_relaxed);
    MakeLoadingObject();

    // Singletons are made without a lock: every one that either side of the switch reaches exists
    // before the task is posted.
    MainEngine::Instance();
    Window::Instance();
    InputManager::Instance();
    Settings::Instance();
    ResourceManager::Instance();
    Factory::Instance();
    EventDispatcher::Instance();
    Console::Instance();

    Menus::Instance()->mGLWorkAllowed = false;
    mGLWorkAllowed = false;
    if (ThreadPool::Instance()->WorkerCount() > 0)
        MultithreadedLoader::Instance()->PostLockedLoad([this] { LoadLevelTask(this); }, mLoaderFinished);
    else
    {
        // Without workers the load runs here, so the switch still ends.
        std::lock_guard<std::mutex> lock(MultithreadedLoader::Instance()->mLoadMutex);
        LoadLevelTask(this);
        mLoaderFinished.store(true, std::memory_order_release);
    }
    RunLoadingScreen();

    DeleteQueuedFramebuffers(mFramebuffersToDelete);
    CreateMaskTargets(mMasksAwaitingTarget);
    Menus::Instance()->mGLWorkAllowed = true;
    mGLWorkAllowed = true;

    mLevelChangeRequested = false;
    if (mLastLoadSucceeded)
        mCurrentLevel = mNextLevel;
    else
        mCurrentLevel = mNextLevel = mLevelInPlay; // play goes on in the level that is there
}

void Scene::MakeLoadingObject()
{
    DestroyDetachedObject(mLoadingObject);
    ResourceManager::Instance()->Load(kLoadingArchetype);
    Resource<Archetype>* archetype = FindResource<Archetype>(kLoadingArchetype);
    mLoadingObject = Factory::Instance()->Create<GameObject>();
    if (archetype && archetype->Get() && archetype->Get()->GetPrototype())
        mLoadingObject->CopyFrom(archetype->Get()->GetPrototype());
    mLoadingObject->UnsubscribeFromArchetype();
    const std::vector<IComp*> components = mLoadingObject->GetComponents();
    for (IComp* component : components)
        component->Initialize();
}

void Scene::RunLoadingScreen()
{
    auto* skeleton = mLoadingObject ? mLoadingObject->GetComponent<SkeletonRenderable>() : nullptr;
    auto* transform = mLoadingObject ? mLoadingObject->GetComponent<TransformComponent>() : nullptr;
    if (transform)
        transform->SetWorldPosition(glm::vec3(500.0f, -300.0f, 0.0f));
    Window* window = Window::Instance();
    const glm::mat4 camToProj = LoadingProjection(window->GetWidth(), window->GetHeight());

    if (!MultithreadedLoader::LoadFinished(mLoaderFinished))
    {
        InputManager* input = InputManager::Instance();
        float t = 0.0f;
        for (;;)
        {
            const float bob = 0.5f * std::sin(2.0f * t);
            input->Update();
            if (transform)
                SteerLoadingObject(*transform, *input, bob);
            DrawLoadingFrame(skeleton, camToProj);
            SwapLoadingFrame(window);
            input->EndFrame();
            mLoadingFrames.fetch_add(1, std::memory_order_relaxed);
            if (MultithreadedLoader::LoadFinished(mLoaderFinished))
                break;
            t += 0.016f;
        }
    }
    FinishDeferredMeshes(mTextAwaitingMesh, mSpacesAwaitingLineMesh);
    if (mLoadingObject)
        mLoadingObject->Shutdown();
}

// --- spaces, objects, tags ----------------------------------------------------------------------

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

void Scene::DeleteSpace(const std::string& spaceName)
{
    auto it = std::find_if(mSpaces.begin(), mSpaces.end(), [&](Space* s) { return s->GetName() == spaceName; });
    if (it == mSpaces.end())
        return;
    std::vector<Space*> doomed{*it};
    mSpaces.erase(it);
    DeleteSpaces(doomed);
}

void Scene::RequestSpaceDeletion(Space* space)
{
    if (space && std::find(mSpacesToDelete.begin(), mSpacesToDelete.end(), space) == mSpacesToDelete.end())
        mSpacesToDelete.push_back(space);
}

void Scene::DeleteRequestedSpaces()
{
    std::vector<Space*> doomed;
    for (Space* space : mSpacesToDelete)
    {
        auto it = std::find(mSpaces.begin(), mSpaces.end(), space);
        if (it == mSpaces.end())
            continue; // gone with its level already
        mSpaces.erase(it);
        doomed.push_back(space);
    }
    mSpacesToDelete.clear();
    DeleteSpaces(doomed);
}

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
    RemoveTagFromSpaces(mSpaces, tag);
    auto it = std::find(mAllTags.begin(), mAllTags.end(), tag);
    if (it != mAllTags.end())
        mAllTags.erase(it);
}

void RemoveTagFromSpaces(const std::vector<Space*>& spaces, const std::string& tag)
{
    for (Space* space : spaces)
    {
        auto it = space->mTaggedObjects.find(tag);
        if (it == space->mTaggedObjects.end())
            continue;
        for (GameObject* object : it->second)
            object->RemoveTag(tag);
        space->mTaggedObjects.erase(it);
    }
}
