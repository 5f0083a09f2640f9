/*
 * Carries out what the editor's menus and windows ask for: JSON export and import, new ids, moves
 * between spaces, level changes, the start of play and searches. Methods that hand out ids first
 * gather the ones in use and then draw from NextId, which adds each new id to that set. Commands
 * that replace the level end in DropEditorHold, so that the editor keeps no pointer into the old
 * one. Play starts the loader and keeps this thread on the loading screen until the loader is
 * done.
 */
#include "Editor/EditorCommands.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Editor/Changer.h"
#include "Editor/Editor.h"
#include "Editor/EditorStateMachine.h"
#include "Editor/Menus.h"
#include "Engine/Archetype.h"
#include "Engine/Console.h"
#include "Engine/MainEngine.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/Resource.h"
#include "Engine/Window.h"
#include "Graphics/GLThread.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Shader.h"
#include "Graphics/SkeletonRenderable.h"
#include "Engine/ResourceManager.h"
#include "Engine/TransformComponent.h"
#include "Platform/JsonFile.h"
#include "Space/LevelTasks.h"
#include "Space/LoadingScreen.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace fs = std::filesystem;

namespace
{
// Walks the whole subtree. The result is a set, so it does no harm when a child is also listed in
// its space and is met twice.
void CollectIds(const GameObject* object, std::unordered_set<uint32_t>& held)
{
    held.insert(object->mUID);
    for (const GameObject* child : object->GetChildren())
        CollectIds(child, held);
}

// Each new id joins the set at once, so no later object of the walk can receive it again.
void Renumber(GameObject* object, std::unordered_set<uint32_t>& held)
{
    object->mUID = EditorCommands::NextId(held);
    for (GameObject* child : object->GetChildren())
        Renumber(child, held);
}

// A descendant follows its object into the space without becoming one of its roots.
void MoveDescendants(GameObject* object, Space* target)
{
    for (GameObject* child : object->GetChildren())
    {
        // The child leaves its old space before it enters the new one. Components, tags and the
        // grid entry are then registered by hand, and the recursion does the same for the levels
        // below.
        if (Space* from = child->GetSpace())
            from->RemoveObject(child);
        target->AppendObject(child);
        for (IComp* component : child->GetComponents())
            child->RegisterComponentWithSpace(component);
        for (const std::string& tag : child->GetTags())
            target->AddObjectToTag(tag, child);
        target->InsertIntoGrid(child);
        MoveDescendants(child, target);
    }
}

std::string Upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold for non-ASCII text.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// Spaces are counted along with objects because both take their uid from the same number range.
std::unordered_set<uint32_t> EditorCommands::HeldIds()
{
    std::unordered_set<uint32_t> held;
    for (const Space* space : Scene::Instance()->GetSpaces())
    {
        held.insert(space->mUID);
        for (const GameObject* object : space->GetObjects())
            CollectIds(object, held);
    }
    return held;
}

uint32_t EditorCommands::NextId(std::unordered_set<uint32_t>& held)
{
    // A reference, so the factory's own counter moves on with each id handed out.
    uint32_t& counter = Factory::Instance()->mUID;
    // Steps at least once, then past ids in use and past the value that means no id. With the
    // counter at 7 and 8 and 9 held, the result is 10. Past the largest 32-bit value the counter
    // wraps to 0 and the search goes on.
    do
        ++counter;
    while (counter == IBase::kNoUID || held.count(counter));
    held.insert(counter);
    return counter;
}

std::string EditorCommands::ExportObjectPath(const std::string& exportName, const GameObject& object)
{
    // The export name "boss" for an object "Door" with uid 12 gives "boss_Door_12.json". The check
    // covers the whole file name, so the object's name can cause a refusal too.
    const std::string fileName = exportName + "_" + object.GetName() + "_" + std::to_string(object.mUID) + ".json";
    if (!Archetype::IsSafeFileName(fileName, "Export name"))
        return {};
    return kExportFolder + fileName;
}

bool EditorCommands::ExportObject(const GameObject& object, const std::string& exportName)
{
    const std::string path = ExportObjectPath(exportName, object);
    // An empty path means the name was refused; nothing is written then.
    if (path.empty())
        return false;
    nlohmann::json j = nlohmann::json::object();
    object.ToJson(j);
    // The writer prints the one line that names the file and the reason.
    return JsonFile::Write(path, j);
}

void EditorCommands::GenerateNewId(GameObject& object)
{
    // The object's present id is in the set as well if it is listed in a space, so it cannot come
    // back as the new one. The children keep their ids.
    std::unordered_set<uint32_t> held = HeldIds();
    object.mUID = NextId(held);
}

void EditorCommands::MoveToSpace(GameObject* object, Space* target)
{
    if (!object || !target)
        return;
    // Taken out of the old space before it joins the new one, so that two spaces never list it
    // together. AddObject deals with the object itself, MoveDescendants with everything below it.
    if (Space* from = object->GetSpace())
        from->RemoveObject(object);
    target->AddObject(object);
    MoveDescendants(object, target);
}

void EditorCommands::RemoveDuplicatedIds()
{
    // Every object is renumbered, so only the spaces' ids are held from the start.
    std::unordered_set<uint32_t> held;
    for (const Space* space : Scene::Instance()->GetSpaces())
        held.insert(space->mUID);
    for (Space* space : Scene::Instance()->GetSpaces())
        for (GameObject* object : space->GetRootObjects())
        {
            // The ids in use are not gathered first: clashing ones are among them, and each object
            // gets a fresh id anyway.
            Renumber(object, held);
            object->mSpaceId = static_cast<int32_t>(space->mUID);
        }
    // Objects listed in a space but in no root's subtree.
    std::unordered_set<const GameObject*> done;
    for (Space* space : Scene::Instance()->GetSpaces())
        for (GameObject* object : space->GetObjects())
        {
            // Climbs to the topmost ancestor, because Renumber works downward from there and a
            // whole subtree must be renumbered just once.
            const GameObject* top = object;
            while (top->GetParent())
                top = top->GetParent();
            const auto& roots = space->GetRootObjects();
            // A top found among the roots was dealt with in the first pass. For the others the set
            // of done tops decides: three listed siblings under one unlisted parent lead to the
            // same top, and only the first of them renumbers it.
            if (std::find(roots.begin(), roots.end(), top) == roots.end() && done.insert(top).second)
                Renumber(const_cast<GameObject*>(top), held);
        }
}

void EditorCommands::GenerateNewIds(std::vector<GameObject*>& objects)
{
    // One set serves the whole batch, so objects later in the list cannot get an id given to an
    // earlier one.
    std::unordered_set<uint32_t> held = HeldIds();
    for (GameObject* object : objects)
        object->mUID = NextId(held);
    // Emptied so that the same request is not served again on the next call.
    objects.clear();
}

std::string EditorCommands::PathInside(const std::string& chosen, const std::string& folder)
{
    std::error_code error;
    // canonical resolves links and ".." parts and fails when the path does not exist. Both paths
    // are resolved this way, so the comparison below is between real locations and not between
    // spellings.
    const fs::path base = fs::canonical(folder, error);
    if (error)
    {
        Console::Instance()->Print("Folder %s not found", folder.c_str());
        return {};
    }
    const fs::path file = fs::canonical(chosen, error);
    if (error || !fs::is_regular_file(file, error))
    {
        Console::Instance()->Print("Not a file: %s", chosen.c_str());
        return {};
    }
    const fs::path relative = file.lexically_relative(base);
    // A file in "data2" is "../data2/..." as seen from "data" and is turned away, while a plain
    // comparison of leading text would let it through. The relative path is empty when no such
    // path exists, as between two drives.
    if (relative.empty() || *relative.begin() == "..")
    {
        Console::Instance()->Print("%s is outside %s", chosen.c_str(), folder.c_str());
        return {};
    }
    // The result starts with the folder as the caller spelled it: a file a.json in the folder
    // Levels under "./data" gives "./data/Levels/a.json", wherever the program lies on the disk.
    std::string result = folder;
    if (result.back() != '/')
        result += '/';
    return result + relative.generic_string();
}

bool EditorCommands::AddLevel(const std::string& chosen)
{
    // Nothing was chosen, so this ends without the console message that PathInside would print.
    if (chosen.empty())
        return false;
    const std::string path = PathInside(chosen, "./data");
    if (path.empty())
        return false;
    return ResourceManager::Instance()->Load(path) != nullptr;
}

GameObject* EditorCommands::ImportObject(const std::string& chosen)
{
    if (chosen.empty())
        return nullptr;
    const std::string path = PathInside(chosen, "./data/ExportedObjects");
    Space* space = Scene::Instance()->GetFirstSpace();
    if (path.empty() || !space)
        return nullptr;
    // Made before the file is read: if the read fails, the caller still gets this new, empty
    // object. Null is returned only without a choice, a usable path or a space.
    GameObject* object = space->CreateObject("Game Object");
    nlohmann::json j;
    if (!JsonFile::Read(path, j))
        return object;
    try
    {
        // Throws when the JSON is well formed but holds values of the wrong type; the handler then
        // swaps the object for an empty one.
        object->FromJson(j);
    }
    catch (const nlohmann::json::exception& error)
    {
        Console::Instance()->Print("Could not import %s: %s", path.c_str(), error.what());
        // The half-read object goes; an empty one stays in its place.
        space->DestroyObject(object);
        object = space->CreateObject("Game Object");
    }
    // The uid is replaced after the read, since the file may carry one that is already held in the
    // scene.
    std::unordered_set<uint32_t> held = HeldIds();
    object->mUID = NextId(held);
    object->mSpaceId = static_cast<int32_t>(space->mUID);
    for (GameObject* child : object->GetChildren())
        child->mSpaceId = static_cast<int32_t>(space->mUID);
    return object;
}

bool EditorCommands::ExportLevel(const std::string& text)
{
    // The text "cave" gives the file name "cave_lvl_.json" and a holder named "cave_lvl".
    const std::string fileName = text + "_lvl_.json";
    if (!Archetype::IsSafeFileName(fileName, "Level export name"))
        return false;
    Space* space = Scene::Instance()->GetFirstSpace();
    // A holder made as any new object is, with the next uid; only its JSON is kept.
    std::unique_ptr<GameObject> holder(Factory::Instance()->Create<GameObject>());
    holder->SetName(text + "_lvl");
    holder->AddComponent(Factory::Instance()->Create<TransformComponent>());
    nlohmann::json j = nlohmann::json::object();
    holder->ToJson(j);
    // The roots are written as children without being adopted: the scene stays as it is.
    nlohmann::json children = nlohmann::json::array();
    if (space)
        for (const GameObject* root : space->GetRootObjects())
        {
            // Leaves out roots with "player" anywhere in the name, in upper or lower case, and a
            // root named exactly "camera". "Player2" and "OldPlayer" are skipped, while "Camera2"
            // is written.
            if (Upper(root->GetName()).find("PLAYER") != std::string::npos || Upper(root->GetName()) == "CAMERA")
                continue;
            nlohmann::json child = nlohmann::json::object();
            root->ToJson(child);
            // Written as enabled even when the root is disabled in the scene at the moment; the
            // root itself is not changed.
            child["enabled"] = true;
            children.push_back(std::move(child));
        }
    // As an object writes itself: no "children" key without children.
    if (!children.empty())
        j["children"] = std::move(children);
    const std::string path = kExportFolder + fileName;
    // The writer prints the one line that names the file and the reason.
    return JsonFile::Write(path, j);
}

// Clears the archetype target, the selection and the machine's pick together, since each of them
// may point into a level that has just been replaced.
void EditorCommands::DropEditorHold()
{
    Editor* editor = Editor::Instance();
    editor->mArchetypeTarget = nullptr;
    editor->SelectObject(nullptr);
}

void EditorCommands::LoadLevel(const std::string& path)
{
    Scene* scene = Scene::Instance();
    // The present level is saved before it is replaced. The Changer is reset after the load,
    // because its records belong to the level that was left.
    scene->SaveLevel();
    scene->LoadLevel(path);
    Changer::Instance()->Reset();
    DropEditorHold();
}

void EditorCommands::NewLevel(const std::string& levelName)
{
    Scene::Instance()->CreateLevel(levelName);
    DropEditorHold();
}

void EditorCommands::GoBackToEditor()
{
    // Play is stopped before the level is loaded again, and the editor lets go of its pointers
    // last.
    MainEngine::Instance()->StopPlaying();
    Scene::Instance()->ReloadLevel();
    DropEditorHold();
}

GameObject* EditorCommands::AddArchetypeCopy(const std::string& path, Space* space)
{
    if (!space)
        return nullptr;
    // The result is not looked at here: the lookup below decides whether the archetype is there.
    ResourceManager::Instance()->Load(path);
    Resource<Archetype>* held = FindResource<Archetype>(path);
    const Archetype* archetype = held ? held->Get() : nullptr;
    // Both the prototype object and its JSON are needed. The test comes before anything is
    // created, so a failure leaves nothing to clean up.
    if (!archetype || !archetype->GetPrototype() || !archetype->Prototype().is_object())
    {
        Console::Instance()->Print("Archetype %s could not be read: nothing added\n", path.c_str());
        return nullptr;
    }
    auto* object = Factory::Instance()->Create<GameObject>();
    object->CopyFrom(archetype->GetPrototype());
    if (auto* transform = object->GetComponent<TransformComponent>())
    {
        RenderManager* renderer = RenderManager::Instance();
        // The origin of device coordinates is the middle of the editor view, so the copy appears
        // where the user is looking. The position is set before AddObject, so the space receives
        // the object at its final place.
        transform->SetWorldPosition(renderer->EditorViewToWorld(renderer->NdcToEditorView(glm::vec3(0.0f))));
    }
    return space->AddObject(object);
}

void EditorCommands::Play()
{
    Menus* menus = Menus::Instance();
    Scene* scene = Scene::Instance();
    // Cleared before the loader starts: a true left from an earlier run would make
    // DrawLevelLoadingScreen skip its loop.
    menus->mPlayLoadDone.store(false, std::memory_order_release);
    // The figure and the singletons are made on this thread before the loader starts to run beside
    // it.
    MakeLoadingFigure(menus->mLoadingObject);
    MakeLoadSingletons();
    scene->mLoadingFrames.store(0, std::memory_order_relaxed);
    // Has to come before the load starts. The work held back meanwhile is finished on this thread
    // once the loading screen has returned.
    scene->HoldGLWork();
    MultithreadedLoader::Instance()->StartLockedLoad([menus] { PlayLevelTask(menus); }, menus->mPlayFinished);
    DrawLevelLoadingScreen();
    scene->FinishHeldGLWork();
    Editor* editor = Editor::Instance();
    // Let go of after the load, since the space it points to may have been replaced.
    editor->mArchetypeTarget = nullptr;
    editor->GetStateMachine()->Unpick();
}

namespace
{
constexpr float kPlayFigureScale = 25.0f;
const glm::vec3 kPlayFigurePosition(0.0f, -25.0f, 0.0f);

void DrawPlayLoadingFrame(SkeletonRenderable* figure)
{
    // GL calls are valid only on the thread that owns the context, so nothing is drawn from
    // another one.
    if (!CheckGLThread("DrawPlayLoadingFrame"))
        return;
    // The remembered binding is dropped first, so that framebuffer 0, the window's own, is really
    // bound.
    RenderManager::Instance()->ForgetBoundFramebuffer();
    RenderManager::Instance()->BindFramebuffer(0);
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
    // glClear heeds the scissor box and not the viewport, so the test is switched on before the
    // clear.
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Shader* shader = figure ? figure->GetShader() : nullptr;
    // Without a usable shader the frame stays at the plain grey of the clear.
    if (!shader || shader->GetProgram() == 0)
        return;
    const Window* window = Window::Instance();
    const float halfWidth = static_cast<float>(window->GetWidth()) / 2.0f;
    const float halfHeight = static_cast<float>(window->GetHeight()) / 2.0f;
    // One unit is one pixel, with the origin in the middle: a window of 1280 by 720 spans -640 to
    // 640 across and -360 to 360 upward. The view below pushes things 20 units away, so a figure
    // at z 0 lies between the near and far planes.
    const glm::mat4 projection = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, 0.01f, 1000.0f);
    const glm::mat4 view = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -20.0f));
    shader->Use();
    shader->SetMat4("CamToProj", projection * view);
    figure->RenderToCurrentTarget();
}
} // namespace

