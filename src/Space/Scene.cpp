/*
 * Owns the spaces of the level in play and swaps one level for another while a bad file leaves the
 * old one standing. ReadLevelFile parses, runs LevelCheck, moves the present spaces into a
 * LevelAside, reads with FromJson, then drops the old spaces or puts them back. LoadLevel,
 * ReloadLevel and CreateLevel act at once; RequestLevel and RetryLevel set mNextLevel, and
 * EndFrame later runs the load as a task while its own thread shows the loading screen. GL work is
 * held from HoldGLWork until FinishHeldGLWork. Spaces are freed through DeleteSpaces, which first
 * clears references to them.
 */
#include "Space/Scene.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <memory>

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
#include "Platform/HeapTrim.h"
#include "Platform/JsonFile.h"
#include "Space/Level.h"
#include "Space/LevelTasks.h"
#include "Space/LevelWriter.h"
#include "Space/LoadingScreen.h"
#include "Space/Space.h"

namespace
{
// The elements of a list key: an array's elements, an object's member values in key order, none
// for null, any other value itself.
std::vector<const nlohmann::json*> ElementsOf(const nlohmann::json& value)
{
    // The pointers lead into the value itself, so it has to outlive the list. A lone string under
    // "AllTags" comes out as a list of one tag.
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

// The file faults that the scene, space and object readers would meet, found before anything of
// the level in play is cleared: a wrong JSON type where a name, flag, uid, tag or number is read.
class LevelCheck
{
public:
    // withComponents false: only the keys the scene, space and object readers take; the
    // components' own keys are left to the real read, which is undone when one of them fails.
    explicit LevelCheck(bool withComponents) : mWithComponents(withComponents) {}

    // Visits the file as FromJson does and passes over the entries it skips, such as a space
    // without a name, so a file is not refused for something that is not read. Stops at the first
    // fault.
    bool Level(const nlohmann::json& doc)
    {
        if (!doc.is_object())
            return Fail("it does not hold a JSON object");
        if (!Base(doc))
            return Fail("the level: " + KeyProblem());
        if (auto spaces = doc.find("spaces"); spaces != doc.end())
            for (const nlohmann::json* entry : ElementsOf(*spaces))
                if (entry->is_object() && entry->contains("name") && !Space(*entry))
                    return false;
        if (auto tags = doc.find("AllTags"); tags != doc.end())
            for (const nlohmann::json* tag : ElementsOf(*tags))
                if (!tag->is_string())
                    return Fail("an \"AllTags\" entry is not a string");
        return true;
    }

    std::string mProblem;

private:
    static bool IsBool(const nlohmann::json& v) { return v.is_boolean(); }
    static bool IsText(const nlohmann::json& v) { return v.is_string(); }
    // The JSON library converts a boolean to number types such as uint32_t, so one passes here as
    // well.
    static bool IsNumber(const nlohmann::json& v) { return v.is_number() || v.is_boolean(); }

    bool Fail(std::string problem)
    {
        mProblem = std::move(problem);
        return false;
    }

    // A present key of the wrong kind fails; an absent one is fine. Only a failure builds text.
    bool Key(const nlohmann::json& j, const char* key, bool (*test)(const nlohmann::json&), const char* kind)
    {
        auto it = j.find(key);
        if (it == j.end() || test(*it))
            return true;
        // Bare pointers suffice because callers pass string literals. The && chains stop at the
        // first false, so these name the first bad key.
        mBadKey = key;
        mBadKind = kind;
        return false;
    }
    std::string KeyProblem() const { return std::string("\"") + mBadKey + "\" is not " + mBadKind; }

    bool Base(const nlohmann::json& j)
    {
        return Key(j, "name", IsText, "a string") && Key(j, "enabled", IsBool, "a boolean") &&
               Key(j, "mUID", IsNumber, "a number");
    }

    // The caller has made sure that "name" is there: operator[] on a const JSON object must not
    // meet a missing key.
    bool Space(const nlohmann::json& j)
    {
        const nlohmann::json& spaceName = j["name"];
        if (!spaceName.is_string())
            return Fail("a space's \"name\" is not a string");
        if (!Base(j) || !Key(j, "Order", IsNumber, "a number") ||
            !Key(j, "mSpacePartitioningEnabled", IsBool, "a boolean") ||
            !Key(j, "mCustomGridSize", IsBool, "a boolean") || !Key(j, "mGridX", IsNumber, "a number") ||
            !Key(j, "mGridY", IsNumber, "a number"))
            return Fail("space \"" + spaceName.get<std::string>() + "\": " + KeyProblem());
        if (auto objects = j.find("objects"); objects != j.end() && objects->is_array())
            for (const nlohmann::json& entry : *objects)
                if (entry.is_object() && entry.contains("name") && !Object(entry))
                {
                    // Context is put in front as the calls return, giving for example: space
                    // "Main", object "Door": "enabled" is not a boolean.
                    mProblem = "space \"" + spaceName.get<std::string>() + "\", " + mProblem;
                    return false;
                }
        return true;
    }

    bool Object(const nlohmann::json& j)
    {
        const nlohmann::json& objectName = j["name"];
        if (!objectName.is_string())
            return Fail("an object's \"name\" is not a string");
        auto what = [&objectName] { return "object \"" + objectName.get<std::string>() + "\""; };
        if (!Base(j) || !Key(j, "deleted", IsBool, "a boolean") || !Key(j, "spaceId", IsNumber, "a number") ||
            !Key(j, "ArchetypeName", IsText, "a string"))
            return Fail(what() + ": " + KeyProblem());
        if (auto tags = j.find("tags"); tags != j.end() && tags->is_array())
            for (const nlohmann::json& tag : *tags)
                if (!tag.is_string())
                    return Fail(what() + ": a tag is not a string");
        if (auto components = j.find("components"); components != j.end() && components->is_array())
            for (const nlohmann::json& entry : *components)
            {
                auto type = entry.is_object() ? entry.find("_type") : entry.end();
                if (type == entry.end() || !type->is_string())
                    continue;
                if (!Base(entry))
                    return Fail(what() + "'s " + type->get<std::string>() + ": " + KeyProblem());
                if (!mWithComponents)
                    continue;
                if (std::string problem; !TryComponent(type->get<std::string>(), entry, problem))
                    return Fail(what() + "'s " + type->get<std::string>() + ": " + problem);
            }
        if (auto children = j.find("children"); children != j.end() && children->is_array())
            for (const nlohmann::json& entry : *children)
                if (entry.is_object() && entry.contains("name") && !Object(entry))
                {
                    mProblem = what() + ", " + mProblem;
                    return false;
                }
        return true;
    }

    // A component's own keys: read into a spare one of its class (one per class, made without a
    // uid and never entered anywhere), quietly, with the factory's uid counter kept as it was.
    bool TryComponent(const std::string& type, const nlohmann::json& entry, std::string& problem)
    {
        // A spare made for an earlier component of the class is used again, so it may hold that
        // one's values; what counts is whether FromJson throws.
        auto spare = mSpares.find(type);
        if (spare == mSpares.end())
        {
            Factory* factory = Factory::Instance();
            auto creator = factory->mCreators.find(type);
            IBase* made = creator != factory->mCreators.end() && creator->second ? creator->second->Create() : nullptr;
            std::unique_ptr<IComp> component(dynamic_cast<IComp*>(made));
            // What is made but is no IComp is deleted at once. The null is stored too, so the
            // class is not made again for its next entry.
            if (made && !component)
                delete made;
            spare = mSpares.emplace(type, std::move(component)).first;
        }
        if (!spare->second)
            return true; // the reader skips what the factory does not make as a component
        const uint32_t nextUID = Factory::Instance()->mNextUID;
        Console::Quiet quiet;
        try
        {
            spare->second->FromJson(entry);
        }
        catch (const std::exception& error)
        {
            problem = error.what();
        }
        Factory::Instance()->mNextUID = nextUID;
        return problem.empty();
    }

    bool mWithComponents;
    const char* mBadKey = "";
    const char* mBadKind = "";
    std::map<std::string, std::unique_ptr<IComp>> mSpares;
};

// Drops what was queued after a length was noted. A list that has become shorter since is left
// alone, where a plain resize would pad it.
template <class T>
void TruncateTo(std::vector<T>& list, size_t size)
{
    if (list.size() > size)
        list.resize(size);
}

// A whole level's document takes as long to free as to read: a worker frees it while this thread
// goes on. Nothing else holds it, so no lock is needed; without workers it is freed here.
void FreeAside(nlohmann::json& doc)
{
    if (!ThreadPool::Exists() || ThreadPool::Instance()->WorkerCount() == 0)
    {
        doc = nullptr;
        return;
    }
    auto held = std::make_shared<nlohmann::json>(std::move(doc));
    doc = nullptr;
    ThreadPool::Instance()->PostTask([held]() mutable { held.reset(); });
}

Resource<Level>* LoadLevelResource(const std::string& path)
{
    ResourceManager::Instance()->Load(path);
    return FindResource<Level>(path);
}

} // namespace

// Compares the text exactly, so the same file written without the leading "./" does not count.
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
    // Returns false with the old spaces in place when the file cannot be read, parsed or accepted.
    // startWithMain makes "Main" before the file's own spaces.
    std::string text;
    if (!FileSystem::ReadFile(path, text))
        return false;
    // The last argument turns parse exceptions off: bad text gives a discarded value instead.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // Gives the text's memory back before the spaces are built; clear() would keep the capacity.
    text = std::string();
    std::string problem = "it is not valid JSON";
    bool sound = !doc.is_discarded();
    if (sound)
    {
        // The quick pass comes first: components are left out, as trying them would mean reading a
        // good level's components twice.
        LevelCheck check(false);
        sound = check.Level(doc);
        problem = check.mProblem;
    }
    if (!sound)
    {
        // The slower full check runs on a fault alone, to word the message; a discarded document
        // has nothing to check.
        if (!doc.is_discarded())
            problem = CheckedProblem(doc, problem);
        Console::Instance()->Print("Level %s not loaded: %s\n", path.c_str(), problem.c_str());
        FreeAside(doc);
        return false;
    }

