#pragma once
#include <string>

// The breakables' pictures under <data>/Textures/Props: a wooden crate, a barrel and the plank its
// pieces fly off as. True when all were written.
bool WritePropTextures(const std::string& data);
