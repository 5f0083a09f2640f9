/*
 * Asks SDL for the window's native handle; a null window or a failed query also gives 0.
 */
#include "Support/XWindowId.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

unsigned long XWindowId(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL reads the version from the struct, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}
