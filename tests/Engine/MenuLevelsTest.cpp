/*
 * Runs level paths through IsMenuLevel and expects an exact text match: the separator before the
 * file name, the leading "./", letter case and a trailing space can each turn a menu into a
 * non-menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/UI/MenuLevels.h"

struct MenuLevelCase
{
    std::string path;
    bool menu;
};

TEST(MenuLevels, OnlyTheExactSpellingsAreMenus)
{
    // MainMenu is accepted with both separators, while Quit and Credits need the backslash and
    // Logos needs the slash.
    const std::vector<MenuLevelCase> cases = {
        {"./data/Levels\\Quit.lvl", true},
        {"./data/Levels/Logos.lvl", true},
        {"./data/Levels\\Settings.lvl", true},
        {"./data/Levels\\Credits.lvl", true},
        {"./data/Levels/MainMenu.lvl", true},
        {"./data/Levels\\MainMenu.lvl", true},
        {"./data/Levels/GameOverMenu.lvl", true},
        {"", false}, // no current level
        {"./data/Levels/Quit.lvl", false},
        {"./data/Levels/Credits.lvl", false},
        {"data/Levels\\Credits.lvl", false},
        {"./data/Levels\\Logos.lvl", false},
        {"./data/Levels/mainmenu.lvl", false},
        {"./data/Levels/Level1.lvl", false},
        {"./data/Levels/MainMenu.lvl ", false},
    };
    for (const MenuLevelCase& c : cases)
        EXPECT_EQ(IsMenuLevel(c.path), c.menu) << c.path;
}
