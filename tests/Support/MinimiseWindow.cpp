/*
 * Sets the window's X state property with the xprop tool, then polls SDL until its own flag
 * agrees.
 */
#include "Support/MinimiseWindow.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "Support/Wait.h"
#include "Support/XWindowId.h"

testing::AssertionResult MinimiseFromOutside(SDL_Window* window)
{
    const std::string command = "xprop -id " + std::to_string(XWindowId(window)) +
                                " -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN";
    if (std::system(command.c_str()) != 0)
        return testing::AssertionFailure() << "xprop failed: " << command;
    return Wait::PollUntil(
        [window] {
            // SDL updates these flags while handling window events, so without the pump the poll
            // would keep reading old ones.
            SDL_PumpEvents();
            return (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
        },
        "the window minimised in SDL");
}
