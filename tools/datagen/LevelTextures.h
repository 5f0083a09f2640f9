#pragma once
#include <string>

// The pieces levels are built from, each painted at the proportions it is drawn at, under
// <data>/Textures/Level: a stone wall column, the checkpoint's lantern post, the tutorial's
// barricade, the lever's gate, the skull trap, a sign post, a hologram pad and the tutorial's sky.
// True when all were written.
bool WriteLevelTextures(const std::string& data);
