#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/Editor.h"
#include "Editor/EditorCommands.h"
#include "Editor/EditorStateMachine.h"
#include "Editor/Menus.h"
#include "Engine/Console.h"
#include "Engine/ResourceManager.h"
#include "Engine/TransformComponent.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/RenderManager.h"
#include "Physics/CollisionSystem.h"
#include "Physics/PhysicSystem.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/SteppedEngine.h"
#include "EditorSession.h"

namespace
{
constexpr const char* kCrateArchetype = R"({"ArchetypeName": "Crate", "name": "Crate", "components": [
    {"_type": "TransformComponent", "world_transform": {"Position": [5.0, 5.0, 0.0], "Scale": [30.0, 30.0]}}]})";

class EditorSearchTest : public EditorSession
{
protected:
    Space* Main() const { return Scene::Instance()->FindSpace("Main"); }

    // Opens the window's collapsing header (its open state, as a click leaves it) for the next frames.
    static void OpenHeader(ImGuiWindow* window, ImGuiID header) { window->StateStorage.SetInt(header, 1); }
    // Sets the window's open flag and moves the shown window clear of the others; null when it is
    // not shown.
    ImGuiWindow* Open(bool& flag, const char* name)
    {
        flag = true;
        Frames(2);
        ImGuiWindow* window = ImGui::FindWindowByName(name);
        if (!window || !window->WasActive)
            return nullptr;
        ImGui::SetWindowPos(name, ImVec2(700, 40));
        ImGui::SetWindowSize(name, ImVec2(400, 300));
        Frames(2);
        return window;
    }
};

// A copy of an archetype goes to the chosen space at the centre of the editor view, midway between
// the camera's near and far planes, and is not started; a file that no longer reads adds nothing.
TEST_F(EditorSearchTest, ArchetypesMenuPlacesCopiesAtTheViewCentre)
{
    mDir.Write("data/Archetypes/Crate.archetype", kCrateArchetype);
    const std::string path = "./data/Archetypes/Crate.archetype";
    ResourceManager::Instance()->Load(path);
    EditorCamera* camera = RenderManager::Instance()->GetEditorCamera();
    camera->mPosition = glm::vec3(100.0f, -40.0f, EditorCamera::kDefaultZ);
    Space* other = Scene::Instance()->GetOrCreateSpace("Other");
    ImGuiWindow* window = Open(Menus::Instance()->mArchetypesMenuOpen, "Archetypes Menu");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ClickItem(window, ImHashStr("Other", 0, window->GetID(other))));
    EXPECT_EQ(Editor::Instance()->mArchetypeTarget, other);
    ASSERT_TRUE(ClickItem(window, window->GetID(path.c_str())));

    ASSERT_EQ(other->GetObjects().size(), 1u);
    GameObject* copy = other->GetObjects().front();
    EXPECT_EQ(copy->GetName(), "Crate");
    EXPECT_EQ(copy->GetArchetypeName(), "Crate");
    const glm::vec3 at = copy->GetComponent<TransformComponent>()->GetWorldPosition();
    EXPECT_NEAR(at.x, 100.0f, 1e-3f);
    EXPECT_NEAR(at.y, -40.0f, 1e-3f);
    EXPECT_NEAR(at.z, -480.005f, 1e-2f);

    mDir.Write("data/Archetypes/Crate.archetype", "{ not json");
    EXPECT_EQ(EditorCommands::AddArchetypeCopy(path, other), nullptr);
    EXPECT_EQ(other->GetObjects().size(), 1u);
    EXPECT_FALSE(SteppedEngine::ConsoleLinesWith("Crate.archetype").empty());

    // A deleted space is no target and no search's space any more.
    Menus::Instance()->mTagSearchSpace = other;
    EditorCommands::DeleteSpace(other);
    Frames(2);
    EXPECT_EQ(Editor::Instance()->mArchetypeTarget, nullptr);
    EXPECT_EQ(Menus::Instance()->mTagSearchSpace, nullptr);
}

