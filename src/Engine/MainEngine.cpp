/*
 * Brings the engine's systems up in a fixed order, drives them frame by frame and takes them down
 * again. ReadArguments has to come before Initialize to have an effect; Run then repeats RunPass
 * until Quit clears mRunning, and Shutdown ends with the deletion of the singletons. Each pass is
 * a game frame or an editor frame, depending on mInEditor, which PlayFromEditor and StopPlaying
 * switch. Both kinds of frame read input first and end the input frame after everything that asks
 * about it.
 */
#include "Engine/MainEngine.h"

#include <SDL2/SDL.h>
#include <ctime>

#include "Audio/AudioManager.h"
#include "Core/Factory.h"
#include "Core/IComp.h"
#include "Editor/Changer.h"
#include "Editor/Editor.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Engine/LogicSystem.h"
#include "Engine/ProfilerSystem.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Engine/ThreadPool.h"
#include "Engine/Window.h"
#include "Game/UI/DialogSystem.h"
#include "Game/UI/GameMenuManager.h"
#include "Game/UI/MenuLevels.h"
#include "Graphics/RenderManager.h"
#include "Physics/CollisionSystem.h"
#include "Physics/CollisionTable.h"
#include "Physics/PhysicSystem.h"
#include "Platform/FileSystem.h"
#include "Platform/Random.h"
#include "Platform/UserFolders.h"
#include "Space/Scene.h"
#include "Space/SnapshotWriter.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kLogosLevel = "./data/Levels/Logos.lvl";
constexpr const char* kCreditsLevel = "./data/Levels/Credits.lvl";

// Returns false so that a failed step can report and leave in one statement.
bool Fail(const char* step)
{
    Console::Instance()->Print("Start-up failed: %s\n", step);
    return false;
}
} // namespace

MainEngine::~MainEngine() = default;

// The numbers are only labels for the observer. At shutdown they do not follow the running order:
// 1 is reported after 6.
void MainEngine::Step(const char* phase, int step)
{
    if (sStepObserver)
        sStepObserver(phase, step);
}

bool MainEngine::Initialize()
{
    // Each system is made by its first use below, so the singleton list (and the deletion order
    // at shutdown) follows these steps.
    Step("start", 1);
    Random::Seed(static_cast<unsigned>(std::time(nullptr)));
    Step("start", 2);
    // Set early because StartGame, at step 19, creates this folder.
    mCheckpointFolder = GetDocumentsPath() + kCheckpointFolderName;
    Step("start", 3);
    Factory::Instance()->RegisterAll();
    Step("start", 4);
    DialogSystem::Instance()->LoadFile();

    Step("start", 5);
    ThreadPool* pool = ThreadPool::Instance();
    // The window is asked for inside the lambda, so setting the drawer does not create it ahead of
    // step 7.
    pool->SetProgressDrawer([](int32_t loaded, int32_t total) { Window::Instance()->DrawProgressBar(loaded, total); });
    if (!pool->Start())
        return Fail("thread pool");

    Step("start", 6);
    if (!InputManager::Instance()->InitControllers())
        return Fail("game controllers");
    Step("start", 7);
    if (!Window::Instance()->Create())
        return Fail("window");
    Step("start", 8);
    if (!RenderManager::Instance()->Initialize())
        return Fail("render manager");
    Step("start", 9);
    // Saves cut short by a crash leave their temporaries beside the files (which stay whole).
    FileSystem::RemoveLeftoverTemporaries(kDataFolder);
    Settings::Instance()->Load();
    if (mStartInEditor)
    {
        // The load always starts the game; asked for, the editor is shown from the first frame.
        Settings::Instance()->mInEditor = true;
        Settings::Instance()->mLaunchedAsGame = false;
    }
    Step("start", 10);
    if (!AudioManager::Instance()->Initialize())
        return Fail("audio");
    Step("start", 11);
    if (!ResourceManager::Instance()->Initialize())
        return Fail("resources");
    Step("start", 12);
    if (!Scene::Instance()->Initialize())
        return Fail("scene");
    Step("start", 13);
    GameMenuManager::Instance();
    LogicSystem::Instance();
    Step("start", 14);
    if (!Editor::Instance()->Initialize())
        return false;

    Step("start", 15);
    CollisionTable* table = CollisionTable::Instance();
    table->mNextGroupId = 1;
    table->Load();

    Step("start", 16);
    FRC* frc = FRC::Instance();
    if (!frc->Initialize())
        return Fail("frame-rate controller");
    // Given as a function, so the physics value is looked up when it is needed instead of being
    // fixed at start-up.
    frc->mSlowMotionSource = [] { return PhysicSystem::Instance()->mSlowMotion; };

    Step("start", 17);
    Changer::Instance()->Reset();

    Step("start", 18);
    if (!ProfilerSystem::Instance()->Initialize())
        return Fail("profiler");
    Step("start", 19);
    // False after --editor, in which case StartGame waits for PlayFromEditor.
    if (Settings::Instance()->mLaunchedAsGame)
        StartGame();
    Step("start", 20);
    return true;
}

