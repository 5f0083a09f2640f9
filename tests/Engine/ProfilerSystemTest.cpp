/*
 * Checks the report that ProfilerSystem leaves in data/Profiler.txt: Initialize replaces an old
 * file with its own line, EndFrame counts a frame for the mode given by Settings::mInEditor, and
 * WriteReport adds one line for each mode that had frames. The counts and flags live in
 * singletons, so the tests set and restore them by hand.
 */
#include <gtest/gtest.h>

#include "Engine/ProfilerSystem.h"
#include "Engine/Settings.h"
#include "Support/TempDataDir.h"

namespace
{
struct ProfilerCase
{
    const char* label;
    std::vector<bool> framesInEditor; // one entry a frame
    const char* report;
};

TEST(ProfilerSystem, ReportNamesTheModesThatRan)
{
    const ProfilerCase cases[] = {
        {"no frames", {}, "PROFILER IN INITIALIZE\n"},
        {"game only", {false, false}, "PROFILER IN INITIALIZE\nPROFILER IN GAME\n"},
        {"editor only", {true}, "PROFILER IN INITIALIZE\nPROFILER IN EDITOR\n"},
        {"game then editor: editor line first", {false, true, false},
         "PROFILER IN INITIALIZE\nPROFILER IN EDITOR\nPROFILER IN GAME\n"},
    };
    ProfilerSystem* profiler = ProfilerSystem::Instance();
    for (const ProfilerCase& c : cases)
    {
        TempDataDir dir;
        dir.Write("data/Profiler.txt", "an old report\n");
        // The profiler outlives the case, so frames left from the case before would add lines to
        // this report.
        profiler->mEditorFrames = profiler->mGameFrames = 0;
        EXPECT_TRUE(profiler->Initialize());
        EXPECT_EQ(dir.Read("data/Profiler.txt"), "PROFILER IN INITIALIZE\n") << c.label;
        for (bool editor : c.framesInEditor)
        {
            Settings::Instance()->mInEditor = editor;
            profiler->EndFrame();
        }
        profiler->WriteReport();
        EXPECT_EQ(dir.Read("data/Profiler.txt"), c.report) << c.label;
    }
    Settings::Instance()->mInEditor = false;
}

TEST(ProfilerSystem, FlagOffWritesAndCountsNothing)
{
    TempDataDir dir;
    ProfilerSystem* profiler = ProfilerSystem::Instance();
    profiler->mEditorFrames = profiler->mGameFrames = 0;
    Settings::Instance()->mProfilerOn = false;
    // With the flag off, a report from an earlier run still has to disappear.
    dir.Write("data/Profiler.txt", "old\n");
    profiler->Initialize();
    profiler->EndFrame();
    profiler->WriteReport();
    Settings::Instance()->mProfilerOn = true;
    EXPECT_FALSE(dir.Exists("data/Profiler.txt"));
    EXPECT_EQ(profiler->mGameFrames, 0);
}
} // namespace
