/*
 * Opens real SDL windows with an OpenGL context and checks them through Window's getters, through
 * SDL and, once, through the X server. Window and Settings work as a pair: Settings holds the
 * full-screen flag and the resolution to return to, and Window reads them when it leaves full
 * screen. Because both are process-wide instances, the fixture puts Settings back and destroys the
 * window after a test. Pauses go through a replaceable frame clock, so their number and length can
 * be checked without waiting.
 */
#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <glm/mat4x4.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Core/EventDispatcher.h"
#include "Core/FullScreenToggled.h"
#include "Core/Listener.h"
#include "Core/ResolutionChanged.h"
#include "Engine/FRC.h"
#include "Engine/Settings.h"
#include "Engine/Console.h"
#include "Engine/Window.h"
#include "Support/RunCommand.h"
#include "Support/XWindowId.h"

namespace
{
// Returns the whole number that follows label, or -1 when the label is absent, which no window
// size can match. Parsing stops at the first character that is not a digit: "Width: 1280" followed
// by a line break gives 1280.
int FieldOf(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
}

// Writes each window event down as text, in the order dispatched.
class WindowEventLog : public Listener
{
public:
    // The events passed here only name the types to listen for. Their values do not filter: a
    // change to 801x600 still arrives after subscribing with 0x0.
    WindowEventLog()
    {
        EventDispatcher::Instance()->Subscribe(this, FullScreenToggled(false));
        EventDispatcher::Instance()->Subscribe(this, ResolutionChanged(0, 0));
    }
    // The dispatcher was given a pointer to this object, so it has to be taken out before the
    // object goes, or a later event would reach a dead listener.
    ~WindowEventLog() override
    {
        EventDispatcher::Instance()->Unsubscribe(this, FullScreenToggled(false));
        EventDispatcher::Instance()->Unsubscribe(this, ResolutionChanged(0, 0));
    }
    void OnEvent(Event* event) override
    {
        if (auto* toggled = dynamic_cast<FullScreenToggled*>(event))
            mSeen.push_back(toggled->mOn ? "fullscreen on" : "fullscreen off");
        else if (auto* changed = dynamic_cast<ResolutionChanged*>(event))
            mSeen.push_back("resolution " + std::to_string(changed->mWidth) + "x" + std::to_string(changed->mHeight));
    }

    // Text rather than event pointers, so the log does not depend on how long an event lives.
    std::vector<std::string> mSeen;
};

// A real window per test; the 500 ms pauses are recorded instead of waited.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The replacement captures this fixture, so TearDown must put the previous clock back
        // before the fixture is destroyed.
        mPrevious = SetFrameClock({nullptr, [this](uint32_t ms) { mWaits.push_back(ms); }});
        Settings& s = *Settings::Instance();
        s.mFullscreen = false;
        // A known start size for settings; tests that leave full screen set their own, different
        // from the created size, to show which one wins.
        s.mCurrentResolution = {1280.0f, 720.0f};
    }
    void TearDown() override
    {
        Window::Instance()->Destroy();
        SetFrameClock(mPrevious);
        Settings::Instance()->mFullscreen = false;
        Settings::Instance()->mCurrentResolution = {1280.0f, 720.0f};
    }
    // The size SDL itself reports, to compare with the one Window stores.
    static std::pair<int, int> SdlSize()
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(Window::Instance()->GetSDLWindow(), &w, &h);
        return {w, h};
    }
    // A window that is not resizable has its size locked; changes of size or mode are expected to
    // end in that state.
    static bool Resizable() { return SDL_GetWindowFlags(Window::Instance()->GetSDLWindow()) & SDL_WINDOW_RESIZABLE; }

    FrameClock mPrevious;
    std::vector<uint32_t> mWaits;
};
} // namespace

TEST_F(WindowTest, CreatesTitledWindowWithCoreContextSeenFromOutside)
{
    Window& w = *Window::Instance();
    ASSERT_TRUE(w.Create(1280, 720));
    // Lets SDL take in what the X server has sent about the new window before its state is read.
    SDL_PumpEvents();
    EXPECT_STREQ(SDL_GetWindowTitle(w.GetSDLWindow()), "Vorlune");
    EXPECT_EQ(w.GetSize(), (std::pair<int32_t, int32_t>{1280, 720}));
    EXPECT_FALSE(Resizable());
    EXPECT_EQ(SDL_GL_GetCurrentContext(), w.GetContext());
    // An interval of 0 means a buffer swap does not wait for the display's refresh.
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);

    GLint major = 0, mask = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
    EXPECT_GE(major, 4);
    EXPECT_TRUE(mask & GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); // GLEW's leftover error dropped

    // By id: tests running side by side on one X server each have a "Vorlune" window.
    const std::string info = RunCommand("xwininfo -id " + std::to_string(XWindowId(Window::Instance()->GetSDLWindow())) + " 2>&1");
    // xwininfo prints the title in quotes. Its error output is captured too and shown on failure,
    // so a missing tool or a bad id can be told from a wrong size.
    EXPECT_NE(info.find("\"Vorlune\""), std::string::npos) << info;
    EXPECT_EQ(FieldOf(info, "Width: "), 1280) << info;
    EXPECT_EQ(FieldOf(info, "Height: "), 720) << info;
}

