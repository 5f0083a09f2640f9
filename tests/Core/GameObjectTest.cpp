/*
 * Checks game objects from several sides: their JSON layout, components, children, tags, copying,
 * and the editor's hierarchy view. Most tests build loose objects with MakeObject, which frees the
 * whole tree, while the tag and rename tests put an object into a Space to watch its lists. The
 * fixture resets the component keys in Settings, because those keys decide component order. The
 * last two tests run real ImGui frames, where window, id stack and input must be set up before
 * EditHierarchy is called. Editor, Scene and RenderManager are singletons, so what one test leaves
 * there is visible to the next.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Editor/Editor.h"
#include "Editor/EditorStateMachine.h"
#include "Engine/LogicComponent.h"
#include "Engine/Settings.h"
#include "Engine/State.h"
#include "Engine/TransformComponent.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/RenderManager.h"
#include "Game/Player/Health.h"
#include "Platform/JsonFile.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/ImGuiTestContext.h"
#include "Support/TempDataDir.h"

namespace
{
// Deletes an object's children too: without a space nobody owns them.
void DeleteTree(GameObject* object)
{
    // Children go first because the list belongs to the object; deleting the object earlier would
    // leave the loop reading freed memory.
    for (GameObject* child : object->GetChildren())
        DeleteTree(child);
    delete object;
}

using ObjectPtr = std::unique_ptr<GameObject, void (*)(GameObject*)>;

ObjectPtr MakeObject()
{
    // The deleter is part of the pointer type, so it has to be passed here; a plain delete would
    // leak the children.
    return ObjectPtr(new GameObject(), &DeleteTree);
}

class GameObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Factory::Instance()->RegisterAll();
        // Keys are handed out by name and kept in the settings, so without this reset the
        // component order would depend on which tests ran before.
        Settings::Instance()->mComponentKeys.clear();
        Settings::Instance()->mNextComponentKey = 0;
    }
};

struct CollisionLog : IComp
{
    // The name is a parameter because an object takes one component per name; two logs under the
    // same name could not share an object.
    explicit CollisionLog(const char* n) : IComp(n) {}
    void OnCollisionStarted(GameObject*) override { mLog += "S"; }
    void OnCollisionPersisted(GameObject*) override { mLog += "P"; }
    void OnCollisionEnded(GameObject*) override { mLog += "E"; }
    std::string mLog;
};

TEST_F(GameObjectTest, JsonFixturesReadAndWriteTheObjectLayout)
{
    struct Case
    {
        const char* input;
        const char* written;
    };
    // The full fixture must come back unchanged. The other two have a separate expected file,
    // because what is written differs from what was read.
    const Case cases[] = {
        {"objects/full.json", "objects/full.json"},
        {"objects/empty.json", "objects/empty_written.json"},
        {"objects/skipped.json", "objects/skipped_written.json"},
    };
    for (const Case& c : cases)
    {
        // The fixture runs this once per test, not per case, so it is called again to keep keys
        // from one case out of the next.
        SetUp();
        nlohmann::json in;
        ASSERT_TRUE(JsonFile::Parse(ReadFixture(c.input), c.input, in));
        ObjectPtr object = MakeObject();
        object->FromJson(in);
        nlohmann::json out = nlohmann::json::object();
        object->ToJson(out);
        // Compares text rather than parsed values, so indentation, key order and number format
        // count as well.
        EXPECT_EQ(JsonFile::Dump(out), ReadFixture(c.written)) << c.input;
    }
}

TEST_F(GameObjectTest, SaveToFileWritesTheSameText)
{
    // Has to exist before the save: the relative path ./data/Box.archetype is expected to land in
    // this directory, where dir.Read looks for it.
    TempDataDir dir;
    nlohmann::json in;
    ASSERT_TRUE(JsonFile::Parse(ReadFixture("objects/full.json"), "full.json", in));
    ObjectPtr object = MakeObject();
    object->FromJson(in);
    ASSERT_TRUE(object->SaveToFile("./data/Box.archetype"));
    EXPECT_EQ(dir.Read("data/Box.archetype"), ReadFixture("objects/full.json"));
}

TEST_F(GameObjectTest, ComponentsAreOnePerNameSortedByKeyAndFoundByBase)
{
    // The keys run against the order of adding: the transform (9) goes in first and Health (1)
    // last, yet the list must read Health, LogicComponent, TransformComponent.
    Settings::Instance()->mComponentKeys = {{"Health", 1}, {"LogicComponent", 5}, {"TransformComponent", 9}};
    ObjectPtr object = MakeObject();
    object->AddComponent(new TransformComponent());
    IComp* logic = object->AddComponent(new LogicComponent());
    IComp* health = object->AddComponent(new Health());
    auto* duplicate = new Health();
    // A refused component stays with the caller, which is why it is deleted by hand below.
    EXPECT_EQ(object->AddComponent(duplicate), nullptr);
    delete duplicate;

    const std::vector<IComp*>& list = object->GetComponents();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], health);
    EXPECT_EQ(list[1], logic);
    EXPECT_EQ(object->GetComponent<LogicComponent>(), health); // derived class, lower key
    // The lookup by name compares names only, so Health is passed over here even though it derives
    // from LogicComponent.
    EXPECT_EQ(object->GetComponentByName("LogicComponent"), logic);
    EXPECT_EQ(object->GetComponent<Space>(), nullptr);
}

TEST_F(GameObjectTest, EnabledFlagsOfComponentsAndChildren)
{
    ObjectPtr parent = MakeObject();
    IComp* component = parent->AddComponent(new IComp());
    GameObject* child = parent->AddChild(new GameObject());
    IComp* childComponent = child->AddComponent(new IComp());
    // Adding a child a second time returns it without a second entry. With two entries, DeleteTree
    // would delete it twice.
    EXPECT_EQ(parent->AddChild(child), child);
    EXPECT_EQ(parent->GetChildren().size(), 1u);
    EXPECT_EQ(parent->AddChild(nullptr), nullptr);

    // The flag reaches the object's own components and stops there: children and their components
    // keep theirs.
    parent->SetEnabled(false);
    EXPECT_FALSE(component->IsEnabled());
    EXPECT_TRUE(child->IsEnabled());
    EXPECT_TRUE(childComponent->IsEnabled());
}

TEST_F(GameObjectTest, RemoveComponentOnlyForItsOwnComponents)
{
    ObjectPtr a = MakeObject();
    ObjectPtr b = MakeObject();
    IComp* ofB = b->AddComponent(new IComp());
    // Neither a component of another object nor null may have an effect. If this call deleted ofB,
    // b would be left with a dangling entry.
    a->RemoveComponent(ofB);
    a->RemoveComponent(nullptr);
    EXPECT_EQ(b->GetComponents().size(), 1u);
    b->RemoveComponent(ofB); // no space: deleted at once (ASan checks)
    EXPECT_TRUE(b->GetComponents().empty());
}

TEST_F(GameObjectTest, CollisionNoticesReachEveryComponentInOrder)
{
    ObjectPtr object = MakeObject();
    ObjectPtr other = MakeObject();
    auto* first = static_cast<CollisionLog*>(object->AddComponent(new CollisionLog("A")));
    auto* second = static_cast<CollisionLog*>(object->AddComponent(new CollisionLog("B")));
    object->NotifyCollisionStarted(other.get());
    object->NotifyCollisionPersisted(other.get());
    // A null partner is dropped before it reaches the components. Otherwise the logs would read
    // SPEE instead of SPE.
    object->NotifyCollisionEnded(nullptr);
    object->NotifyCollisionEnded(other.get());
    EXPECT_EQ(first->mLog, "SPE");
    EXPECT_EQ(second->mLog, "SPE");
}

TEST_F(GameObjectTest, CopyFromKeepsTheObjectsOwnPositionAndUid)
{
    ObjectPtr source = MakeObject();
    source->SetName("Source");
    source->SetArchetypeName("Crate");
    source->AddTag("Wood");
    auto* sourceTransform = static_cast<TransformComponent*>(source->AddComponent(new TransformComponent()));
    // Position, scale and angle differ from those of the target, so the checks can tell what was
    // copied: scale (3, 4, 1) and angle 0.5 come from here, while the position stays the target's
    // (-5, 7, 1).
    sourceTransform->SetWorldPosition({10, 20, 0});
    sourceTransform->SetWorldScale({3, 4});
    sourceTransform->SetWorldAngle(0.5f);
    source->AddComponent(new Health());
    source->AddChild(new GameObject())->SetName("Part");

    ObjectPtr target = MakeObject();
    target->mUID = 99;
    auto* oldTransform = static_cast<TransformComponent*>(target->AddComponent(new TransformComponent()));
    oldTransform->SetWorldPosition({-5, 7, 1});
    target->CopyFrom(source.get());

    EXPECT_EQ(target->GetName(), "Source");
    EXPECT_EQ(target->mUID, 99u);
    EXPECT_EQ(target->GetArchetypeName(), "Crate");
    EXPECT_TRUE(target->HasTag("Wood"));
    // Looked up again instead of going through oldTransform, since CopyFrom may have replaced the
    // component.
    auto* transform = target->GetComponent<TransformComponent>();
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->GetWorldPosition(), glm::vec3(-5, 7, 1));
    EXPECT_EQ(transform->GetWorldScale(), glm::vec3(3, 4, 1));
    EXPECT_FLOAT_EQ(transform->GetWorldAngle(), 0.5f);
    ASSERT_NE(target->GetComponent<Health>(), nullptr);
    EXPECT_EQ(target->GetComponent<Health>()->GetType()->name, "Health");
    ASSERT_EQ(target->GetChildren().size(), 1u);
    EXPECT_EQ(target->GetChildren()[0]->GetName(), "Part");

    // Without a transform of its own to keep a position from, the object ends at the origin, not
    // at the source's (10, 20, 0).
    ObjectPtr fresh = MakeObject();
    fresh->CopyFrom(source.get());
    EXPECT_EQ(fresh->GetComponent<TransformComponent>()->GetWorldPosition(), glm::vec3(0, 0, 0));

    target->CopyFrom(target.get()); // onto itself: nothing
    EXPECT_EQ(target->GetComponents().size(), 2u);

    // Takes DeleteTree as well, since the clone may bring its own copies of the children.
    ObjectPtr clone(source->Clone(), &DeleteTree);
    EXPECT_EQ(clone->GetName(), "Source");
    EXPECT_NE(clone->mUID, source->mUID);
    // Called through the base, Clone gives a bare IBase. Code that holds an IBase pointer
    // therefore doesn't get a full game object from it.
    std::unique_ptr<IBase> plain(static_cast<IBase*>(source.get())->Clone());
    EXPECT_EQ(plain->GetType()->name, "IBase");
}

TEST_F(GameObjectTest, ARenamedComponentLeavesTheSpaceListItWasEnteredIn)
{
    Space space;
    GameObject* object = Factory::Instance()->Create<GameObject>();
    // The object joins the space before it reads its components, so that they are entered in the
    // space's lists as they are added.
    space.AddObject(object);
    object->FromJson(nlohmann::json::parse(
        R"({"components": [{"_type": "TransformComponent", "name": "Placement"}, {"_type": "Health"}]})"));
    // The list goes by the class name although the component is now called Placement. Removing it
    // under its current name would miss this entry and leave a stale pointer in the space.
    ASSERT_EQ(space.GetComponents("TransformComponent").size(), 1u);
    ASSERT_NE(object->GetComponentByName("Placement"), nullptr);

    object->Shutdown();
    EXPECT_TRUE(space.GetComponents("TransformComponent").empty());
    EXPECT_TRUE(space.GetComponents("Placement").empty());
    EXPECT_TRUE(space.GetComponents("Health").empty());
    // In a space, Shutdown takes components off the lists at once but only queues them for
    // deletion; the call below frees them. A loose object deletes a removed component straight
    // away.
    EXPECT_EQ(space.mComponentsToDelete.size(), 2u);
    space.DeleteQueuedComponents();
}

TEST_F(GameObjectTest, TagsAreListedInTheSpace)
{
    Space space;
    GameObject* object = Factory::Instance()->Create<GameObject>();
    space.AddObject(object);
    // Enemy is given twice, but the object keeps it once and the space lists the object once under
    // it.
    object->FromJson(nlohmann::json::parse(R"({"tags": ["Enemy", "Enemy", "Boss"]})"));
    EXPECT_EQ(object->GetTags(), (std::vector<std::string>{"Enemy", "Boss"}));
    EXPECT_EQ(space.GetObjectsWithTag("Enemy"), (std::vector<GameObject*>{object}));
    object->RemoveTag("Boss");
    EXPECT_FALSE(object->HasTagCopy("Boss"));
    EXPECT_EQ(space.FindObjectById(object->mUID), object);
}

// Reading a tag the object already holds still lists it in the space and registers it with the
// level, whether the level's list or the space's list lost it meanwhile.
TEST_F(GameObjectTest, ReadingATagHeldAlreadyListsAndRegistersItAgain)
{
    Space space;
    GameObject* object = Factory::Instance()->Create<GameObject>();
    space.AddObject(object);
    object->AddTag("Held");
    // Empties both outside lists while the object keeps the tag. A reader that stopped at "already
    // tagged" would leave them empty, and the checks below would fail.
    Scene::Instance()->mAllTags.clear();
    space.RemoveObjectFromTag("Held", object);
    ASSERT_TRUE(space.GetObjectsWithTag("Held").empty());

    object->FromJson(nlohmann::json::parse(R"({"tags": ["Held"]})"));
    EXPECT_EQ(object->GetTags(), std::vector<std::string>{"Held"});
    EXPECT_EQ(Scene::Instance()->GetAllTags(), std::vector<std::string>{"Held"});
    EXPECT_EQ(space.GetObjectsWithTag("Held"), (std::vector<GameObject*>{object}));
}

TEST_F(GameObjectTest, HierarchyDropsMakeReparentRequests)
{
    ObjectPtr root = MakeObject();
    GameObject* child = root->AddChild(new GameObject());
    GameObject* grandChild = child->AddChild(new GameObject());
    ObjectPtr other = MakeObject();

    struct Case
    {
        const char* what;
        GameObject* target;
        GameObject* dropped;
        std::vector<GameObject::ReparentRequest> expected;
    };
    // A request holds the moved object, its new parent and its old one. Dropping grandChild onto
    // its parent child moves it up to root. Dropping child onto root asks for a null parent, which
    // makes it a root itself. Dropping root onto grandChild would close a loop, so nothing is
    // requested.
    const std::vector<Case> cases = {
        {"onto another object", other.get(), child, {{child, other.get(), root.get()}}},
        {"onto its parent: one level up", child, grandChild, {{grandChild, root.get(), child}}},
        {"a root onto its child's parent", root.get(), child, {{child, nullptr, root.get()}}},
        {"onto its own descendant", grandChild, root.get(), {}},
        {"onto itself", child, child, {}},
        {"nothing dropped", child, nullptr, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<GameObject::ReparentRequest> requests;
        // Only appends a request and leaves the tree as it is, which is why the cases can share
        // the same four objects.
        c.target->DropOnto(c.dropped, requests);
        EXPECT_EQ(requests, c.expected) << c.what;
    }
}

TEST_F(GameObjectTest, SelectingWritesThePickedObjectAndQueuesTheEditState)
{
    TempDataDir dir;
    ObjectPtr object = MakeObject();
    object->SetName("Picked");
    Editor* editor = Editor::Instance();
    State* editState = editor->GetStateMachine()->FindState("EditSelectedObject");
    // The editor is shared between tests, so the state may have been added already.
    if (!editState)
    {
        editState = new State("EditSelectedObject");
        editor->GetStateMachine()->AddState(editState);
    }

    editor->SelectObject(object.get());
    editor->GetStateMachine()->ChangeStateByName("EditSelectedObject");
    nlohmann::json written;
    // SelectObject itself writes this file, so the temporary directory has to be in place before
    // the pick.
    ASSERT_TRUE(JsonFile::Read(Editor::kPickedBeforePath, written));
    EXPECT_EQ(written["name"], "Picked");
    EXPECT_EQ(editor->GetSelectedObject(), object.get());
    EXPECT_EQ(editor->GetStateMachine()->GetNextState(), editState);
    // An unknown name does more than fail: it also drops the state that was queued before.
    editor->GetStateMachine()->ChangeStateByName("NoSuchState");
    EXPECT_EQ(editor->GetStateMachine()->GetNextState(), nullptr);
    // Clears the editor's pointer before the object is freed at the end of the test.
    editor->SelectObject(nullptr);
}
} // namespace

namespace
{
// Draws the hierarchy in a real ImGui frame: the child list opens, the recursion reaches every
// descendant, and nothing is requested without a drop.
TEST(GameObjectHierarchy, DrawsEveryDescendantWithoutRequests)
{
    ImGuiContext* context = MakeImGuiContext();

    // These objects can live on the stack because a parent does not delete its children.
    GameObject root;
    GameObject child;
    GameObject grandChild;
    child.SetName("Child");
    grandChild.SetName("GrandChild");
    root.AddChild(&child);
    child.AddChild(&grandChild);

    // Draws the window with the root's "Children" list open, and the child's as asked; returns
    // how many vertices it took.
    std::vector<GameObject::ReparentRequest> requests;
    auto draw = [&](bool childListOpen) {
        int vertices = 0;
        // ImGui needs a frame to measure a new window, so the count of the first frame is
        // overwritten by that of the second.
        for (int frame = 0; frame < 2; ++frame)
        {
            ImGui::NewFrame();
            ImGui::Begin("Objects");
            ImGuiStorage* open = ImGui::GetStateStorage();
            // Open flags are stored under ids hashed from the current id stack. They must be set
            // inside the window, before EditHierarchy draws, and under the same pushes that the
            // drawing code makes.
            open->SetInt(ImGui::GetID("Children"), 1);
            ImGui::PushID("Children"); // the root's tree node pushes its label
            ImGui::PushID(&child);
            // The 0 is written out because storage persists in the context: the second draw would
            // otherwise find the list still open from the first.
            open->SetInt(ImGui::GetID("Children"), childListOpen ? 1 : 0);
            ImGui::PopID();
            ImGui::PopID();
            ImGui::TextUnformatted("Root");
            root.EditHierarchy(requests);
            ImGui::End();
            ImGui::Render();
            // Draw data is valid from Render until the next NewFrame, so the count is read here.
            vertices = ImGui::GetDrawData()->TotalVtxCount;
        }
        return vertices;
    };
    // Both draws show the root's list with the child in it; they differ only in whether the
    // child's own list is open, so any extra vertices come from there.
    const int grandChildShown = draw(true);
    const int grandChildFolded = draw(false);
    EXPECT_TRUE(requests.empty());
    EXPECT_GT(grandChildFolded, 0);
    EXPECT_GT(grandChildShown, grandChildFolded); // the recursion drew the grandchild's row
    ImGui::DestroyContext(context);
}
} // namespace

namespace
{
// Clicks down the hierarchy view row by row in real ImGui frames until the editor picks the
// child: a child with a transform brings the editor camera to it, one without leaves it.
TEST(GameObjectHierarchy, SelectingAChildMovesTheEditorCameraOnlyWithATransform)
{
    struct Case
    {
        const char* what;
        bool withTransform;
        glm::vec3 expected;
    };
    // The camera starts at (1, 2, 20) and the child stands at (12.5, -3, 99). A pick gives (12.5,
    // -3, 20): x and y follow the child, and its 99 is ignored.
    const std::vector<Case> cases = {
        {"with a transform: its world x and y, the camera's z", true, {12.5f, -3.0f, 20.0f}},
        {"without one: the camera stays", false, {1.0f, 2.0f, 20.0f}},
    };
    TempDataDir dir;
    Editor* editor = Editor::Instance();
    if (!editor->GetStateMachine()->FindState("EditSelectedObject"))
        editor->GetStateMachine()->AddState(new State("EditSelectedObject"));
    GameObject placeholder; // picked before each case, so the child's pick is seen
    for (const Case& c : cases)
    {
        ImGuiContext* context = MakeImGuiContext();
        ImGuiIO& io = ImGui::GetIO();

        GameObject root;
        GameObject child;
        child.SetName("Child");
        root.AddChild(&child);
        if (c.withTransform)
        {
            // The parent is at (10, -5), which puts the child 2.5 and 2 away from it. A camera
            // moved to the local position would land there instead of at (12.5, -3), so the test
            // tells the two apart.
            auto* parentTransform = new TransformComponent();
            root.AddComponent(parentTransform);
            parentTransform->SetWorldPosition({10.0f, -5.0f, 0.0f});
            auto* transform = new TransformComponent();
            child.AddComponent(transform);
            transform->SetParent(parentTransform);
            // Set after the parent is attached, so the world position is the one the camera is
            // checked against.
            transform->SetWorldPosition({12.5f, -3.0f, 99.0f});
        }
        RenderManager::Instance()->GetEditorCamera()->mPosition = {1.0f, 2.0f, 20.0f};
        editor->SelectObject(&placeholder);

        std::vector<GameObject::ReparentRequest> requests;
        auto frame = [&](float y, bool down) {
            // ImGui takes in the mouse during NewFrame, so position and button have to be set
            // before it.
            io.MousePos = ImVec2(40.0f, y);
            io.MouseDown[0] = down;
            ImGui::NewFrame();
            // A fixed place and size keep the pointer, at x 40 and y from 20 to below 200, inside
            // the window.
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(400, 400));
            ImGui::Begin("Objects");
            ImGui::TextUnformatted("Root");
            // Set again each frame, because a click that lands on the list's own header would fold
            // it and hide the child.
            ImGui::GetStateStorage()->SetInt(ImGui::GetID("Children"), 1); // the child list open
            root.EditHierarchy(requests);
            ImGui::End();
            ImGui::Render();
        };
        // Steps down 4 pixels at a time, at most 45 positions, and stops once the child is picked
        // so that no later click changes the selection. If no click hits, the loop runs out and
        // the check below fails.
        for (float y = 20.0f; y < 200.0f && editor->GetSelectedObject() != &child; y += 4.0f)
        {
            // A click takes three frames: the pointer arrives, the button goes down, and it comes
            // up over the same item.
            frame(y, false);
            frame(y, true);
            frame(y, false);
        }
        EXPECT_EQ(editor->GetSelectedObject(), &child) << c.what;
        const glm::vec3 camera = RenderManager::Instance()->GetEditorCamera()->mPosition;
        EXPECT_FLOAT_EQ(camera.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(camera.y, c.expected.y) << c.what;
        EXPECT_FLOAT_EQ(camera.z, c.expected.z) << c.what;
        // Moves the selection off the child, whose life ends with this iteration.
        editor->SelectObject(&placeholder);
        root.RemoveChild(&child);
        // Each case gets its own context, so open flags and mouse state don't carry over.
        ImGui::DestroyContext(context);
    }
}
} // namespace
