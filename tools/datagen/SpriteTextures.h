#pragma once
#include <string>

// The shipped levels' sprite pictures under <data>/Textures: ground tiles, a glowing crystal, a
// soft cloud, a round porthole (a mask) and the stripes seen through it. True when all were written.
// And the intro's logos (WriteLogoTextures into the Textures folder).
bool WriteSpriteTextures(const std::string& data);
bool WriteLogoTextures(const std::string& folder);
// The gameplay levels' backdrops (sky, far and near layers of the city and the forest) and the
// city's roof slabs, under <data>/Textures/Backdrops.
bool WriteBackdropTextures(const std::string& data);