void MainEngine::Run()
{
    FRC::Instance()->Reset();
    while (mRunning)
        RunPass();
}

// The mode is read once per pass. A switch made during a frame lets that frame finish and takes
// effect in the next one.
void MainEngine::RunPass()
{
    FRC::Instance()->MarkFrameStart();
    if (Settings::Instance()->mInEditor)
        EditorFrame();
    else
        GameFrame();
    ProfilerSystem::Instance()->EndFrame();
    FRC::Instance()->EndFrame();
}

void MainEngine::RunFrames(int count, double frameTime)
{
    FRC* frc = FRC::Instance();
    const bool limiter = frc->mLimiterOn;
    // The limiter is off for these passes, and its former state is put back afterwards, also when
    // Quit ends the loop early.
    frc->mLimiterOn = false;
    for (int i = 0; i < count && mRunning; ++i)
    {
        RunPass();
        // Written after the pass because RunPass ends with the controller's own EndFrame. The
        // first pass therefore starts with the delta time that was already there, and frameTime is
        // in place before the following ones.
        frc->mDeltaTime = frameTime;
    }
    frc->mLimiterOn = limiter;
}

void MainEngine::GameFrame()
{
    Settings* settings = Settings::Instance();
    PumpInput();

    // Asked every frame: a level switch or a menu action changes them between frames.
    const std::string levelPath = Scene::Instance()->GetCurrentLevelPath();
    const bool onLogos = levelPath == kLogosLevel;
    const bool onCredits = levelPath == kCreditsLevel;

    // An unpaused frame updates the spaces twice, here and again after the collisions. While
    // paused, Logos still gets both updates, Credits only the second and other levels neither,
    // provided the pause state does not change in between.
    if (!settings->mPaused || onLogos)
        UpdateSpaces();
    Editor::Instance()->Update();
    // The tests below read mPaused afresh, so a pause toggled here already stops logic and physics
    // in this frame and brings up the menus.
    settings->TogglePause();

    const bool menuLevel = IsMenuLevel(levelPath);
    if (menuLevel || settings->mPaused)
        GameMenuManager::Instance()->UpdateMenus();

    if (!settings->mPaused || onLogos || onCredits)
    {
        LogicSystem::Instance()->Update();
        PhysicSystem::Instance()->Update();
        CollisionSystem::Instance()->Update();
        UpdateSpaces();
        AudioManager::Instance()->Update();
    }

    RenderManager::Instance()->Update();
    RenderManager::Instance()->RenderGame();

    // mPaused is read once more: if a menu resumed the game during this frame, the late update is
    // skipped outside menu levels.
    if (menuLevel || settings->mPaused)
        GameMenuManager::Instance()->LateUpdateMenus();
    Autosave();
    // Comes after logic and menus, which would otherwise see this frame's presses as held.
    InputManager::Instance()->EndFrame();
    Scene::Instance()->EndFrame();
}

// Runs no logic, physics, collision or audio update. Spaces marked for deletion are removed at the
// very end, once nothing in the frame uses them.
void MainEngine::EditorFrame()
{
    PumpInput();
    UpdateSpaces();
    Editor::Instance()->Update();
    Settings::Instance()->TogglePause();
    RenderManager::Instance()->Update();
    RenderManager::Instance()->RenderEditor();
    Autosave();
    InputManager::Instance()->EndFrame();
    Scene::Instance()->DeleteRequestedSpaces();
}

void MainEngine::PumpInput()
{
    Window::Instance()->RefreshSize();
    InputManager* input = InputManager::Instance();
    input->Update();
    if (input->mQuitRequested)
    {
        // Taken back so that one request leads to one Quit. The current frame still runs to its
        // end, since mRunning is tested only between passes.
        input->mQuitRequested = false;
        Quit();
    }
}

void MainEngine::UpdateSpaces()
{
    // By index: nothing here may add a space, but a copy would outlive a deleted one.
    const std::vector<Space*>& spaces = Scene::Instance()->GetSpaces();
    // The size is read on each turn, so the loop stays within the list if an Update shortens it.
    for (size_t i = 0; i < spaces.size(); ++i)
        spaces[i]->Update();
}