TEST_F(WindowTest, SecondCreateFailsAndKeepsTheSize)
{
    Window& w = *Window::Instance();
    ASSERT_TRUE(w.Create(640, 400));
    SDL_Window* first = w.GetSDLWindow();
    // Both forms must fail while a window exists. The size is checked as well as the pointer,
    // since a refused call could still have stored 300x200.
    EXPECT_FALSE(w.Create(300, 200));
    EXPECT_FALSE(w.Create());
    EXPECT_EQ(w.GetSDLWindow(), first);
    EXPECT_EQ(w.GetSize(), (std::pair<int32_t, int32_t>{640, 400}));
    EXPECT_EQ(SdlSize(), (std::pair<int, int>{640, 400}));
}

TEST_F(WindowTest, DestroyThenCreateAgainAtTheStoredSize)
{
    Window& w = *Window::Instance();
    ASSERT_TRUE(w.Create(500, 300));
    w.Destroy();
    EXPECT_EQ(w.GetSDLWindow(), nullptr);
    EXPECT_EQ(w.GetContext(), nullptr);
    // Create without arguments uses the size Window last stored, and Destroy leaves that in place,
    // so 500x300 comes back.
    ASSERT_TRUE(w.Create());
    EXPECT_EQ(SdlSize(), (std::pair<int, int>{500, 300}));
}

TEST_F(WindowTest, ChangeResolutionCutsFractionsAndPausesOnce)
{
    Window& w = *Window::Instance();
    ASSERT_TRUE(w.Create(640, 400));
    // Fractions are cut, not rounded: rounding would give 802x601.
    w.ChangeResolution(801.9f, 600.7f);
    EXPECT_EQ(w.GetSize(), (std::pair<int32_t, int32_t>{801, 600}));
    EXPECT_EQ(SdlSize(), (std::pair<int, int>{801, 600}));
    EXPECT_EQ(mWaits, (std::vector<uint32_t>{500}));
    EXPECT_FALSE(Resizable());
}