    // The level in play is set aside, not cleared, while the file is read into an empty scene:
    // a fault met on the way puts it back as it was. Components join their systems only when
    // they are initialised, after this, so the new ones never meet the old ones there.
    LevelAside aside(*this);
    try
    {
        // Made after the old spaces are set aside, so it is a new "Main", and inside the try
        // block, so PutBack can remove it.
        if (startWithMain)
            GetOrCreateSpace("Main");
        FromJson(doc);
    }
    catch (const std::exception& error)
    {
        // Asked before PutBack, which then also resets the uid and component-key counters after
        // the spares have been read.
        problem = CheckedProblem(doc, error.what());
        aside.PutBack();
        Console::Instance()->Print("Level %s not loaded: %s\n", path.c_str(), problem.c_str());
        FreeAside(doc);
        return false;
    }
    aside.Drop();
    FreeAside(doc);
    return true;
}

std::string Scene::CheckedProblem(const nlohmann::json& doc, const std::string& otherwise)
{
    // The full check with every component read into a spare one names the fault as a reader
    // meets it. Its spares may queue GL work as any new component does: none of it stays.
    const size_t lines = mSpacesAwaitingLineMesh.size(), texts = mTextAwaitingMesh.size(),
                 masks = mMasksAwaitingTarget.size(), framebuffers = mFramebuffersToDelete.size(),
                 deferred = Menus::Instance()->mDeferredRenderables.size();
    std::string problem;
    {
        // The block ends the life of the check and its spares before the queues are cut, so
        // entries added by their destructors go too.
        LevelCheck check(true);
        if (!check.Level(doc))
            problem = check.mProblem;
    }
    TruncateTo(mSpacesAwaitingLineMesh, lines);
    TruncateTo(mTextAwaitingMesh, texts);
    TruncateTo(mMasksAwaitingTarget, masks);
    TruncateTo(mFramebuffersToDelete, framebuffers);
    TruncateTo(Menus::Instance()->mDeferredRenderables, deferred);
    return problem.empty() ? otherwise : problem;
}

