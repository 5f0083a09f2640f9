/*
 * Checks how Settings reads and writes data/Settings.txt and how it hands out component keys. The
 * fixture puts the singleton back to known values, each test writes a file into a temporary
 * folder, calls Load or Save, and then looks at the fields, the saved text or the console. Two
 * table-driven suites cover damaged files, which must leave the defaults in place, and key tables
 * whose arrays and count disagree.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/IComp.h"
#include "Core/Singleton.h"
#include "Engine/Console.h"
#include "Engine/Settings.h"
#include "Support/TempDataDir.h"

namespace
{
// Settings is a process-wide singleton: put every field back to its default between tests.
class SettingsTest : public ::testing::Test
{
protected:
    // The other systems too: what an earlier test of this process made (a window, the console's
    // lines) is not part of these.
    void SetUp() override
    {
        DeleteAllSingletons();
        Reset();
    }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        // The damaged-file cases compare against these values (grid 100, width 1280, move speed
        // 5), so the two places have to change together.
        Settings& s = *Settings::Instance();
        s.mHighestUID = 0;
        s.mNextComponentKey = 0;
        s.mFastLoad = s.mPaused = s.mFullscreen = s.mDebugDraw = s.mConsoleToText = false;
        s.mInEditor = s.mLaunchedAsGame = false;
        s.mProfilerOn = s.mHotReload = true;
        s.mEditorViewport = s.mSpacePartitioning = s.mDrawPartitions = s.mDrawActivePartitions = false;
        s.mThreadedCollisions = s.mVsync = s.mVisualGrid = false;
        s.mStartLevel = "./data/Levels/Logos.lvl";
        s.mGridSize = 100;
        s.mCameraMoveSpeed = 5.0f;
        s.mCameraRotateSpeed = 0.03f;
        s.mCurrentResolution = {1280.0f, 720.0f};
        s.mComponentKeys.clear();
    }
    TempDataDir dir;
};

TEST_F(SettingsTest, LoadThenSaveGivesTheSameBytes)
{
    // The comparison is byte for byte, so the fixture file must already be in the form Save
    // writes, down to key order, indentation and the digits of floats.
    const std::string expected = ReadFixture("settings/full.txt");
    dir.Write("data/Settings.txt", expected);
    Settings::Instance()->Load();
    Settings::Instance()->Save();
    EXPECT_EQ(dir.Read("data/Settings.txt"), expected);
    // Saving twice shows that Save does not alter the settings it writes.
    Settings::Instance()->Save();
    EXPECT_EQ(dir.Read("data/Settings.txt"), expected);

    Settings& s = *Settings::Instance();
    EXPECT_TRUE(s.mFastLoad);
    EXPECT_EQ(s.mGridSize, 64);
    EXPECT_EQ(s.mCurrentResolution.x, 1600.0f);
    EXPECT_EQ(s.mComponentKeys.at("Collider"), 1);
    EXPECT_EQ(s.mNextComponentKey, 2);
}

TEST_F(SettingsTest, DefaultsWrittenInTheFileForm)
{
    Settings::Instance()->Save();
    const std::string text = dir.Read("data/Settings.txt");
    // The field is a float: 0.03f widened to double prints as 0.029999999329447746, and the file
    // carries those digits.
    EXPECT_NE(text.find("\"camera_rotate_speed\": 0.029999999329447746,"), std::string::npos);
    EXPECT_NE(text.find("\"current_res.x\": 1280.0,"), std::string::npos);
    EXPECT_NE(text.find("\"ComponentsKeys\": {\n        \"count\": 0,\n        \"mLastKey\": 0\n    },"), std::string::npos);
    // The file says true although Reset left mInEditor false; the next test shows that reading it
    // back still starts the game.
    EXPECT_NE(text.find("\"inEditor\": true"), std::string::npos);
    EXPECT_NE(text.back(), '\n');
}

TEST_F(SettingsTest, InEditorInTheFileStillStartsTheGame)
{
    dir.Write("data/Settings.txt", R"({"inEditor": true})");
    Settings::Instance()->Load();
    EXPECT_FALSE(Settings::Instance()->mInEditor);
    EXPECT_TRUE(Settings::Instance()->mLaunchedAsGame);
}

struct BadFileCase
{
    const char* label;
    const char* contents; // null: no file at all
    // Whether Load must add a line to the console; only the valid file stays quiet.
    bool consoleLine;
};

class SettingsBadFile : public SettingsTest, public ::testing::WithParamInterface<BadFileCase>
{
};

TEST_P(SettingsBadFile, GivesOneLineAndTheDefaults)
{
    const BadFileCase& c = GetParam();
    if (c.contents)
        dir.Write("data/Settings.txt", c.contents);
    Console::Instance()->Print("marker\n");
    Settings::Instance()->Load();
    auto lines = Console::Instance()->Lines();
    // Searching from the end makes the distance to the marker the number of lines Load printed: 0
    // if the marker is still last, 1 if one line follows it.
    auto marker = std::find(lines.rbegin(), lines.rend(), "marker\n");
    ASSERT_NE(marker, lines.rend());
    EXPECT_EQ(marker - lines.rbegin(), c.consoleLine ? 1 : 0) << c.label;

    Settings& s = *Settings::Instance();
    EXPECT_EQ(s.mGridSize, 100) << c.label;
    EXPECT_FALSE(s.mFullscreen) << c.label;
    EXPECT_EQ(s.mCurrentResolution.x, 1280.0f) << c.label;
    EXPECT_EQ(s.mCameraMoveSpeed, 5.0f) << c.label;
    // Starting as the game doesn't depend on the file: Reset cleared this flag, and Load sets it
    // even when there is nothing to read.
    EXPECT_TRUE(s.mLaunchedAsGame) << c.label;
}

// The "wrong types" case holds four bad values and still gives one line, so the message is not
// repeated for each value. In the truncated case GridSize 64 stands complete before the break, yet
// the grid stays at 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBadFile,
    ::testing::Values(BadFileCase{"missing", nullptr, true}, BadFileCase{"empty", "", true},
                      BadFileCase{"truncated", R"({"GridSize": 64, "fullscr)", true},
                      BadFileCase{"not an object", "[1, 2, 3]", true},
                      BadFileCase{"wrong types", R"({"GridSize": "big", "fullscreen": 1, "current_res.x": null,
                                    "camera_move_speed": [1]})", true},
                      BadFileCase{"wrongly typed keys block",
                                  R"({"ComponentsKeys": {"mLastKey": "x", "count": "y"}})", true},
                      BadFileCase{"valid and empty", "{}", false}),
    [](const auto& info) {
        std::string n = info.param.label;
        // gtest accepts only letters, digits and underscores in these names, so "not an object"
        // becomes "not_an_object". The cast is needed because isalnum is undefined for negative
        // char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

struct KeysCase
{
    const char* label;
    const char* keys; // the "ComponentsKeys" value
    int nextKey;
    std::map<std::string, int32_t> map;
};

class SettingsComponentKeys : public SettingsTest, public ::testing::WithParamInterface<KeysCase>
{
};

TEST_P(SettingsComponentKeys, ReadsWithinTheArrays)
{
    const KeysCase& c = GetParam();
    dir.Write("data/Settings.txt", std::string(R"({"ComponentsKeys": )") + c.keys + "}");
    Settings::Instance()->Load();
    EXPECT_EQ(Settings::Instance()->mNextComponentKey, c.nextKey) << c.label;
    EXPECT_EQ(Settings::Instance()->mComponentKeys, c.map) << c.label;
}

// Names and keys are paired only as far as count and both arrays reach: count 9 with the names A
// and B and the single key 4 gives just A = 4. A key of 2.9 is cut to 2, and true becomes 1.
// Without mLastKey the block is skipped, even with a complete pair in it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsComponentKeys,
    ::testing::Values(
        KeysCase{"no mLastKey reads nothing", R"({"CompName": ["A"], "Key": [3], "count": 1})", 0, {}},
        KeysCase{"count 0 still sets the next key", R"({"count": 0, "mLastKey": 7})", 7, {}},
        KeysCase{"fraction and bool keys", R"({"CompName": ["A", "B"], "Key": [2.9, true], "count": 2, "mLastKey": 5})",
                 5, {{"A", 2}, {"B", 1}}},
        KeysCase{"count beyond the arrays", R"({"CompName": ["A", "B"], "Key": [4], "count": 9, "mLastKey": 5})", 5,
                 {{"A", 4}}},
        KeysCase{"arrays missing", R"({"count": 3, "mLastKey": 1})", 1, {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(SettingsTest, NewComponentNamesGetTheNextKey)
{
    IComp a, b, c;
    a.SetName("Renderable");
    b.SetName("Collider");
    c.SetName("Renderable");
    Settings::Instance()->AssignComponentKey(&a);
    Settings::Instance()->AssignComponentKey(&b);
    // Renderable is known by now, so it gets its key 0 again and the next free key stays 2.
    Settings::Instance()->AssignComponentKey(&c);
    EXPECT_EQ(a.mCompKey, 0);
    EXPECT_EQ(b.mCompKey, 1);
    EXPECT_EQ(c.mCompKey, 0);
    EXPECT_EQ(Settings::Instance()->mNextComponentKey, 2);
}
} // namespace
