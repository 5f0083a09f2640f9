#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/FileSystem.h"
#include "Support/RunCommand.h"

namespace fs = std::filesystem;

namespace
{
using Clock = std::chrono::steady_clock;
// How long a wait on the game process may take before it counts as failed: far beyond what an idle
// machine needs (a few seconds), so a loaded machine or a sanitizer build still gets there. Every
// wait ends as soon as what it waits for has happened.
constexpr std::chrono::seconds kPatience(120);

// Every file below root with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        std::string bytes;
        if (entry.is_regular_file())
            FileSystem::ReadFile(entry.path().string(), bytes);
        files[fs::relative(entry.path(), root).string()] = bytes;
    }
    return files;
}

// A connection to the display named by DISPLAY while it lives. libX11 is loaded here since only
// this test talks to X directly.
class XConnection
{
public:
    XConnection()
    {
        mLib = dlopen("libX11.so.6", RTLD_NOW);
        if (!mLib)
            return;
        auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(mLib, "XOpenDisplay"));
        mClose = reinterpret_cast<int (*)(Display*)>(dlsym(mLib, "XCloseDisplay"));
        if (open && mClose)
            mDisplay = open(nullptr);
    }
    ~XConnection()
    {
        if (mDisplay)
            mClose(mDisplay);
        if (mLib)
            dlclose(mLib);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* Get() const { return mDisplay; }
    template <typename F>
    F Symbol(const char* name) const
    {
        return reinterpret_cast<F>(dlsym(mLib, name));
    }

private:
    void* mLib = nullptr;
    int (*mClose)(Display*) = nullptr;
    Display* mDisplay = nullptr;
};

// The window manager's close button: WM_DELETE_WINDOW, which SDL turns into its quit.
bool SendClose(unsigned long window)
{
    XConnection x;
    Display* display = x.Get();
    if (!display)
        return false;
    auto atom = x.Symbol<Atom (*)(Display*, const char*, Bool)>("XInternAtom");
    auto send = x.Symbol<Status (*)(Display*, Window, Bool, long, XEvent*)>("XSendEvent");
    auto flush = x.Symbol<int (*)(Display*)>("XFlush");
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(atom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = send(display, window, False, NoEventMask, &event) != 0;
    flush(display);
    return sent;
}

// The window's pixels as the X server holds them, through xwd (an XWD dump: big-endian header,
// then the colour map, then the rows). Empty when xwd is missing or the dump is not a 32-bit
// true-colour image of the window.
struct WindowShot
{
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> rgb; // 0xRRGGBB, top row first
};

uint32_t BigEndian32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

WindowShot GrabWindow(unsigned long window, const fs::path& file)
{
    WindowShot shot;
    RunCommand("xwd -silent -id " + std::to_string(window) + " -out '" + file.string() + "' 2>&1");
    std::string bytes;
    if (!FileSystem::ReadFile(file.string(), bytes) || bytes.size() < 100)
        return shot;
    const uint32_t headerSize = BigEndian32(bytes, 0), format = BigEndian32(bytes, 8);
    const uint32_t width = BigEndian32(bytes, 16), height = BigEndian32(bytes, 20);
    const uint32_t byteOrder = BigEndian32(bytes, 28), bitsPerPixel = BigEndian32(bytes, 44);
    const uint32_t bytesPerLine = BigEndian32(bytes, 48), redMask = BigEndian32(bytes, 56);
    const uint32_t greenMask = BigEndian32(bytes, 60), blueMask = BigEndian32(bytes, 64);
    const uint32_t colours = BigEndian32(bytes, 76);
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    if (format != 2 || bitsPerPixel != 32 || redMask != 0xff0000 || greenMask != 0xff00 || blueMask != 0xff ||
        bytesPerLine < width * 4 || bytes.size() < start + size_t(bytesPerLine) * height)
        return shot;
    shot.width = width;
    shot.height = height;
    shot.rgb.reserve(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const size_t at = start + size_t(y) * bytesPerLine + size_t(x) * 4;
            uint32_t pixel = 0;
            for (size_t i = 0; i < 4; ++i)
            {
                const uint32_t byte = static_cast<uint8_t>(bytes[at + i]);
                pixel |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (3 - i));
            }
            shot.rgb.push_back(pixel & 0xffffff);
        }
    return shot;
}