// Notes what PutBack restores: the scene's own fields, the uid and component-key counters, and the
// lengths of five queues. A length is enough for a queue, as what lies beyond it later is taken to
// come from the failed read.
Scene::LevelAside::LevelAside(Scene& scene)
    : mScene(scene), mName(scene.name), mEnabled(scene.enabled), mUID(scene.mUID), mTags(scene.mAllTags),
      mNextUID(Factory::Instance()->mNextUID), mComponentKeys(Settings::Instance()->mComponentKeys),
      mNextComponentKey(Settings::Instance()->mNextComponentKey), mLines(scene.mSpacesAwaitingLineMesh.size()),
      mTexts(scene.mTextAwaitingMesh.size()), mMasks(scene.mMasksAwaitingTarget.size()),
      mFramebuffers(scene.mFramebuffersToDelete.size()), mDeferred(Menus::Instance()->mDeferredRenderables.size())
{
    // Swapped with an empty list, so the read begins with no spaces and GetOrCreateSpace cannot
    // find an old one by name.
    mSpaces.swap(scene.mSpaces);
}

// Covers exits that skip both PutBack and Drop, such as an exception not derived from
// std::exception.
Scene::LevelAside::~LevelAside()
{
    if (!mDone)
        PutBack();
}

void Scene::LevelAside::PutBack()
{
    mDone = true;
    // Clear has to come before the swap: it frees the half-read spaces, and after the swap it
    // would free the old ones.
    mScene.Clear();
    mScene.mSpaces.swap(mSpaces);
    mScene.name = mName;
    mScene.enabled = mEnabled;
    mScene.mUID = mUID;
    mScene.mAllTags = mTags;
    Factory::Instance()->mNextUID = mNextUID;
    Settings::Instance()->mComponentKeys = mComponentKeys;
    Settings::Instance()->mNextComponentKey = mNextComponentKey;
    TruncateTo(mScene.mSpacesAwaitingLineMesh, mLines);
    TruncateTo(mScene.mTextAwaitingMesh, mTexts);
    TruncateTo(mScene.mMasksAwaitingTarget, mMasks);
    TruncateTo(mScene.mFramebuffersToDelete, mFramebuffers);
    TruncateTo(Menus::Instance()->mDeferredRenderables, mDeferred);
}

