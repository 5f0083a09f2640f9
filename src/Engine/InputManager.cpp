/*
 * Keeps input as two snapshots, current and previous, and answers questions by comparing them.
 * Update settles any pause that is due, then drains SDL's queue through HandleEvent into the
 * current arrays and stick values. Game code asks its questions after that, and EndFrame finally
 * copies current over previous, so the order within a frame is Update, queries, EndFrame. The free
 * predicates at the bottom combine keyboard or mouse with the controller at the front of
 * mControllers. Pauses caused by the window wait while a level is loading.
 */
#include "Engine/InputManager.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include "Audio/CameraSound.h"
#include "Engine/Console.h"
#include "Editor/Menus.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Engine/Window.h"
#include "Game/UI/GameMenuManager.h"
#include "Graphics/Renderable.h"
#include "Space/Scene.h"
#include "Space/Space.h"

bool gAttackFromPad = false;

namespace
{
constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 3;

// The range test comes first, so a bad index never reaches the arrays. IsMouseReleased passes the
// two arrays swapped, which turns "went down" into "went up".
bool Pressed(const bool* now, const bool* before, int count, int i)
{
    return i >= 0 && i < count && now[i] && !before[i];
}

// False in the frame of the press itself: a key that goes down in frame 1 is Pressed there and
// Held from frame 2, so the two are never true together.
bool Held(const bool* now, const bool* before, int count, int i)
{
    return i >= 0 && i < count && now[i] && before[i];
}

// While a level loads on a worker (a switch or the editor's Play) the scene is the worker's: the
// pauses wait until it hands over.
bool SceneLoading()
{
    // Menus is asked for only when it already exists, so this test does not create it.
    return !MultithreadedLoader::LoadFinished(Scene::Instance()->mLoaderFinished) ||
           (Menus::Exists() && !MultithreadedLoader::LoadFinished(Menus::Instance()->mPlayFinished));
}

// Both ends are exclusive: 4999 becomes 0, 5000 stays.
void ApplyDeadZone(int32_t& value)
{
    if (value > -InputManager::kDeadZone && value < InputManager::kDeadZone)
        value = 0;
}

// The SDL back end keeps state of its own and is only there once the editor has set it up.
bool ImGuiTakesEvents()
{
    // The context is tested first because GetIO needs a current one.
    return ImGui::GetCurrentContext() && ImGui::GetIO().BackendPlatformUserData;
}
} // namespace

bool InputManager::InitControllers()
{
    // A repeated call starts nothing, so a single CloseControllers balances any number of
    // successful calls.
    if (mControllersStarted)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) < 0)
    {
        Console::Instance()->Print("Input: game controllers failed: %s\n", SDL_GetError());
        return false;
    }
    mControllersStarted = true;
    return true;
}

void InputManager::CloseControllers()
{
    // Handles are closed while the subsystem still runs; they belong to it and must not outlive
    // it.
    while (!mControllers.empty())
    {
        SDL_GameControllerClose(mControllers.back());
        mControllers.pop_back();
    }
    if (mControllersStarted)
    {
        mControllersStarted = false;
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void InputManager::Update()
{
    // Both pause checks run before new events are read. The minimise check goes first: if it
    // pauses, the waiting focus loss below finds mPaused set and is dropped without a second
    // pause.
    SDL_Window* window = Window::Instance()->GetSDLWindow();
    // Minimising is polled, so a minimise during a load is picked up by the first Update after it.
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) && !Settings::Instance()->mPaused &&
        !SceneLoading())
        PauseOnMinimise();
    if (mFocusPausePending && !SceneLoading())
    {
        // Cleared even when the game is already paused, otherwise an old focus loss would pause it
        // again right after the player resumes.
        mFocusPausePending = false;
        if (!Settings::Instance()->mPaused)
            PauseOnFocusLoss();
    }

    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        // ImGui sees the event before HandleEvent, which frees the path carried by a drop event.
        // The game handles the event whether or not ImGui used it.
        if (ImGuiTakesEvents())
            ImGui_ImplSDL2_ProcessEvent(&event);
        HandleEvent(event);
    }
    SDL_ShowCursor(mPadUsedLast ? SDL_DISABLE : SDL_ENABLE);
}

