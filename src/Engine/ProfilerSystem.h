#pragma once
#include <cstdint>

#include "Core/IBase.h"
#include "Core/Singleton.h"

// Writes the run report "./data/Profiler.txt": which modes (editor, game) ran frames. No timings.
class ProfilerSystem : public IBase, public Singleton<ProfilerSystem>
{
    VORLUNE_TYPE(ProfilerSystem, "IBase")
    friend Singleton<ProfilerSystem>;

public:
    static constexpr const char* kPath = "./data/Profiler.txt";

    // Starts a new report; always true.
    bool Initialize();
    // Counts the frame that just ran as an editor or a game frame.
    void EndFrame();
    // Appends a line for each mode in which frames ran.
    void WriteReport();

    int32_t mEditorFrames = 0;
    int32_t mGameFrames = 0;

private:
    ProfilerSystem() = default;
};