void DrawLevelLoadingScreen()
{
    Menus* menus = Menus::Instance();
    Scene* scene = Scene::Instance();
    GameObject* object = menus->mLoadingObject;
    // The figure and its transform may each be missing; every use below tests for that, and the
    // loop then runs without them.
    auto* figure = object ? object->GetComponent<SkeletonRenderable>() : nullptr;
    auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
    if (figure)
    {
        figure->SetAnimation(Scene::kLoadingAnimation, true);
        figure->SetShader(RenderManager::Instance()->GetShader("Load.shader"));
    }
    if (transform)
        transform->SetWorldPosition(kPlayFigurePosition);
    // The acquire load makes what the loader wrote before its release store of true visible here.
    // If loading is already over, the loop is skipped.
    if (!menus->mPlayLoadDone.load(std::memory_order_acquire))
    {
        // The loader's own flag ends the loop: it is set also when the task fails.
        RunLoadingLoop(
            figure, transform, menus->mPlayFinished, scene->mLoadingFrames,
            [figure] { DrawPlayLoadingFrame(figure); },
            [figure, transform] {
                if (figure)
                    figure->SetColor(glm::vec4(1.0f));
                if (transform)
                    transform->SetWorldScale(glm::vec2(kPlayFigureScale));
            });
    }
    // Comes after the loop, when the loader no longer adds to these two lists.
    FinishDeferredMeshes(scene->mTextAwaitingMesh, scene->mSpacesAwaitingLineMesh);
    if (object)
        object->Shutdown();
}

