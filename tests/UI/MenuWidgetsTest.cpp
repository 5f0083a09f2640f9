#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Audio/AudioManager.h"
#include "Core/GameObject.h"
#include "Engine/InputManager.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
#include "Game/UI/Cursor.h"
#include "Game/UI/DialogAnim.h"
#include "Game/UI/DialogComponent.h"
#include "Game/UI/InGameButtonBar.h"
#include "Game/UI/InGameCheckBox.h"
#include "Game/UI/SelectableComp.h"
#include "Graphics/Renderable.h"
#include "Graphics/TextRenderable.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/InspectorFrames.h"
#include "Support/SteppedEngine.h"
#include "UiLevel.h"

namespace
{
using UiLevel::CameraObject;
using UiLevel::Component;
using UiLevel::Level;
using UiLevel::Object;
using UiLevel::Space;
using UiLevel::Transform;

nlohmann::json Button(const std::string& objectName, uint32_t spaceId, float x, float y, int action,
                      nlohmann::json extra = nlohmann::json::object())
{
    extra["my_action"] = action;
    return Object(objectName, spaceId,
                  {Transform(x, y, 80, 40), Component("Renderable"), Component("SelectableComp", extra)});
}

int Action(MenuAction action)
{
    return static_cast<int>(action);
}

glm::vec3 ScaleOf(const std::string& objectName)
{
    GameObject* object = Scene::Instance()->FindObjectByName(objectName);
    return object ? object->GetComponent<TransformComponent>()->GetWorldScale() : glm::vec3(-1.0f);
}

template <class T>
T* ComponentOf(const std::string& objectName)
{
    GameObject* object = Scene::Instance()->FindObjectByName(objectName);
    return object ? object->GetComponent<T>() : nullptr;
}

void ResetAudio()
{
    AudioManager* audio = AudioManager::Instance();
    audio->mSfxVolume = audio->mMusicVolume = 1.0f;
    audio->mMuteSfx = audio->mMuteMusic = audio->mMuteMaster = false;
}

class MenuWidgetsTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetAudio(); }
    void TearDown() override { ResetAudio(); }
};

// The mouse through the camera: hover is inclusive at the box's edge, the hovered button grows
// ×1.25 and paints its label (scale ×0.8 with z 1), and a click on it switches the level at the
// end of that same frame.
TEST_F(MenuWidgetsTest, MouseHoverAndClickChangeTheLevel)
{
    const std::string next = Level({Space("Main", 1, true, {CameraObject(1)})});
    nlohmann::json start = Button("Start", 1, 100, 50, Action(MenuAction::ChangeLevel),
                                  {{"go_to_name", "./data/Levels/Next.lvl"},
                                   {"change_color", true},
                                   {"color_changed", {{"Color", {0.0, 1.0, 0.0, 1.0}}}}});
    start["components"].push_back(Component("TextRenderable", {{"Text", "START"},
                                                               {"Text_Color", {{"Color", {1.0, 1.0, 1.0, 1.0}}}},
                                                               {"Text_Transform", {{"Scale", {2.0, 4.0, 3.0}}}}}));
    SteppedEngine engine("MainMenu.lvl", Level({Space("Main", 1, true, {CameraObject(1), start})}));
    ASSERT_TRUE(engine.Started());
    const TextRenderable* label = ComponentOf<TextRenderable>("Start");
    ASSERT_NE(label, nullptr);
    engine.Data().Write("data/Levels/Next.lvl", next);
    engine.Step();

    // Each point is reached from outside; the box is the button's current size, so a hovered
    // button keeps the pointer a little farther out.
    struct Case
    {
        glm::vec2 pixels; // from the window centre; world is half of it
        bool hovered;
        bool fromOutside;
    };
    const std::vector<Case> cases = {
        {{200, 100}, true, true},  // centre
        {{280, 100}, true, true},  // right edge, x = 140
        {{282, 100}, false, true}, // x = 141
        {{200, 140}, true, true},  // top edge, y = 70
        {{200, 142}, false, true},
        {{200, 100}, true, true},
        {{298, 100}, true, false}, // x = 149: inside the grown box
        {{302, 100}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pixels.x << ", " << c.pixels.y);
        if (c.fromOutside)
        {
            ASSERT_TRUE(engine.WarpMouse({0, 0}));
            engine.Step();
        }
        ASSERT_TRUE(engine.WarpMouse(c.pixels));
        engine.Step();
        EXPECT_FLOAT_EQ(ScaleOf("Start").x, c.hovered ? 100.0f : 80.0f);
        EXPECT_FLOAT_EQ(ScaleOf("Start").y, c.hovered ? 50.0f : 40.0f);
        EXPECT_EQ(label->mTextColor, c.hovered ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 1, 1, 1));
        EXPECT_EQ(label->mTextTransform.mScale, c.hovered ? glm::vec3(1.6f, 3.2f, 1.0f) : glm::vec3(2.0f, 4.0f, 1.0f));
    }

    // A click beside the button does nothing.
    engine.MouseButton(true);
    engine.Step();
    engine.MouseButton(false);
    engine.Step();
    EXPECT_EQ(Scene::Instance()->GetCurrentLevelPath(), "./data/Levels/MainMenu.lvl");

    ASSERT_TRUE(engine.WarpMouse({200, 100}));
    engine.MouseButton(true);
    engine.Step();
    EXPECT_EQ(Scene::Instance()->GetCurrentLevelPath(), "./data/Levels/Next.lvl");
    EXPECT_EQ(Scene::Instance()->FindObjectByName("Start"), nullptr);
    engine.MouseButton(false);
    engine.Step();
}