TEST_F(WindowTest, ChangeResolutionInFullScreenRestoresTheSettingsSize)
{
    Window& w = *Window::Instance();
    ASSERT_TRUE(w.Create(640, 400));
    Settings& s = *Settings::Instance();
    // Only the flag is set; the window itself is still windowed. ChangeResolution goes by the
    // flag, so that is enough to take the full-screen path.
    s.mFullscreen = true;
    s.mCurrentResolution = {720.0f, 450.0f};
    // The asked-for 1024x768 does not become the window size. Leaving full screen applies the
    // 720x450 kept in Settings and clears the flag.
    w.ChangeResolution(1024.0f, 768.0f);
    EXPECT_FALSE(s.mFullscreen);
    EXPECT_EQ(w.GetSize(), (std::pair<int32_t, int32_t>{720, 450}));
    EXPECT_FALSE(SDL_GetWindowFlags(w.GetSDLWindow()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(mWaits, (std::vector<uint32_t>{500})); // once, inside SetFullscreen
    EXPECT_FALSE(Resizable());
}

TEST_F(WindowTest, FullScreenOnAndBackToTheSettingsResolution)
{
    Window& w = *Window::Instance();
    ASSERT_TRUE(w.Create(640, 400));
    Settings::Instance()->mCurrentResolution = {700.0f, 420.0f};

    w.SetFullscreen(true);
    EXPECT_TRUE(SDL_GetWindowFlags(w.GetSDLWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The desktop's size is not known here, so the stored size is compared with what SDL reports
    // and not with a fixed number.
    EXPECT_EQ(w.GetSize(), SdlSize());
    EXPECT_FALSE(Settings::Instance()->mFullscreen); // the caller owns the flag

    // Off while already windowed still resizes, waits and locks the size again.
    w.SetFullscreen(false);
    w.SetFullscreen(false);
    // The desktop full-screen flag contains this bit too, so a clear bit rules out both
    // full-screen modes.
    EXPECT_FALSE(SDL_GetWindowFlags(w.GetSDLWindow()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(w.GetSize(), (std::pair<int32_t, int32_t>{700, 420}));
    // One pause for each of the three calls, the repeated switch to windowed included.
    EXPECT_EQ(mWaits, (std::vector<uint32_t>{500, 500, 500}));
    EXPECT_FALSE(Resizable());
}

TEST_F(WindowTest, ChangesWithoutAWindowDoNothing)
{
    Window& w = *Window::Instance();
    // Starting with the flag on shows that ChangeResolution returns early: with a window it would
    // have cleared the flag.
    Settings::Instance()->mFullscreen = true;
    w.ChangeResolution(800.0f, 600.0f);
    w.SetFullscreen(true);
    EXPECT_TRUE(mWaits.empty());
    EXPECT_TRUE(Settings::Instance()->mFullscreen);
}

TEST_F(WindowTest, SettingsApplyTheStoredWindowState)
{
    Window& w = *Window::Instance();
    ASSERT_TRUE(w.Create(640, 400));
    Settings& s = *Settings::Instance();
    // Reading only stores the values; the window changes when Load applies them. The width of
    // 600.5 is cut to 600.
    s.ReadFileValue(nlohmann::json{{"current_res.x", 600.5}, {"current_res.y", 350.0}});
    s.Load(); // no file: keeps what was read, applies it
    EXPECT_EQ(w.GetSize(), (std::pair<int32_t, int32_t>{600, 350}));
    EXPECT_EQ(mWaits, (std::vector<uint32_t>{500}));

    // Only the flag is given, so the resolution read before stays in Settings and is the size the
    // window returns to below.
    s.ReadFileValue(nlohmann::json{{"fullscreen", true}});
    s.Load();
    EXPECT_TRUE(SDL_GetWindowFlags(w.GetSDLWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_TRUE(s.mFullscreen);

    s.mFullscreen = false;
    s.ApplyFullscreen();
    EXPECT_FALSE(SDL_GetWindowFlags(w.GetSDLWindow()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(w.GetSize(), (std::pair<int32_t, int32_t>{600, 350}));
    // One pause each for the new resolution, going full screen and leaving it.
    EXPECT_EQ(mWaits.size(), 3u);
}

// A window size and the x and y scale its viewport matrix should have.
struct ViewportCase
{
    int width, height;
    float scaleX, scaleY;
};

TEST_F(WindowTest, ViewportMatrixHalvesTheSizeAndInverts)
{
    // Halving is done on whole numbers: 1281 / 2 gives 640, not 640.5, so an odd size shares its
    // matrix with the even size below it.
    const std::vector<ViewportCase> cases = {{1280, 720, 640.0f, 360.0f}, {1281, 721, 640.0f, 360.0f}, {641, 400, 320.0f, 200.0f}};
    Window& w = *Window::Instance();
    ASSERT_TRUE(w.Create(640, 400));
    for (const ViewportCase& c : cases)
    {
        w.ChangeResolution(static_cast<float>(c.width), static_cast<float>(c.height));
        const glm::mat4 m = w.GetViewportMatrix();
        // The matrix only scales: x and y by half the size, z and w by 1, with no offset. These
        // values are exact in float, so the matrices are compared for equality.
        glm::mat4 expected(0.0f);
        expected[0][0] = c.scaleX;
        expected[1][1] = c.scaleY;
        expected[2][2] = expected[3][3] = 1.0f;
        EXPECT_EQ(m, expected) << c.width << "x" << c.height;
        // Multiplying by the inverse has to give the identity. The inverse holds fractions such as
        // 1/360 that float rounds, hence the small tolerance here.
        const glm::mat4 product = w.GetInverseViewportMatrix() * m;
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(product[col][row], col == row ? 1.0f : 0.0f, 1e-6f) << c.width << "x" << c.height;
    }
}

TEST_F(WindowTest, ProgressBarDrawsAndGivesTheContextBack)
{
    Window& w = *Window::Instance();
    ASSERT_TRUE(w.Create(560, 300));
    ASSERT_NE(w.GetRenderer(), nullptr);
    // The box is 500 by 120 and centred: (560 - 500) / 2 = 30 and (300 - 120) / 2 = 90. One of
    // four loaded fills 500 * 1 / 4 = 125 pixels, x 30 to 154.
    w.DrawProgressBar(1, 4); // box x 30..529, y 90..209; bar 125 wide
    ASSERT_EQ(SDL_GL_GetCurrentContext(), w.GetContext());

    // Read through the renderer, top row first; its picture stays in the buffer after the present.
    auto pixel = [&](int x, int y) {
        unsigned char p[4] = {};
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(w.GetRenderer(), &r, SDL_PIXELFORMAT_RGBA32, p, 4);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> white{255, 255, 255}, black{0, 0, 0}, green{0, 255, 0};
    EXPECT_EQ(pixel(10, 10), white);
    // The samples sit on both sides of each edge, so a bar or box that is off by one pixel fails:
    // 154 is the last green column, 155 the first black one, and 530 lies just outside the box.
    EXPECT_EQ(pixel(30, 90), green);
    EXPECT_EQ(pixel(154, 209), green);
    EXPECT_EQ(pixel(155, 150), black);
    EXPECT_EQ(pixel(529, 209), black);
    EXPECT_EQ(pixel(530, 150), white);
    EXPECT_EQ(pixel(300, 210), white);
    // Reading through the renderer can leave its own context current. The call below draws nothing
    // and so cannot be relied on to switch back, which makes this needed for the last check.
    SDL_GL_MakeCurrent(w.GetSDLWindow(), w.GetContext());

    // An empty load list draws nothing.
    w.DrawProgressBar(0, 0);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), w.GetContext());
}

TEST_F(WindowTest, FailedVideoStartLeavesNoWindow)
{
    // SDL picks its driver when video starts, so the variable set below has no effect on a video
    // system that is already running.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        GTEST_SKIP() << "video already running in this process; runs alone under ctest";
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied because setenv may invalidate the pointer from getenv. The pointer is kept only to
    // tell an unset variable from an empty one when restoring.
    const std::string saved = previous ? previous : "";
    Window& w = *Window::Instance();
    // A driver that is not there, and the two SDL falls back to without a display: they show
    // nothing, so a game on them would run unseen.
    struct Case
    {
        const char* driver;
        const char* line;
    };
    for (const Case& c : {Case{"no-such-driver", "Window: SDL video failed"},
                          Case{"offscreen", "Window: no display (SDL's \"offscreen\" video driver shows nothing)"},
                          Case{"dummy", "Window: no display (SDL's \"dummy\" video driver shows nothing)"}})
    {
        SCOPED_TRACE(c.driver);
        setenv("SDL_VIDEODRIVER", c.driver, 1);
        EXPECT_FALSE(w.Create(640, 400));
        EXPECT_EQ(w.GetSDLWindow(), nullptr);
        EXPECT_EQ(w.GetContext(), nullptr);
        EXPECT_EQ(w.GetRenderer(), nullptr);
        // A refused start must also shut SDL video down again, or the next driver in the list
        // would never be tried.
        EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
        const std::vector<std::string> lines = Console::Instance()->Lines();
        ASSERT_FALSE(lines.empty());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and leaves room for further text after the fixed part.
        EXPECT_EQ(lines.back().rfind(c.line, 0), 0u) << lines.back();
    }
    if (previous)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_TRUE(w.Create(640, 400)); // and a later start still works
}

TEST_F(WindowTest, ChangesReachSubscribersInOrder)
{
    Window& w = *Window::Instance();
    // Lives to the end of the test and unsubscribes itself, before TearDown destroys the window.
    WindowEventLog log;
    w.SetFullscreen(true); // no window yet: nothing happens, nothing is told
    w.ChangeResolution(800.0f, 600.0f);
    EXPECT_TRUE(log.mSeen.empty());

    ASSERT_TRUE(w.Create(640, 400));
    Settings& s = *Settings::Instance();
    s.mCurrentResolution = {720.0f, 450.0f};
    // The event carries the cut size, 801x600, the same numbers Window stores.
    w.ChangeResolution(801.9f, 600.7f);
    w.SetFullscreen(true);
    // SetFullscreen leaves this flag to its caller. Without it the next ChangeResolution would
    // take the windowed path and "fullscreen off" would be missing from the log.
    s.mFullscreen = true;
    // Leaving full screen is told first; the asked-for size is reported even though the stored one won.
    w.ChangeResolution(1024.0f, 768.0f);
    EXPECT_EQ(log.mSeen, (std::vector<std::string>{"resolution 801x600", "fullscreen on", "fullscreen off",
                                                   "resolution 1024x768"}));
    EXPECT_EQ(w.GetSize(), (std::pair<int32_t, int32_t>{720, 450}));
}