void EditorCommands::DeleteSpace(Space* space)
{
    if (!space)
        return;
    // Recorded while the space is still complete. The deletion itself is only requested and left
    // to the scene.
    Changer::Instance()->Record(space, kSpaceDeleted);
    Scene::Instance()->RequestSpaceDeletion(space);
}

GameObject* EditorCommands::CreateGameObject(Space* space)
{
    if (!space)
        return nullptr;
    GameObject* object = space->CreateObject("Game Object");
    object->AddComponent(Factory::Instance()->Create<TransformComponent>());
    // Recorded last, so that the object already has its transform when the Changer sees it.
    Changer::Instance()->Record(object, kObjectCreated);
    return object;
}

void EditorCommands::ApplyReparenting(Space* space,
                                      const std::vector<std::tuple<GameObject*, GameObject*, GameObject*>>& requests)
{
    // Each request names the object, its new parent and its old one, in that order. Moving A from
    // B to C is (A, C, B); a null new parent makes A a root, and a null old parent means it was
    // one.
    for (const auto& [object, newParent, oldParent] : requests)
    {
        if (!object)
            continue;
        if (newParent)
        {
            newParent->AddChild(object);
            if (oldParent)
                oldParent->RemoveChild(object);
            else if (space)
            {
                // A former root has to leave the root list, or the space would hold it both as a
                // root and as a child.
                auto& roots = space->mRootObjects;
                auto it = std::find(roots.begin(), roots.end(), object);
                if (it != roots.end())
                    roots.erase(it);
            }
            continue;
        }
        object->SetParent(nullptr);
        if (space)
            space->mRootObjects.push_back(object);
        // The transform keeps a parent of its own, which has to be cleared along with the
        // object's.
        if (auto* transform = object->GetComponent<TransformComponent>())
            transform->SetParent(nullptr);
        if (oldParent)
            oldParent->RemoveChild(object);
    }
}