// Other tests' windows share the X server and may cover this one for a moment (xwd reads what the
// screen shows): grabs again, the window raised, until the shot shows what is expected or time runs
// out, and answers the last shot.
WindowShot GrabWindowUntil(unsigned long window, const fs::path& file, const std::function<bool(const WindowShot&)>& shows)
{
    const auto end = Clock::now() + kPatience;
    WindowShot shot;
    do
    {
        RunCommand("xdotool windowraise " + std::to_string(window) + " 2>/dev/null");
        shot = GrabWindow(window, file);
        if (!shot.rgb.empty() && shows(shot))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (Clock::now() < end);
    return shot;
}

// Window pixel (x, y) from the top-left; black off the shot.
uint32_t PixelAt(const WindowShot& s, uint32_t x, uint32_t y)
{
    return x < s.width && y < s.height ? s.rgb[size_t(y) * s.width + x] : 0u;
}

// The logos level in play: the first studio's emblem (world (0, 0), 512 x 256) drawn through the
// HDR target and the bloom composite fills the window's centre; the sky above it stays the clear
// black.
bool ShowsTheLogos(const WindowShot& s)
{
    return PixelAt(s, 640, 360) != 0 && PixelAt(s, 640, 40) == 0;
}

// An X server of the test's own, made the display of this process and of what it starts while it
// lives: no other test's window can take the game's focus (which pauses the game) or cover it.
class PrivateXServer
{
public:
    PrivateXServer()
    {
        // On a busy machine a server can lose the race for a display number or die starting: tried
        // again until one answers.
        for (int attempt = 1; attempt <= 5 && mDisplay.empty(); ++attempt)
        {
            const std::string display = StartServer();
            if (!display.empty() && std::system(("DISPLAY=" + display + " xdpyinfo >/dev/null 2>&1").c_str()) == 0)
            {
                mDisplay = display;
                break;
            }
            StopServer();
            std::this_thread::sleep_for(std::chrono::seconds(attempt));
        }
        if (mDisplay.empty())
            return;
        if (const char* old = getenv("DISPLAY"))
            mOldDisplay = old;
        setenv("DISPLAY", mDisplay.c_str(), 1);
    }
    ~PrivateXServer()
    {
        if (!mDisplay.empty())
        {
            if (mOldDisplay.empty())
                unsetenv("DISPLAY");
            else
                setenv("DISPLAY", mOldDisplay.c_str(), 1);
        }
        StopServer();
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool Ok() const { return !mDisplay.empty(); }

private:
    // Starts Xvfb; its display (":N") once it accepts connections, or "".
    std::string StartServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return {};
        mPid = fork();
        if (mPid == 0)
        {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // -noreset: a server resets when its last client leaves, and refuses whoever connects
            // during the reset; here the probe and the window search's tools come and go while the
            // game connects.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x900x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(97);
        }
        close(fds[1]);
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        close(fds[0]);
        return number.empty() ? std::string() : ":" + number;
    }
    void StopServer()
    {
        if (mPid > 0)
        {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
        mPid = -1;
    }

    pid_t mPid = -1;
    std::string mDisplay, mOldDisplay;
};

// A copy of the repo's data/ with its own home (Documents) and runtime (lock) folders.
class VorluneRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vorlune-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        fs::copy(VORLUNE_SOURCE_DIR "/data", mRoot / "data", fs::copy_options::recursive);
        fs::create_directories(mRoot / "home" / "Documents");
        fs::create_directories(mRoot / "run");
        fs::permissions(mRoot / "run", fs::perms::owner_all);
        // An X server resets when its last client leaves and refuses whoever connects during the
        // reset: without a client of its own here, the window search's tools, coming and going,
        // leave the shared server's game to connect into a reset now and then.
        if (getenv("DISPLAY"))
            mHeld = std::make_unique<XConnection>();
    }
    void TearDown() override
    {
        for (pid_t pid : mRunning)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (HasFailure())
            for (const fs::path& output : mOutputs)
            {
                std::string text;
                FileSystem::ReadFile(output.string(), text);
                std::printf("--- the game's output (%s):\n%s\n", output.filename().c_str(), text.c_str());
            }
        mHeld.reset();
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }

    // The copy's standard output and error go to the file given, or to one of its own; each is
    // shown when the test fails.
    pid_t Start(bool withDisplay, fs::path output = {})
    {
        if (output.empty())
            output = mRoot / ("game-" + std::to_string(mOutputs.size() + 1) + ".txt");
        if (std::find(mOutputs.begin(), mOutputs.end(), output) == mOutputs.end())
            mOutputs.push_back(output);
        const std::string home = (mRoot / "home").string();
        const std::string run = (mRoot / "run").string();
        const pid_t pid = fork();
        if (pid == 0)
        {
            if (chdir(mRoot.c_str()) != 0)
                _exit(99);
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0)
                _exit(97);
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
            unsetenv("XDG_CONFIG_HOME");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // In the sanitizer builds: a game-mode run leaves its spaces to the end of the process.
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            if (!withDisplay)
                unsetenv("DISPLAY");
            execl(VORLUNE_BINARY, VORLUNE_BINARY, static_cast<char*>(nullptr));
            _exit(98);
        }
        mRunning.push_back(pid);
        return pid;
    }

    // The exit code, or -1000 when the process is still running after the timeout.
    int Wait(pid_t pid, std::chrono::seconds timeout)
    {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end)
        {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
            {
                mRunning.erase(std::remove(mRunning.begin(), mRunning.end(), pid), mRunning.end());
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1000;
    }

    // True once the process has ended; it is left to Wait to collect.
    static bool HasEnded(pid_t pid)
    {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
    }

    // The game's window, or 0 once the game has ended or the patience is spent without one.
    unsigned long FindWindow(pid_t pid)
    {
        const auto end = Clock::now() + kPatience;
        while (Clock::now() < end && !HasEnded(pid))
        {
            const std::string out =
                RunCommand("xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name '^Vorlune$' 2>/dev/null");
            if (!out.empty())
                return std::stoul(out);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return 0;
    }

    // Starts the game on the display and finds its window.
    pid_t StartShown(unsigned long& window, const fs::path& output = {})
    {
        const pid_t game = Start(true, output);
        window = FindWindow(game);
        return game;
    }

    // The window comes early in start-up; the profiler's first line comes at its end.
    testing::AssertionResult WaitForStartUp()
    {
        const auto end = Clock::now() + kPatience;
        while (Clock::now() < end)
        {
            if (Read("data/Profiler.txt").find("PROFILER IN INITIALIZE") != std::string::npos)
                return testing::AssertionSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return testing::AssertionFailure() << "waited " << kPatience.count()
                                           << " s for the end of start-up (the profiler's first line), and it never came";
    }

    std::string Read(const std::string& path) const
    {
        std::string bytes;
        FileSystem::ReadFile((mRoot / path).string(), bytes);
        return bytes;
    }

    fs::path mRoot;
    std::vector<pid_t> mRunning;
    std::vector<fs::path> mOutputs;
    std::unique_ptr<XConnection> mHeld;
};

TEST_F(VorluneRunTest, RunsClosesLikeAUserWouldAndSaves)
{
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    const auto atStart = Snapshot(mRoot / "data");
    unsigned long window = 0;
    const pid_t game = StartShown(window);
    ASSERT_NE(window, 0u) << "no Vorlune window appeared";
    ASSERT_TRUE(WaitForStartUp());

    const std::string info = RunCommand("xwininfo -id " + std::to_string(window));
    EXPECT_NE(info.find("\"Vorlune\""), std::string::npos) << info;
    EXPECT_NE(info.find("Width: 1280"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 720"), std::string::npos) << info;
    EXPECT_TRUE(fs::is_directory(mRoot / "data/temp")) << "start-up makes the journal folder";
    EXPECT_TRUE(fs::is_directory(mRoot / "home/Documents/VorlunesCheckpoints"));

    if (RunCommand("command -v xwd").empty())
        std::printf("xwd not installed: the window's pixels are not checked\n");
    else
    {
        const WindowShot shot = GrabWindowUntil(window, mRoot / "shot.xwd", ShowsTheLogos);
        // The server dumps only what lies on its screen, which may cut the window's far edges.
        ASSERT_FALSE(shot.rgb.empty()) << "no 32-bit dump of the window";
        EXPECT_LE(shot.width, 1280u);
        EXPECT_LE(shot.height, 720u);
        EXPECT_GE(shot.width, 640u);
        EXPECT_GE(shot.height, 360u);
        EXPECT_NE(PixelAt(shot, 640, 360), 0u) << "the first studio's emblem";
        EXPECT_EQ(PixelAt(shot, 200, 360), 0u) << "nothing but the logo on the first screen";
        EXPECT_EQ(PixelAt(shot, 640, 40), 0u) << "the empty sky";
    }

    // A second copy beside it leaves at once and touches nothing.
    const auto before = Snapshot(mRoot / "data");
    EXPECT_EQ(Wait(Start(true), kPatience), 0);
    EXPECT_EQ(Snapshot(mRoot / "data"), before);
    EXPECT_EQ(Wait(game, std::chrono::seconds(0)), -1000) << "the first copy runs on";

    ASSERT_TRUE(SendClose(window));
    ASSERT_EQ(Wait(game, kPatience), 0);

    nlohmann::json settings = nlohmann::json::parse(Read("data/Settings.txt"), nullptr, false);
    EXPECT_TRUE(settings.is_object()) << Read("data/Settings.txt");
    // The start level is the logos level, held in the resource list that start-up loads.
    EXPECT_EQ(settings.value("levelname", std::string()), "./data/Levels/Logos.lvl");
    // Besides what shutdown writes for itself, every file (the dialogues, the collision tables, the
    // levels) comes out byte for byte as it went in.
    auto atEnd = Snapshot(mRoot / "data");
    // The font image is baked anew at every start.
    for (const char* written : {"Settings.txt", "Profiler.txt", "EditorResources.meta", "Fonts/edo.png"})
        if (!atStart.count(written))
            atEnd.erase(written);
    for (const auto& [path, bytes] : atStart)
    {
        if (path != "Settings.txt" && path != "Profiler.txt" && path != "EditorResources.meta")
        {
            EXPECT_EQ(atEnd[path], bytes) << path;
        }
    }
    EXPECT_EQ(atEnd.size(), atStart.size());
    const std::string profiler = Read("data/Profiler.txt");
    EXPECT_EQ(profiler.find("PROFILER IN INITIALIZE"), 0u) << profiler;
    EXPECT_NE(profiler.find("PROFILER IN GAME"), std::string::npos) << profiler;
    EXPECT_TRUE(fs::is_regular_file(mRoot / "data/EditorResources.meta"));
    EXPECT_FALSE(fs::exists(mRoot / "data/temp"));
    EXPECT_FALSE(fs::exists(mRoot / "home/Documents/VorlunesCheckpoints")) << "quitting removes the snapshots";
    EXPECT_TRUE(fs::is_directory(mRoot / "home/Documents"));
}

// The logos level with a small grid of its own and its camera moved back in front of depth 0, run
// with the grid drawn: the window shows the grid cell's green outline, 400 by 200 pixels with its
// lower left corner at the window's centre.
TEST_F(VorluneRunTest, TheLevelsGridIsDrawnIntoTheWindow)
{
    if (RunCommand("command -v xwd").empty())
        GTEST_SKIP() << "xwd not installed";
    PrivateXServer server;
    ASSERT_TRUE(server.Ok()) << "Xvfb did not start";
    const std::string logosPath = (mRoot / "data/Levels/Logos.lvl").string();
    nlohmann::json logos = nlohmann::json::parse(Read("data/Levels/Logos.lvl"));
    // Only the camera's space and in it only the camera, without the intro that moves it: the
    // sprites would cover the outline.
    nlohmann::json main = logos["spaces"][0];
    ASSERT_EQ(main["name"], "Main");
    nlohmann::json camera = main["objects"][0];
    ASSERT_EQ(camera["name"], "Camera");
    nlohmann::json& cameraComponents = camera["components"];
    for (auto it = cameraComponents.begin(); it != cameraComponents.end();)
        it = (*it)["_type"] == "IntroCamera" ? cameraComponents.erase(it) : it + 1;
    main["objects"] = nlohmann::json::array({camera});
    main["mCustomGridSize"] = true;
    main["mGridX"] = 400;
    main["mGridY"] = 200;
    nlohmann::json& cameraTransform = main["objects"][0]["components"][0];
    ASSERT_EQ(cameraTransform["_type"], "TransformComponent");
    cameraTransform["world_transform"]["Position"] = {0.0, 0.0, 20.0};
    logos["spaces"] = nlohmann::json::array({main});
    ASSERT_TRUE(FileSystem::WriteFileAtomic(logosPath, logos.dump(4)));
    ASSERT_TRUE(FileSystem::WriteFileAtomic((mRoot / "data/Settings.txt").string(),
                                            R"({"SpacePartitioning": true, "DrawPartitions": true})"));

    unsigned long window = 0;
    const pid_t game = StartShown(window);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitForStartUp());
    struct Count
    {
        size_t green = 0, other = 0;
    };
    auto count = [](const WindowShot& shot) {
        Count c;
        for (uint32_t y = 0; y < shot.height; ++y)
            for (uint32_t x = 0; x < shot.width; ++x)
            {
                const uint32_t pixel = shot.rgb[size_t(y) * shot.width + x];
                if (pixel == 0)
                    continue;
                const bool onOutline = x + 2 >= 640 && x <= 1042 && y + 2 >= 160 && y <= 362;
                if (pixel == 0x00ff00 && onOutline)
                    ++c.green;
                else
                    ++c.other;
            }
        return c;
    };
    const WindowShot shot = GrabWindowUntil(window, mRoot / "shot.xwd", [&count](const WindowShot& s) {
        const Count c = count(s);
        return c.green >= 1000 && c.other == 0;
    });
    ASSERT_TRUE(SendClose(window));
    ASSERT_EQ(Wait(game, kPatience), 0);

    ASSERT_GE(shot.width, 1040u) << "the outline's right edge is off the screen";
    ASSERT_GE(shot.height, 360u);
    const Count c = count(shot);
    EXPECT_GE(c.green, 1000u) << "the outline is 1200 pixels long";
    EXPECT_EQ(c.other, 0u) << "pixels off the outline or of another colour";
}

// A player's way out: the logos skipped with Space, then Quit clicked in the main menu. The
// X server sends keys to the window under the pointer, so the pointer stays over the window.
TEST_F(VorluneRunTest, QuitInTheMainMenuEndsTheRunWithZero)
{
    ASSERT_FALSE(RunCommand("command -v xwd").empty()) << "xwd (x11-apps) is installed with the other packages";
    PrivateXServer server;
    ASSERT_TRUE(server.Ok()) << "Xvfb did not start";
    unsigned long window = 0;
    const pid_t game = StartShown(window);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitForStartUp());
    const std::string id = std::to_string(window);
    const std::string geometry = RunCommand("xdotool getwindowgeometry --shell " + id);
    auto field = [&geometry](const std::string& name) {
        const size_t at = geometry.find(name + "=");
        return at == std::string::npos ? -1 : std::atoi(geometry.c_str() + at + name.size() + 1);
    };
    const int left = field("X"), top = field("Y");
    ASSERT_GE(left, 0) << geometry;
    ASSERT_GE(top, 0) << geometry;
    auto pointAt = [&](int x, int y) {
        RunCommand("xdotool mousemove " + std::to_string(left + x) + " " + std::to_string(top + y));
    };
    pointAt(100, 100); // empty in the menu

    // Each press is held for a while: a frame of the logos at this size takes a good part of a
    // second under a software renderer, and a press let go within one frame is not seen.
    // The menu's Quit button (240 x 60 at the window's centre, 240 below it) has a light blue
    // outline; the logos show nothing of that colour there.
    auto menuShown = [](const WindowShot& s) {
        const size_t at = size_t(600) * s.width + 521;
        if (s.width < 640 || s.height < 601)
            return false;
        const uint32_t pixel = s.rgb[at];
        const int red = int(pixel >> 16), blue = int(pixel & 0xff);
        return blue > 0xc0 && blue - red > 0x40;
    };
    bool inTheMenu = false;
    for (const auto end = Clock::now() + kPatience; !inTheMenu && Clock::now() < end;)
    {
        const WindowShot shot = GrabWindow(window, mRoot / "shot.xwd");
        inTheMenu = !shot.rgb.empty() && menuShown(shot);
        if (!inTheMenu)
        {
            RunCommand("xdotool keydown space; sleep 0.5; xdotool keyup space");
            // The level change takes a few frames: looked for a while before the next press.
            for (const auto seen = Clock::now() + std::chrono::milliseconds(1500); !inTheMenu && Clock::now() < seen;)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                const WindowShot after = GrabWindow(window, mRoot / "shot.xwd");
                inTheMenu = !after.rgb.empty() && menuShown(after);
            }
        }
    }
    ASSERT_TRUE(inTheMenu) << "waited " << kPatience.count() << " s for the main menu after Space presses, and it never came";

    int code = -1000;
    for (const auto end = Clock::now() + kPatience; code == -1000 && Clock::now() < end;)
    {
        // A move within the window first: the game sees the pointer over the button, then the press.
        pointAt(640, 600);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pointAt(641, 600);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        RunCommand("xdotool mousedown 1; sleep 0.5; xdotool mouseup 1");
        code = Wait(game, std::chrono::seconds(10));
    }
    ASSERT_EQ(code, 0) << "the game ran on after Quit, or failed";
    EXPECT_TRUE(fs::is_regular_file(mRoot / "data/Settings.txt")) << "saved on the way out";
    EXPECT_FALSE(fs::exists(mRoot / "data/temp"));
    EXPECT_FALSE(fs::exists(mRoot / "home/Documents/VorlunesCheckpoints"));
}

// Where GLX is missing (a Wayland session) or fails, SDL makes the OpenGL context through EGL,
// and GLEW, loading the GL functions, reports no GLX display: the game starts and draws anyway.
TEST_F(VorluneRunTest, StartsAndDrawsOnAnEglContext)
{
    ASSERT_FALSE(RunCommand("command -v xwd").empty()) << "xwd (x11-apps) is installed with the other packages";
    PrivateXServer server;
    ASSERT_TRUE(server.Ok()) << "Xvfb did not start";
    setenv("SDL_VIDEO_X11_FORCE_EGL", "1", 1);
    unsigned long window = 0;
    const pid_t game = StartShown(window);
    unsetenv("SDL_VIDEO_X11_FORCE_EGL");
    ASSERT_NE(window, 0u) << "no window: start-up failed";
    ASSERT_TRUE(WaitForStartUp());
    EXPECT_TRUE(ShowsTheLogos(GrabWindowUntil(window, mRoot / "shot.xwd", ShowsTheLogos)));
    ASSERT_TRUE(SendClose(window));
    EXPECT_EQ(Wait(game, kPatience), 0);
}

TEST_F(VorluneRunTest, BadDialogueFileSurvivesARun)
{
    const std::string broken = "{ \"mLastDialogID\": 4, \"TotalDialogs\": ";
    FileSystem::WriteFileAtomic((mRoot / "data/Dialogues/Dialogues.json").string(), broken);
    unsigned long window = 0;
    const pid_t game = StartShown(window);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitForStartUp());
    ASSERT_TRUE(SendClose(window));
    ASSERT_EQ(Wait(game, kPatience), 0);
    EXPECT_EQ(Read("data/Dialogues/Dialogues.json"), broken);
    EXPECT_TRUE(fs::is_regular_file(mRoot / "data/Settings.txt")) << "the rest is still saved";
}

