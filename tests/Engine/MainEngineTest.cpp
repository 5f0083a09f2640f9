/*
 * Drives MainEngine frame by frame and checks which parts of the game run, in what order, when
 * playing, paused, in a menu level or in the editor. A probe space, body and menu each write a
 * word to one global trace, and the expected traces are the specification of the frame. Further
 * tests cover the autosave timer, quitting and the removal of the checkpoint folder. Everything
 * goes through singletons, so the fixture wires its probes in before each test and detaches them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Editor/Editor.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Engine/MainEngine.h"
#include "Engine/Resource.h"
#include "Engine/Settings.h"
#include "Game/UI/GameMenuManager.h"
#include "Game/UI/MenuComponent.h"
#include "Physics/PhysicSystem.h"
#include "Platform/FileSystem.h"
#include "Space/Level.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/TempDataDir.h"

namespace
{
std::vector<std::string> gTrace;

// Still calls the base update after recording, so the ordinary work of a space goes on during the
// test.
class ProbeSpace : public Space
{
public:
    void Update() override
    {
        gTrace.push_back("space");
        Space::Update();
    }
};

// Stands for a rigid body: the physics step updates every listed body.
class ProbeBody : public IComp
{
public:
    ProbeBody() : IComp("ProbeBody") {}
    void Update() override { gTrace.push_back("body"); }
};

class ProbeMenu : public MenuComponent
{
public:
    ProbeMenu() : MenuComponent("ProbeMenu") {}
    void Update() override { gTrace.push_back("menu"); }
    // The level switch comes after this pass: the request must still be pending here.
    void LateUpdate() override
    {
        // No expected trace contains the second text, so a level switch that ran too early fails
        // the comparison.
        gTrace.push_back(Scene::Instance()->mLevelChangeRequested ? "late" : "late after switch");
    }
};

// One space with one object carrying a body and a menu component, wired into the systems the
// frame walks.
class MainEngineFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gTrace.clear();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // left over from an earlier real window
        Settings* settings = Settings::Instance();
        settings->mPaused = settings->mInEditor = settings->mSpacePartitioning = false;
        InputManager* input = InputManager::Instance();
        // Current and previous keys are both released, so setting only the current one later reads
        // as a fresh press.
        std::fill(std::begin(input->mKeys), std::end(input->mKeys), false);
        std::fill(std::begin(input->mPrevKeys), std::end(input->mPrevKeys), false);

        mSpace = new ProbeSpace;
        Scene::Instance()->mSpaces.push_back(mSpace);
        GameObject* object = mSpace->CreateObject("Probe");
        object->AddComponent(mBody);
        object->AddComponent(mMenu);
        mBodies.push_back(mBody);
        // The physics system keeps the address of the fixture's vector, not a copy, so the entry
        // must be gone before the fixture is destroyed.
        PhysicSystem::Instance()->mBodies[0] = &mBodies;
        GameMenuManager::Instance()->AddMenu(mMenu);
        // Raised in advance: whether it is still set after a frame tells if the level switch ran.
        Scene::Instance()->mLevelChangeRequested = true;
        MainEngine::Instance()->mRunning = true;
        // Points into the temporary folder, so tests that quit delete nothing outside it.
        MainEngine::Instance()->mCheckpointFolder = mDir.Root() + "/Documents/VorlunesCheckpoints/";
    }

    void TearDown() override
    {
        PhysicSystem::Instance()->mBodies.clear();
        GameMenuManager::Instance()->Clear();
        Scene::Instance()->Clear();
        // The scene pointed at a resource owned by mLevel, which dies with the fixture.
        Scene::Instance()->mCurrentLevel = nullptr;
        Settings::Instance()->mPaused = Settings::Instance()->mInEditor = false;
        InputManager::Instance()->mKeys[SDL_SCANCODE_ESCAPE] = false;
    }

    // Makes path the scene's current level; true when the scene reports it.
    bool EnterLevel(const std::string& path)
    {
        // The fixture owns the resource and the scene only points to it, so it has to live as long
        // as the level is current.
        mLevel = std::make_unique<Resource<Level>>(path);
        Scene::Instance()->mCurrentLevel = mLevel.get();
        return Scene::Instance()->GetCurrentLevelPath() == path;
    }

    TempDataDir mDir;
    ProbeSpace* mSpace = nullptr;
    ProbeBody* mBody = new ProbeBody;
    ProbeMenu* mMenu = new ProbeMenu;
    std::vector<IComp*> mBodies;
    std::unique_ptr<Resource<Level>> mLevel;
};

using Trace = std::vector<std::string>;

TEST_F(MainEngineFrameTest, GameFrameRunsItsStepsInOrder)
{
    struct Case
    {
        const char* name;
        bool paused;
        bool escape;
        Trace trace;
    };
    // An unpaused frame gives space, body, space; a paused one gives menu, late. Escape flips the
    // state partway: starting unpaused, the first space pass has already run before the menus take
    // over, and starting paused, that pass is missed but body and the second space pass follow.
    const std::vector<Case> cases = {
        {"running", false, false, {"space", "body", "space"}},
        // The toggle comes after the first space pass and already holds for the menus and step 7.
        {"escape pressed while running", false, true, {"space", "menu", "late"}},
        {"paused", true, false, {"menu", "late"}},
        {"escape pressed while paused", true, true, {"body", "space"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gTrace.clear();
        // The frame before has used up the request, so each case raises it again.
        Scene::Instance()->mLevelChangeRequested = true;
        Settings::Instance()->mPaused = c.paused;
        InputManager::Instance()->mKeys[SDL_SCANCODE_ESCAPE] = c.escape;
        // Held down from the last case it would not count as a new press.
        InputManager::Instance()->mPrevKeys[SDL_SCANCODE_ESCAPE] = false;
        MainEngine::Instance()->GameFrame();
        EXPECT_EQ(gTrace, c.trace);
        // The inequality acts as exclusive or: paused with escape gives false, running with escape
        // gives true.
        EXPECT_EQ(Settings::Instance()->mPaused, c.paused != c.escape);
        EXPECT_FALSE(Scene::Instance()->mLevelChangeRequested) << "the level switch ends the frame";
    }
}

TEST_F(MainEngineFrameTest, PausedLogosAndCreditsKeepTheirSystemsRunning)
{
    struct Case
    {
        const char* path;
        Trace trace;
    };
    // Both exceptions keep body and the later space pass alive under pause, but only the logos
    // also keep the first space pass. An ordinary level is left with its menus.
    const std::vector<Case> cases = {
        {"./data/Levels/Logos.lvl", {"space", "menu", "body", "space", "late"}},
        {"./data/Levels/Credits.lvl", {"menu", "body", "space", "late"}},
        // Another spelling of the credits is a menu level and gets no exception.
        {"./data/Levels\\Credits.lvl", {"menu", "late"}},
        {"./data/Levels/Level1.lvl", {"menu", "late"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(EnterLevel(c.path)) << "the scene reports the level it holds";
        gTrace.clear();
        Scene::Instance()->mLevelChangeRequested = true;
        Settings::Instance()->mPaused = true;
        MainEngine::Instance()->GameFrame();
        EXPECT_EQ(gTrace, c.trace);
    }
}

TEST_F(MainEngineFrameTest, MenuLevelRunsTheMenusWhileThePlayGoesOn)
{
    ASSERT_TRUE(EnterLevel("./data/Levels/MainMenu.lvl")) << "the scene reports the level it holds";
    MainEngine::Instance()->GameFrame();
    // Unpaused, a menu level adds the two menu passes to the usual space, body, space.
    EXPECT_EQ(gTrace, (Trace{"space", "menu", "body", "space", "late"}));
}

TEST_F(MainEngineFrameTest, EditorFrameUpdatesSpacesOnlyAndKeepsTheLevelRequest)
{
    MainEngine* engine = MainEngine::Instance();
    // Pause is set on purpose: editor frames update the spaces regardless of it.
    Settings::Instance()->mPaused = true;
    engine->StopPlaying();
    ASSERT_TRUE(Settings::Instance()->mInEditor);
    engine->RunFrames(2, 1.0 / 60.0);
    // One entry a frame, so two frames give two; neither body nor menu runs.
    EXPECT_EQ(gTrace, (Trace{"space", "space"}));
    EXPECT_TRUE(Scene::Instance()->mLevelChangeRequested) << "a switch waits for a game frame";

    engine->PlayFromEditor();
    PhysicSystem::Instance()->mBodies[0] = &mBodies; // as the body's Initialize does
    gTrace.clear();
    Settings::Instance()->mPaused = false;
    engine->RunFrames(1, 1.0 / 60.0);
    EXPECT_EQ(gTrace, (Trace{"space", "body", "space"}));
}

TEST_F(MainEngineFrameTest, AutosaveTimerRestartsOnlyInEditorFrames)
{
    MainEngine* engine = MainEngine::Instance();
    // A reference, so the checks below read the live value after each frame.
    float& timer = Editor::Instance()->mAutosaveTimer;
    timer = 14.99f;
    engine->RunFrames(3, 1.0 / 60.0);
    // Two of the three frames add 1/60 each on top of 14.99, which is already about 15.02; a reset
    // would have dropped it far below.
    EXPECT_GE(timer, 15.0f) << "game frames only let the timer grow";

    Settings::Instance()->mInEditor = true;
    engine->RunFrames(1, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(timer, 0.0f) << "the first editor frame saves at once";
    engine->RunFrames(1, 0.5);
    engine->RunFrames(1, 0.5);
    // A frame adds the time of the one before it. After the reset, the first 0.5 frame adds the
    // earlier 1/60 and the second adds 0.5, about 0.517 in total; the last 0.5 is not counted yet.
    EXPECT_NEAR(timer, 0.5f + 1.0f / 60.0f, 1e-4) << "each pass leaves its frame time for the next";
}

TEST_F(MainEngineFrameTest, QuitEndsTheRunAfterTheFrameAndRemovesTheCheckpoints)
{
    MainEngine* engine = MainEngine::Instance();
    engine->StartGame();
    ASSERT_TRUE(FileSystem::IsDirectory(engine->mCheckpointFolder));
    // Puts a file inside, so the removal has to cope with a folder that is not empty.
    mDir.Write("Documents/VorlunesCheckpoints/Checkpoint_1.lvl", "{}");
    PhysicSystem::Instance()->mBodies[0] = &mBodies;

    // SDL accepts pushed events only while its event subsystem is running.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Five frames are offered, but the quit event is handled in the first and the other four must
    // not run.
    engine->RunFrames(5, 1.0 / 60.0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);

    EXPECT_FALSE(engine->mRunning);
    EXPECT_EQ(gTrace, (Trace{"space", "body", "space"})) << "the quitting frame runs to its end, once";
    EXPECT_FALSE(Scene::Instance()->mLevelChangeRequested);
    EXPECT_FALSE(FileSystem::Exists(engine->mCheckpointFolder));
    EXPECT_TRUE(mDir.Exists("Documents")) << "only the checkpoint folder goes";
    EXPECT_TRUE(mDir.Exists("data"));
}

TEST_F(MainEngineFrameTest, ClearingSystemsLeavesTheComponentsAlive)
{
    MainEngine::Instance()->ClearSystems();
    EXPECT_TRUE(PhysicSystem::Instance()->mBodies.empty());
    // Body and menu are still attached to their object; only the systems' lists were emptied.
    EXPECT_EQ(mSpace->FindObjectByName("Probe")->GetComponents().size(), 2u);
}

TEST(MainEngineCheckpointFolder, NeverRemovesMoreThanTheCheckpointFolder)
{
    TempDataDir dir;
    dir.Write("data/keep.txt", "x");
    MainEngine* engine = MainEngine::Instance();
    // None of these is a checkpoint folder: an empty path, two spellings of the current directory
    // and the temporary root itself. The file under data must survive a quit with each.
    for (const std::string& folder : {std::string(), std::string("."), std::string("./"), dir.Root()})
    {
        SCOPED_TRACE(folder);
        engine->mCheckpointFolder = folder;
        engine->Quit();
        EXPECT_TRUE(dir.Exists("data/keep.txt"));
    }
    // Quitting ends the run, and the engine is shared with later tests in the process.
    engine->mRunning = true;
}
} // namespace
