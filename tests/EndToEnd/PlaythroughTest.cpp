#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/GameObject.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/IntroCamera.h"
#include "Game/UI/Cursor.h"
#include "Game/UI/SelectableComp.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/PlaythroughRig.h"
#include "Support/PlayerRig.h"

namespace fs = std::filesystem;

namespace
{
constexpr const char* kLogos = "./data/Levels/Logos.lvl";
constexpr const char* kMainMenu = "./data/Levels/MainMenu.lvl";
// A level load takes one frame behind the loading screen; a few more leave room.
constexpr int kLoadFrames = 120;
constexpr Sint16 kStick = 20000;

GameObject* FindIn(const std::string& spaceName, const std::string& objectName)
{
    Space* space = Scene::Instance()->FindSpace(spaceName);
    return space ? space->FindObjectByName(objectName) : nullptr;
}

SelectableComp* Button(const std::string& spaceName, const std::string& buttonName)
{
    GameObject* object = FindIn(spaceName, buttonName);
    return object ? object->GetComponent<SelectableComp>() : nullptr;
}

// A button shows it is hovered by growing.
bool Hovered(const SelectableComp& button)
{
    return button.mTransform && button.mTransform->GetWorldScale().x > button.mBaseScale.x * 1.1f;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

// The playthrough: the test's steps share the one running game.
class PlaythroughTest : public ::testing::Test
{
protected:
    // What every step ends with: its screenshot, the level in play, no console line of a missing
    // resource since the last step.
    void EndStep(const std::string& name, const std::string& level)
    {
        EXPECT_FALSE(mRig.Screenshot(name).empty()) << "screenshot " << name << " in " << PlaythroughRig::OutputFolder();
        EXPECT_EQ(PlaythroughRig::Level(), level) << name;
        const std::vector<std::string>& missing = mRig.Missing();
        EXPECT_EQ(missing.size(), mReported) << name << ":\n"
                                             << Lines(std::vector<std::string>(missing.begin() + mReported, missing.end()));
        mReported = missing.size();
    }

    // Walks the menu cursor with the pad's left stick onto the button, then presses A.
    bool ChooseWithPad(const std::string& spaceName, const std::string& buttonName)
    {
        SelectableComp* button = Button(spaceName, buttonName);
        GameObject* cursor = Scene::Instance()->FindObjectByName("Cursor");
        auto* at = cursor ? cursor->GetComponent<TransformComponent>() : nullptr;
        if (!button || !button->mTransform || !at)
        {
            ADD_FAILURE() << "no " << spaceName << "/" << buttonName << " or no menu cursor";
            return false;
        }
        // Onto the button's centre: the cursor may touch a neighbour on its way.
        const glm::vec3 target = button->mTransform->GetWorldPosition();
        auto axis = [](float d) { return static_cast<Sint16>(std::abs(d) < Cursor::kStep ? 0 : d > 0 ? kStick : -kStick); };
        for (int i = 0; i < 400; ++i)
        {
            const glm::vec3 now = at->GetWorldPosition();
            const Sint16 x = axis(target.x - now.x), y = axis(target.y - now.y);
            if (x == 0 && y == 0)
                break;
            // SDL's stick y points down.
            mRig.Step(1, InputFrame::Stick(x, static_cast<Sint16>(-y)));
        }
        mRig.Step(1, InputFrame::Stick(0, 0));
        if (!Hovered(*button))
        {
            ADD_FAILURE() << buttonName << " not hovered by the pad cursor";
            return false;
        }
        mRig.Step(1, InputFrame::Pad({SDL_CONTROLLER_BUTTON_A}));
        mRig.Step(1);
        return true;
    }

    // Points the mouse at the button (its space's camera shows one unit a pixel) and clicks it.
    bool ClickWithMouse(const std::string& spaceName, const std::string& buttonName)
    {
        SelectableComp* button = Button(spaceName, buttonName);
        if (!button || !button->mTransform)
        {
            ADD_FAILURE() << "no " << spaceName << "/" << buttonName;
            return false;
        }
        const glm::vec3 at = button->mTransform->GetWorldPosition();
        if (!PlaythroughRig::WarpMouse({at.x, at.y}))
        {
            ADD_FAILURE() << "the pointer never reached the window";
            return false;
        }
        mRig.Step(1);
        if (!Hovered(*button))
        {
            ADD_FAILURE() << buttonName << " not hovered by the mouse";
            return false;
        }
        mRig.Step(1, InputFrame::Mouse({SDL_BUTTON_LEFT}));
        mRig.Step(1);
        return true;
    }

    // Escape opens the pause menu over the level, or closes it.
    void Pause()
    {
        mRig.Step(1, InputFrame::Keys({SDL_SCANCODE_ESCAPE}));
        mRig.Step(1);
    }

    PlaythroughRig mRig;
    size_t mReported = 0;
};

// From the logos to the quit, as a player goes: every level entered through the game's own level
// change, each step checked and its screenshot saved.
TEST_F(PlaythroughTest, FromTheLogosToTheQuit)
{
    ASSERT_TRUE(mRig.Started());
    ASSERT_EQ(PlaythroughRig::Level(), kLogos) << "the start level of the shipped data";

    // Logos: each action press skips one of the three stages; the last asks for the main menu.
    mRig.Step(20);
    {
        GameObject* camera = PlayerRig::FindInSpace("Main", "Camera");
        auto* intro = camera ? camera->GetComponent<IntroCamera>() : nullptr;
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(intro->mStage, 0);
        EndStep("logos", kLogos);
        for (int stage = 0; stage < 2; ++stage)
        {
            mRig.Step(1, InputFrame::Keys({SDL_SCANCODE_SPACE}));
            mRig.Step(1);
        }
        EXPECT_EQ(intro->mStage, 2);
        mRig.Step(10);
        EndStep("logos-last", kLogos);
        mRig.Step(1, InputFrame::Keys({SDL_SCANCODE_SPACE}));
    }
    ASSERT_TRUE(mRig.StepUntilLevel(kMainMenu, kLoadFrames));

    // Main menu: Start, chosen with the pad's cursor.
    mRig.Step(10);
    EndStep("main-menu", kMainMenu);
    ASSERT_TRUE(mRig.PlugPad());
    SelectableComp* start = Button("Main", "StartButton");
    ASSERT_NE(start, nullptr);
    const std::string firstLevel = start->go_to_name;
    ASSERT_TRUE(ChooseWithPad("Main", "StartButton"));
    ASSERT_TRUE(mRig.StepUntilLevel(firstLevel, kLoadFrames));
    mRig.Step(30);
    EXPECT_NE(PlayerRig::Player(), nullptr);
    EndStep("first-level", firstLevel);

    // Back to the menu through the pause menu, clicked with the mouse.
    Pause();
    EXPECT_TRUE(Settings::Instance()->mPaused);
    EndStep("pause", firstLevel);
    ASSERT_TRUE(ClickWithMouse("PauseMenu", "MenuButton"));
    ASSERT_TRUE(mRig.StepUntilLevel(kMainMenu, kLoadFrames)) << PlaythroughRig::Level();
    EXPECT_FALSE(Settings::Instance()->mPaused);
    mRig.Step(10);
    EndStep("back-in-the-menu", kMainMenu);

    // Quit ends the loop; the shutdown runs every step and leaves the data folder clean.
    ASSERT_TRUE(ChooseWithPad("Main", "QuitButton"));
    EXPECT_FALSE(PlaythroughRig::Running());
    std::vector<int> steps = mRig.Shutdown();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), 16) << "the singletons go last";
    std::sort(steps.begin(), steps.end());
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_TRUE(mRig.Missing().empty()) << Lines(mRig.Missing());
    const fs::path root = mRig.Data().Root();
    EXPECT_TRUE(fs::is_regular_file(root / "data/Settings.txt")) << "saved on the way out";
    EXPECT_FALSE(fs::exists(root / "data/temp"));
    EXPECT_FALSE(fs::exists(root / "home/Documents/VorlunesCheckpoints")) << "quitting removes the snapshots";
}
} // namespace
