#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Support/ConsoleWatch.h"
#include "Support/EventInput.h"
#include "Support/ShippedDataDir.h"
#include "Support/Wait.h"

// The shipped game as `Vorlune` runs it: the whole data folder copied to a temporary working
// directory (with the font `make run` puts there), started by MainEngine::ReadArguments and
// Initialize on its own start level, then stepped frame by frame at 1/60 s with input as real SDL
// events. Every console line is watched: one that reports a missing resource is kept, with the
// level it came in. Screenshots of the window go to the test output folder. One at a time: the
// engine is process-wide.
class PlaythroughRig : public EventInput
{
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    // shots: the folder under OutputFolder() its screenshots go to (emptied of earlier ones).
    // window: the size of the game's window, kept in the settings file the game reads at start
    // (none is written for the default size: the first run of a player).
    explicit PlaythroughRig(const std::string& shots, int windowWidth = 1280, int windowHeight = 720);
    // Shuts the game down when the test has not.
    ~PlaythroughRig();
    PlaythroughRig(const PlaythroughRig&) = delete;
    PlaythroughRig& operator=(const PlaythroughRig&) = delete;

    bool Started() const { return mStarted; }
    // The loop goes on (no quit asked).
    static bool Running();
    // Frames with the input held (changes sent before the first); fewer once the game quit.
    void Step(int frames, const InputFrame& input = {});
    // Steps with the input held until done answers true, at most maxFrames (fewer once the game
    // quit); the failure names what was waited for.
    testing::AssertionResult StepUntil(const std::function<bool()>& done, int maxFrames, const std::string& what,
                                       const InputFrame& input = {});
    testing::AssertionResult StepUntil(const std::function<bool()>& done, int maxFrames, const InputFrame& input = {})
    {
        return StepUntil(done, maxFrames, "the condition", input);
    }
    // Steps until the level is in play (the load done and its first frame run).
    testing::AssertionResult StepUntilLevel(const std::string& levelPath, int maxFrames, const InputFrame& input = {});
    // The game's shutdown as `Vorlune` runs it after its loop; the level's spaces are let go first
    // (a game-mode shutdown leaves them to the process's end). Answers the shutdown steps told,
    // in order.
    std::vector<int> Shutdown();

    // The level in play, its path with "/" only, as the file system reads it (the menus spell
    // some with a backslash).
    static std::string Level();
    // The console lines that reported a missing resource so far, each after its level.
    const std::vector<std::string>& Missing() const { return mMissing; }
    // Every console line so far (the whole log, kept when the game shut down).
    const std::vector<std::string>& ConsoleLog();

    // The window's last frame as "<NN>-<name>.png" (NN counts the shots) in the shots folder;
    // the file's path, or "" when it could not be written.
    std::string Screenshot(const std::string& name);
    // With $VORLUNE_DOCS_PICTURES set (not "0"), the screenshot also becomes docs/<name>.png in
    // the source tree, the README's pictures; its path there, or "" (not asked, or not written).
    std::string DocsPicture(const std::string& name);
    static bool DocsPictures();
    // $TEST_OUTPUT_DIR, or "playthrough" beside the game's binary in the build folder.
    static std::string OutputFolder();

    ShippedDataDir& Data() { return mData; }

private:
    void Watch();

    ShippedDataDir mData;
    ConsoleWatch mWatch;
    std::vector<std::string> mMissing;
    std::vector<std::string> mLog;
    bool mStarted = false;
    bool mShutDown = false;
    std::string mShotFolder;
    int mShots = 0;
};
