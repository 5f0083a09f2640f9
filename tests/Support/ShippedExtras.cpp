#include "Support/ShippedExtras.h"

#include <filesystem>
#include <set>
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
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line.find("/Levels/") == std::string::npos)
            resources.push_back(line);
    return resources;
}

void AddFont(SteppedEngine::Extras& extras)
{
    std::string font;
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
    std::set<std::string> copied;
    const auto copy = [&](const std::string& file) {
        if (copied.insert(file).second)
            extras.gameFiles.push_back(file);
    };
    for (const std::string& resource : extras.resources)
    {
        const std::string file = FileSystem::NativePath(resource.substr(2));
        copy(file);
        // A skeleton's list names its sources (the skeleton and its atlas), read when it loads.
        if (file.size() > 5 && file.compare(file.size() - 5, 5, ".anim") == 0)
        {
            std::istringstream sources(GameFile(file));
            for (std::string line; std::getline(sources, line);)
                if (line.rfind("./", 0) == 0)
                    copy(line.substr(2));
        }
    }
    // Archetypes the game makes by name while it plays (the dash bars, the laser), off the list.
    for (const auto& entry : fs::directory_iterator(fs::path(VORLUNE_SOURCE_DIR) / "data/Archetypes"))
        if (entry.is_regular_file())
            copy("data/Archetypes/" + entry.path().filename().string());
    for (const char* file : {"data/Dialogues/Dialogues.json", "data/CollisionGroups.txt", "data/CollisionTable.txt"})
        copy(file);
    AddFont(extras);
    return extras;
}

SteppedEngine::Extras DataFolder(const std::vector<std::string>& levels)
{
    SteppedEngine::Extras extras;
    const fs::path root(VORLUNE_SOURCE_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root / "data"))
    {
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
