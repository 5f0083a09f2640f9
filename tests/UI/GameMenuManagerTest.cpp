#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "Core/GameObject.h"
#include "Engine/InputManager.h"
#include "Engine/Settings.h"
#include "Game/UI/GameMenuManager.h"
#include "Game/UI/MenuComponent.h"
#include "Graphics/Renderable.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
std::vector<std::string> gCalls;

class ProbeMenu : public MenuComponent
{
public:
    explicit ProbeMenu(const char* name) : MenuComponent(name) {}
    void Update() override { gCalls.push_back(GetName() + ".update"); }
    void LateUpdate() override { gCalls.push_back(GetName() + ".late"); }
};

// Spaces "Main", "PauseMenu" (with "Controls") and "HUD"; menus on objects of "Main".
class GameMenuManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gCalls.clear();
        Settings::Instance()->mPaused = false;
        Scene* scene = Scene::Instance();
        mMain = scene->GetOrCreateSpace("Main");
        mPause = scene->GetOrCreateSpace("PauseMenu");
        mHud = scene->GetOrCreateSpace("HUD");
        mPause->SetEnabled(false);
        mControls = mPause->CreateObject("Controls")->AddComponent(new Renderable);
    }
    void TearDown() override
    {
        GameMenuManager::Instance()->Clear();
        Scene::Instance()->Clear();
        Settings::Instance()->mPaused = false;
    }
    ProbeMenu* AddMenu(Space* space, const char* name, bool withRenderable)
    {
        GameObject* object = space->CreateObject(name);
        auto* menu = new ProbeMenu(name);
        object->AddComponent(menu);
        if (withRenderable)
            object->AddComponent(new Renderable);
        GameMenuManager::Instance()->AddMenu(menu);
        return menu;
    }
    Space* mMain = nullptr;
    Space* mPause = nullptr;
    Space* mHud = nullptr;
    IComp* mControls = nullptr;
};

TEST_F(GameMenuManagerTest, PassesSkipWhatIsDisabledOrOwnerless)
{
    ProbeMenu* a = AddMenu(mMain, "a", false);
    ProbeMenu* b = AddMenu(mPause, "b", false); // its space is disabled
    ProbeMenu* c = AddMenu(mMain, "c", false);
    ProbeMenu* d = AddMenu(mMain, "d", false);
    ProbeMenu loose("loose");
    GameMenuManager::Instance()->AddMenu(&loose);
    GameMenuManager::Instance()->AddMenu(a); // listed once
    c->SetEnabled(false);
    d->GetOwner()->IBase::SetEnabled(false);
    (void)b;

    GameMenuManager::Instance()->UpdateMenus();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.update", "c.update", "d.update"}));
    gCalls.clear();
    GameMenuManager::Instance()->LateUpdateMenus();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.late", "b.late"}));

    GameMenuManager::Instance()->RemoveMenu(a);
    GameMenuManager::Instance()->RemoveMenu(&loose);
    EXPECT_EQ(GameMenuManager::Instance()->mMenus.size(), 3u);
}

TEST_F(GameMenuManagerTest, SyncPauseVisibilityFollowsThePausedFlag)
{
    AddMenu(mMain, "withRenderable", true);
    AddMenu(mMain, "without", false);
    auto* renderable = mMain->FindObjectByName("withRenderable")->GetComponent<Renderable>();
    for (bool paused : {true, false})
    {
        Settings::Instance()->mPaused = paused;
        GameMenuManager::Instance()->SyncPauseVisibility();
        EXPECT_EQ(renderable->IsVisible(), paused);
    }
}

// The input manager's pauses, fed through SDL's real event queue.
TEST_F(GameMenuManagerTest, FocusLossPausesTheSceneOnce)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    InputManager::Instance()->Update();

    EXPECT_TRUE(Settings::Instance()->mPaused);
    EXPECT_FALSE(mMain->IsEnabled());
    EXPECT_TRUE(mPause->IsEnabled());
    EXPECT_FALSE(mHud->IsEnabled());
    EXPECT_FALSE(static_cast<Renderable*>(mControls)->IsVisible());

    // Already paused: a second loss changes nothing.
    mPause->SetEnabled(false);
    SDL_PushEvent(&lost);
    InputManager::Instance()->Update();
    EXPECT_FALSE(mPause->IsEnabled());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

} // namespace
