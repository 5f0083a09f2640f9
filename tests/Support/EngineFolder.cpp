/*
 * Builds the temporary engine folder, pointing HOME into it on construction and putting the saved
 * value back on destruction.
 */
#include "Support/EngineFolder.h"

#include <cstdlib>

EngineFolder::EngineFolder(const std::string& startLevel)
{
    // The old value has to be read before setenv replaces it.
    if (const char* home = std::getenv("HOME"))
        mHome = home;
    setenv("HOME", mDir.Root().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    mDir.Write("home/.keep", "");
    mDir.CopyGameFolder("data/shaders");
    mDir.Write("data/Dialogues/.keep", "");
    mDir.Write("data/Levels/MainMenu.lvl", startLevel);
}

EngineFolder::~EngineFolder()
{
    setenv("HOME", mHome.c_str(), 1);
}
