#pragma once
#include <string>

// The pieces levels are built from, each painted at the proportions it is drawn at, under
// <data>/Textures/Level: a stone wall column, the checkpoint's lantern post, the tutorial's
// barricade (also the arenas' locks), the lever's gate, the skull trap, a sign post, a hologram
// projector, rows and columns of crystals, the final arena's platform, spike and rock, and the
// tutorial's sky.
// True when all were written.
bool WriteLevelTextures(const std::string& data);
