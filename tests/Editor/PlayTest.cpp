#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "Core/GameObject.h"
#include "Editor/EditorCommands.h"
#include "Editor/Menus.h"
#include "Engine/InputManager.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/Settings.h"
#include "Engine/Window.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "EditorSession.h"

namespace
{
class PlayTest : public EditorSession
{
protected:
    // Holds the loader's mutex until the loading screen has drawn the frames, so Play's task waits
    // for them. Returns once the mutex is held.
    static std::thread HoldLoadFor(uint32_t frames)
    {
        std::atomic<bool> holding{false};
        std::thread gate([frames, &holding] {
            std::lock_guard<std::mutex> lock(MultithreadedLoader::Instance()->mLoadMutex);
            holding = true;
            while (Scene::Instance()->mLoadingFrames.load() < frames)
                std::this_thread::yield();
        });
        while (!holding)
            std::this_thread::yield();
        return gate;
    }

    static bool SpacesMenuShown()
    {
        ImGuiWindow* window = ImGui::FindWindowByName("Spaces Menu");
        return window && window->WasActive;
    }

    static void ExpectPlaying()
    {
        EXPECT_FALSE(Settings::Instance()->mInEditor);
        EXPECT_TRUE(Menus::Instance()->mPlayLoadDone.load());
        EXPECT_TRUE(MultithreadedLoader::LoadFinished(Menus::Instance()->mPlayFinished));
        EXPECT_TRUE(Menus::Instance()->mGLWorkAllowed);
        EXPECT_TRUE(Scene::Instance()->mGLWorkAllowed);
    }
};

// The loading screen runs while a worker saves and starts the level (a level without the loading
// figure's archetype shows the cleared dark screen); a focus loss meanwhile waits for the load;
// then game frames run, and "Go Back to Editor" returns to the level as it was saved.
TEST_F(PlayTest, LoadingScreenWhileTheWorkerStartsThenGameFramesAndBack)
{
    MakeObject("Crate", {0, 0}, {40, 40});
    PushFocusLoss();

    std::thread gate = HoldLoadFor(3);
    EditorCommands::Play();
    gate.join();

    EXPECT_GE(Scene::Instance()->mLoadingFrames.load(), 3u);
    ExpectPlaying();
    EXPECT_FALSE(Settings::Instance()->mPaused) << "the focus pause waits for the load";
    // The last loading frame, still in the window's buffer after its swap.
    unsigned char pixel[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(Window::Instance()->GetWidth() / 2, Window::Instance()->GetHeight() / 2, 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixel);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(pixel[channel], 26, 1) << "channel " << channel;
    ASSERT_NE(Menus::Instance()->mLoadingObject, nullptr);
    EXPECT_TRUE(Menus::Instance()->mLoadingObject->GetComponents().empty()) << "shut down after the screen";
    EXPECT_NE(mDir.Read("data/Levels/MainMenu.lvl").find("Crate"), std::string::npos) << "saved first";

    Frames(2);
    EXPECT_TRUE(Settings::Instance()->mPaused) << "paused once the load handed over";
    Settings::Instance()->mPaused = false;
    Frames(2);
    EXPECT_FALSE(SpacesMenuShown()) << "game frames";
    Scene::Instance()->FindSpace("Main")->CreateObject("MadeInPlay");

    EditorCommands::GoBackToEditor();
    Frames(2);
    EXPECT_TRUE(Settings::Instance()->mInEditor);
    EXPECT_TRUE(SpacesMenuShown());
    EXPECT_NE(Scene::Instance()->FindObjectByName("Crate"), nullptr);
    EXPECT_EQ(Scene::Instance()->FindObjectByName("MadeInPlay"), nullptr) << "play changes are discarded";
}

// "Play" and Ctrl+F5 both play; Ctrl+F5 only while the "Spaces Menu" is shown and not collapsed.
TEST_F(PlayTest, PlayButtonAndCtrlF5)
{
    struct Case
    {
        const char* how;
        bool collapsed;
        bool plays;
    };
    for (const Case& c : {Case{"button", false, true}, Case{"ctrl+F5", false, true}, Case{"ctrl+F5", true, false}})
    {
        ImGui::SetWindowCollapsed("Spaces Menu", c.collapsed);
        Frames(2);
        if (std::string(c.how) == "button")
        {
            ImGuiWindow* spaces = ImGui::FindWindowByName("Spaces Menu");
            ASSERT_NE(spaces, nullptr);
            const ImGuiID play = ImHashStr("Play", 0, spaces->GetID("SceneButtons"));
            ASSERT_TRUE(ClickItem(spaces, play));
        }
        else
        {
            KeyDown("ctrl", SDL_SCANCODE_LCTRL);
            Frames(1);
            KeyDown("F5", SDL_SCANCODE_F5);
            KeyUp("F5", SDL_SCANCODE_F5);
            KeyUp("ctrl", SDL_SCANCODE_LCTRL);
        }
        EXPECT_EQ(!Settings::Instance()->mInEditor, c.plays) << c.how << (c.collapsed ? " collapsed" : "");
        if (c.plays)
            ExpectPlaying();
        EditorCommands::GoBackToEditor();
        ImGui::SetWindowCollapsed("Spaces Menu", false);
        Frames(2);
        ASSERT_TRUE(Settings::Instance()->mInEditor);
    }
}
} // namespace
