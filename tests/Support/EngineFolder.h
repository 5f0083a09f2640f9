#pragma once
#include <string>

#include "Support/TempDataDir.h"

// A temporary data folder and home for a whole engine run: the game's shaders, a dialogue folder
// and the given start level as "data/Levels/MainMenu.lvl" (what the engine reads without a
// resource list). HOME points into it for the object's lifetime.
class EngineFolder
{
public:
    explicit EngineFolder(const std::string& startLevel);
    ~EngineFolder();
    EngineFolder(const EngineFolder&) = delete;
    EngineFolder& operator=(const EngineFolder&) = delete;

    TempDataDir& Dir() { return mDir; }

private:
    TempDataDir mDir;
    std::string mHome;
};
