#pragma once

struct SDL_Window;

// Marks the window hidden from outside, as a window manager does when it iconifies it, and waits
// (up to a second) until SDL reports it minimised. True once it does.
bool MinimiseFromOutside(SDL_Window* window);
