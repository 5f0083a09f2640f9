#pragma once
#include <string>

#include "Core/IBase.h"
#include "Core/Singleton.h"

// The root of the running program: start-up, the frame loop, shutdown, and putting a loaded
// level into play or taking it out. (Stand-in: the names others call.)
class MainEngine : public IBase, public Singleton<MainEngine>
{
    VORLUNE_TYPE(MainEngine, "IBase")
    friend Singleton<MainEngine>;

public:
    ~MainEngine() override;

    virtual bool Initialize();
    void Run();
    void GameFrame();
    void EditorFrame();
    void Shutdown();
    // Every component's Initialize, the grids, the physics and collision lists.
    void StartGame();
    // Empties the systems' lists of the current level's components.
    void ClearSystems();
    void RestartSystems();
    void Quit();
    void PlayFromEditor();
    void StopPlaying();
    // The user's Documents folder with a trailing "/", or "" when there is none.
    static std::string GetDocumentsPath();
    // The folder of the checkpoint snapshots, ending in "/".
    const std::string& GetCheckpointFolder() const { return mCheckpointFolder; }

    std::string mCheckpointFolder;
    bool mRunning = true;

private:
    MainEngine() = default;
};