// On a gameplay level the pause menu's buttons are skipped while the game runs and react while
// it is paused; Resume brings the game spaces back.
TEST_F(MenuWidgetsTest, PauseMenuReactsOnlyWhilePaused)
{
    SteppedEngine engine(
        "Play.lvl",
        Level({Space("Main", 1, true, {CameraObject(1)}), Space("HUD", 2, true, {}),
               Space("PauseMenu", 3, true, {CameraObject(3), Button("Resume", 3, 0, 0, Action(MenuAction::Resume))})}));
    ASSERT_TRUE(engine.Started());
    ASSERT_TRUE(engine.WarpMouse({0, 0}));
    engine.Step();
    EXPECT_FLOAT_EQ(ScaleOf("Resume").x, 80.0f) << "not paused: the menu pass does not run";
    engine.MouseButton(true);
    engine.Step();
    engine.MouseButton(false);
    engine.Step();
    EXPECT_FALSE(Settings::Instance()->mPaused);

    Settings::Instance()->mPaused = true;
    Scene::Instance()->FindSpace("Main")->SetEnabled(false);
    Scene::Instance()->FindSpace("HUD")->SetEnabled(false);
    engine.Step();
    EXPECT_FLOAT_EQ(ScaleOf("Resume").x, 100.0f);
    engine.MouseButton(true);
    engine.Step();
    EXPECT_FALSE(Settings::Instance()->mPaused);
    EXPECT_TRUE(Scene::Instance()->FindSpace("Main")->IsEnabled());
    EXPECT_TRUE(Scene::Instance()->FindSpace("HUD")->IsEnabled());
    EXPECT_FALSE(Scene::Instance()->FindSpace("PauseMenu")->IsEnabled());
    engine.MouseButton(false);
    engine.Step();
}

