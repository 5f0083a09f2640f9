#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "Audio/AudioManager.h"
#include "Core/GameObject.h"
#include "Engine/InputManager.h"
#include "Engine/MainEngine.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/PlayerRig.h"
#include "Support/ShippedExtras.h"
#include "Support/SteppedEngine.h"

namespace
{
// A small window (the software rasteriser's bloom passes cost per pixel): the menus' cameras show
// 1280 world units across it, kPixel units a pixel.
constexpr int kWindowWidth = 160;
constexpr float kPixel = 1280.0f / kWindowWidth;
constexpr int kPatience = 300;

struct Volumes
{
    float sfx, music, master;
    bool muteSfx, muteMusic, muteMaster;
    bool operator==(const Volumes&) const = default;
};

Volumes ReadVolumes()
{
    const AudioManager* audio = AudioManager::Instance();
    return {audio->mSfxVolume, audio->mMusicVolume, audio->mMasterVolume,
            audio->mMuteSfx, audio->mMuteMusic, audio->mMuteMaster};
}

std::ostream& operator<<(std::ostream& out, const Volumes& v)
{
    return out << "sfx " << v.sfx << " music " << v.music << " master " << v.master << " mutes " << v.muteSfx
               << v.muteMusic << v.muteMaster;
}

bool Shown(const char* spaceName)
{
    const Space* space = Scene::Instance()->FindSpace(spaceName);
    return space && space->IsEnabled();
}

glm::vec2 ButtonCentre(const char* objectName)
{
    GameObject* button = Scene::Instance()->FindObjectByName(objectName);
    const auto* transform = button ? button->GetComponent<TransformComponent>() : nullptr;
    EXPECT_NE(transform, nullptr) << objectName;
    return transform ? glm::vec2(transform->GetWorldPosition()) : glm::vec2(0.0f);
}

// The shipped default level paused on its pause menu, pointed at with the mouse or the pad.
class MenuClickTest : public ::testing::TestWithParam<bool>
{
protected:
    MenuClickTest()
        : mEngine("Default.lvl", ShippedExtras::GameFile("data/Levels/Default.lvl"), ShippedExtras::DataFolder())
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(mEngine.Started());
        ASSERT_TRUE(mEngine.ResizeWindow(kWindowWidth, kWindowWidth * 9 / 16));
        if (GetParam())
            ASSERT_TRUE(mEngine.PlugPad());
        ASSERT_NO_FATAL_FAILURE(Pause());
    }

    void TearDown() override { mEngine.UnplugPad(); }

    template <typename Condition> void WaitFor(Condition condition, const char* what)
    {
        for (int i = 0; i < kPatience && !condition(); ++i)
            mEngine.Step();
        ASSERT_TRUE(condition()) << "waited for " << what;
    }

    // Pauses as a player of the mode does: Escape on the keyboard, Start on the pad. A key press
    // puts the menus in mouse mode, where the pad's cursor follows the pointer; the pointer sits
    // outside the small window, far off the menu.
    void Pause()
    {
        if (GetParam())
            mEngine.Hold(InputFrame::Pad({SDL_CONTROLLER_BUTTON_START}));
        else
            mEngine.KeyDown(SDL_SCANCODE_ESCAPE);
        mEngine.Step();
        if (GetParam())
            mEngine.Release();
        else
            mEngine.KeyUp(SDL_SCANCODE_ESCAPE);
        const bool pad = GetParam();
        ASSERT_NO_FATAL_FAILURE(WaitFor(
            [pad] {
                return Settings::Instance()->mPaused && Shown("PauseMenu") && InputManager::Instance()->mPadUsedLast == pad;
            },
            pad ? "the pause menu in pad mode" : "the pause menu in mouse mode"));
    }

