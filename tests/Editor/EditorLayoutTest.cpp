#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Editor/Editor.h"
#include "Editor/EditorCommands.h"
#include "Editor/EditorSession.h"
#include "Editor/EditorStateMachine.h"
#include "Editor/Menus.h"
#include "Engine/ResourceManager.h"
#include "Graphics/ParticleEmitter.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/ShippedDataDir.h"

namespace
{
// The editor as a fresh checkout opens it: the shipped data, no "imgui.ini", a 1280 x 720 window.
class EditorLayoutTest : public EditorSession
{
protected:
    EditorLayoutTest() { mShipped.AddFont(); }

    ShippedDataDir mShipped;
};

// The editor's windows, all of them open at once.
const std::vector<const char*> kWindows = {
    "Spaces Menu", "Dear ImGui Demo", "Game Objects Menu", "Debug Console Menu", "Game Object Inspector",
    "Search By Collision Group", "Search By Archetype", "SearchByComponent", "Search By Tag", "Search By UID",
    "Archetypes Menu", "Resource List Menu",
};

std::string Describe(const ImGuiWindow* window)
{
    return std::string(window->Name) + " at (" + std::to_string(window->Pos.x) + ", " + std::to_string(window->Pos.y) +
           ") size " + std::to_string(window->Size.x) + " x " + std::to_string(window->Size.y);
}

// On their first use the windows lie side by side inside the 1280 x 720 window, below the menu bar,
// off the middle of the view, each wide enough for what it shows: nothing reaches past its right
// edge (a cut label or number would).
TEST_F(EditorLayoutTest, FirstUseWindowsLieSideBySideAndHoldTheirContent)
{
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ASSERT_EQ(display.x, 1280.0f);
    ASSERT_EQ(display.y, 720.0f);
    // A gameplay level: four spaces, more objects than the objects' list shows at once.
    EditorCommands::LoadLevel("./data/Levels/Default.lvl");
    ASSERT_EQ(Scene::Instance()->GetCurrentLevelPath(), "./data/Levels/Default.lvl");
    Frames(2);
    Menus* menus = Menus::Instance();
    // The spaces window with its headers open and a space other than "Main" unfolded.
    ImGuiWindow* spacesMenu = ImGui::FindWindowByName("Spaces Menu");
    ASSERT_NE(spacesMenu, nullptr);
    Space* hud = Scene::Instance()->FindSpace("HUD");
    ASSERT_NE(hud, nullptr);
    for (const ImGuiID id : {spacesMenu->GetID("Excporting"), spacesMenu->GetID("Spaces List"),
                             ImHashStr("HUD", 0, spacesMenu->GetID(static_cast<const void*>(hud)))})
        spacesMenu->StateStorage.SetInt(id, 1);
    for (bool* open : {&menus->mSearchByCollisionGroupOpen, &menus->mSearchByArchetypeOpen, &menus->mSearchByComponentOpen,
                       &menus->mSearchByTagOpen, &menus->mSearchByUidOpen, &menus->mArchetypesMenuOpen,
                       &menus->mDebugConsoleOpen, &menus->mResourceListOpen})
        *open = true;
    Space* first = Scene::Instance()->GetFirstSpace();
    ASSERT_NE(first, nullptr);
    // The player in the inspector, every component of it unfolded.
    GameObject* player = Scene::Instance()->FindObjectByName("Player");
    ASSERT_NE(player, nullptr);
    Editor::Instance()->SelectObject(player);
    Machine()->ChangeStateByName("EditSelectedObject");
    Frames(2);
    ImGuiWindow* inspector = ImGui::FindWindowByName("Game Object Inspector");
    ASSERT_NE(inspector, nullptr);
    for (const IComp* component : player->GetComponents())
        inspector->StateStorage.SetInt(inspector->GetID(component->GetName().c_str()), 1);
    // Every search window with a chosen space and its lists filled, as a designer leaves them.
    for (Space** chosen : {&menus->mTagSearchSpace, &menus->mComponentSearchSpace, &menus->mArchetypeSearchSpace,
                           &menus->mCollisionGroupSearchSpace})
        *chosen = first;
    Frames(4);
    ASSERT_GT(spacesMenu->ContentSize.y, 300.0f) << "the spaces window's headers are open";
    ASSERT_TRUE(ImGui::FindWindowByName("Game Objects Menu")->ScrollbarY) << "the objects' list scrolls";

    const float menuBar = ImGui::GetFrameHeight();
    const ImRect middle(display.x / 2 - 120, display.y / 2 - 60, display.x / 2 + 120, display.y / 2 + 60);
    std::vector<ImGuiWindow*> shown;
    for (const char* name : kWindows)
    {
        ImGuiWindow* window = ImGui::FindWindowByName(name);
        ASSERT_NE(window, nullptr) << name;
        ASSERT_TRUE(window->WasActive) << name << " is not shown";
        shown.push_back(window);
        const ImRect rect = window->Rect();
        EXPECT_GE(rect.Min.x, 0.0f) << Describe(window);
        EXPECT_GE(rect.Min.y, menuBar) << Describe(window) << " under the menu bar";
        EXPECT_LE(rect.Max.x, display.x) << Describe(window);
        EXPECT_LE(rect.Max.y, display.y) << Describe(window);
        EXPECT_FALSE(rect.Overlaps(middle)) << Describe(window) << " covers the middle of the view";
        if (window->Collapsed)
            continue;
        // What the window's items reach, against the width inside its padding and scroll bar.
        EXPECT_LE(window->ContentSize.x, window->ContentRegionRect.GetWidth() + 0.5f)
            << Describe(window) << ": its content is " << window->ContentSize.x << " wide";
    }
    EXPECT_TRUE(ImGui::FindWindowByName("Dear ImGui Demo")->Collapsed);
    for (size_t a = 0; a < shown.size(); ++a)
        for (size_t b = a + 1; b < shown.size(); ++b)
            EXPECT_FALSE(shown[a]->Rect().Overlaps(shown[b]->Rect())) << Describe(shown[a]) << " and " << Describe(shown[b]);
}

// A window a component's inspector opens (the particle tool) takes the band over the middle, where
// the search windows are, beside the lists and the inspector.
TEST_F(EditorLayoutTest, AComponentsToolWindowOpensBesideTheOthers)
{
    Menus* menus = Menus::Instance();
    for (bool* open : {&menus->mSearchByUidOpen, &menus->mArchetypesMenuOpen, &menus->mDebugConsoleOpen,
                       &menus->mResourceListOpen})
        *open = true;
    GameObject* object = Scene::Instance()->GetFirstSpace()->GetRootObjects().front();
    auto* emitter = Factory::Instance()->Create<ParticleEmitter>();
    object->AddComponent(emitter);
    Editor::Instance()->SelectObject(object);
    Machine()->ChangeStateByName("EditSelectedObject");
    Frames(2);
    ImGuiWindow* inspector = ImGui::FindWindowByName("Game Object Inspector");
    ASSERT_NE(inspector, nullptr);
    inspector->StateStorage.SetInt(inspector->GetID(emitter->GetName().c_str()), 1);
    Frames(3);
    ImGuiWindow* tool = ImGui::FindWindowByName("Particle System");
    ASSERT_TRUE(tool && tool->WasActive) << "the particle tool opens";
    EXPECT_LE(tool->ContentSize.x, tool->ContentRegionRect.GetWidth() + 0.5f) << Describe(tool);
    for (const char* name : {"Spaces Menu", "Dear ImGui Demo", "Game Objects Menu", "Debug Console Menu",
                             "Game Object Inspector", "Search By UID", "Archetypes Menu", "Resource List Menu"})
    {
        const ImGuiWindow* window = ImGui::FindWindowByName(name);
        ASSERT_TRUE(window && window->WasActive) << name;
        EXPECT_FALSE(tool->Rect().Overlaps(window->Rect())) << Describe(tool) << " and " << Describe(window);
    }
}

// A layout of the user's own, kept in "imgui.ini", wins over the first-use places.
TEST_F(EditorLayoutTest, TheUsersOwnLayoutWins)
{
    ImGui::LoadIniSettingsFromMemory("[Window][Search By Tag]\nPos=500,300\nSize=210,120\nCollapsed=0\n");
    Menus::Instance()->mSearchByTagOpen = true;
    Frames(3);
    const ImGuiWindow* window = ImGui::FindWindowByName("Search By Tag");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Pos.x, 500.0f);
    EXPECT_EQ(window->Pos.y, 300.0f);
    EXPECT_EQ(window->Size.x, 210.0f);
    EXPECT_EQ(window->Size.y, 120.0f);
}