// A game pad walks the cursor 5 units a frame past a stick value of 10000 (not at it); a button
// the cursor overlaps is hovered, pad B hides "Controls", pad A runs the action.
TEST_F(MenuWidgetsTest, PadCursorHoversAndClicks)
{
    SteppedEngine engine(
        "MainMenu.lvl",
        Level({Space("Main", 1, true,
                     {CameraObject(1),
                      Object("Cursor", 1, {Transform(0, 0, 10, 10, 3), Component("Cursor")}),
                      Object("Controls", 1, {Transform(0, -100, 10, 10), Component("Renderable")}),
                      Button("Mute", 1, 60, 0, Action(MenuAction::Sfx))})}));
    ASSERT_TRUE(engine.Started());
    ASSERT_TRUE(engine.PlugPad());
    GameObject* cursor = Scene::Instance()->FindObjectByName("Cursor");
    auto* at = cursor->GetComponent<TransformComponent>();

    struct StickCase
    {
        int x, y;
        glm::vec2 moved;
    };
    const std::vector<StickCase> sticks = {
        {10000, 0, {0, 0}}, {-10000, 0, {0, 0}}, {10001, 0, {5, 0}}, {-20000, 0, {-5, 0}},
        {20000, 20000, {5, 5}}, {0, -20000, {0, -5}},
    };
    for (const StickCase& c : sticks)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // SDL's y axis points down; the input stores it negated.
        engine.PadAxis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
        engine.PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -c.y);
        engine.Step();
        const glm::vec3 before = at->GetWorldPosition();
        engine.Step();
        ASSERT_TRUE(InputManager::Instance()->mPadUsedLast);
        EXPECT_FLOAT_EQ(at->GetWorldPosition().x - before.x, c.moved.x);
        EXPECT_FLOAT_EQ(at->GetWorldPosition().y - before.y, c.moved.y);
        EXPECT_FLOAT_EQ(at->GetWorldPosition().z, 3.0f) << "pad mode keeps z";
    }
    engine.PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    engine.PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    engine.Step();
    at->SetWorldPosition({10, 0, 3});
    engine.Step();
    EXPECT_FLOAT_EQ(ScaleOf("Mute").x, 80.0f) << "|dx| 50 > (10 + 80) / 2";
    engine.PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    engine.Step(); // to x = 15
    engine.PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    engine.Step();
    EXPECT_FLOAT_EQ(at->GetWorldPosition().x, 15.0f);
    EXPECT_FLOAT_EQ(ScaleOf("Mute").x, 100.0f) << "|dx| 45: the boxes touch";

    engine.PadButton(SDL_CONTROLLER_BUTTON_B, true);
    engine.Step();
    EXPECT_FALSE(ComponentOf<Renderable>("Controls")->IsVisible());
    engine.PadButton(SDL_CONTROLLER_BUTTON_B, false);
    engine.PadButton(SDL_CONTROLLER_BUTTON_A, true);
    engine.Step();
    EXPECT_TRUE(AudioManager::Instance()->mMuteSfx);
    engine.Step();
    EXPECT_TRUE(AudioManager::Instance()->mMuteSfx) << "holding A does not repeat";
    engine.PadButton(SDL_CONTROLLER_BUTTON_A, false);
    engine.Step();
}

// In pad mode a widget points with the "Cursor" of its own space, and with the scene's first one
// when its space has none: a page shown instead of the one holding that cursor still has a pointer.
TEST_F(MenuWidgetsTest, PadWidgetsUseTheCursorOfTheirOwnSpace)
{
    SteppedEngine engine(
        "MainMenu.lvl",
        Level({Space("Pause", 1, true,
                     {CameraObject(1), Object("Cursor", 1, {Transform(0, 0, 10, 10, 3), Component("Cursor")})}),
               Space("Page", 2, true,
                     {Object("Cursor", 2, {Transform(200, 0, 10, 10, 3), Component("Cursor")}),
                      Button("PageOnItsCursor", 2, 200, 0, Action(MenuAction::None)),
                      Button("PageOnTheOther", 2, 0, 0, Action(MenuAction::None))}),
               Space("Plain", 3, true,
                     {Button("PlainOnFirst", 3, 0, 0, Action(MenuAction::None)),
                      Button("PlainOnPage", 3, 200, 0, Action(MenuAction::None))})}));
    ASSERT_TRUE(engine.Started());
    ASSERT_TRUE(engine.PlugPad());
    // Only pad input puts the menus in pad mode.
    engine.PadButton(SDL_CONTROLLER_BUTTON_X, true);
    engine.Step();
    engine.PadButton(SDL_CONTROLLER_BUTTON_X, false);
    engine.Step();
    ASSERT_TRUE(InputManager::Instance()->mPadUsedLast);

    struct Case
    {
        const char* button;
        bool hovered; // a hovered button grows from 80 to 100 wide
    };
    const std::vector<Case> cases = {
        {"PageOnItsCursor", true},
        {"PageOnTheOther", false}, // under the first space's cursor, which is not its own
        {"PlainOnFirst", true},
        {"PlainOnPage", false}, // under a cursor of a space not its own and not the first
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ScaleOf(c.button).x, c.hovered ? 100.0f : 80.0f) << c.button;
}

