#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Support/EventInput.h"
#include "Support/TempDataDir.h"
#include "Support/Wait.h"

class GameObject;

// The real engine started in game mode on one level written into a temporary data folder, then
// stepped frame by frame at a fixed frame time (1/60 s unless told otherwise). Keys go in as real
// SDL events, read by the next frame's input. One at a time: the engine is process-wide.
class SteppedEngine : public EventInput
{
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    // What a level needs besides itself, in place before the engine starts.
    struct Extras
    {
        // Files below the data folder's root, e.g. {"data/Archetypes/Hitbox.archetype", text}.
        std::vector<std::pair<std::string, std::string>> files;
        // Paths added to the resource list after the level (loaded at start, e.g. archetypes).
        std::vector<std::string> resources;
        // Files of the game's own tree copied to the same place, e.g. "data/CollisionTable.txt".
        std::vector<std::string> gameFiles;
        // Files written and listed ahead of the level.
        std::vector<std::pair<std::string, std::string>> listedFiles;

        // The other's files and resources after these ones.
        void Append(const Extras& more)
        {
            files.insert(files.end(), more.files.begin(), more.files.end());
            resources.insert(resources.end(), more.resources.begin(), more.resources.end());
            gameFiles.insert(gameFiles.end(), more.gameFiles.begin(), more.gameFiles.end());
            listedFiles.insert(listedFiles.end(), more.listedFiles.begin(), more.listedFiles.end());
        }
    };

    // levelFile: the name under data/Levels/ (the level's path is then "./data/Levels/" + levelFile).
    // resources: further files (path under the data folder's parent, text) written and listed as
    // resources to load at start, such as archetypes.
    using Files = std::vector<std::pair<std::string, std::string>>;
    SteppedEngine(const std::string& levelFile, const std::string& levelText, const Files& resources = {});
    SteppedEngine(const std::string& levelFile, const std::string& levelText, const Extras& extras);
    // Shuts the engine down (every singleton goes) and puts back the home folder and start level.
    ~SteppedEngine();
    SteppedEngine(const SteppedEngine&) = delete;
    SteppedEngine& operator=(const SteppedEngine&) = delete;

    // The start-up went through.
    bool Started() const { return mStarted; }
    void Step(int frames = 1, double frameTime = kFrameTime);
    // Frames until done answers true, at most maxFrames; the failure names what was waited for.
    testing::AssertionResult StepUntil(const std::function<bool()>& done, int maxFrames, const std::string& what,
                                       double frameTime = kFrameTime);
    // Asks the X server for a window of that size and steps frames until the game reads it (the
    // answer comes from outside the frame loop); a failure when it never does.
    testing::AssertionResult ResizeWindow(int width, int height);
    // One pass of the loop on that frame time as the frame-rate controller hands it out (clamped
    // in slow motion), whatever engine is running.
    static void RunFrame(double frameTime = kFrameTime);

    // By name in the first space; null when absent.
    static GameObject* Find(const std::string& objectName);
    // The console's lines (the last 100) that contain the text.
    static std::vector<std::string> ConsoleLinesWith(const std::string& text);
    const TempDataDir& Data() const { return mDir; }
    // Seeds the random generator now and for the next engine's start, which seeds it from the clock
    // otherwise; an engine starts on a fixed seed when none was given.
    static void SeedRandom(unsigned seed);

private:
    static constexpr unsigned kStartSeed = 1;
    static inline unsigned sStartSeed = kStartSeed;

    TempDataDir mDir;
    std::string mHome;
    std::string mStartLevel;
    bool mStarted = false;
};