// Files, Load Level, a level: the level opens and the whole menu closes.
TEST_F(EditorLayoutTest, ChoosingALevelFromLoadLevelClosesTheMenu)
{
    Scene* scene = Scene::Instance();
    std::string level;
    for (const auto& [path, resource] : ResourceManager::Instance()->Resources(2))
        if (path != scene->GetCurrentLevelPath() && (level.empty() || path < level))
            level = path;
    ASSERT_FALSE(level.empty());

    ImGuiWindow* bar = ImGui::FindWindowByName("##MainMenuBar");
    ASSERT_NE(bar, nullptr);
    const ImGuiID files = ImHashStr("Files", 0, bar->GetID("##menubar"));
    ASSERT_TRUE(ClickItem(bar, files)) << "Files";
    ImGuiWindow* filesMenu = ImGui::FindWindowByName("##Menu_00");
    ASSERT_TRUE(filesMenu && filesMenu->WasActive) << "the Files menu opens";
    ASSERT_TRUE(ClickItem(filesMenu, filesMenu->GetID("Load Level"))) << "Load Level";
    ImGuiWindow* levels = ImGui::FindWindowByName("##Menu_01");
    ASSERT_TRUE(levels && levels->WasActive) << "the Load Level menu opens";
    ASSERT_TRUE(ClickItem(levels, levels->GetID(level.c_str()))) << level;
    for (int i = 0; i < 300 && scene->GetCurrentLevelPath() != level; ++i)
        Frames(1);
    ASSERT_EQ(scene->GetCurrentLevelPath(), level);
    Frames(2);
    EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 0) << "a menu is still open";
    EXPECT_FALSE(levels->WasActive);
    EXPECT_FALSE(filesMenu->WasActive);
}
} // namespace