// Each action against what it changes, run as a click would run it.
TEST_F(MenuWidgetsTest, ActionsTable)
{
    SteppedEngine engine(
        "MainMenu.lvl",
        Level({Space("Main", 1, true,
                     {CameraObject(1), Button("Button", 1, 0, 0, 0),
                      Object("Credits", 1, {Transform(0, 0, 1, 1), Component("Renderable")}),
                      Object("Resolution", 1, {Transform(0, 0, 1, 1), Component("Renderable")}),
                      Object("SfxNum", 1, {Transform(0, 0, 1, 1), Component("TextRenderable", {{"Text", "10"}})}),
                      Object("MusicNum", 1, {Transform(0, 0, 1, 1), Component("TextRenderable", {{"Text", "10"}})})}),
               Space("Settings", 2, false, {}), Space("Controls", 3, false, {})}));
    ASSERT_TRUE(engine.Started());
    auto* button = ComponentOf<SelectableComp>("Button");
    ASSERT_NE(button, nullptr);
    Scene* scene = Scene::Instance();
    AudioManager* audio = AudioManager::Instance();
    auto run = [&](MenuAction action) {
        button->my_action = static_cast<int32_t>(action);
        button->DoAction();
    };

    // Space switches: the target comes on and the button's space goes off; a missing target
    // leaves the button's space on.
    ComponentOf<Renderable>("Credits")->SetVisible(false);
    run(MenuAction::DisplayCredits);
    EXPECT_TRUE(ComponentOf<Renderable>("Credits")->IsVisible());
    run(MenuAction::GoToCheck);
    EXPECT_TRUE(scene->FindSpace("Main")->IsEnabled()) << "no CheckMenu: stays";
    EXPECT_FALSE(SteppedEngine::ConsoleLinesWith("no space \"CheckMenu\"").empty());
    run(MenuAction::SettingsInGame);
    EXPECT_FALSE(scene->FindSpace("Main")->IsEnabled());
    EXPECT_TRUE(scene->FindSpace("Settings")->IsEnabled());
    scene->FindSpace("Main")->SetEnabled(true);
    run(MenuAction::DisplayControls);
    EXPECT_TRUE(scene->FindSpace("Controls")->IsEnabled());
    scene->FindSpace("Main")->SetEnabled(true);

    // Resume without its spaces: the pause still toggles, each missing space one console line.
    Settings::Instance()->mPaused = true;
    run(MenuAction::Resume);
    EXPECT_FALSE(Settings::Instance()->mPaused);
    EXPECT_FALSE(SteppedEngine::ConsoleLinesWith("no space \"PauseMenu\"").empty());

    // Mutes: the box shows the state before the click; Mute_all alternates, starting from the
    // mutes as they are.
    run(MenuAction::Sfx);
    EXPECT_TRUE(audio->mMuteSfx);
    run(MenuAction::Sfx);
    EXPECT_FALSE(audio->mMuteSfx);
    run(MenuAction::Volume);
    EXPECT_TRUE(audio->mMuteMusic);
    audio->mMuteMusic = false;
    run(MenuAction::Mute_all);
    EXPECT_TRUE(audio->mMuteSfx && audio->mMuteMusic);
    run(MenuAction::Mute_all);
    EXPECT_FALSE(audio->mMuteSfx || audio->mMuteMusic);

    // VSync flips the setting.
    const bool vsync = Settings::Instance()->mVsync;
    run(MenuAction::VSync);
    EXPECT_NE(Settings::Instance()->mVsync, vsync);
    run(MenuAction::VSync);

    // Volumes: ten steps down from 1.0 shown 10 to 1 in the number's text, never to 0; back up
    // to 1.0 and not past.
    struct VolumeCase
    {
        MenuAction down, up;
        float* volume;
        const char* number;
    };
    for (const VolumeCase& v : {VolumeCase{MenuAction::Sfx_minus, MenuAction::Sfx_plus, &audio->mSfxVolume, "SfxNum"},
                                VolumeCase{MenuAction::Volume_minus, MenuAction::Volume_plus, &audio->mMusicVolume,
                                           "MusicNum"}})
    {
        SCOPED_TRACE(SelectableComp::ActionName(static_cast<int32_t>(v.down)));
        const TextRenderable* number = ComponentOf<TextRenderable>(v.number);
        ASSERT_NE(number, nullptr);
        std::vector<std::string> shown = {number->GetText()};
        for (int i = 0; i < 12; ++i)
        {
            run(v.down);
            shown.push_back(number->GetText());
        }
        const std::vector<std::string> expected = {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "1", "1", "1"};
        EXPECT_EQ(shown, expected);
        EXPECT_GT(*v.volume, 0.0f);
        for (int i = 0; i < 12; ++i)
            run(v.up);
        EXPECT_LE(*v.volume, 1.0f + 1e-6f);
        EXPECT_EQ(number->GetText(), "10");
    }
    // At exactly 0.1 SFX still goes down, music does not.
    audio->mSfxVolume = audio->mMusicVolume = 0.1f;
    run(MenuAction::Sfx_minus);
    run(MenuAction::Volume_minus);
    EXPECT_LT(audio->mSfxVolume, 0.05f);
    EXPECT_FLOAT_EQ(audio->mMusicVolume, 0.1f);

    // Resolution: three steps up from 1280 × 720 reach 1920 × 1080 and stop; the window follows.
    ASSERT_EQ(Settings::Instance()->mCurrentResolution, glm::vec2(1280.0f, 720.0f));
    SelectableComp::sResolutionIndex = 0;
    const std::vector<glm::vec2> sizes = {{1600, 900}, {1920, 1080}, {1920, 1080}};
    for (const glm::vec2& size : sizes)
    {
        run(MenuAction::Resolution_plus);
        engine.Step();
        EXPECT_EQ(Settings::Instance()->mCurrentResolution, size);
        int w = 0, h = 0;
        SDL_GetWindowSize(Window::Instance()->GetSDLWindow(), &w, &h);
        EXPECT_EQ(glm::vec2(w, h), size);
    }
    run(MenuAction::Resolution_minus);
    run(MenuAction::Resolution_minus);
    run(MenuAction::Resolution_minus);
    EXPECT_EQ(SelectableComp::sResolutionIndex, 0);
    EXPECT_EQ(Settings::Instance()->mCurrentResolution, glm::vec2(1280.0f, 720.0f));
    engine.Step();

    // Level changes unpause and switch at the frame's end.
    Settings::Instance()->mPaused = true;
    run(MenuAction::GoToQuit);
    EXPECT_FALSE(Settings::Instance()->mPaused);
    EXPECT_TRUE(scene->mLevelChangeRequested);
}

