/*
 * Runs the editor on simulated pointer and key input and checks which objects end up picked,
 * offered, boxed, edited or deleted. A left click on one object leads straight to the inspector,
 * on several to a popup, and a press held over nothing turns into a box selection. The outcome is
 * read from the state machine: its state name, picked object, candidates and boxed list. The
 * editor reacts over engine frames, so most input steps let some frames run before the next check.
 */
#include <SDL2/SDL_scancode.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Editor/Changer.h"
#include "Editor/Editor.h"
#include "Editor/EditorSession.h"
#include "Editor/EditorStateMachine.h"
#include "Editor/Menus.h"
#include "Engine/TransformComponent.h"
#include "Support/ExpectNear.h"
#include "Platform/JsonFile.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
using EditorPicking = EditorSession;

// Drops z from the world position. The object must have a TransformComponent, because the lookup
// is dereferenced unchecked.
glm::vec2 Position(GameObject* object)
{
    return glm::vec2(object->GetComponent<TransformComponent>()->GetWorldPosition());
}

TEST_F(EditorPicking, AClickOnOneObjectGoesStraightToTheInspector)
{
    GameObject* crate = MakeObject("Crate", {100, 50}, {40, 40});
    MakeObject("Elsewhere", {-200, 50}, {40, 40});
    ASSERT_EQ(StateName(), "EditorIdle");
    // Crate covers x 80 to 120 and y 30 to 70, so this point is off its centre but inside it;
    // Elsewhere ends at x -180.
    MoveTo({110, 60});
    Click(1);
    EXPECT_EQ(StateName(), "EditSelectedObject");
    EXPECT_EQ(Machine()->GetPickedObject(), crate);
    EXPECT_TRUE(Machine()->mCandidates.empty());
    nlohmann::json snapshot;
    // Picking also leaves a JSON snapshot of the object on disk, so the test reads it back from
    // the file.
    ASSERT_TRUE(JsonFile::Read(Changer::kPickedBeforePath, snapshot));
    EXPECT_EQ(snapshot["name"], "Crate");
    ImGuiWindow* inspector = ImGui::FindWindowByName("Game Object Inspector");
    ASSERT_NE(inspector, nullptr);
    EXPECT_TRUE(inspector->WasActive);
}

TEST_F(EditorPicking, OverlappingObjectsAreOfferedInThePopupBySpaceName)
{
    GameObject* lower = MakeObject("Lower", {0, 0}, {100, 100});
    GameObject* upper = MakeObject("Upper", {20, 0}, {100, 100});
    Space* another = Scene::Instance()->GetOrCreateSpace("Another");
    GameObject* far = MakeObject("Far", {10, 10}, {30, 30}, another);
    // The point lies in all three boxes: Lower spans x -50 to 50, Upper -30 to 70 and Far -5 to
    // 25.
    MoveTo({10, 10});
    Click(1);
    ASSERT_EQ(StateName(), "SelectObjectFromList");
    const auto& candidates = Machine()->mCandidates;
    // Counts spaces, not objects: three objects were hit, in two spaces.
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates.begin()->first, "Another") << "entries in name order";
    EXPECT_EQ(candidates.at("Another"), std::vector<GameObject*>{far});
    EXPECT_EQ(candidates.at("Main"), (std::vector<GameObject*>{lower, upper}));

    ImGuiContext& g = *ImGui::GetCurrentContext();
    ASSERT_EQ(g.OpenPopupStack.Size, 1);
    ImGuiWindow* popup = g.OpenPopupStack[0].Window;
    ASSERT_NE(popup, nullptr);
    const ImGuiID header = popup->GetID("Main");
    ASSERT_TRUE(ClickItem(popup, header)) << "the space's header";
    // Opening a space's header chooses nothing, so the popup's state must survive the click.
    ASSERT_EQ(StateName(), "SelectObjectFromList");
    // Rebuilds the button's ImGui ID: the pointer's own bytes are hashed with the popup's ID as
    // seed, then the label with that result. The pointer keeps objects with equal names apart.
    const ImGuiID button = ImHashStr("Upper", 0, ImHashData(&upper, sizeof(upper), popup->ID));
    ASSERT_TRUE(ClickItem(popup, button)) << "the object's button";
    EXPECT_EQ(StateName(), "EditSelectedObject");
    EXPECT_EQ(Machine()->GetPickedObject(), upper);
    EXPECT_TRUE(Machine()->mCandidates.empty());
}

