#pragma once
#include <string>

// The shipped levels' sprite pictures under <data>/Textures: ground tiles, a glowing crystal, a
// soft cloud, a round porthole (a mask) and the stripes seen through it. True when all were written.
bool WriteSpriteTextures(const std::string& data);
