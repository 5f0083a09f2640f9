/*
 * Builds a throwaway copy of the source tree's data folder and points HOME into the same temporary
 * root. The mDir member makes the root and enters it before the constructor body runs, so relative
 * ./data paths resolve to the copy. Levels and AddFont then work on that copy.
 */
#include "Support/ShippedDataDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Graphics/FontAtlas.h"
#include "Platform/FileSystem.h"

namespace fs = std::filesystem;

ShippedDataDir::ShippedDataDir()
{
    if (const char* home = std::getenv("HOME"))
        mHome = home;
    mDir.Write("home/Documents/.keep", "");
    setenv("HOME", (mDir.Root() + "/home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    const fs::path data = fs::path(mDir.Root()) / "data";
    // TempDataDir already made an empty data folder; it goes, so the copy creates the folder
    // itself.
    fs::remove_all(data);
    fs::copy(VORLUNE_SOURCE_DIR "/data", data, fs::copy_options::recursive);
    // A working copy that was run holds files no checkout has.
    std::error_code ignored;
    for (const char* runFile : {"Settings.txt", "Profiler.txt", "Console_output.txt", "temp", "Fonts"})
        fs::remove_all(data / runFile, ignored);
}

ShippedDataDir::~ShippedDataDir()
{
    setenv("HOME", mHome.c_str(), 1);
}

std::vector<std::string> ShippedDataDir::Levels() const
{
    std::vector<std::string> levels;
    for (const auto& entry : fs::directory_iterator(fs::path(mDir.Root()) / "data/Levels"))
        if (entry.path().extension() == ".lvl")
            levels.push_back("./data/Levels/" + entry.path().filename().string());
    // Directory iteration has no defined order, so the sort makes the list the same on each run.
    std::sort(levels.begin(), levels.end());
    return levels;
}

void ShippedDataDir::AddFont() const
{
    std::string font;
    // When the system font can't be read, nothing is written and no failure is raised.
    if (FileSystem::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf", font))
        mDir.Write(FontAtlas::kFontPath, font);
}
