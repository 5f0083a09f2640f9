/*
 * Feeds the running engine input through SDL. Keys and mouse buttons are pushed as events, while
 * pad state is set on a virtual joystick, and the next engine frame picks them up. WarpMouse and
 * PlugPad depend on the input manager noticing a change, so they run engine frames themselves
 * until it does. Hold compares a whole frame of input with the one before and sends the
 * differences.
 */
#include "Support/EventInput.h"

#include <algorithm>
#include <string>

#include <SDL2/SDL.h>

#include "Engine/InputManager.h"
#include "Engine/MainEngine.h"
#include "Engine/Window.h"
#include "Support/Wait.h"

namespace
{
void PushKey(Uint32 type, SDL_Scancode key)
{
    // Only the scancode and the pressed state are filled in; the keycode and modifiers stay zero.
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = key;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

void StepOne()
{
    MainEngine::Instance()->RunFrames(1, 1.0 / 60.0);
}

template <class T>
bool Holds(const std::vector<T>& list, T value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}
} // namespace

EventInput::~EventInput()
{
    UnplugPad();
}

void EventInput::KeyDown(SDL_Scancode key)
{
    PushKey(SDL_KEYDOWN, key);
}

void EventInput::KeyUp(SDL_Scancode key)
{
    PushKey(SDL_KEYUP, key);
}

void EventInput::MouseButton(bool down, int button)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = static_cast<Uint8>(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // The event carries the engine window's id, so the window must exist before a button is sent.
    event.button.windowID = SDL_GetWindowID(Window::Instance()->GetSDLWindow());
    SDL_PushEvent(&event);
}

testing::AssertionResult EventInput::WarpMouse(const glm::vec2& fromCentre)
{
    const Window& window = *Window::Instance();
    // SDL's window y runs down while fromCentre runs up, so y is subtracted: in a window 600 high,
    // fromCentre.y = 100 gives row 200.
    const int x = static_cast<int>(static_cast<float>(window.GetWidth()) * 0.5f + fromCentre.x);
    const int y = static_cast<int>(static_cast<float>(window.GetHeight()) * 0.5f - fromCentre.y);
    SDL_WarpMouseInWindow(window.GetSDLWindow(), x, y);
    // The cast to whole pixels can drop a fraction, so the expected position is worked back from
    // the pixel. The comparison below is exact and could never match a fractional fromCentre.
    const glm::vec2 expected(static_cast<float>(x) - static_cast<float>(window.GetWidth()) * 0.5f,
                             static_cast<float>(window.GetHeight()) * 0.5f - static_cast<float>(y));
    // The X server hands the motion back through the event queue.
    return Wait::StepUntilSeen([&expected] { return InputManager::Instance()->GetMousePosition() == expected; },
                               "the pointer at (" + std::to_string(x) + ", " + std::to_string(y) + ") in the input",
                               StepOne);
}

testing::AssertionResult EventInput::PlugPad()
{
    // A pad that is already open is kept, so a second call attaches nothing and only waits.
    if (!mPad)
    {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0)
            return testing::AssertionFailure() << "no virtual pad: " << SDL_GetError();
        mPad = SDL_JoystickOpen(index);
        if (!mPad)
            return testing::AssertionFailure() << "the virtual pad does not open: " << SDL_GetError();
    }
    testing::AssertionResult seen = Wait::StepUntilSeen(
        [] { return !InputManager::Instance()->mControllers.empty(); }, "the virtual pad opened by the input", StepOne);
    if (!seen)
    {
        seen << "; SDL's devices:";
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
        {
            seen << " [" << i << (SDL_JoystickIsVirtual(i) ? " virtual" : "")
                 << (SDL_IsGameController(i) ? " controller" : "") << "]";
            // Why the input could not open it, if it tried.
            if (SDL_GameController* controller = SDL_GameControllerOpen(i))
                SDL_GameControllerClose(controller);
            else
                seen << " (does not open as a controller: " << SDL_GetError() << ")";
        }
    }
    return seen;
}

void EventInput::UnplugPad()
{
    if (!mPad)
        return;
    SDL_JoystickClose(mPad);
    mPad = nullptr;
    // Detaching a device shifts the indices after it down, so the loop runs from the last one.
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
        if (SDL_JoystickIsVirtual(i))
            SDL_JoystickDetachVirtual(i);
}

void EventInput::PadButton(int button, bool down)
{
    if (mPad)
        SDL_JoystickSetVirtualButton(mPad, button, down ? 1 : 0);
}

void EventInput::PadAxis(int axis, int value)
{
    if (mPad)
        SDL_JoystickSetVirtualAxis(mPad, axis, static_cast<Sint16>(value));
}

void EventInput::Hold(const InputFrame& input)
{
    // PlugPad steps engine frames, so the first use of the pad runs extra frames before this input
    // is sent.
    if (!mPad && (!input.pad.empty() || input.leftX != 0 || input.leftY != 0))
        PlugPad();
    // Releases go out before presses. Going from keys {A, D} to {D, W} sends A up, then W down; D
    // is held in both and sends nothing.
    for (SDL_Scancode key : mHeld.keys)
        if (!Holds(input.keys, key))
            KeyUp(key);
    for (SDL_Scancode key : input.keys)
        if (!Holds(mHeld.keys, key))
            KeyDown(key);
    for (Uint8 button : mHeld.mouse)
        if (!Holds(input.mouse, button))
            MouseButton(false, button);
    for (Uint8 button : input.mouse)
        if (!Holds(mHeld.mouse, button))
            MouseButton(true, button);
    for (SDL_GameControllerButton button : mHeld.pad)
        if (!Holds(input.pad, button))
            PadButton(button, false);
    for (SDL_GameControllerButton button : input.pad)
        if (!Holds(mHeld.pad, button))
            PadButton(button, true);
    // The stick is set on each call without comparing, so a frame that leaves it at zero centres
    // it again.
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, input.leftX);
    PadAxis(SDL_CONTROLLER_AXIS_LEFTY, input.leftY);
    // This is the base for the next comparison. Keys sent directly through KeyDown or KeyUp are
    // not recorded in it.
    mHeld = input;
}