TEST_F(EditorPicking, AClickBesideThePopupLeavesIt)
{
    MakeObject("Lower", {0, 0}, {100, 100});
    MakeObject("Upper", {20, 0}, {100, 100});
    MoveTo({10, 10});
    Click(1);
    ASSERT_EQ(StateName(), "SelectObjectFromList");
    MoveTo({-500, -300});
    Click(1);
    // The held button then boxes nothing, which ends in idle too.
    for (int i = 0; i < 10 && StateName() != "EditorIdle"; ++i)
        Frames(1);
    EXPECT_EQ(StateName(), "EditorIdle");
    EXPECT_TRUE(Machine()->mCandidates.empty());
    EXPECT_EQ(Machine()->GetPickedObject(), nullptr);
}

TEST_F(EditorPicking, AClickOnAWindowNeverPicks)
{
    Menus::Instance()->mResourceListOpen = true;
    // The window needs frames to be created and laid out before its position and size can be read
    // below.
    Frames(3);
    ImGuiWindow* window = ImGui::FindWindowByName("Resource List Menu");
    ASSERT_NE(window, nullptr);
    // An object right under the window's middle.
    const glm::vec2 middle(window->Pos.x + window->Size.x / 2 - 640.0f, 360.0f - (window->Pos.y + window->Size.y / 2));
    // The middle was turned from pixels, with y down from the top left, into world units with y up
    // from the centre of a 1280x720 view. A window at (100, 100) sized 200x100 has its middle at
    // pixel (200, 150), which gives (-440, 210).
    MakeObject("Hidden", middle, {200, 200});
    MoveTo(middle);
    Click(1);
    Frames(2);
    EXPECT_EQ(StateName(), "EditorIdle");
    EXPECT_EQ(Machine()->GetPickedObject(), nullptr);
    EXPECT_TRUE(Machine()->mCandidates.empty());
}

// A box drag takes what it touches (edges included) of the first space, then the boxed objects
// move and scale together with the right button and go with Ctrl + Delete.
TEST_F(EditorPicking, BoxedObjectsMoveScaleAndGoTogether)
{
    GameObject* inside = MakeObject("Inside", {-50, 0}, {20, 20});
    GameObject* touching = MakeObject("Touching", {60, 0}, {20, 20}); // its left edge on the box's right
    GameObject* outside = MakeObject("Outside", {61, 100}, {20, 20});
    Space* another = Scene::Instance()->GetOrCreateSpace("Another");
    // Sits in the middle of the box drawn below, yet must be missing from the boxed list because
    // it belongs to another space.
    MakeObject("OtherSpace", {0, 0}, {20, 20}, another);

    // The drag spans x -100 to 50 and y -50 to 50. Touching starts exactly at x 50 and counts;
    // Outside starts at x 51 and y 90 and does not.
    MoveTo({-100, -50});
    Press(1);
    for (int i = 0; i < 10 && StateName() != "PickMultipleObject"; ++i)
        Frames(1);
    ASSERT_EQ(StateName(), "PickMultipleObject") << "nothing under the press: the held button boxes";
    MoveTo({50, 50});
    Release(1);
    Frames(2);
    ASSERT_EQ(StateName(), "EditMultipleObjects");
    EXPECT_EQ(Machine()->mMultiPick, (std::vector<GameObject*>{inside, touching}));

    // The right drag starts away from the boxed objects, as its offset is what counts: (0, 200) to
    // (30, 220) adds (30, 20), taking Inside from (-50, 0) to (-20, 20).
    MoveTo({0, 200});
    Press(3);
    Frames(3);
    MoveTo({30, 220});
    Frames(2);
    Release(3);
    Frames(2);
    // The mouse goes through the view's float conversion: a few ulps off the whole pixels.
    ExpectNear(Position(inside), {-20, 20}, "moved by the drag", 1e-3f);
    ExpectNear(Position(touching), {90, 20}, "moved by the drag", 1e-3f);
    EXPECT_EQ(Position(outside), glm::vec2(61, 100));

    // With Ctrl held the same drag scales instead. From (30, 220) to (40, 225) it adds (10, 5), so
    // 20x20 becomes 30x25.
    KeyDown("ctrl", SDL_SCANCODE_LCTRL);
    Press(3);
    Frames(3);
    MoveTo({40, 225});
    Frames(2);
    Release(3);
    Frames(2);
    ExpectNear(glm::vec2(inside->GetComponent<TransformComponent>()->GetLocal().mScale), {30, 25}, "local scale",
               1e-3f);
    ExpectNear(glm::vec2(touching->GetComponent<TransformComponent>()->GetWorldScale()), {30, 25},
               "world scale after the refresh", 1e-3f);
    ExpectNear(Position(inside), {-20, 20}, "scaling does not move", 1e-3f);

    // Ctrl is still down from the scaling, which completes the shortcut.
    KeyDown("Delete", SDL_SCANCODE_DELETE);
    Frames(2);
    KeyUp("Delete", SDL_SCANCODE_DELETE);
    KeyUp("ctrl", SDL_SCANCODE_LCTRL);
    Frames(2);
    EXPECT_EQ(StateName(), "EditorIdle");
    Space* main = Scene::Instance()->FindSpace("Main");
    // The deleted objects are looked up by name, since the pointers to them may no longer be used.
    EXPECT_EQ(main->FindObjectByName("Inside"), nullptr);
    EXPECT_EQ(main->FindObjectByName("Touching"), nullptr);
    EXPECT_EQ(main->FindObjectByName("Outside"), outside);
}

