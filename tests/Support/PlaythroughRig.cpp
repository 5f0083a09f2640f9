/*
 * Runs the full game on a copy of its data and records what it prints and shows. The constructor
 * prepares the data, environment and shot folder before it starts the engine, as the engine reads
 * them on the way up. Each frame is followed by Watch, which moves new console lines into the log
 * and notes missing resources. Shutdown takes the engine down once and keeps the log readable
 * afterwards; screenshots need the engine still up.
 */
#include "Support/PlaythroughRig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <GL/glew.h>
#include <stb/stb_image_write.h>

#include "Engine/Console.h"
#include "Engine/MainEngine.h"
#include "Engine/Window.h"
#include "Space/Scene.h"
#include "Support/SteppedEngine.h"

namespace fs = std::filesystem;

// The settings file comes with the first exit: a first run does not find it.
PlaythroughRig::PlaythroughRig(const std::string& shots, int windowWidth, int windowHeight)
    : mWatch({"Settings.txt"}), mShotFolder((fs::path(OutputFolder()) / shots).string())
{
    mData.AddFont();
    if (windowWidth != 1280 || windowHeight != 720)
        mData.Dir().Write("data/Settings.txt", "{\"current_res.x\": " + std::to_string(windowWidth) +
                                                   ", \"current_res.y\": " + std::to_string(windowHeight) + "}");
    // A driver chosen by the user is kept; otherwise SDL's dummy driver lets the game run without
    // a sound device.
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    // With an error code these calls report failure without throwing; a folder that could not be
    // made shows later as an empty path from Screenshot.
    std::error_code ignored;
    fs::create_directories(mShotFolder, ignored);
    for (const auto& entry : fs::directory_iterator(mShotFolder, ignored))
        if (entry.path().extension() == ".png")
            fs::remove(entry.path(), ignored);

    MainEngine* engine = MainEngine::Instance();
    const char* argv[] = {"Vorlune"};
    engine->ReadArguments(1, argv);
    mStarted = engine->Initialize();
    Watch();
}

PlaythroughRig::~PlaythroughRig()
{
    if (mStarted && !mShutDown)
        Shutdown();
}

bool PlaythroughRig::Running()
{
    return MainEngine::Instance()->mRunning;
}

void PlaythroughRig::Step(int frames, const InputFrame& input)
{
    Hold(input);
    for (int i = 0; i < frames && Running(); ++i)
    {
        SteppedEngine::RunFrame(kFrameTime);
        Watch();
    }
}

testing::AssertionResult PlaythroughRig::StepUntil(const std::function<bool()>& done, int maxFrames,
                                                   const std::string& what, const InputFrame& input)
{
    Hold(input);
    // A quit also ends the wait, so the frames do not run on to the limit. The check below then
    // tells a quit from success by asking done once more, so done must bear repeated calls.
    testing::AssertionResult result = Wait::StepUntil([&done] { return !Running() || done(); }, maxFrames, what, [this] {
        SteppedEngine::RunFrame(kFrameTime);
        Watch();
    });
    if (result && !done())
        return testing::AssertionFailure() << "the game quit while waiting for " << what;
    return result;
}

testing::AssertionResult PlaythroughRig::StepUntilLevel(const std::string& levelPath, int maxFrames,
                                                        const InputFrame& input)
{
    // On a reload of the same level the path matches from the start, so the pending request must
    // be over too.
    return StepUntil([&levelPath] { return Level() == levelPath && !Scene::Instance()->mLevelChangeRequested; },
                     maxFrames, "the level " + levelPath + " in play", input);
}

std::vector<int> PlaythroughRig::Shutdown()
{
    std::vector<int> steps;
    if (mShutDown || !mStarted)
        return steps;
    // Set first, so that ConsoleLog answers from the kept log and no longer asks a console that is
    // going away.
    mShutDown = true;
    Release();
    UnplugPad();
    Scene::Instance()->Clear();
    // The log goes with the console, in the last step.
    MainEngine::sStepObserver = [this, &steps](const char* phase, int step) {
        if (std::string(phase) != "shutdown")
            return;
        steps.push_back(step);
        // This number must follow the engine's shutdown order if steps are added or removed.
        if (step == 16)
            Watch();
    };
    MainEngine::Instance()->Shutdown();
    // The observer refers to the local list, so it must be cleared before this method returns.
    MainEngine::sStepObserver = nullptr;
    return steps;
}

std::string PlaythroughRig::Level()
{
    std::string path = Scene::Instance()->GetCurrentLevelPath();
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

const std::vector<std::string>& PlaythroughRig::ConsoleLog()
{
    if (!mShutDown)
        Watch();
    return mLog;
}

void PlaythroughRig::Watch()
{
    // A frame without a console line leaves the log as it was.
    if (!Console::Instance()->TakeNewMessage() && !mLog.empty())
        return;
    // This path keeps its backslashes, unlike Level(). Lines that come before a level has a path
    // are filed under "start-up".
    const std::string level = Scene::Instance()->GetCurrentLevelPath();
    for (std::string& line : mWatch.NewLines())
    {
        if (mWatch.Reports(line))
            mMissing.push_back((level.empty() ? std::string("start-up") : level) + ": " + line);
        mLog.push_back(std::move(line));
    }
}

std::string PlaythroughRig::Screenshot(const std::string& name)
{
    if (!mStarted || mShutDown)
        return {};
    const int width = Window::Instance()->GetWidth(), height = Window::Instance()->GetHeight();
    if (width <= 0 || height <= 0)
        return {};
    // The last frame is still in the window's buffer after its swap.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // GL pads rows to 4 bytes by default: a width of 1366 gives 4098 bytes, padded to 4100, which
    // would overrun the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows go bottom-up.
    std::vector<unsigned char> rows(pixels.size());
    const size_t stride = static_cast<size_t>(width) * 3;
    // At height 720, output row 0 takes GL's row 719 and output row 719 takes row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(stride * (height - 1 - y)), stride,
                    rows.begin() + static_cast<std::ptrdiff_t>(stride * y));
    char number[16];
    // The count rises before the write, so the first shot is "01-" and a failed one still uses its
    // number.
    std::snprintf(number, sizeof number, "%02d-", ++mShots);
    const std::string path = (fs::path(mShotFolder) / (number + name + ".png")).string();
    return stbi_write_png(path.c_str(), width, height, 3, rows.data(), static_cast<int>(stride)) ? path : std::string();
}

bool PlaythroughRig::DocsPictures()
{
    const char* asked = std::getenv("VORLUNE_DOCS_PICTURES");
    return asked && *asked && std::string(asked) != "0";
}

std::string PlaythroughRig::DocsPicture(const std::string& name)
{
    if (!DocsPictures())
        return {};
    const std::string shot = Screenshot(name);
    const fs::path picture = fs::path(VORLUNE_SOURCE_DIR) / "docs" / (name + ".png");
    std::error_code failed;
    if (shot.empty() || !fs::copy_file(shot, picture, fs::copy_options::overwrite_existing, failed))
        return {};
    return picture.string();
}

std::string PlaythroughRig::OutputFolder()
{
    // A variable set to empty text counts as unset.
    if (const char* out = std::getenv("TEST_OUTPUT_DIR"); out && *out)
        return out;
    return (fs::path(VORLUNE_BINARY).parent_path() / "playthrough").string();
}