void InputManager::HandleEvent(SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        mQuitRequested = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            mQuitRequested = true;
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !Settings::Instance()->mPaused)
        {
            // Pausing disables and enables spaces, which must not be touched while the worker owns
            // the scene, so the loss is only noted and Update acts on it later.
            if (SceneLoading())
                mFocusPausePending = true;
            else
                PauseOnFocusLoss();
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Key repeat arrives as further key-down events. They store true over true, so a key kept
        // down does not count as pressed again.
        if (event.key.keysym.scancode >= 0 && event.key.keysym.scancode < kKeyCount)
            mKeys[event.key.keysym.scancode] = event.type == SDL_KEYDOWN;
        mPadUsedLast = false;
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
        mPadUsedLast = false;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL numbers buttons from 1, so index 0 stays unused and button 5, the second extra one,
        // is ignored.
        if (event.button.button < kMouseButtonCount)
            mMouseButtons[event.button.button] = event.type == SDL_MOUSEBUTTONDOWN;
        mPadUsedLast = false;
        break;
    case SDL_CONTROLLERAXISMOTION:
        // Other controllers are ignored entirely: they change neither the state nor mPadUsedLast.
        if (!IsFirstController(event.caxis.which))
            break;
        switch (event.caxis.axis)
        {
        case SDL_CONTROLLER_AXIS_LEFTX: mLeftStickX = event.caxis.value; break;
        // SDL's Y axis grows downwards, hence the sign change. It is done in 32 bits because
        // -32768 becomes 32768, which a 16-bit value cannot hold.
        case SDL_CONTROLLER_AXIS_LEFTY: mLeftStickY = -static_cast<int32_t>(event.caxis.value); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: mRightStickX = event.caxis.value; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: mRightStickY = event.caxis.value; break;
        default: break; // the triggers carry no state
        }
        // Trigger movement counts as controller use too, although its value is not kept.
        mPadUsedLast = true;
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (!IsFirstController(event.cbutton.which))
            break;
        if (event.cbutton.button < kPadButtonCount)
            mPadButtons[event.cbutton.button] = event.type == SDL_CONTROLLERBUTTONDOWN;
        mPadUsedLast = true;
        break;
    case SDL_CONTROLLERDEVICEADDED:
        OpenLowestController();
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        RemoveController(event.cdevice.which);
        break;
    case SDL_DROPFILE:
        if (event.drop.file)
        {
            // The path is worked out into a string of its own before SDL's buffer is freed.
            const std::string path = DroppedTexturePath(event.drop.file);
            SDL_free(event.drop.file);
            if (!path.empty())
                ResourceManager::Instance()->Load(path);
        }
        break;
    default:
        break;
    }
}

// An id without an open controller gives null, which never equals the front entry because only
// non-null handles are stored.
bool InputManager::IsFirstController(int32_t instanceId) const
{
    return !mControllers.empty() && SDL_GameControllerFromInstanceID(instanceId) == mControllers.front();
}

void InputManager::OpenLowestController()
{
    // Whichever device was plugged in, the lowest-numbered game controller is the one opened.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        // Joystick indices also cover devices without a game-controller mapping. If device 0 is
        // such a device and device 1 is a gamepad, 1 is opened.
        if (!SDL_IsGameController(i))
            continue;
        if (SDL_GameController* controller = SDL_GameControllerOpen(i))
            mControllers.push_back(controller);
        // The search ends at the first game controller, even when opening it failed.
        return;
    }
}

void InputManager::RemoveController(int32_t instanceId)
{
    // A removal event carries an instance id, unlike an added event, which carries a device index.
    // The lookup gives null when that controller is not open.
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(instanceId);
    auto it = std::find(mControllers.begin(), mControllers.end(), controller);
    // Only a handle this manager opened is closed; another owner's stays open.
    if (controller && it != mControllers.end())
    {
        mControllers.erase(it);
        SDL_GameControllerClose(controller);
    }
    // Both snapshots are cleared, so no pad button reads as pressed or held until another
    // button-down event arrives.
    std::fill(std::begin(mPadButtons), std::end(mPadButtons), false);
    std::fill(std::begin(mPrevPadButtons), std::end(mPrevPadButtons), false);
}

// Callers make sure that the game is not yet paused and that no level is loading.
void InputManager::PauseOnFocusLoss()
{
    Settings::Instance()->mPaused = true;
    PauseSceneOnFocusLoss();
}

void InputManager::PauseOnMinimise()
{
    Settings::Instance()->mPaused = true;
    ShowPauseMenuOnMinimise();
}

