/*
 * Checks which menus the manager runs in each pass, how menus join and leave its list, and how a
 * focus loss or a minimise reaches the scene as a pause. The fixture builds three spaces in the
 * scene singleton, and probe menus write their calls to one shared list that a test compares. The
 * pause tests run InputManager::Update and then read the paused flag, the spaces and the
 * renderables. The manager, scene, settings and input are singletons, so SetUp and TearDown reset
 * the state that would otherwise carry over between tests.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Engine/Settings.h"
#include "Engine/Window.h"
#include "Game/UI/GameMenuManager.h"
#include "Game/UI/MenuComponent.h"
#include "Graphics/Renderable.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/MinimiseWindow.h"


namespace
{
// Keeps the order of the calls; a test that checks two passes empties it in between, so each
// comparison sees one pass.
std::vector<std::string> gCalls;

// Records its name and the pass, so "a" leaves "a.update" or "a.late" and a comparison shows both
// who ran and in what order.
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
        // Off from the start, so a pause shows as this space coming on.
        mPause->SetEnabled(false);
        mControls = mPause->CreateObject("Controls")->AddComponent(new Renderable);
    }
    void TearDown() override
    {
        // The manager holds plain pointers, so its list is emptied before the scene that holds the
        // menus' objects is cleared.
        GameMenuManager::Instance()->Clear();
        // The loading tests set this to false; left that way it would hold back the pauses of the
        // next test.
        Scene::Instance()->mLoaderFinished.store(true, std::memory_order_release);
        Scene::Instance()->Clear();
        Settings::Instance()->mPaused = false;
    }
    // The menu gets its owner before it is listed, and object and menu share one name, so a test
    // can find either by it.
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
    // SDL copies the event into its queue, so the local may go out of scope. The events subsystem
    // must be running first.
    static void PushFocusLoss()
    {
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&lost);
    }
    Space* mMain = nullptr;
    Space* mPause = nullptr;
    Space* mHud = nullptr;
    // Always the Renderable made in SetUp, which is what makes the tests' static_cast valid.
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
    // The qualified name calls IBase's version directly, without virtual dispatch.
    d->GetOwner()->IBase::SetEnabled(false);
    (void)b;

    GameMenuManager::Instance()->UpdateMenus();
    // This pass goes by the space and the owner: b and the ownerless menu drop out, while c
    // (component off) and d (object off) still run.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.update", "c.update", "d.update"}));
    gCalls.clear();
    GameMenuManager::Instance()->LateUpdateMenus();
    // The late pass goes the other way: c and d drop out, and b runs although its space is
    // disabled.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.late", "b.late"}));

    GameMenuManager::Instance()->RemoveMenu(a);
    // This menu lives on the stack, so it must leave the list before the test body returns;
    // TearDown would come too late.
    GameMenuManager::Instance()->RemoveMenu(&loose);
    // Five menus were listed, a only once despite two adds; taking out a and the loose one leaves
    // b, c and d.
    EXPECT_EQ(GameMenuManager::Instance()->mMenus.size(), 3u);
}

TEST_F(GameMenuManagerTest, SyncPauseVisibilityFollowsThePausedFlag)
{
    AddMenu(mMain, "withRenderable", true);
    // No Renderable here, so the sync also has to cope with a menu that has nothing to show.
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
    PushFocusLoss();
    InputManager::Instance()->Update();

    EXPECT_TRUE(Settings::Instance()->mPaused);
    EXPECT_FALSE(mMain->IsEnabled());
    EXPECT_TRUE(mPause->IsEnabled());
    EXPECT_FALSE(mHud->IsEnabled());
    EXPECT_FALSE(static_cast<Renderable*>(mControls)->IsVisible());

    // Already paused: a second loss changes nothing.
    mPause->SetEnabled(false);
    // The pause space was switched off by hand, so a repeated pause would show by turning it on
    // again.
    PushFocusLoss();
    InputManager::Instance()->Update();
    EXPECT_FALSE(mPause->IsEnabled());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The four widgets, made by the factory and started by their space as a level does, join the
// list in the space's start order and leave it when their objects are destroyed.
TEST_F(GameMenuManagerTest, WidgetsJoinOnInitializeAndLeaveOnShutdown)
{
    Factory::Instance()->RegisterAll();
    std::vector<GameObject*> objects;
    std::vector<IComp*> widgets;
    for (const char* key : {"SelectableComp", "InGameCheckBox", "Cursor", "InGameButtonBar"})
    {
        GameObject* object = mMain->CreateObject(key);
        auto* widget = dynamic_cast<MenuComponent*>(Factory::Instance()->Create(key));
        ASSERT_NE(widget, nullptr) << key;
        object->AddComponent(widget);
        objects.push_back(object);
        widgets.push_back(widget);
    }
    mMain->InitializeComponents();
    GameMenuManager& menus = *GameMenuManager::Instance();
    std::vector<std::string> listed;
    for (MenuComponent* menu : menus.mMenus)
        listed.push_back(menu->GetOwner()->GetName());
    // Differs from the creation order above, so the list cannot simply follow the order in which
    // the objects were made.
    EXPECT_EQ(listed, (std::vector<std::string>{"Cursor", "InGameButtonBar", "InGameCheckBox", "SelectableComp"}));
    menus.UpdateMenus(); // the widgets' own passes run without a crash
    menus.LateUpdateMenus();

    // Index 2 is the Cursor: both vectors keep creation order, not list order.
    mMain->DestroyObject(objects[2]);
    mMain->DestroyPendingObjects();
    EXPECT_EQ(menus.mMenus.size(), 3u);
    // The pointer is only compared, never followed, because its object has been destroyed.
    EXPECT_EQ(std::count(menus.mMenus.begin(), menus.mMenus.end(), widgets[2]), 0);
    for (size_t i : {0u, 1u, 3u})
        mMain->DestroyObject(objects[i]);
    mMain->DestroyPendingObjects();
    EXPECT_TRUE(menus.mMenus.empty());
}

// While a level loads on a worker the scene is not the main thread's: a focus loss waits for the
// hand-over and then pauses once; a minimise is seen by the first Update after it.
TEST_F(GameMenuManagerTest, PausesWaitForALevelLoadingOnAWorker)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    std::atomic<bool>& finished = Scene::Instance()->mLoaderFinished;
    finished.store(false, std::memory_order_release);
    PushFocusLoss();
    InputManager::Instance()->Update();
    InputManager::Instance()->Update();
    EXPECT_FALSE(Settings::Instance()->mPaused);
    EXPECT_TRUE(mMain->IsEnabled());
    EXPECT_FALSE(mPause->IsEnabled());
    EXPECT_TRUE(static_cast<Renderable*>(mControls)->IsVisible());

    finished.store(true, std::memory_order_release);
    // No new event is pushed, so this pause must come from the loss seen during the load.
    InputManager::Instance()->Update();
    EXPECT_TRUE(Settings::Instance()->mPaused);
    EXPECT_FALSE(mMain->IsEnabled());
    EXPECT_TRUE(mPause->IsEnabled());
    EXPECT_FALSE(static_cast<Renderable*>(mControls)->IsVisible());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(GameMenuManagerTest, MinimiseDuringALoadPausesAfterIt)
{
    const FrameClock previous = SetFrameClock({nullptr, [](uint32_t) {}});
    ASSERT_TRUE(Window::Instance()->Create(320, 240));
    ProbeMenu* menu = AddMenu(mMain, "menu", true);
    auto* renderable = menu->GetOwner()->GetComponent<Renderable>();
    // Hidden beforehand, so the pause leaves a visible change on the menu's own renderable.
    renderable->SetVisible(false);
    ASSERT_TRUE(MinimiseFromOutside(Window::Instance()->GetSDLWindow()));

    std::atomic<bool>& finished = Scene::Instance()->mLoaderFinished;
    finished.store(false, std::memory_order_release);
    InputManager::Instance()->Update();
    EXPECT_FALSE(Settings::Instance()->mPaused);
    EXPECT_FALSE(renderable->IsVisible());
    EXPECT_TRUE(static_cast<Renderable*>(mControls)->IsVisible());

    finished.store(true, std::memory_order_release);
    InputManager::Instance()->Update();
    EXPECT_TRUE(Settings::Instance()->mPaused);
    EXPECT_TRUE(renderable->IsVisible());
    EXPECT_FALSE(static_cast<Renderable*>(mControls)->IsVisible());
    Window::Instance()->Destroy();
    SetFrameClock(previous);
}

} // namespace