void MainEngine::Autosave()
{
    Editor::Instance()->Autosave();
}

void MainEngine::ReadArguments(int argc, const char* const* argv)
{
    // Index 0 is the program's name. A null entry is treated as an empty argument and reported as
    // unknown.
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i] ? argv[i] : "";
        if (argument == "--editor")
            mStartInEditor = true;
        else
            Console::Instance()->Print("Unknown argument %s ignored (the only one is --editor)\n", argument.c_str());
    }
}

void MainEngine::Shutdown()
{
    Settings* settings = Settings::Instance();

    // Steps 2 to 6 all delete GL objects (the render manager's, the spaces' line meshes, ImGui's),
    // which needs their context: the context and the window (step 1) go right after them rather
    // than first. Every other step keeps its place.
    Step("shutdown", 2);
    RenderManager::Instance()->Shutdown();
    Step("shutdown", 3);
    InputManager::Instance()->CloseControllers();
    Step("shutdown", 4);
    GameMenuManager::Instance()->Clear();
    LogicSystem::Instance()->Clear();
    Step("shutdown", 5);
    if (settings->mInEditor)
    {
        Scene::Instance()->Clear();
        CollisionTable::Instance()->Save();
    }
    Step("shutdown", 6);
    Editor::Instance()->Shutdown();
    Step("shutdown", 1);
    Window::Instance()->Destroy();
    Step("shutdown", 7);
    PhysicSystem::Instance()->Clear();
    CollisionSystem::Instance()->Clear();
    Step("shutdown", 8);
    AudioManager::Instance()->Shutdown();
    Step("shutdown", 9);
    CollisionTable::Instance()->Save();
    Step("shutdown", 10);
    if (FileSystem::Exists(kTempFolder))
        FileSystem::RemoveFolderTree(kTempFolder);
    Step("shutdown", 11);
    Console::Instance()->Shutdown();
    Step("shutdown", 12);
    settings->Save();
    Step("shutdown", 13);
    DialogSystem::Instance()->SaveFile();
    Step("shutdown", 14);
    ProfilerSystem::Instance()->WriteReport();
    Step("shutdown", 15);
    ResourceManager::Instance()->SaveMetaFile();
    Step("shutdown", 16);
    // Has to be last, since the steps above all work through singletons, and settings points to
    // one as well.
    DeleteAllSingletons();
}

// Shared by the start-up, RestartSystems and PlayFromEditor. The folder is tested each time
// because StopPlaying removes it between two plays.
void MainEngine::StartGame()
{
    if (!FileSystem::IsDirectory(mCheckpointFolder))
        FileSystem::CreateDirectories(mCheckpointFolder);
    Scene::Instance()->InitializeSpaces();
    PhysicSystem::Instance()->Initialize();
    CollisionSystem::Instance()->Initialize();
}

void MainEngine::ClearSystems()
{
    RenderManager::Instance()->ClearFrameLists();
    PhysicSystem::Instance()->Clear();
    CollisionSystem::Instance()->Clear();
    LogicSystem::Instance()->Clear();
}

// Clearing comes first so that the new start does not add to what the last one left. Checkpoints
// survive a restart, unlike a Quit or StopPlaying.
void MainEngine::RestartSystems()
{
    ClearSystems();
    StartGame();
}

// Only asks the loop to stop; the systems stay up until Shutdown.
void MainEngine::Quit()
{
    mRunning = false;
    RemoveCheckpointFolder();
}

void MainEngine::PlayFromEditor()
{
    Settings::Instance()->mInEditor = false;
    StartGame();
}

void MainEngine::StopPlaying()
{
    RemoveCheckpointFolder();
    Settings::Instance()->mInEditor = true;
    ClearSystems();
}

void MainEngine::RemoveCheckpointFolder() const
{
    // A snapshot still being written would come back after the removal (or fail half-way).
    SnapshotWriter::Instance().WaitAll();
    // RemoveFolderTree refuses "", the working directory, home and Documents themselves.
    if (!mCheckpointFolder.empty() && FileSystem::Exists(mCheckpointFolder))
        FileSystem::RemoveFolderTree(mCheckpointFolder);
}

// The slash lets the caller append a folder name directly: "/home/me/Documents" becomes
// "/home/me/Documents/". When no folder is found the result stays empty, and the checkpoint folder
// is then relative to the working directory.
std::string MainEngine::GetDocumentsPath()
{
    std::string documents = UserFolders::Documents();
    return documents.empty() ? "" : documents + "/";
}