namespace
{
void EnableSpace(const char* spaceName, bool enabled)
{
    if (Space* space = Scene::Instance()->FindSpace(spaceName))
        space->SetEnabled(enabled);
}

// Each lookup may fail, for example in a level without a "PauseMenu" space; the null then falls
// through and nothing happens.
void HidePauseControls()
{
    Space* pauseMenu = Scene::Instance()->FindSpace("PauseMenu");
    GameObject* controls = pauseMenu ? pauseMenu->FindObjectByName("Controls") : nullptr;
    if (Renderable* renderable = controls ? controls->GetComponent<Renderable>() : nullptr)
        renderable->SetVisible(false);
}
} // namespace

void InputManager::PauseSceneOnFocusLoss()
{
    EnableSpace("Main", false);
    EnableSpace("PauseMenu", true);
    EnableSpace("HUD", false);
    SetCameraSoundPaused(true);
    HidePauseControls();
}

void InputManager::ShowPauseMenuOnMinimise()
{
    GameMenuManager::Instance()->SyncPauseVisibility();
    HidePauseControls();
}

// Must run after the last query of the frame. Copied earlier, a fresh press would already read as
// held and its Pressed answer would be lost. The stick values have no previous copy and simply
// stay until the next axis event.
void InputManager::EndFrame()
{
    std::copy(std::begin(mKeys), std::end(mKeys), mPrevKeys);
    std::copy(std::begin(mMouseButtons), std::end(mMouseButtons), mPrevMouseButtons);
    std::copy(std::begin(mPadButtons), std::end(mPadButtons), mPrevPadButtons);
    ApplyDeadZone(mLeftStickX);
    ApplyDeadZone(mLeftStickY);
    ApplyDeadZone(mRightStickX);
    ApplyDeadZone(mRightStickY);
}

bool InputManager::IsKeyPressed(int scancode) const
{
    return Pressed(mKeys, mPrevKeys, kKeyCount, scancode);
}

bool InputManager::IsKeyHeld(int scancode) const
{
    return Held(mKeys, mPrevKeys, kKeyCount, scancode);
}

bool InputManager::IsMousePressed(int button) const
{
    return Pressed(mMouseButtons, mPrevMouseButtons, kMouseButtonCount, button);
}

bool InputManager::IsMouseHeld(int button) const
{
    return Held(mMouseButtons, mPrevMouseButtons, kMouseButtonCount, button);
}

bool InputManager::IsMouseReleased(int button) const
{
    return Pressed(mPrevMouseButtons, mMouseButtons, kMouseButtonCount, button);
}

bool InputManager::IsPadButtonPressed(int button) const
{
    return Pressed(mPadButtons, mPrevPadButtons, kPadButtonCount, button);
}

bool InputManager::IsPadButtonHeld(int button) const
{
    return Held(mPadButtons, mPrevPadButtons, kPadButtonCount, button);
}

void InputManager::GetLeftStick(int& x, int& y) const
{
    x = mLeftStickX;
    y = mLeftStickY;
}

// SDL counts from the top left with y down. In a 1280 by 720 window the point (960, 180) gives 960
// - 640 = 320 and 360 - 180 = 180.
glm::vec2 InputManager::GetMousePosition() const
{
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    const Window& window = *Window::Instance();
    return {static_cast<float>(x) - static_cast<float>(window.GetWidth()) * 0.5f,
            static_cast<float>(window.GetHeight()) * 0.5f - static_cast<float>(y)};
}

// The first "Textures" in the path decides. For "C:/game/data/Textures/ui/a.png" it starts at 13,
// so the text from 13 + 8 + 1 = 22 is kept and the result is "./data/Textures/ui/a.png".
std::string InputManager::DroppedTexturePath(const std::string& droppedPath)
{
    static const std::string kTextures = "Textures";
    if (droppedPath.find("data") == std::string::npos)
        return "";
    const size_t at = droppedPath.find(kTextures);
    // "Textures", its folder separator, and at least that one character after it.
    if (at == std::string::npos || at + kTextures.size() >= droppedPath.size())
        return "";
    return "./data/Textures/" + droppedPath.substr(at + kTextures.size() + 1);
}

// The predicates.

