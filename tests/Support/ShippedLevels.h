#pragma once

// The shipped levels the end-to-end tests go through, by the paths the game gives them.
namespace ShippedLevels
{
inline constexpr const char* kLogos = "./data/Levels/Logos.lvl";
inline constexpr const char* kMainMenu = "./data/Levels/MainMenu.lvl";
inline constexpr const char* kTutorial = "./data/Levels/Tutorial.lvl";
inline constexpr const char* kCity = "./data/Levels/CityLevel.lvl";
inline constexpr const char* kForest = "./data/Levels/ForestLevel.lvl";
inline constexpr const char* kHoverBoard = "./data/Levels/HoverBoardLevel.lvl";
inline constexpr const char* kFinalArena = "./data/Levels/FinalArena.lvl";
inline constexpr const char* kCredits = "./data/Levels/Credits.lvl";
inline constexpr const char* kGameOverMenu = "./data/Levels/GameOverMenu.lvl";
} // namespace ShippedLevels
