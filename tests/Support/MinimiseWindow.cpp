#include "Support/MinimiseWindow.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "Support/XWindowId.h"

bool MinimiseFromOutside(SDL_Window* window)
{
    const std::string command = "xprop -id " + std::to_string(XWindowId(window)) +
                                " -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN";
    if (std::system(command.c_str()) != 0)
        return false;
    for (int i = 0; i < 100 && !(SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED); ++i)
    {
        SDL_Delay(10);
        SDL_PumpEvents();
    }
    return SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED;
}
