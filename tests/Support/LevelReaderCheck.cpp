/*
 * Wraps one component's JSON in a minimal level, loads it and checks that the load fails with at
 * most one new console line, the last line naming the level file.
 */
#include "Support/LevelReaderCheck.h"

#include <vector>

#include <gtest/gtest.h>

#include "Engine/Console.h"
#include "Space/Scene.h"
#include "Support/TempDataDir.h"

void ExpectLevelRefused(const TempDataDir& dir, const std::string& component)
{
    const std::string level = std::string(R"({"spaces": [{"name": "Main", "objects": [{"_type": "GameObject", )") +
                              R"("name": "Probe", "components": [)" + component + "]}]}]}";
    dir.Write("data/Levels/Bad.lvl", level);
    const size_t linesBefore = Console::Instance()->Lines().size();
    EXPECT_FALSE(Scene::Instance()->LoadLevel("./data/Levels/Bad.lvl")) << component;
    const std::vector<std::string> lines = Console::Instance()->Lines();
    // An empty log ends the check here, because back() needs at least one line.
    ASSERT_FALSE(lines.empty()) << component;
    EXPECT_NE(lines.back().find("Bad.lvl"), std::string::npos) << lines.back();
    EXPECT_LE(lines.size(), linesBefore + 1) << component;
}
