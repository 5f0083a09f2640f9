#pragma once
#include <gtest/gtest.h>

struct SDL_Window;

// Marks the window hidden from outside, as a window manager does when it iconifies it, and waits
// until SDL reports it minimised (the X server's answer comes through SDL's event pump).
testing::AssertionResult MinimiseFromOutside(SDL_Window* window);
