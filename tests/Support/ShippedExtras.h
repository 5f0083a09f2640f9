#pragma once
#include <string>
#include <vector>

#include "Support/SteppedEngine.h"

// The shipped game's data around a shipped level the stepped engine starts on (the level itself is
// the engine's to write). Both sets hold the shipped resource list but its levels, loaded at start,
// and the font datagen puts in place.
namespace ShippedExtras
{
// A file of the game's own tree, e.g. "data/Levels/MainMenu.lvl"; a test failure when unreadable.
std::string GameFile(const std::string& path);
// Only the listed resources' files, the sources their skeletons name, the archetypes, the dialogues
// and the collision tables.
SteppedEngine::Extras Resources();
// The whole data folder but its levels, shaders, resource list and settings; the levels named
// (files under data/Levels/) are written and listed ahead of the start level.
SteppedEngine::Extras DataFolder(const std::vector<std::string>& levels = {});
} // namespace ShippedExtras
