#include "Support/SteppedEngine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL2/SDL.h>

#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/MainEngine.h"
#include "Engine/Settings.h"
#include "Engine/Window.h"
#include "Game/Enemies/FlyingEnemyMachine.h"
#include "Game/Player/Checkpoint.h"
#include "Game/UI/SelectableComp.h"
#include "Physics/PhysicSystem.h"
#include "Physics/SplineComp.h"
#include "Platform/Random.h"
#include "Space/Scene.h"
#include "Space/Space.h"

SteppedEngine::SteppedEngine(const std::string& levelFile, const std::string& levelText, const Files& resources)
    : SteppedEngine(levelFile, levelText, Extras{{}, {}, {}, resources})
{
}

SteppedEngine::SteppedEngine(const std::string& levelFile, const std::string& levelText, const Extras& extras)
{
    if (const char* home = getenv("HOME"))
        mHome = home;
    setenv("HOME", mDir.Root().c_str(), 1);
    mDir.Write("home/.keep", "");

    const std::string levelPath = "./data/Levels/" + levelFile;
    mDir.Write("data/Levels/" + levelFile, levelText);
    std::string meta;
    for (const auto& [path, text] : extras.listedFiles)
    {
        mDir.Write(path, text);
        meta += "./" + path + "\n";
    }
    meta += levelPath + "\n";
    for (const std::string& path : extras.resources)
        meta += path + "\n";
    mDir.Write("data/EditorResources.meta", meta);
    for (const auto& [path, contents] : extras.files)
        mDir.Write(path, contents);
    for (const std::string& path : extras.gameFiles)
        mDir.CopyGameFile(path);
    mDir.Write("data/Settings.txt", "{}");
    mDir.Write("data/Dialogues/.keep", "");
    // The game's own shaders, so whatever the level draws is drawn.
    mDir.CopyGameFolder("data/shaders");

    // Each engine is a new run of the game: what the game keeps for a whole run starts as it does
    // in a new process, whatever an earlier test of this process left.
    FlyingEnemyMachine::sBobClock = 0.0f;
    Checkpoint::sCounter = 0;
    Checkpoint::sReached = false;
    Checkpoint::sLastNumber = 0;
    SplineComp::sSplinePlaying = false;
    SplineComp::sSplineDistance = 0.0f;
    SelectableComp::sResolutionIndex = -1;

    Settings* settings = Settings::Instance();
    mStartLevel = settings->mStartLevel;
    settings->mStartLevel = levelPath;
    settings->mPaused = false;
    MainEngine* engine = MainEngine::Instance();
    engine->mRunning = true;
    // The engine seeds the generator from the clock in its second start step: the test's seed
    // goes in right after, so what a run draws never depends on the time.
    const MainEngine::StepObserver outer = MainEngine::sStepObserver;
    MainEngine::sStepObserver = [outer](const char* phase, int step) {
        if (outer)
            outer(phase, step);
        if (std::strcmp(phase, "start") == 0 && step == 2)
            Random::Seed(sStartSeed);
    };
    mStarted = engine->Initialize();
    MainEngine::sStepObserver = outer;
    sStartSeed = kStartSeed;
    // Window events of an earlier engine's window (its focus loss would pause this game) and of
    // this one's creation are not part of any test.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    settings->mPaused = false;
}

SteppedEngine::~SteppedEngine()
{
    UnplugPad();
    // A game-mode shutdown leaves the level to the end of the process; a test's process goes on.
    Scene::Instance()->Clear();
    MainEngine::Instance()->Shutdown();
    // The window's last events (its focus going, its close) would pause or stop the next engine
    // of this process that pumps input: none is left behind.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Settings* settings = Settings::Instance();
    settings->mStartLevel = mStartLevel;
    settings->mPaused = false;
    setenv("HOME", mHome.c_str(), 1);
    sStartSeed = kStartSeed;
}

void SteppedEngine::SeedRandom(unsigned seed)
{
    Random::Seed(seed);
    sStartSeed = seed;
}

void SteppedEngine::Step(int frames, double frameTime)
{
    MainEngine::Instance()->RunFrames(frames, frameTime);
}

testing::AssertionResult SteppedEngine::StepUntil(const std::function<bool()>& done, int maxFrames,
                                                 const std::string& what, double frameTime)
{
    return Wait::StepUntil(done, maxFrames, what, [frameTime] { RunFrame(frameTime); });
}

testing::AssertionResult SteppedEngine::ResizeWindow(int width, int height)
{
    Window* window = Window::Instance();
    SDL_SetWindowSize(window->GetSDLWindow(), width, height);
    return Wait::StepUntilSeen(
        [window, width, height] { return window->GetWidth() == width && window->GetHeight() == height; },
        "the window at " + std::to_string(width) + " x " + std::to_string(height), [] { RunFrame(kFrameTime); });
}

void SteppedEngine::RunFrame(double frameTime)
{
    if (PhysicSystem::Instance()->mSlowMotion)
        frameTime = std::min(frameTime, FRC::Instance()->mMaxFrameTime * FRC::kSlowMotionFactor);
    // The frame runs on the frame time set before it.
    FRC::Instance()->mDeltaTime = frameTime;
    MainEngine::Instance()->RunFrames(1, frameTime);
}

GameObject* SteppedEngine::Find(const std::string& objectName)
{
    Space* first = Scene::Instance()->GetFirstSpace();
    return first ? first->FindObjectByName(objectName) : nullptr;
}

std::vector<std::string> SteppedEngine::ConsoleLinesWith(const std::string& text)
{
    std::vector<std::string> found;
    for (const std::string& line : Console::Instance()->Lines())
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    return found;
}
