#pragma once
#include <string>

// True for the levels that are menus (main, settings, quit, credits, game over, logos), matched
// exactly as the menus spell their paths; false for any other path and for "" (no level).
bool IsMenuLevel(const std::string& levelPath);

// The same for the scene's current level.
bool IsMenuLevel();
