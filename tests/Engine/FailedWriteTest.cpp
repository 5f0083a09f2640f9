#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Engine/ProfilerSystem.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Space/SnapshotWriter.h"
#include "Support/ConsoleWatch.h"
#include "Support/TempDataDir.h"

namespace
{
size_t CountLines(const std::string& text)
{
    size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

// A write that fails says so in one line, on the console or on standard output, never twice in
// two places. Every case writes into a data folder that is gone.
TEST(FailedWrite, OneFailedWriteIsOneLine)
{
    struct Case
    {
        const char* what;
        std::function<void()> write;
        const char* line; // the line, on the console or standard output
    };
    const std::vector<Case> cases = {
        {"the resource list", [] { ResourceManager::Instance()->SaveMetaFile(); }, "Could not open the meta file\n"},
        {"the profiler's first line", [] { ProfilerSystem::Instance()->Initialize(); },
         "Could not open the meta file\n"},
        {"the profiler's report", [] { ProfilerSystem::Instance()->WriteReport(); }, "Could not open the meta file\n"},
        {"a checkpoint snapshot",
         [] {
             SnapshotWriter::Instance().Post("./data/cp/Snapshot.lvl", nlohmann::json::object());
             SnapshotWriter::Instance().WaitFor("./data/cp/Snapshot.lvl");
         },
         "Checkpoint snapshot ./data/cp/Snapshot.lvl could not be written: cannot create the temporary file"},
    };
    Settings::Instance()->mProfilerOn = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDataDir dir;
        std::filesystem::remove_all(std::filesystem::path(dir.Root()) / "data");
        ConsoleWatch console;
        console.NewLines();
        ::testing::internal::CaptureStdout();
        c.write();
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::vector<std::string> lines = console.NewLines();
        // Console lines go to standard output as well.
        EXPECT_EQ(CountLines(out), 1u) << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        EXPECT_LE(lines.size(), 1u);
    }
}
} // namespace