// A named pipe where the dialogue store should be does not hold start-up: the game says so in one
// line, starts, and leaves the pipe as it was. A save that a killed run left half-written is gone.
TEST_F(VorluneRunTest, APipeForADataFileAndASaveCutShortDoNotHoldStartUp)
{
    const fs::path store = mRoot / "data/Dialogues/Dialogues.json";
    fs::remove(store);
    ASSERT_EQ(mkfifo(store.c_str(), 0600), 0);
    const pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0)
        _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    const fs::path leftover = mRoot / ("data/Levels/Logos.lvl.tmp" + std::to_string(dead) + "-0");
    ASSERT_TRUE(FileSystem::WriteFileAtomic(leftover.string(), "{ half a le"));

    unsigned long window = 0;
    const pid_t game = StartShown(window, mRoot / "out.txt");
    ASSERT_NE(window, 0u) << "start-up is held";
    ASSERT_TRUE(WaitForStartUp());
    ASSERT_TRUE(SendClose(window));
    ASSERT_EQ(Wait(game, kPatience), 0);
    const std::string out = Read("out.txt");
    size_t lines = 0;
    for (size_t at = out.find("is not a regular file"); at != std::string::npos;
         at = out.find("is not a regular file", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << out;
    EXPECT_NE(out.find("./data/Dialogues/Dialogues.json is not a regular file"), std::string::npos) << out;
    struct stat st;
    ASSERT_EQ(lstat(store.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is not written over";
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_NE(out.find("Removed 1 unfinished save"), std::string::npos) << out;
}

TEST_F(VorluneRunTest, NoDisplayFailsWithMinusOneAndWritesNothing)
{
    const auto before = Snapshot(mRoot / "data");
    EXPECT_EQ(Wait(Start(false), kPatience), 255);
    EXPECT_EQ(Snapshot(mRoot / "data"), before);
    EXPECT_TRUE(fs::is_empty(mRoot / "home/Documents"));
}
} // namespace

namespace
{
struct LockCase
{
    const char* what;
    bool holdLock;       // another copy holds the lock
    bool removeRuntime;  // the runtime folder is gone, so the lock file cannot be made
    int exitCode;
    const char* says; // the one line the copy prints
};
void PrintTo(const LockCase& c, std::ostream* os)
{
    *os << c.what;
}
class VorluneLockTest : public VorluneRunTest, public ::testing::WithParamInterface<LockCase>
{
};
} // namespace

// Only a held lock means another copy: any other failure to lock is an error, not a quiet exit.
TEST_P(VorluneLockTest, LeavesAtOnceAndWritesNothing)
{
    const LockCase& c = GetParam();
    int held = -1;
    if (c.holdLock)
    {
        held = open((mRoot / "run" / "MY_APPLICATION.lock").c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(held, 0);
        ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    }
    if (c.removeRuntime)
        fs::remove_all(mRoot / "run");
    const auto before = Snapshot(mRoot / "data");
    EXPECT_EQ(Wait(Start(true, mRoot / "out.txt"), kPatience), c.exitCode);
    EXPECT_EQ(Snapshot(mRoot / "data"), before);
    const std::string out = Read("out.txt");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    if (held >= 0)
        close(held);
}

INSTANTIATE_TEST_SUITE_P(Lock, VorluneLockTest,
                         ::testing::Values(LockCase{"another copy runs", true, false, 0, "another copy is already running"},
                                           LockCase{"lock file cannot be made", false, true, 1,
                                                    "cannot take the single-copy lock"}));