void Scene::LevelAside::Drop()
{
    mDone = true;
    mScene.DeleteSpaces(mSpaces);
}

void Scene::DeleteSpaces(std::vector<Space*>& spaces)
{
    // References held elsewhere go before the delete, and the line-mesh queue is searched after
    // Shutdown, so an entry added during it is caught as well. The list passed in ends empty;
    // Clear passes mSpaces itself, the other callers a separate list.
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

// Empty lists leave their key out, which FromJson takes as nothing to add. The array keeps the
// order of mSpaces, and reading it into an empty scene recreates that order.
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
            // Reads into a space of that name if there is one, so two entries with the same name
            // end up in one space, the second read over the first. ReadLevelFile catches what is
            // thrown here.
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
    // A start level with no resource is replaced by the main menu, in the settings too, since the
    // path is read from there below.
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
    // Uids in the file are taken, so new ones begin above them: a highest of 41 gives 42 next.
    settings->mHighestUID = GetHighestId();
    Factory::Instance()->mNextUID = settings->mHighestUID + 1;
    return true;
}

// Notes the wish alone: mCurrentLevel and the spaces stay until EndFrame handles the change. A
// path that cannot be read changes nothing.
void Scene::RequestLevel(const std::string& path)
{
    if (FileSystem::CanRead(path))
        mNextLevel = LoadLevelResource(path);
}

// With mCurrentLevel null, mNextLevel differs from it even when the level to retry is the one in
// play. Until the switch is done SaveLevel writes nothing, as it needs a current level.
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
    // The current file is used if it can be read, else kDefaultLevel. With neither, the scene is
    // emptied and both references become null, so SaveLevel has no file to write to.
    const std::string current = GetCurrentLevelPath();
    const bool fallBack = !FileSystem::CanRead(current);
    Resource<Level>* target = fallBack ? LoadLevelResource(kDefaultLevel) : FindResource<Level>(current);
    const std::string path = fallBack ? std::string(kDefaultLevel) : current;
    if (!target || !FileSystem::CanRead(path))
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
    // An ordinary reload leaves mNextLevel as it is, so a level already requested is kept.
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
    // Saved before Clear, which frees the spaces; the failure branch below reads this file back.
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
    // Goes to the file of mCurrentLevel, whatever spaces the scene holds, so a change to one must
    // keep the other in step.
    FileSystem::WriteFileAtomic(mCurrentLevel->GetPath(), LevelWriter::Write(*this));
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
    // Kept for RetryLevel, and noted before the load, so it is set even when the load fails.
    if (mNextLevel && IsGameplayLevel(mNextLevel->GetPath()))
        mLastGameplayLevel = mNextLevel;
    // Reset before the task starts: a flag left true by the last load could end the loading loop
    // at once.
    mLoaderFinished.store(false, std::memory_order_release);
    mLoadingFrames.store(0, std::memory_order_relaxed);
    MakeLoadingObject();
    MakeLoadSingletons();
    // GL work must be held before the task starts, as OpenGL calls need a context current on the
    // calling thread. The loading loop is given mLoaderFinished to watch, and the held work is
    // done after it returns.
    HoldGLWork();
    MultithreadedLoader::Instance()->StartLockedLoad([this] { LoadLevelTask(this); }, mLoaderFinished);
    RunLoadingScreen();
    FinishHeldGLWork();

    mLevelChangeRequested = false;
    // mLevelInPlay still names the level whose spaces are there, since RequestLevel and RetryLevel
    // do not touch it.
    if (mLastLoadSucceeded)
        mCurrentLevel = mNextLevel;
    else
        mCurrentLevel = mNextLevel = mLevelInPlay; // play goes on in the level that is there
    // The old level was freed on the loading worker: without this its memory stays held there.
    HeapTrim::ReturnFreeMemory();
}

