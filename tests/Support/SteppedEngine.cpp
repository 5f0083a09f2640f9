#include "Support/SteppedEngine.h"

#include <cstdlib>

#include <SDL2/SDL.h>

#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/MainEngine.h"
#include "Engine/Settings.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
void PushKey(Uint32 type, SDL_Scancode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
}
} // namespace

SteppedEngine::SteppedEngine(const std::string& levelFile, const std::string& levelText, const Files& extraFiles)
{
    if (const char* home = getenv("HOME"))
        mHome = home;
    setenv("HOME", mDir.Root().c_str(), 1);
    mDir.Write("home/.keep", "");

    const std::string levelPath = "./data/Levels/" + levelFile;
    mDir.Write("data/Levels/" + levelFile, levelText);
    mDir.Write("data/EditorResources.meta", levelPath + "\n");
    mDir.Write("data/Settings.txt", "{}");
    mDir.Write("data/Dialogues/.keep", "");
    // The game's own shaders, so whatever the level draws is drawn.
    mDir.CopyGameFolder("data/shaders");
    for (const auto& [path, text] : extraFiles)
        mDir.Write(path, text);

    Settings* settings = Settings::Instance();
    mStartLevel = settings->mStartLevel;
    settings->mStartLevel = levelPath;
    settings->mPaused = false;
    MainEngine* engine = MainEngine::Instance();
    engine->mRunning = true;
    mStarted = engine->Initialize();
    // Window events of an earlier engine's window (its focus loss would pause this game) and of
    // this one's creation are not part of any test.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    settings->mPaused = false;
}

SteppedEngine::~SteppedEngine()
{
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
        if (SDL_JoystickIsVirtual(i))
            SDL_JoystickDetachVirtual(i);
    // A game-mode shutdown leaves the level to the end of the process; a test's process goes on.
    Scene::Instance()->Clear();
    MainEngine::Instance()->Shutdown();
    Settings* settings = Settings::Instance();
    settings->mStartLevel = mStartLevel;
    settings->mPaused = false;
    setenv("HOME", mHome.c_str(), 1);
}

void SteppedEngine::Step(int frames, double frameTime)
{
    MainEngine::Instance()->RunFrames(frames, frameTime);
}

void SteppedEngine::KeyDown(SDL_Scancode key)
{
    PushKey(SDL_KEYDOWN, key);
}

void SteppedEngine::KeyUp(SDL_Scancode key)
{
    PushKey(SDL_KEYUP, key);
}

void SteppedEngine::MouseButton(int button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = static_cast<Uint8>(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

void SteppedEngine::PlugController()
{
    // Tests side by side on one X server take the focus from one another; SDL drops controller
    // input without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    mController = index < 0 ? -1 : SDL_JoystickGetDeviceInstanceID(index);
    Step(1);
}

void SteppedEngine::PadButton(int button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = mController;
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

void SteppedEngine::PadAxis(int axis, int value)
{
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = mController;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = static_cast<Sint16>(value);
    SDL_PushEvent(&event);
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
