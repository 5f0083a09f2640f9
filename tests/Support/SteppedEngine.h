#pragma once
#include <string>
#include <utility>
#include <vector>

#include <SDL2/SDL_scancode.h>

#include "Support/TempDataDir.h"

class GameObject;

// The real engine started in game mode on one level written into a temporary data folder, then
// stepped frame by frame at a fixed frame time (1/60 s unless told otherwise). Keys go in as real
// SDL events, read by the next frame's input. One at a time: the engine is process-wide.
class SteppedEngine
{
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    // levelFile: the name under data/Levels/ (the level's path is then "./data/Levels/" + levelFile).
    // extraFiles: more files (path under the data folder's root, text) written before the start,
    // such as the collision tables.
    using Files = std::vector<std::pair<std::string, std::string>>;
    SteppedEngine(const std::string& levelFile, const std::string& levelText, const Files& extraFiles = {});
    // Shuts the engine down (every singleton goes) and puts back the home folder and start level.
    ~SteppedEngine();
    SteppedEngine(const SteppedEngine&) = delete;
    SteppedEngine& operator=(const SteppedEngine&) = delete;

    // The start-up went through.
    bool Started() const { return mStarted; }
    void Step(int frames = 1, double frameTime = kFrameTime);
    void KeyDown(SDL_Scancode key);
    void KeyUp(SDL_Scancode key);
    // 1 left, 3 right.
    void MouseButton(int button, bool down);
    // A virtual game controller, opened by the next frame's input; pad input goes to it.
    void PlugController();
    void PadButton(int button, bool down);
    // Raw SDL axis values (the left stick's y is positive down).
    void PadAxis(int axis, int value);

    // By name in the first space; null when absent.
    static GameObject* Find(const std::string& objectName);
    // The console's lines (the last 100) that contain the text.
    static std::vector<std::string> ConsoleLinesWith(const std::string& text);
    const TempDataDir& Data() const { return mDir; }

private:
    TempDataDir mDir;
    std::string mHome;
    std::string mStartLevel;
    bool mStarted = false;
    int mController = -1; // instance id of the plugged controller
};