IComp* EditorCommands::AddComponent(GameObject* object, const std::string& className)
{
    if (!object)
        return nullptr;
    Changer::Instance()->Record(object, kObjectEdited);
    IBase* made = Factory::Instance()->Create(className);
    // The cast gives null when nothing was made and also when the class is not a component. The
    // delete covers both, as deleting null does nothing.
    auto* component = dynamic_cast<IComp*>(made);
    if (!component)
    {
        delete made;
        return nullptr;
    }
    // On success the object takes the component over; until then it belongs to this method, which
    // therefore frees it on a refusal.
    if (!object->AddComponent(component))
    {
        delete component; // refused: the object already has one of that name
        return nullptr;
    }
    return component;
}

// Reads a leading number and ignores what follows it: "12abc" gives 12. Null or text without
// digits gives 0 and still counts as read. False is returned for "-5" and for 4294967296, one
// above the largest uid, and uid is then 0.
bool EditorCommands::ReadUid(const char* text, uint32_t& uid)
{
    uid = 0;
    if (!text)
        return true;
    const char* p = text;
    // The range from tab to carriage return covers the five whitespace control characters.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    uint64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        // Tested after each digit, so value is at most 4294967295 before the next step and ten
        // times that fits easily into 64 bits, however long the text is.
        if (value > 0xFFFFFFFFull)
            return false;
    }
    // "-0" passes as 0; any other negative number is refused.
    if (negative && value != 0)
        return false;
    uid = static_cast<uint32_t>(value);
    return true;
}

std::vector<GameObject*> EditorCommands::SearchByUid(const char* text)
{
    std::vector<GameObject*> found;
    uint32_t uid = 0;
    // Text that cannot be a uid finds nothing, while empty text searches for uid 0.
    if (!ReadUid(text, uid))
        return found;
    // Goes on after the first match, so objects that share a uid are all returned.
    for (Space* space : Scene::Instance()->GetSpaces())
        for (GameObject* object : space->GetObjects())
            if (object->mUID == uid)
                found.push_back(object);
    return found;
}

bool EditorCommands::NameMatches(const std::string& objectName, const char* prefix)
{
    // Compares the start of the name, with case: "Door" matches "Door_2" but neither "OldDoor" nor
    // "door". A null or empty prefix matches every name, and a name shorter than the prefix does
    // not match.
    return !prefix || objectName.compare(0, std::strlen(prefix), prefix) == 0;
}
