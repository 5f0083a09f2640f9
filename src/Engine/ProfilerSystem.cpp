/*
 * Counts editor and game frames while profiling is on and turns the two counts into a short text
 * report. Initialize clears the previous run's file, EndFrame counts, and WriteReport adds a line
 * per mode used.
 */
#include "Engine/ProfilerSystem.h"

#include <cstdio>
#include <string>

#include "Engine/Settings.h"
#include "Platform/FileSystem.h"

bool ProfilerSystem::Initialize()
{
    // Removed even with profiling off, so an earlier run's report cannot pass for this one's.
    FileSystem::RemoveFile(kPath);
    // The report's own message is the one line of a failed write.
    std::string reason;
    if (Settings::Instance()->mProfilerOn && !FileSystem::WriteFileAtomic(kPath, "PROFILER IN INITIALIZE\n", &reason))
        std::printf("Could not open the meta file\n");
    return true;
}

void ProfilerSystem::EndFrame()
{
    if (!Settings::Instance()->mProfilerOn)
        return;
    if (Settings::Instance()->mInEditor)
        ++mEditorFrames;
    else
        ++mGameFrames;
}

void ProfilerSystem::WriteReport()
{
    if (!Settings::Instance()->mProfilerOn)
        return;
    std::string report;
    FileSystem::ReadFile(kPath, report); // a report removed meanwhile starts again from here
    if (mEditorFrames != 0)
        report += "PROFILER IN EDITOR\n";
    if (mGameFrames != 0)
        report += "PROFILER IN GAME\n";
    std::string reason;
    if (!FileSystem::WriteFileAtomic(kPath, report, &reason))
        std::printf("Could not open the meta file\n");
}
