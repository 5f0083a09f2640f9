#pragma once
#include <cstdint>
#include <map>
#include <string>

#include <glm/vec2.hpp>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class IComp;

// The values of "./data/Settings.txt" and the program's run-time flags. Not in the singleton list:
// it lives to the end of the process.
class Settings : public IBase, public Singleton<Settings, false>
{
    VORLUNE_TYPE(Settings, "IBase")
    friend Singleton<Settings, false>;

public:
    static constexpr const char* kPath = "./data/Settings.txt";

    // Reads the file (missing or bad: one console line, defaults kept) and applies the window state.
    void Load();
    void Save();
    // The file's text as Save writes it.
    std::string ToFileText() const;
    // Reads the settings from a parsed file; a wrongly typed key keeps its default and is named in
    // one console line. Does not touch the window.
    void ReadFileValue(const nlohmann::json& j);

    void TogglePause();
    // Gives the component its class key from "ComponentsKeys", making a new key for a new name.
    void AssignComponentKey(IComp* component);
    void ApplyFullscreen();

    bool Initialize();
    void Update();
    void Shutdown();

    uint32_t mHighestUID = 0;
    int32_t mNextComponentKey = 0;
    bool mFastLoad = false;
    bool mPaused = false;
    bool mFullscreen = false;
    bool mDebugDraw = false;
    bool mConsoleToText = false;
    bool mInEditor = false;
    bool mLaunchedAsGame = false;
    bool mProfilerOn = true;
    bool mHotReload = true;
    bool mEditorViewport = false;
    bool mSpacePartitioning = false;
    bool mDrawPartitions = false;
    bool mDrawActivePartitions = false;
    bool mThreadedCollisions = false;
    bool mVsync = false;
    std::string mStartLevel = "./data/Levels/Logos.lvl";
    bool mVisualGrid = false;
    int32_t mGridSize = 100;
    float mCameraMoveSpeed = 5.0f;
    float mCameraRotateSpeed = 0.03f;
    glm::vec2 mCurrentResolution{1280.0f, 720.0f};
    std::map<std::string, int32_t> mComponentKeys;

private:
    Settings() = default;
    // Brings the window to the stored state (full screen or the stored resolution).
    void ApplyWindowState();
    // Shows and hides the pause-related spaces and pauses the camera's sound.
    void ApplyPauseToScene(bool justResumed);
};