namespace
{
const InputManager& Input()
{
    return *InputManager::Instance();
}

bool KeyPressed(SDL_Scancode key) { return Input().IsKeyPressed(key); }
bool KeyHeld(SDL_Scancode key) { return Input().IsKeyHeld(key); }
bool PadPressed(SDL_GameControllerButton button) { return Input().IsPadButtonPressed(button); }
// The threshold lies well above the dead zone, so the four stick tests give the same answer before
// and after EndFrame.
bool LeftStickRight() { return Input().mLeftStickX > InputManager::kStickThreshold; }
bool LeftStickLeft() { return Input().mLeftStickX < -InputManager::kStickThreshold; }
bool LeftStickUp() { return Input().mLeftStickY > InputManager::kStickThreshold; }
bool LeftStickDown() { return Input().mLeftStickY < -InputManager::kStickThreshold; }

// A mouse press or a controller press; a reported press records which one it was.
bool AttackPressed(int mouseButton, SDL_GameControllerButton padButton)
{
    // The mouse wins when both are pressed in the same frame. Without a press gAttackFromPad keeps
    // its last value.
    const bool mouse = Input().IsMousePressed(mouseButton);
    if (!mouse && !PadPressed(padButton))
        return false;
    gAttackFromPad = !mouse;
    return true;
}
} // namespace

// In these four the key answers for one frame only, while the stick answers in every frame it
// stays pushed. A caller that wants single steps from the stick has to track them itself.
bool QteRightInput() { return KeyPressed(SDL_SCANCODE_D) || LeftStickRight(); }
bool QteLeftInput() { return KeyPressed(SDL_SCANCODE_A) || LeftStickLeft(); }
bool QteDownInput() { return KeyPressed(SDL_SCANCODE_S) || LeftStickDown(); }
bool QteUpInput() { return KeyPressed(SDL_SCANCODE_W) || LeftStickUp(); }
bool QteHeavyAttackInput() { return Input().IsMousePressed(kMouseRight) || PadPressed(SDL_CONTROLLER_BUTTON_Y); }
bool QteJumpInput() { return KeyPressed(SDL_SCANCODE_SPACE) || PadPressed(SDL_CONTROLLER_BUTTON_A); }
bool QteLightAttackInput() { return Input().IsMousePressed(kMouseLeft) || PadPressed(SDL_CONTROLLER_BUTTON_X); }
bool QteDashInput() { return KeyPressed(SDL_SCANCODE_LSHIFT) || PadPressed(SDL_CONTROLLER_BUTTON_B); }

// The attack must be a new press, but W must already have been down at the end of the last frame.
// W and a click arriving together therefore do not count, while a stick pushed up counts at once.
// gAttackFromPad is left alone.
bool IsUpAttackInput()
{
    const bool attack = Input().IsMousePressed(kMouseRight) || Input().IsMousePressed(kMouseLeft) ||
                        PadPressed(SDL_CONTROLLER_BUTTON_X) || PadPressed(SDL_CONTROLLER_BUTTON_Y);
    return attack && (KeyHeld(SDL_SCANCODE_W) || LeftStickUp());
}

bool IsHeavyAttackPressed() { return AttackPressed(kMouseRight, SDL_CONTROLLER_BUTTON_Y); }
bool IsLightAttackPressed() { return AttackPressed(kMouseLeft, SDL_CONTROLLER_BUTTON_X); }
bool IsDashPressed() { return QteDashInput(); }

// Differs from QteJumpInput only in the stick test. Space has no such condition and jumps with S
// held as well.
bool IsJumpPressed()
{
    // A with the stick pushed down is the one-way platforms' drop, not a jump.
    return KeyPressed(SDL_SCANCODE_SPACE) || (PadPressed(SDL_CONTROLLER_BUTTON_A) && !LeftStickDown());
}

// A key joins these four one frame after it goes down; the stick counts from the frame its value
// arrives.
bool IsDownHeld() { return KeyHeld(SDL_SCANCODE_S) || LeftStickDown(); }
bool IsUpHeld() { return KeyHeld(SDL_SCANCODE_W) || LeftStickUp(); }
bool IsRightHeld() { return KeyHeld(SDL_SCANCODE_D) || LeftStickRight(); }
bool IsLeftHeld() { return KeyHeld(SDL_SCANCODE_A) || LeftStickLeft(); }

// Evaluation stops at the first match, so a dash or jump hides an attack made in the same frame
// and gAttackFromPad is then not updated.
bool IsAnyActionPressed()
{
    return IsDashPressed() || IsJumpPressed() || IsHeavyAttackPressed() || IsLightAttackPressed();
}