// An archetype file of a plain box (a transform of that size and a renderable).
std::pair<std::string, std::string> BoxArchetype(const std::string& archetypeName, float w, float h)
{
    nlohmann::json object = Object(archetypeName, 1, {Transform(0, 0, w, h), Component("Renderable")});
    object["ArchetypeName"] = archetypeName;
    return {"data/Archetypes/" + archetypeName + ".archetype", object.dump(4)};
}

// The bar's buttons are 120 wide, so around x 0 they overlap and a click there counts for minus.
TEST_F(MenuWidgetsTest, VolumeBarStepsAndMuteBoxToggles)
{
    SteppedEngine engine(
        "MainMenu.lvl",
        Level({Space("Main", 1, true,
                     {CameraObject(1),
                      Object("Bar", 1,
                             {Transform(0, 0, 60, 30), Component("TextRenderable", {{"Text", "authored"}}),
                              Component("InGameButtonBar", {{"my_action", 1}})}),
                      Object("Box", 1,
                             {Transform(0, 100, 40, 40), Component("Renderable"),
                              Component("InGameCheckBox", {{"my_action", 0}})})})}),
        {BoxArchetype("PlusButton", 120, 40), BoxArchetype("MinusButton", 120, 40)});
    ASSERT_TRUE(engine.Started());
    auto* bar = ComponentOf<InGameButtonBar>("Bar");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->mPlusTransform, nullptr);
    EXPECT_EQ(bar->mPlusTransform->GetWorldPosition(), glm::vec3(50, 0, 19));
    EXPECT_EQ(bar->mMinusTransform->GetWorldPosition(), glm::vec3(-50, 0, 19));
    EXPECT_TRUE(SteppedEngine::ConsoleLinesWith("could not be made").empty());
    float& sfx = AudioManager::Instance()->mSfxVolume;
    const TextRenderable* number = ComponentOf<TextRenderable>("Bar");
    EXPECT_EQ(number->GetText(), "10") << "shown from the start";

    auto click = [&](glm::vec2 world) {
        ASSERT_TRUE(engine.WarpMouse(world * 2.0f));
        engine.MouseButton(true);
        engine.Step();
        engine.MouseButton(false);
        engine.Step();
    };
    click({100, 0}); // plus only, at 1.0
    EXPECT_FLOAT_EQ(sfx, 1.0f);
    std::vector<std::string> shown;
    for (int i = 0; i < 11; ++i)
    {
        click({0, 0}); // both boxes: minus
        shown.push_back(number->GetText());
    }
    const std::vector<std::string> expected = {"9", "8", "7", "6", "5", "4", "3", "2", "1", "1", "1"};
    EXPECT_EQ(shown, expected);
    EXPECT_GT(sfx, 0.0f);
    for (int i = 0; i < 11; ++i)
        click({100, 0});
    EXPECT_LE(sfx, 1.0f + 1e-6f);
    EXPECT_EQ(number->GetText(), "10");

    // Held does not repeat; the box shows its mute set by another widget too.
    ASSERT_TRUE(engine.WarpMouse({0, 200}));
    engine.MouseButton(true);
    engine.Step(3);
    EXPECT_TRUE(AudioManager::Instance()->mMuteMusic);
    engine.MouseButton(false);
    engine.Step();
    click({0, 100});
    EXPECT_FALSE(AudioManager::Instance()->mMuteMusic);
}

