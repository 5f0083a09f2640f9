#pragma once
#include <SDL2/SDL_scancode.h>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "Support/InputFrame.h"

struct _SDL_Joystick;

// Input to the running engine as real SDL events: keys and mouse buttons pushed into SDL's queue,
// the pointer warped in the window, and a virtual game controller whose buttons and sticks SDL
// turns into its own events. All of it is read by the next frame's input.
class EventInput
{
public:
    EventInput() = default;
    // Detaches the controller (before SDL goes, call UnplugPad).
    ~EventInput();
    EventInput(const EventInput&) = delete;
    EventInput& operator=(const EventInput&) = delete;

    static void KeyDown(SDL_Scancode key);
    static void KeyUp(SDL_Scancode key);
    // A mouse button (SDL's numbers, the left one unless told) as an SDL event, read by the next frame.
    static void MouseButton(bool down, int button = 1);
    // Puts the pointer at pixels from the window centre (y up) with SDL_WarpMouseInWindow and steps
    // frames until the input reads it there; a failure when it never arrives.
    static testing::AssertionResult WarpMouse(const glm::vec2& fromCentre);
    // A virtual game controller, seen by the input once this succeeds (frames are stepped until it
    // is).
    testing::AssertionResult PlugPad();
    void UnplugPad();
    void PadButton(int button, bool down);
    void PadAxis(int axis, int value);
    // Sends what changed from the input held so far to this one: keys, mouse and pad buttons go
    // up or down, the pad's left stick is set (the pad is plugged first when the frame uses it).
    void Hold(const InputFrame& input);
    // Lets go of everything held.
    void Release() { Hold({}); }

private:
    _SDL_Joystick* mPad = nullptr;
    InputFrame mHeld;
};
