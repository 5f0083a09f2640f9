/*
 * Decides whether a level is a menu by looking its path up in a fixed list.
 */
#include "Game/UI/MenuLevels.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "Space/Scene.h"

bool IsMenuLevel(const std::string& levelPath)
{
    // The spellings the menu buttons and the scene use, separators and all.
    static constexpr std::array<std::string_view, 7> kMenuLevels = {
        "./data/Levels\\Quit.lvl",     "./data/Levels/Logos.lvl",    "./data/Levels\\Settings.lvl",
        "./data/Levels\\Credits.lvl",  "./data/Levels/MainMenu.lvl", "./data/Levels\\MainMenu.lvl",
        "./data/Levels/GameOverMenu.lvl"};
    // The comparison is character by character, so MainMenu.lvl needs both its entries, one for
    // each separator.
    return std::find(kMenuLevels.begin(), kMenuLevels.end(), levelPath) != kMenuLevels.end();
}

bool IsMenuLevel()
{
    return IsMenuLevel(Scene::Instance()->GetCurrentLevelPath());
}