void Scene::MakeLoadingObject()
{
    MakeLoadingFigure(mLoadingObject);
}

void Scene::HoldGLWork()
{
    // Four queues start empty, so what FinishHeldGLWork finds in them was added after this point.
    // mMeshesToDelete is not cleared, so meshes queued earlier are deleted there too.
    mFramebuffersToDelete.clear();
    mTexturesToDelete.clear();
    mBuffersToDelete.clear();
    mMasksAwaitingTarget.clear();
    Menus::Instance()->mGLWorkAllowed = false;
    mGLWorkAllowed = false;
}

void Scene::FinishHeldGLWork()
{
    DeleteQueuedMeshes(mMeshesToDelete);
    DeleteQueuedFramebuffers(mFramebuffersToDelete);
    DeleteQueuedTextures(mTexturesToDelete);
    DeleteQueuedBuffers(mBuffersToDelete);
    CreateMaskTargets(mMasksAwaitingTarget);
    Menus::Instance()->mGLWorkAllowed = true;
    mGLWorkAllowed = true;
}

void MakeLoadSingletons()
{
    // Singletons are made without a lock: every one that either side of a load reaches exists
    // before the task is posted.
    MainEngine::Instance();
    Window::Instance();
    InputManager::Instance();
    Settings::Instance();
    ResourceManager::Instance();
    Factory::Instance();
    EventDispatcher::Instance();
    Console::Instance();
}

void Scene::RunLoadingScreen()
{
    auto* skeleton = mLoadingObject ? mLoadingObject->GetComponent<SkeletonRenderable>() : nullptr;
    auto* transform = mLoadingObject ? mLoadingObject->GetComponent<TransformComponent>() : nullptr;
    if (skeleton)
        skeleton->SetAnimation(kLoadingAnimation, true);
    if (transform)
        transform->SetWorldPosition(glm::vec3(500.0f, -300.0f, 0.0f));
    Window* window = Window::Instance();
    const glm::mat4 camToProj = LoadingProjection(window->GetWidth(), window->GetHeight());
    RunLoadingLoop(skeleton, transform, mLoaderFinished, mLoadingFrames,
                   [skeleton, &camToProj] { DrawLoadingFrame(skeleton, camToProj); });
    // Text and line meshes queued during the load are finished here, on the thread that ran the
    // loop. The figure is then shut down but not freed.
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

// Looks the name up first, so asking twice gives the same space. A new one goes to the end of
// mSpaces, which owns it until DeleteSpaces.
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
    // Frees the space at once, so it must not run while mSpaces is being looped over, as in
    // UpdateSpaces; RequestSpaceDeletion waits for EndFrame instead. The space leaves the list
    // before its Shutdown, so lookups by name or uid during it miss the space.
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
    // Collected first and freed after: DeleteSpaces erases from mSpacesToDelete, which would upset
    // a loop still running over it.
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

// Spaces have uids of their own and are GameObjects, so a space can be the result. Each is tested
// before its objects.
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
        // kNoUID means no uid, so it must not count as the highest. An empty scene gives 0, and
        // Initialize then starts at 1.
        if (space->mUID != kNoUID)
            highest = std::max(highest, space->mUID);
        highest = std::max(highest, space->GetHighestId());
    }
    return highest;
}

void Scene::AddTag(const std::string& tag)
{
    // Keeps tags unique, which is why RemoveTag can stop after erasing one. The order is that of
    // first use.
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
        // The objects drop the tag before the space's entry is erased, as that entry is the list
        // through which they are found.
        for (GameObject* object : it->second)
            object->RemoveTag(tag);
        space->mTaggedObjects.erase(it);
    }
}
