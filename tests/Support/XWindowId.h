#pragma once

struct SDL_Window;

// The X11 id of an SDL window, for the X tools (xwininfo, xprop) that look at it from outside
// the process; 0 when the window is not on X11.
unsigned long XWindowId(SDL_Window* window);
