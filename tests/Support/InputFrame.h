#pragma once
#include <utility>
#include <vector>

#include <SDL2/SDL.h>

// One frame of player input: what is held during the frame. The rigs turn the changes from the
// previous frame into real SDL events (keys, mouse buttons, pad buttons through a virtual game
// controller) and set the controller's sticks.
struct InputFrame
{
    std::vector<SDL_Scancode> keys;
    std::vector<Uint8> mouse; // SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT
    std::vector<SDL_GameControllerButton> pad;
    Sint16 leftX = 0;
    Sint16 leftY = 0; // SDL's sign: down is positive

    // Keys held, with mouse buttons held.
    static InputFrame Keys(std::vector<SDL_Scancode> held, std::vector<Uint8> buttons = {})
    {
        InputFrame frame;
        frame.keys = std::move(held);
        frame.mouse = std::move(buttons);
        return frame;
    }
    static InputFrame Mouse(std::vector<Uint8> buttons) { return Keys({}, std::move(buttons)); }
    static InputFrame Pad(std::vector<SDL_GameControllerButton> buttons)
    {
        InputFrame frame;
        frame.pad = std::move(buttons);
        return frame;
    }
    // The left stick held (SDL's sign: down is positive), with pad buttons held.
    static InputFrame Stick(Sint16 x, Sint16 y, std::vector<SDL_GameControllerButton> buttons = {})
    {
        InputFrame frame = Pad(std::move(buttons));
        frame.leftX = x;
        frame.leftY = y;
        return frame;
    }
};