// Whatever the editor holds goes with the object: picked, selected, candidates, boxed, search
// results and the archetype target (the address sanitizer sees any use after the free).
TEST_F(EditorPicking, FreedObjectsAndSpacesLeaveNothingBehind)
{
    GameObject* crate = MakeObject("Crate", {0, 0}, {40, 40});
    MakeObject("Keep", {300, 0}, {40, 40});
    MoveTo({0, 0});
    Click(1);
    ASSERT_EQ(Machine()->GetPickedObject(), crate);
    Editor* editor = Editor::Instance();
    editor->SelectObject(crate);
    // Listed twice so that clearing has to remove every occurrence, not just the first.
    Machine()->mMultiPick = {crate, crate};
    Machine()->mCandidates["Main"] = {crate};
    Menus* menus = Menus::Instance();
    menus->mUidResults = {crate};
    menus->mComponentResults = {crate};

    crate->GetSpace()->DestroyObject(crate);
    Frames(3);
    EXPECT_EQ(Machine()->GetPickedObject(), nullptr);
    EXPECT_EQ(editor->GetSelectedObject(), nullptr);
    EXPECT_TRUE(Machine()->mMultiPick.empty());
    EXPECT_TRUE(Machine()->mCandidates.empty());
    EXPECT_TRUE(menus->mUidResults.empty());
    EXPECT_TRUE(menus->mComponentResults.empty());
    EXPECT_EQ(StateName(), "EditorIdle");

    // Second half: the object goes because its whole space is deleted.
    Space* doomed = Scene::Instance()->GetOrCreateSpace("Doomed");
    GameObject* inDoomed = MakeObject("InDoomed", {0, 0}, {10, 10}, doomed);
    doomed->AddTag("Marked");
    inDoomed->AddTag("Marked");
    editor->SelectObject(inDoomed);
    Machine()->ChangeStateByName("EditSelectedObject");
    editor->mArchetypeTarget = doomed;
    // This result is a pointer to a list obtained from the space, not a copy, so it has to be
    // reset when the space goes.
    menus->mTagResults = doomed->FindObjectsByTag("Marked");
    ASSERT_NE(menus->mTagResults, nullptr);
    Frames(2);
    Scene::Instance()->DeleteSpace("Doomed");
    // No frame runs between the deletion and these three checks, so the references must be cleared
    // within DeleteSpace itself. The state change gets frames of its own afterwards.
    EXPECT_EQ(editor->mArchetypeTarget, nullptr);
    EXPECT_EQ(menus->mTagResults, nullptr);
    EXPECT_EQ(editor->GetSelectedObject(), nullptr);
    Frames(3);
    EXPECT_EQ(StateName(), "EditorIdle");
}
} // namespace