// Without its plus and minus archetypes the bar says so once and ignores clicks.
TEST_F(MenuWidgetsTest, VolumeBarWithoutItsButtonsIgnoresClicks)
{
    SteppedEngine engine("MainMenu.lvl",
                         Level({Space("Main", 1, true,
                                      {CameraObject(1), Object("Bar", 1,
                                                               {Transform(0, 0, 60, 30),
                                                                Component("InGameButtonBar", {{"my_action", 1}})})})}));
    ASSERT_TRUE(engine.Started());
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("could not be made").size(), 1u);
    ASSERT_TRUE(engine.WarpMouse({-100, 0}));
    engine.MouseButton(true);
    engine.Step();
    engine.MouseButton(false);
    engine.Step();
    EXPECT_FLOAT_EQ(AudioManager::Instance()->mSfxVolume, 1.0f);
}

// The inspectors draw in real ImGui frames and report no edit while nothing is touched.
TEST_F(MenuWidgetsTest, InspectorsDrawWithoutAnEdit)
{
    SelectableComp button;
    button.my_action = static_cast<int32_t>(MenuAction::ChangeLevel);
    button.change_color = true;
    InGameButtonBar bar;
    InGameCheckBox box;
    DialogAnim anim;
    anim.mIndexSelectable = 40; // outside the list: an empty preview
    DialogComponent dialog;
    dialog.DialogsID = {0, 3, 0};
    dialog.timed = true;
    for (IComp* widget : std::vector<IComp*>{&button, &bar, &box, &anim, &dialog})
    {
        InspectorFrames frames([widget] { return widget->Edit(); });
        EXPECT_FALSE(frames.Frame());
        EXPECT_FALSE(frames.Frame());
    }
}

// The copy keeps only the level path; the file keys read back, a short colour is ignored.
TEST_F(MenuWidgetsTest, ButtonJsonAndClone)
{
    SelectableComp button;
    button.FromJson({{"go_to_name", "./data/Levels/A.lvl"},
                     {"my_action", 23},
                     {"mChangeTexture", true},
                     {"color_changed", {{"Color", {0.5, 0.25, 0.125, 1.0}}}}});
    EXPECT_EQ(button.mInspectorEntry, 22) << "BackToMenuInGame is listed before SettingsInGame";
    EXPECT_EQ(button.color_changed, glm::vec4(0.5f, 0.25f, 0.125f, 1.0f));
    button.FromJson({{"color_changed", {{"Color", {1.0, 1.0}}}}});
    EXPECT_EQ(button.color_changed, glm::vec4(0.5f, 0.25f, 0.125f, 1.0f));
    EXPECT_ANY_THROW(button.FromJson({{"my_action", 1}, {"play_sound", "yes"}}));
    EXPECT_EQ(button.my_action, 23) << "a wrongly typed key keeps what the button had";
    nlohmann::json out;
    button.ToJson(out);
    EXPECT_EQ(out["color_changed"]["Color"].size(), 4u);

    std::unique_ptr<IComp> copy(button.CloneComponent());
    auto* clone = static_cast<SelectableComp*>(copy.get());
    EXPECT_EQ(clone->go_to_name, "./data/Levels/A.lvl");
    EXPECT_EQ(clone->my_action, 0);
    EXPECT_FALSE(clone->mChangeTexture);
}
} // namespace