    // The pointer of the mode over the button: the mouse warped there, or the pad's cursor pushed
    // there with the left stick.
    void PointAt(const char* objectName)
    {
        const glm::vec2 target = ButtonCentre(objectName);
        if (!GetParam())
        {
            ASSERT_TRUE(mEngine.WarpMouse(target / kPixel)) << objectName;
            return;
        }
        // The cursor of the button's own page.
        GameObject* button = Scene::Instance()->FindObjectByName(objectName);
        GameObject* cursor = button && button->GetSpace() ? button->GetSpace()->FindObjectByName("Cursor") : nullptr;
        ASSERT_NE(cursor, nullptr) << "a cursor on the page of " << objectName;
        auto* transform = cursor->GetComponent<TransformComponent>();
        // The cursor steps 5 units a frame and axis; near enough is inside the 240 x 60 button.
        for (int i = 0; i < kPatience; ++i)
        {
            const glm::vec2 off = target - glm::vec2(transform->GetWorldPosition());
            if (std::abs(off.x) < 6.0f && std::abs(off.y) < 6.0f)
                break;
            const Sint16 x = std::abs(off.x) < 6.0f ? 0 : (off.x > 0 ? 30000 : -30000);
            const Sint16 y = std::abs(off.y) < 6.0f ? 0 : (off.y > 0 ? -30000 : 30000);
            mEngine.Hold(InputFrame::Stick(x, y));
            mEngine.Step();
        }
        mEngine.Release();
        ASSERT_NO_FATAL_FAILURE(WaitFor(
            [] {
                int x = 1, y = 1;
                InputManager::Instance()->GetLeftStick(x, y);
                return x == 0 && y == 0;
            },
            "the stick let go"));
        const glm::vec2 off = target - glm::vec2(transform->GetWorldPosition());
        ASSERT_TRUE(std::abs(off.x) < 8.0f && std::abs(off.y) < 8.0f) << "waited for the cursor on " << objectName;
    }

    // One press and release of the mode's click button (left mouse, pad A).
    void Click()
    {
        if (GetParam())
            mEngine.Hold(InputFrame::Pad({SDL_CONTROLLER_BUTTON_A}));
        else
            mEngine.Hold(InputFrame::Mouse({SDL_BUTTON_LEFT}));
        mEngine.Step();
        mEngine.Release();
        mEngine.Step();
    }

    SteppedEngine mEngine;
};

// Each click on a page switch shows the page it names and does nothing else: the player's jump or
// attack under RESUME, the SFX minus that sits under SETTINGS on the settings page and the pause
// menu's QUIT under BACK take no share of the press that showed them.
TEST_P(MenuClickTest, AClickSwitchesThePageAndDoesNothingElse)
{
    const Volumes before = ReadVolumes();
    ASSERT_NO_FATAL_FAILURE(PointAt("ResumeButton"));
    Click();
    ASSERT_NO_FATAL_FAILURE(WaitFor([] { return Shown("Main") && !Settings::Instance()->mPaused; }, "the game"));
    // Nothing to wait for: a few frames in which a second share of the press would show.
    mEngine.Step(3);
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_FALSE(Shown("PauseMenu"));
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle") << "the resume click reached the player";

    ASSERT_NO_FATAL_FAILURE(Pause());
    struct Step
    {
        const char* button;
        const char* shown;
    };
    const std::vector<Step> steps = {{"SettingsButton", "Settings"}, {"BackButton", "PauseMenu"}, {"SettingsButton", "Settings"}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.button);
        ASSERT_NO_FATAL_FAILURE(PointAt(step.button));
        Click();
        ASSERT_NO_FATAL_FAILURE(WaitFor([&] { return Shown(step.shown); }, step.shown));
        mEngine.Step(3);
        EXPECT_EQ(ReadVolumes(), before);
        EXPECT_TRUE(MainEngine::Instance()->mRunning) << "the page's own button quit the game";
    }
}

INSTANTIATE_TEST_SUITE_P(MouseAndPad, MenuClickTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Pad" : "Mouse"; });
} // namespace
