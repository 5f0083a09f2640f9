#pragma once
#include <string>

// The breakables' pictures under <data>/Textures/Props: a wooden crate, a barrel (standing and on its side,
// 64 x 45) and the plank its
// pieces fly off as. True when all were written.
bool WritePropTextures(const std::string& data);
