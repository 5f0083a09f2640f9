/*
 * Works on an object through the running editor's inspector and commands, and checks both the
 * object and the journal that Changer keeps. Inspect selects the object, switches the state
 * machine to its editing state and hands back the ImGui window. From there one test clicks a
 * button and another sends keys, while the last calls the command directly.
 */
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Editor/Changer.h"
#include "Editor/Editor.h"
#include "Editor/EditorCommands.h"
#include "Editor/EditorStateMachine.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "EditorSession.h"

namespace
{
class InspectorTest : public EditorSession
{
protected:
    // The frames must run before the lookup, since ImGui knows a window by name only once it has
    // been drawn. EXPECT is used because ASSERT cannot return from a function with a result; the
    // callers assert on the pointer instead.
    ImGuiWindow* Inspect(GameObject* object)
    {
        Editor::Instance()->SelectObject(object);
        Machine()->ChangeStateByName("EditSelectedObject");
        Frames(2);
        ImGuiWindow* inspector = ImGui::FindWindowByName("Game Object Inspector");
        EXPECT_NE(inspector, nullptr);
        return inspector;
    }
};

TEST_F(InspectorTest, RemovingTheFirstComponentKeepsTheOthersListed)
{
    GameObject* crate = MakeObject("Crate", {0, 0}, {40, 40});
    crate->AddComponent(static_cast<IComp*>(Factory::Instance()->Create("RigidBody")));
    crate->AddComponent(static_cast<IComp*>(Factory::Instance()->Create("Health")));
    // The transform from MakeObject plus the two added here.
    ASSERT_EQ(crate->GetComponents().size(), 3u);
    ImGuiWindow* inspector = Inspect(crate);
    ASSERT_NE(inspector, nullptr);
    // Room for every header and its button.
    ImGui::SetWindowPos("Game Object Inspector", ImVec2(700, 20));
    ImGui::SetWindowSize("Game Object Inspector", ImVec2(560, 690));
    // ImGui keeps the open state of a header in the window's storage under the header's id; 1
    // opens it, so the buttons inside get drawn and can be clicked.
    for (IComp* component : crate->GetComponents())
        inspector->StateStorage.SetInt(inspector->GetID(component->GetName().c_str()), 1);
    Frames(2);

    IComp* first = crate->GetComponents().front();
    // The name and the button's id are taken before the click, while the component is still in the
    // object.
    const std::string firstName = first->GetName();
    const int recordsBefore = Changer::Instance()->mCount;
    // The buttons share one label, so the component's pointer seeds the hash and tells them apart.
    const ImGuiID remove = ImHashStr("Remove this components", 0, inspector->GetID(first));
    ASSERT_TRUE(ClickItem(inspector, remove));
    Frames(2);
    ASSERT_EQ(crate->GetComponents().size(), 2u);
    for (const IComp* component : crate->GetComponents())
        EXPECT_NE(component->GetName(), firstName);
    EXPECT_GE(Changer::Instance()->mCount, recordsBefore + 1);
    EXPECT_EQ(Changer::Instance()->mJournal.back().mAction, kObjectEdited);
}

TEST_F(InspectorTest, CtrlDeleteJournalsAndFreesTheObject)
{
    GameObject* crate = MakeObject("Crate", {0, 0}, {40, 40});
    // Copied now, because the object is gone by the time the journal is checked.
    const uint32_t uid = crate->mUID;
    ASSERT_NE(Inspect(crate), nullptr);
    KeyDown("ctrl", SDL_SCANCODE_LCTRL);
    // Ctrl is already held for a frame when Delete arrives.
    Frames(1);
    KeyDown("Delete", SDL_SCANCODE_DELETE);
    Frames(2);
    KeyUp("Delete", SDL_SCANCODE_DELETE);
    KeyUp("ctrl", SDL_SCANCODE_LCTRL);
    Frames(2);
    EXPECT_EQ(StateName(), "EditorIdle");
    EXPECT_EQ(Machine()->GetPickedObject(), nullptr);
    EXPECT_EQ(Scene::Instance()->FindObjectByName("Crate"), nullptr);
    ASSERT_FALSE(Changer::Instance()->mJournal.empty());
    EXPECT_EQ(Changer::Instance()->mJournal.back().mAction, kObjectDeleted);
    EXPECT_EQ(Changer::Instance()->mJournal.back().mUID, uid);
    // More frames after the deletion, in which the editor has to draw without the object.
    Frames(2);
}

TEST_F(InspectorTest, AddComponentJournalsFirstAndAddsOnlyWhatCanBeMade)
{
    GameObject* crate = MakeObject("Crate", {0, 0}, {40, 40});
    struct Case
    {
        const char* className;
        bool added;
    };
    // The order matters, as the cases share one crate: the first RigidBody takes it from one
    // component to two, and the second is refused because of the first. The last two names are an
    // unknown class and a class that is not a component.
    for (const Case& c : {Case{"RigidBody", true}, Case{"RigidBody", false}, Case{"NoSuchComponent", false},
                          Case{"GameObject", false}})
    {
        const size_t before = crate->GetComponents().size();
        const int records = Changer::Instance()->mCount;
        EXPECT_EQ(EditorCommands::AddComponent(crate, c.className) != nullptr, c.added) << c.className;
        EXPECT_EQ(crate->GetComponents().size(), before + (c.added ? 1 : 0)) << c.className;
        // The count grows for refused names too, so the four cases leave four records and one new
        // component.
        EXPECT_EQ(Changer::Instance()->mCount, records + 1) << c.className;
    }
    Frames(2);
}
} // namespace