// The tag search lists the space's own tag list, which a removal through the object does not
// touch; an open header picks only while nothing is selected.
TEST_F(EditorSearchTest, SearchByTagFollowsTheSpaceListAndPicksOnlyWithoutASelection)
{
    GameObject* crate = MakeObject("Crate", {0, 0}, {40, 40});
    GameObject* barrel = MakeObject("Barrel", {200, 0}, {40, 40});
    crate->AddTag("box");
    barrel->AddTag("box");
    Menus* menus = Menus::Instance();
    ImGuiWindow* window = Open(menus->mSearchByTagOpen, "Search By Tag");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ClickItem(window, ImHashStr("Main", 0, window->GetID(Main()))));
    EXPECT_EQ(menus->mTagSearchSpace, Main());
    const ImGuiID scope = window->GetID("SearchByTag");
    OpenHeader(window, ImHashStr("TagToSearch", 0, scope));
    Frames(2);
    ASSERT_TRUE(ClickItem(window, ImHashStr("box", 0, scope)));
    ASSERT_NE(menus->mTagResults, nullptr);
    EXPECT_EQ(*menus->mTagResults, (std::vector<GameObject*>{crate, barrel}));

    crate->RemoveTag("box");
    Frames(1);
    EXPECT_EQ(*menus->mTagResults, (std::vector<GameObject*>{crate, barrel})) << "the space still lists it";

    Editor* editor = Editor::Instance();
    EditorCommands::DropEditorHold();
    OpenHeader(window, ImHashStr("Barrel", 0, window->GetID(barrel)));
    Frames(2);
    EXPECT_EQ(editor->GetSelectedObject(), barrel);
    OpenHeader(window, ImHashStr("Crate", 0, window->GetID(crate)));
    Frames(2);
    EXPECT_EQ(editor->GetSelectedObject(), barrel) << "already selected: only outlined";
}

// The archetype and collision-group searches pick every frame their header is open and ask for the
// inspector; the component search starts in the archetype target space.
TEST_F(EditorSearchTest, ArchetypeSearchPicksWhileItsHeaderIsOpen)
{
    mDir.Write("data/Archetypes/Crate.archetype", kCrateArchetype);
    ResourceManager::Instance()->Load("./data/Archetypes/Crate.archetype");
    GameObject* crate = MakeObject("CrateCopy", {0, 0}, {40, 40});
    crate->SetArchetypeName("Crate");
    MakeObject("Other", {100, 0}, {40, 40});
    Menus* menus = Menus::Instance();
    EXPECT_EQ(Menus::ArchetypeLabel("./data/Archetypes/Crate.archetype"), "Crate");
    EXPECT_EQ(Menus::ArchetypeLabel("Loose"), "Loose");

    menus->mArchetypeSearchSpace = Main();
    ImGuiWindow* window = Open(menus->mSearchByArchetypeOpen, "Search By Archetype");
    ASSERT_NE(window, nullptr);
    const ImGuiID scope = window->GetID("SearchByArchetype");
    OpenHeader(window, ImHashStr("ArchetypeToSearch", 0, scope));
    Frames(2);
    ASSERT_TRUE(ClickItem(window, ImHashStr("Crate", 0, scope)));
    EXPECT_EQ(menus->mArchetypeResults, (std::vector<GameObject*>{crate}));
    OpenHeader(window, ImHashStr("CrateCopy", 0, window->GetID(crate)));
    Frames(2);
    EXPECT_EQ(Editor::Instance()->GetSelectedObject(), crate);
    EXPECT_EQ(StateName(), "EditSelectedObject");

    Editor::Instance()->mArchetypeTarget = Main();
    menus->mSearchByComponentOpen = true;
    Frames(2);
    EXPECT_EQ(menus->mComponentSearchSpace, Main());
}

// A closed emitter header in the inspector stops the editor drawing the emitter's particles.
TEST_F(EditorSearchTest, ClosedEmitterHeaderClearsThePreview)
{
    GameObject* torch = MakeObject("Torch", {0, 0}, {40, 40});
    auto* emitter = Factory::Instance()->Create<ParticleEmitter>();
    torch->AddComponent(emitter);
    emitter->mInspectorOpen = true;
    Editor::Instance()->SelectObject(torch);
    Machine()->ChangeStateByName("EditSelectedObject");
    Frames(2);
    EXPECT_FALSE(emitter->mInspectorOpen);
}

// A deleted space's body and collider lists leave the physics and collision maps with it.
TEST_F(EditorSearchTest, DeletedSpaceLeavesThePhysicsAndCollisionMaps)
{
    Space* other = Scene::Instance()->GetOrCreateSpace("Other");
    GameObject* box = MakeObject("Box", {0, 0}, {40, 40}, other);
    box->AddComponent(static_cast<IComp*>(Factory::Instance()->Create("RigidBody")));
    box->AddComponent(static_cast<IComp*>(Factory::Instance()->Create("Collider")));
    PhysicSystem::Instance()->Initialize();
    CollisionSystem::Instance()->Initialize();
    const uint32_t uid = other->GetUID();
    ASSERT_EQ(PhysicSystem::Instance()->mBodies.count(uid), 1u);
    EditorCommands::DeleteSpace(other);
    Frames(2);
    EXPECT_EQ(Scene::Instance()->FindSpace("Other"), nullptr);
    EXPECT_EQ(PhysicSystem::Instance()->mBodies.count(uid), 0u);
    EXPECT_EQ(CollisionSystem::Instance()->mColliders.count(uid), 0u);
    EXPECT_EQ(PhysicSystem::Instance()->mBodies.count(Main()->GetUID()), 1u) << "other spaces stay";
}
} // namespace
