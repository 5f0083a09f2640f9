#include "Support/SteppedEngine.h"

#include <cstdlib>

#include <SDL2/SDL.h>

#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/InputManager.h"
#include "Engine/MainEngine.h"
#include "Engine/Settings.h"
#include "Engine/Window.h"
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

SteppedEngine::SteppedEngine(const std::string& levelFile, const std::string& levelText,
                             const std::vector<std::pair<std::string, std::string>>& resources)
{
    if (const char* home = getenv("HOME"))
        mHome = home;
    setenv("HOME", mDir.Root().c_str(), 1);
    mDir.Write("home/.keep", "");

    const std::string levelPath = "./data/Levels/" + levelFile;
    mDir.Write("data/Levels/" + levelFile, levelText);
    std::string meta;
    for (const auto& [path, text] : resources)
    {
        mDir.Write(path, text);
        meta += "./" + path + "\n";
    }
    mDir.Write("data/EditorResources.meta", meta + levelPath + "\n");
    mDir.Write("data/Settings.txt", "{}");
    mDir.Write("data/Dialogues/.keep", "");
    // The game's own shaders, so whatever the level draws is drawn.
    mDir.CopyGameFolder("data/shaders");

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
    if (mPad)
    {
        SDL_JoystickClose(mPad);
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i))
                SDL_JoystickDetachVirtual(i);
    }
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

bool SteppedEngine::WarpMouse(const glm::vec2& fromCentre)
{
    const Window& window = *Window::Instance();
    const int x = static_cast<int>(static_cast<float>(window.GetWidth()) * 0.5f + fromCentre.x);
    const int y = static_cast<int>(static_cast<float>(window.GetHeight()) * 0.5f - fromCentre.y);
    SDL_WarpMouseInWindow(window.GetSDLWindow(), x, y);
    const glm::vec2 expected(static_cast<float>(x) - static_cast<float>(window.GetWidth()) * 0.5f,
                             static_cast<float>(window.GetHeight()) * 0.5f - static_cast<float>(y));
    // The X server hands the motion back through the event queue.
    for (int i = 0; i < 100 && InputManager::Instance()->GetMousePosition() != expected; ++i)
        Step();
    return InputManager::Instance()->GetMousePosition() == expected;
}

void SteppedEngine::MouseButton(bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.windowID = SDL_GetWindowID(Window::Instance()->GetSDLWindow());
    SDL_PushEvent(&event);
}

bool SteppedEngine::PlugPad()
{
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0)
        return false;
    mPad = SDL_JoystickOpen(index);
    for (int i = 0; i < 100 && InputManager::Instance()->mControllers.empty(); ++i)
        Step();
    return mPad && !InputManager::Instance()->mControllers.empty();
}

void SteppedEngine::PadButton(int button, bool down)
{
    if (mPad)
        SDL_JoystickSetVirtualButton(mPad, button, down ? 1 : 0);
}

void SteppedEngine::PadAxis(int axis, int value)
{
    if (mPad)
        SDL_JoystickSetVirtualAxis(mPad, axis, static_cast<Sint16>(value));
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
