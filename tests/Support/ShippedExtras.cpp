/*
 * Turns the source tree's data into Extras for a SteppedEngine, in two sizes. Both builders take
 * the resource list from ListedResources and the font from AddFont; Resources derives the files to
 * copy from that list and the .anim texts, while DataFolder walks the whole folder. Game files are
 * only named here, and the engine's constructor copies them; the font and the listed levels carry
 * their bytes along.
 */
#include "Support/ShippedExtras.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "Graphics/FontAtlas.h"
#include "Platform/FileSystem.h"

namespace fs = std::filesystem;

namespace
{
// The shipped resource list's lines but the levels.
std::vector<std::string> ListedResources()
{
    std::vector<std::string> resources;
    std::istringstream list(ShippedExtras::GameFile("data/EditorResources.meta"));
    // Level lines are left out because the engine's constructor writes a list of its own, with its
    // start level ahead of these.
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line.find("/Levels/") == std::string::npos)
            resources.push_back(line);
    return resources;
}

void AddFont(SteppedEngine::Extras& extras)
{
    std::string font;
    // EXPECT lets the function go on: an unreadable font fails the test, but the entry is still
    // added.
    EXPECT_TRUE(FileSystem::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf", font));
    extras.files.push_back({FontAtlas::kFontPath, font});
}
} // namespace

namespace ShippedExtras
{
std::string GameFile(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(FileSystem::ReadFile(std::string(VORLUNE_SOURCE_DIR) + "/" + path, bytes)) << path;
    return bytes;
}

SteppedEngine::Extras Resources()
{
    SteppedEngine::Extras extras;
    extras.resources = ListedResources();
    // substr(2) drops the leading "./", so "./data/x" becomes "data/x", relative to the source
    // tree.
    for (const std::string& resource : extras.resources)
        extras.gameFiles.push_back(FileSystem::NativePath(resource.substr(2)));
    // Every listed skeleton's sources, which its ".anim" names (the atlas names its image, which
    // is listed too).
    for (const std::string& resource : extras.resources)
        if (resource.size() > 5 && resource.compare(resource.size() - 5, 5, ".anim") == 0)
        {
            std::istringstream anim(GameFile(resource.substr(2)));
            // rfind at position 0 tests the prefix alone: only lines that begin with "./" count as
            // paths.
            for (std::string line; std::getline(anim, line);)
                if (line.rfind("./", 0) == 0)
                    extras.gameFiles.push_back(FileSystem::NativePath(line.substr(2)));
        }
    for (const char* file : {"data/Dialogues/Dialogues.json", "data/CollisionGroups.txt", "data/CollisionTable.txt"})
        extras.gameFiles.push_back(file);
    AddFont(extras);
    return extras;
}

SteppedEngine::Extras DataFolder(const std::vector<std::string>& levels)
{
    SteppedEngine::Extras extras;
    const fs::path root(VORLUNE_SOURCE_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root / "data"))
    {
        // The generic form has forward slashes, which the prefix tests below rely on. The resource
        // list, the settings and the shaders are skipped because the engine's constructor puts
        // them in place itself.
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (entry.is_regular_file() && relative.rfind("data/Levels/", 0) != 0 && relative.rfind("data/shaders/", 0) != 0 &&
            relative != "data/EditorResources.meta" && relative != "data/Settings.txt")
            extras.gameFiles.push_back(relative);
    }
    extras.resources = ListedResources();
    for (const std::string& level : levels)
        extras.listedFiles.push_back({"data/Levels/" + level, GameFile("data/Levels/" + level)});
    AddFont(extras);
    return extras;
}
} // namespace ShippedExtras
