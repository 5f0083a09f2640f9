#pragma once
#include <string>

class TempDataDir;

// Writes a level whose one object carries the component (its JSON) and expects the level reader to
// refuse the level with one console line naming the file. Leaves the scene as the refusal left it.
void ExpectLevelRefused(const TempDataDir& dir, const std::string& component);
