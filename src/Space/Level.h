#pragma once
#include <string>

#include "Core/IBase.h"

// The payload of a level resource: the level file's path. The scene reads and parses the file.
class Level : public IBase
{
    VORLUNE_TYPE(Level, "IBase")

public:
    explicit Level(const std::string& path = {}) : mPath(path) {}

    std::string mPath;
};
