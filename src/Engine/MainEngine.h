#pragma once
#include <functional>
#include <string>

#include "Core/IBase.h"
#include "Core/Singleton.h"

// The root of the running program: start-up, the frame loop, shutdown, and putting a loaded
// level into play or taking it out. Main thread, except StartGame and ClearSystems, which the
// level-load and the editor's Play tasks also run on a worker while the main thread waits.
class MainEngine : public IBase, public Singleton<MainEngine>
{
    VORLUNE_TYPE(MainEngine, "IBase")
    friend Singleton<MainEngine>;

public:
    ~MainEngine() override;

    static constexpr const char* kCheckpointFolderName = "VorlunesCheckpoints/";
    static constexpr const char* kDataFolder = "./data";
    static constexpr const char* kTempFolder = "./data/temp";

    // Start-up; false as soon as a step fails (nothing is released or saved then).
    virtual bool Initialize();
    // The frame loop, until Quit.
    void Run();
    void GameFrame();
    void EditorFrame();
    void Shutdown();
    // Every component's Initialize, the grids, the physics and collision lists.
    void StartGame();
    // Empties the systems' lists of the current level's components.
    void ClearSystems();
    void RestartSystems();
    // Ends the loop after the current frame and removes the checkpoint folder.
    void Quit();
    void PlayFromEditor();
    void StopPlaying();
    // The user's Documents folder with a trailing "/", or "" when there is none.
    static std::string GetDocumentsPath();
    // The folder of the checkpoint snapshots, ending in "/".
    const std::string& GetCheckpointFolder() const { return mCheckpointFolder; }

    // Test seam: up to count passes of the loop (fewer once Quit ran), without the busy wait, each
    // leaving frameTime as the frame time of the next.
    void RunFrames(int count, double frameTime);
    // Test seam: told each numbered step of start-up ("start", 1 to 20) and shutdown ("shutdown",
    // 1 to 16) as it begins. Shutdown's step 16 is told before the singletons are deleted.
    using StepObserver = std::function<void(const char* phase, int step)>;
    static inline StepObserver sStepObserver;

    // The program's arguments: "--editor" starts in the editor; anything else gets one console
    // line and is ignored. Before Initialize.
    void ReadArguments(int argc, const char* const* argv);

    std::string mCheckpointFolder;
    bool mRunning = true;
    // Set by "--editor": editor frames from the first one, the game not started.
    bool mStartInEditor = false;

private:
    MainEngine() = default;
    // One pass of the loop: frame start, the game or editor frame, profiler and frame end.
    void RunPass();
    // The window's size read back, the SDL events, and Quit when they asked for it.
    void PumpInput();
    // The editor's autosave: in editor mode the level and the collision tables every 15 s.
    void Autosave();
    // Both space passes of the game frame, and the editor frame's one.
    void UpdateSpaces();
    void RemoveCheckpointFolder() const;
    static void Step(const char* phase, int step);
};
