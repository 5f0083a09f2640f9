/*
 * Drives the input manager through SDL's real event queue on a real window and compares its state
 * with tables of expected frames. Tests push events or move a virtual controller, call Update to
 * take the events in, ask their questions, then call EndFrame, which turns the current state into
 * the previous one. The predicate test skips the queue and writes the manager's fields itself. The
 * manager, the settings, the window and the attack flag are shared by the whole process, so the
 * fixture resets them around each test.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <functional>
#include <string>
#include <vector>

#include "Core/Singleton.h"
#include "Engine/FRC.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/InputManager.h"
#include "Engine/Settings.h"
#include "Engine/Window.h"
#include "Graphics/GLThread.h"
#include "Graphics/Texture.h"
#include "ResourceTestFiles.h"
#include "Support/GLTestContext.h"
#include "Support/MinimiseWindow.h"
#include "Support/Wait.h"

namespace
{
// A real window and SDL's real event queue: events are pushed, then pumped by Update.
class InputManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reading function stays empty and the other one does nothing. The clock that was
        // there before is kept so that TearDown can put it back.
        mPrevious = SetFrameClock({nullptr, [](uint32_t) {}});
        // Tests side by side on one X server take the focus from one another; SDL drops
        // controller input without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // The window comes first, as the pushed events carry its ID. A failed assertion here skips
        // the test's body, but TearDown still runs.
        ASSERT_TRUE(Window::Instance()->Create(320, 240));
        ASSERT_TRUE(input.InitControllers());
        // Draining has to come before the reset: the window's own events can change what
        // ResetState clears, for example a focus loss that sets the pause flag.
        Drain();
        ResetState();
    }
    void TearDown() override
    {
        // Counts down because detaching a device moves the ones behind it to lower indexes;
        // counting up would skip some.
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i))
                SDL_JoystickDetachVirtual(i);
        // Lets the manager take in the removals just made before its controller list is closed.
        Drain();
        input.CloseControllers();
        ResetState();
        Window::Instance()->Destroy(); // CloseControllers gave the controller subsystem back
        SetFrameClock(mPrevious);
    }
    // Lets SDL deliver what the window and devices announced on their own.
    void Drain()
    {
        // More than one round, since events can still arrive after the first pump.
        for (int i = 0; i < 3; ++i)
        {
            input.Update();
            input.EndFrame();
        }
    }
    // Writes the fields directly, without events, so no press or release edge comes of it. The
    // controller list is left as it is, which lets a test reset between cases and keep its plugged
    // pad.
    void ResetState()
    {
        std::fill(std::begin(input.mKeys), std::end(input.mKeys), false);
        std::fill(std::begin(input.mPrevKeys), std::end(input.mPrevKeys), false);
        std::fill(std::begin(input.mMouseButtons), std::end(input.mMouseButtons), false);
        std::fill(std::begin(input.mPrevMouseButtons), std::end(input.mPrevMouseButtons), false);
        std::fill(std::begin(input.mPadButtons), std::end(input.mPadButtons), false);
        std::fill(std::begin(input.mPrevPadButtons), std::end(input.mPrevPadButtons), false);
        input.mLeftStickX = input.mLeftStickY = input.mRightStickX = input.mRightStickY = 0;
        input.mPadUsedLast = false;
        input.mQuitRequested = false;
        gAttackFromPad = false;
        Settings::Instance()->mPaused = false;
        Settings::Instance()->mInEditor = false;
    }

    // Static, so that the tables' lambdas can push without capturing the fixture. SDL_PushEvent
    // returns 1 when the event was queued, 0 when a filter dropped it and a negative number on an
    // error. The assertion leaves this helper only, so the calling test goes on after a failure.
    static void Push(SDL_Event e)
    {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Just the scancode is filled in; the key symbol stays 0, so these events serve code that goes
    // by scancode.
    static void PushKey(SDL_Scancode key, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = key;
        e.key.windowID = SDL_GetWindowID(Window::Instance()->GetSDLWindow());
        Push(e);
    }
    static void PushMouse(int button, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<Uint8>(button);
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.windowID = SDL_GetWindowID(Window::Instance()->GetSDLWindow());
        Push(e);
    }
    // The first argument is a joystick instance ID, as SDL puts in its own button events, not a
    // device index.
    static void PushPadButton(SDL_JoystickID which, int button, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = which;
        e.cbutton.button = static_cast<Uint8>(button);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }
    static void PushWindowEvent(SDL_WindowEventID id)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        e.window.windowID = SDL_GetWindowID(Window::Instance()->GetSDLWindow());
        Push(e);
    }
    // Plugs in a virtual game controller and lets the manager see it arrive.
    SDL_JoystickID PlugController()
    {
        // Six axes, 15 buttons and no hats. The result is a device index, which can change when
        // devices come and go, so callers get the instance ID, which stays with the device.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        // Update takes in the "device added" event that attaching caused, and the manager opens
        // the controller there. Without it the list would still be empty when the caller looks.
        input.Update();
        input.EndFrame();
        return SDL_JoystickGetDeviceInstanceID(index);
    }
    // Needs a controller in the list, since front() on an empty vector is undefined; the tests
    // check the size before calling.
    SDL_JoystickID FirstControllerId() const
    {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(input.mControllers.front()));
    }

    // Bound anew for each test, as each has its own fixture object. That matters because the drop
    // test deletes the singletons, and a reference kept across tests would dangle.
    InputManager& input = *InputManager::Instance();
    FrameClock mPrevious;
};

// One frame of a key: the events pushed before Update, then what the raw key array, IsKeyPressed
// and IsKeyHeld have to say before EndFrame.
struct KeyFrame
{
    std::vector<bool> events; // down / up, in queue order
    bool down, pressed, held;
};

// Like KeyFrame, with a column for the release, which shows in the one frame where the button is
// up and was down before.
struct MouseFrame
{
    std::vector<bool> events;
    bool pressed, held, released;
};
} // namespace

TEST_F(InputManagerTest, KeyEdgesOverConsecutiveFrames)
{
    // Pressed means down now and up in the previous frame; held means down in both. In the first
    // row the key is down with no earlier state, so it is pressed. EndFrame makes that the
    // previous state, so the empty second row reads held. In the fifth row both events are used up
    // by one Update, which leaves the key up and shows no edge.
    const std::vector<KeyFrame> frames = {
        {{true}, true, true, false},         // goes down
        {{}, true, false, true},             // still down
        {{true}, true, false, true},         // a key repeat only writes down again
        {{false}, false, false, false},      // released
        {{true, false}, false, false, false}, // down and up between two Updates: never pressed
        {{}, false, false, false},
    };
    for (size_t i = 0; i < frames.size(); ++i)
    {
        for (bool down : frames[i].events)
            PushKey(SDL_SCANCODE_W, down);
        // The questions belong between Update and EndFrame. Asked after EndFrame, the first row
        // would already read held instead of pressed.
        input.Update();
        EXPECT_EQ(input.mKeys[SDL_SCANCODE_W], frames[i].down) << "frame " << i;
        EXPECT_EQ(input.IsKeyPressed(SDL_SCANCODE_W), frames[i].pressed) << "frame " << i;
        EXPECT_EQ(input.IsKeyHeld(SDL_SCANCODE_W), frames[i].held) << "frame " << i;
        EXPECT_FALSE(input.IsKeyPressed(SDL_SCANCODE_S)) << "frame " << i;
        input.EndFrame();
    }
    // One index below the key array and one just past its end: both answer false instead of
    // reading outside it.
    EXPECT_FALSE(input.IsKeyPressed(-1));
    EXPECT_FALSE(input.IsKeyHeld(InputManager::kKeyCount));
}

TEST_F(InputManagerTest, MouseButtonHeldForThreeFrames)
{
    // The button goes down in row one and stays down without further events, so rows two and three
    // are held. Row four has it up with a previous down, which is the release; by row five the
    // previous state is up too and nothing is reported.
    const std::vector<MouseFrame> frames = {
        {{true}, true, false, false},
        {{}, false, true, false},
        {{}, false, true, false},
        {{false}, false, false, true},
        {{}, false, false, false},
    };
    for (size_t i = 0; i < frames.size(); ++i)
    {
        for (bool down : frames[i].events)
            PushMouse(SDL_BUTTON_RIGHT, down);
        PushMouse(7, true); // beyond the recorded buttons: ignored
        input.Update();
        EXPECT_EQ(input.IsMousePressed(SDL_BUTTON_RIGHT), frames[i].pressed) << "frame " << i;
        EXPECT_EQ(input.IsMouseHeld(SDL_BUTTON_RIGHT), frames[i].held) << "frame " << i;
        EXPECT_EQ(input.IsMouseReleased(SDL_BUTTON_RIGHT), frames[i].released) << "frame " << i;
        EXPECT_FALSE(input.IsMousePressed(SDL_BUTTON_LEFT));
        EXPECT_FALSE(input.mPadUsedLast);
        input.EndFrame();
    }
}

// The member pointer lets one loop check whichever stick value a row names. The value is read
// twice, before EndFrame and after it, because the dead zone is applied in EndFrame.
struct StickCase
{
    SDL_GameControllerAxis axis;
    int value;
    int32_t InputManager::*field; // null: a trigger, no stick changes
    int32_t during, after;
};

TEST_F(InputManagerTest, StickValuesAndTheDeadZone)
{
    PlugController();
    // Asserted, not just expected, because the next line takes the front of the list.
    ASSERT_EQ(input.mControllers.size(), 1u);
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(input.mControllers.front());
    // Update stores the raw value, and EndFrame sets it to 0 when its size is below 5000: 4999 is
    // seen during the frame and gone after it, while 5000 stays. The left stick's Y is negated, so
    // 4000 from SDL reads -4000; the right stick's Y keeps its sign. SDL reports an axis only when
    // its value changes, so neighbouring rows of one axis must differ.
    const std::vector<StickCase> cases = {
        {SDL_CONTROLLER_AXIS_LEFTX, 4999, &InputManager::mLeftStickX, 4999, 0},
        {SDL_CONTROLLER_AXIS_LEFTX, 5000, &InputManager::mLeftStickX, 5000, 5000},
        {SDL_CONTROLLER_AXIS_LEFTX, -4999, &InputManager::mLeftStickX, -4999, 0},
        {SDL_CONTROLLER_AXIS_LEFTX, -5000, &InputManager::mLeftStickX, -5000, -5000},
        {SDL_CONTROLLER_AXIS_LEFTY, -30000, &InputManager::mLeftStickY, 30000, 30000}, // up is positive
        {SDL_CONTROLLER_AXIS_LEFTY, 4000, &InputManager::mLeftStickY, -4000, 0},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, &InputManager::mRightStickX, 32767, 32767},
        {SDL_CONTROLLER_AXIS_RIGHTY, 2000, &InputManager::mRightStickY, 2000, 0},
        {SDL_CONTROLLER_AXIS_RIGHTY, 12000, &InputManager::mRightStickY, 12000, 12000}, // down stays positive
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000, nullptr, 0, 0},
    };
    for (const StickCase& c : cases)
    {
        // Cleared for each row, so that the row's own axis movement has to set it. The trigger row
        // must do so too, though it moves no stick.
        input.mPadUsedLast = false;
        // Kept for the trigger row, where the sticks are not 0 but hold what earlier rows left:
        // -5000 and 0 on the left, 32767 and 12000 on the right.
        const int32_t leftX = input.mLeftStickX, leftY = input.mLeftStickY;
        const int32_t rightX = input.mRightStickX, rightY = input.mRightStickY;
        // This just stores the value in the virtual device. The axis event arises when SDL polls
        // its joysticks during the pump in Update.
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, c.axis, static_cast<Sint16>(c.value)), 0);
        input.Update();
        EXPECT_TRUE(input.mPadUsedLast) << c.axis << " " << c.value;
        // SDL_QUERY asks for the cursor's state without changing it. Pad input hides the cursor.
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << c.axis << " " << c.value;
        if (c.field)
        {
            EXPECT_EQ(input.*c.field, c.during) << c.axis << " " << c.value;
        }
        else
        {
            EXPECT_EQ(input.mLeftStickX, leftX);
            EXPECT_EQ(input.mLeftStickY, leftY);
            EXPECT_EQ(input.mRightStickX, rightX);
            EXPECT_EQ(input.mRightStickY, rightY);
        }
        input.EndFrame();
        if (c.field)
        {
            EXPECT_EQ(input.*c.field, c.after) << c.axis << " " << c.value;
        }
    }
    // A key brings the cursor back.
    PushKey(SDL_SCANCODE_A, true);
    input.Update();
    EXPECT_FALSE(input.mPadUsedLast);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(InputManagerTest, ControllerButtonsAndHotPlug)
{
    EXPECT_TRUE(input.mControllers.empty());
    PushPadButton(0, SDL_CONTROLLER_BUTTON_A, true); // no controller listed: ignored
    input.Update();
    EXPECT_FALSE(input.mPadButtons[SDL_CONTROLLER_BUTTON_A]);
    EXPECT_FALSE(input.mPadUsedLast);
    input.EndFrame();

    PlugController();
    ASSERT_EQ(input.mControllers.size(), 1u);
    const SDL_JoystickID first = FirstControllerId();

    PushPadButton(first, SDL_CONTROLLER_BUTTON_A, true);
    PushPadButton(first, 15, true); // beyond the recorded buttons
    PushPadButton(first + 100, SDL_CONTROLLER_BUTTON_B, true); // not a listed controller
    input.Update();
    EXPECT_TRUE(input.IsPadButtonPressed(SDL_CONTROLLER_BUTTON_A));
    EXPECT_FALSE(input.mPadButtons[SDL_CONTROLLER_BUTTON_B]);
    EXPECT_TRUE(input.mPadUsedLast);
    input.EndFrame();
    // No new event came in, but EndFrame made the press the previous state, so the same button now
    // counts as held.
    input.Update();
    EXPECT_TRUE(input.IsPadButtonHeld(SDL_CONTROLLER_BUTTON_A));
    input.EndFrame();

    // A second controller: the added event opens the lowest-numbered one again.
    PlugController();
    // SDL hands back the same pointer when an open controller is opened again and counts one more
    // reference, so both entries are equal and each stands for one reference to give back.
    ASSERT_EQ(input.mControllers.size(), 2u);
    EXPECT_EQ(input.mControllers[0], input.mControllers[1]);

    // Unplugging clears every button, current and previous; the sticks keep their values.
    input.mLeftStickX = 25000;
    // Device 0 is the one listed twice, and one of its entries goes. Button A was still down, with
    // no release event pushed, so the clearing below comes from the removal itself.
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
    input.Update();
    EXPECT_EQ(input.mControllers.size(), 1u);
    for (int b = 0; b < InputManager::kPadButtonCount; ++b)
        EXPECT_FALSE(input.mPadButtons[b] || input.mPrevPadButtons[b]) << b;
    EXPECT_EQ(input.mLeftStickX, 25000);
    input.EndFrame();

    // TearDown calls this a second time, when the list is already empty.
    input.CloseControllers();
    EXPECT_TRUE(input.mControllers.empty());
}

// The event is pushed by a function because it has to go into the queue when its row runs, not
// when the table is built.
struct QuitCase
{
    const char* label;
    std::function<void()> push;
    bool quits;
};

TEST_F(InputManagerTest, CloseAndQuitRequestQuitting)
{
    // SDL adds an SDL_QUIT of its own when a real last window is closed, but not for a pushed
    // window event. The second row therefore shows that the close event alone is enough.
    const std::vector<QuitCase> cases = {
        {"SDL_QUIT", [] { SDL_Event e{}; e.type = SDL_QUIT; Push(e); }, true},
        {"window close", [] { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }, true},
        {"window moved", [] { PushWindowEvent(SDL_WINDOWEVENT_MOVED); }, false},
        {"a key", [] { PushKey(SDL_SCANCODE_ESCAPE, true); }, false},
    };
    for (const QuitCase& c : cases)
    {
        // Without this, the true left by the window close row would make the window moved row
        // fail.
        input.mQuitRequested = false;
        c.push();
        input.Update();
        EXPECT_EQ(input.mQuitRequested, c.quits) << c.label;
        input.EndFrame();
    }
}

TEST_F(InputManagerTest, FocusLossPausesAndNothingUnpauses)
{
    Settings& s = *Settings::Instance();
    // Starts from a gained focus, to show that it does not pause by itself.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    input.Update();
    EXPECT_FALSE(s.mPaused);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    input.Update();
    EXPECT_TRUE(s.mPaused);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); // already paused: nothing changes
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    // The three events are taken in order by one Update, with gained and restored last. If either
    // of them lifted the pause, the flag would read false here.
    input.Update();
    EXPECT_TRUE(s.mPaused);
    EXPECT_FALSE(input.mQuitRequested);
}

TEST_F(InputManagerTest, MinimisedWindowPauses)
{
    // Nothing is pushed here: the pause has to come from what SDL reports about the real window.
    ASSERT_TRUE(MinimiseFromOutside(Window::Instance()->GetSDLWindow()));
    input.Update();
    EXPECT_TRUE(Settings::Instance()->mPaused);
}

// The reset before each row leaves the game unpaused, so the last field is also the pause flag
// expected after one TogglePause.
struct ToggleCase
{
    const char* label;
    bool escape, start, inEditor, heldSinceLastFrame;
    bool toggles;
};

TEST_F(InputManagerTest, PauseToggleOnEscapeOrStart)
{
    PlugController();
    ASSERT_EQ(input.mControllers.size(), 1u);
    const SDL_JoystickID pad = FirstControllerId();
    // Start is ignored in the editor while escape works there. With both in one frame the pause
    // flips once; flipping for each of them would end at false again.
    const std::vector<ToggleCase> cases = {
        {"escape", true, false, false, false, true},
        {"escape in the editor", true, false, true, false, true},
        {"start", false, true, false, false, true},
        {"start in the editor", false, true, true, false, false},
        {"both in one frame", true, true, false, false, true},
        {"escape held", true, false, false, true, false},
        {"nothing", false, false, false, false, false},
    };
    Settings& s = *Settings::Instance();
    for (const ToggleCase& c : cases)
    {
        // No key-up events are pushed, so the reset is what makes the next row's escape a new
        // press. It has to come before the editor flag is set, because it clears that flag.
        ResetState();
        s.mInEditor = c.inEditor;
        if (c.escape)
            PushKey(SDL_SCANCODE_ESCAPE, true);
        if (c.start)
            PushPadButton(pad, SDL_CONTROLLER_BUTTON_START, true);
        input.Update();
        // One more frame without events turns the press into a hold, and TogglePause then finds no
        // new press to act on.
        if (c.heldSinceLastFrame)
        {
            input.EndFrame();
            input.Update();
        }
        // Called before EndFrame, while the press of this frame can still be told from a hold.
        s.TogglePause();
        EXPECT_EQ(s.mPaused, c.toggles) << c.label;
        input.EndFrame();
    }
    s.mInEditor = false;
}

// One input state and the predicate asked about it. The last field is the attack flag expected
// afterwards: 1 for set by the pad, 0 for cleared by the mouse.
struct PredicateCase
{
    const char* label;
    std::function<void(InputManager&)> set;
    bool (*predicate)();
    bool expected;
    int attackFromPad; // -1: not touched
};

TEST_F(InputManagerTest, InputPredicates)
{
    // By default the key is newly pressed; passing true marks it down in the previous frame as
    // well, which makes it held. The values are captured by copy because the setter runs long
    // after this call has returned.
    auto key = [](SDL_Scancode k, bool before = false) {
        return [k, before](InputManager& in) { in.mKeys[k] = true; in.mPrevKeys[k] = before; };
    };
    auto mouse = [](int b) { return [b](InputManager& in) { in.mMouseButtons[b] = true; }; };
    // Mouse and pad setters leave the previous state up, so these buttons count as new presses.
    auto pad = [](int b) { return [b](InputManager& in) { in.mPadButtons[b] = true; }; };
    auto leftX = [](int v) { return [v](InputManager& in) { in.mLeftStickX = v; }; };
    auto leftY = [](int v) { return [v](InputManager& in) { in.mLeftStickY = v; }; };
    auto both = [](std::function<void(InputManager&)> a, std::function<void(InputManager&)> b) {
        return [a, b](InputManager& in) { a(in); b(in); };
    };
    // A stick counts strictly beyond 20000: 20001 passes and 20000 does not. A stick held down
    // blocks a jump from the pad's A but not one from the space bar. With the right mouse button
    // and Y together, the mouse decides the attack flag. In the row with shift and Y the flag
    // stays untouched, which shows that the dash answers before the heavy attack is asked;
    // otherwise Y would have set it.
    const std::vector<PredicateCase> cases = {
        {"D", key(SDL_SCANCODE_D), QteRightInput, true, -1},
        {"D held is no press", key(SDL_SCANCODE_D, true), QteRightInput, false, -1},
        {"stick right 20001", leftX(20001), QteRightInput, true, -1},
        {"stick right 20000", leftX(20000), QteRightInput, false, -1},
        {"A", key(SDL_SCANCODE_A), QteLeftInput, true, -1},
        {"stick left", leftX(-20001), QteLeftInput, true, -1},
        {"S", key(SDL_SCANCODE_S), QteDownInput, true, -1},
        {"stick down", leftY(-20001), QteDownInput, true, -1},
        {"W", key(SDL_SCANCODE_W), QteUpInput, true, -1},
        {"stick up 20001", leftY(20001), QteUpInput, true, -1},
        {"stick up 20000", leftY(20000), QteUpInput, false, -1},
        {"qte heavy: right mouse", mouse(SDL_BUTTON_RIGHT), QteHeavyAttackInput, true, -1},
        {"qte heavy: Y", pad(SDL_CONTROLLER_BUTTON_Y), QteHeavyAttackInput, true, -1},
        {"qte jump: space", key(SDL_SCANCODE_SPACE), QteJumpInput, true, -1},
        {"qte jump: A", pad(SDL_CONTROLLER_BUTTON_A), QteJumpInput, true, -1},
        {"qte light: left mouse", mouse(SDL_BUTTON_LEFT), QteLightAttackInput, true, -1},
        {"qte light: X", pad(SDL_CONTROLLER_BUTTON_X), QteLightAttackInput, true, -1},
        {"qte dash: shift", key(SDL_SCANCODE_LSHIFT), QteDashInput, true, -1},
        {"qte dash: B", pad(SDL_CONTROLLER_BUTTON_B), QteDashInput, true, -1},
        {"up attack: left mouse and W held", both(mouse(SDL_BUTTON_LEFT), key(SDL_SCANCODE_W, true)), IsUpAttackInput, true, -1},
        {"up attack: Y and stick up", both(pad(SDL_CONTROLLER_BUTTON_Y), leftY(25000)), IsUpAttackInput, true, -1},
        {"up attack: W only just pressed", both(mouse(SDL_BUTTON_LEFT), key(SDL_SCANCODE_W)), IsUpAttackInput, false, -1},
        {"up attack: no attack", key(SDL_SCANCODE_W, true), IsUpAttackInput, false, -1},
        {"heavy: right mouse", mouse(SDL_BUTTON_RIGHT), IsHeavyAttackPressed, true, 0},
        {"heavy: Y", pad(SDL_CONTROLLER_BUTTON_Y), IsHeavyAttackPressed, true, 1},
        {"heavy: right mouse and Y", both(mouse(SDL_BUTTON_RIGHT), pad(SDL_CONTROLLER_BUTTON_Y)), IsHeavyAttackPressed, true, 0},
        {"heavy: nothing", [](InputManager&) {}, IsHeavyAttackPressed, false, -1},
        {"light: left mouse", mouse(SDL_BUTTON_LEFT), IsLightAttackPressed, true, 0},
        {"light: X", pad(SDL_CONTROLLER_BUTTON_X), IsLightAttackPressed, true, 1},
        {"dash: B", pad(SDL_CONTROLLER_BUTTON_B), IsDashPressed, true, -1},
        {"jump: A", pad(SDL_CONTROLLER_BUTTON_A), IsJumpPressed, true, -1},
        {"jump: A with the stick down", both(pad(SDL_CONTROLLER_BUTTON_A), leftY(-20001)), IsJumpPressed, false, -1},
        {"jump: A with the stick at -20000", both(pad(SDL_CONTROLLER_BUTTON_A), leftY(-20000)), IsJumpPressed, true, -1},
        {"jump: space with the stick down", both(key(SDL_SCANCODE_SPACE), leftY(-30000)), IsJumpPressed, true, -1},
        {"down held: S", key(SDL_SCANCODE_S, true), IsDownHeld, true, -1},
        {"down held: S just pressed", key(SDL_SCANCODE_S), IsDownHeld, false, -1},
        {"down held: stick", leftY(-20001), IsDownHeld, true, -1},
        {"right held: D", key(SDL_SCANCODE_D, true), IsRightHeld, true, -1},
        {"right held: stick", leftX(20001), IsRightHeld, true, -1},
        {"left held: A", key(SDL_SCANCODE_A, true), IsLeftHeld, true, -1},
        {"left held: stick", leftX(-20001), IsLeftHeld, true, -1},
        {"any: dash first, attack flag untouched", both(key(SDL_SCANCODE_LSHIFT), pad(SDL_CONTROLLER_BUTTON_Y)), IsAnyActionPressed, true, -1},
        {"any: heavy from the pad", pad(SDL_CONTROLLER_BUTTON_Y), IsAnyActionPressed, true, 1},
        {"any: light from the mouse", mouse(SDL_BUTTON_LEFT), IsAnyActionPressed, true, 0},
        {"any: nothing", leftY(-30000), IsAnyActionPressed, false, -1},
    };
    // Each row runs with the flag starting false and then true. A row that expects 0 would pass
    // from false even if nothing were written; the start from true shows the write, and for -1
    // rows the two runs show that the flag is left alone.
    for (const PredicateCase& c : cases)
        for (bool before : {false, true})
        {
            // The reset also clears the attack flag, so the starting value has to be set after it.
            ResetState();
            c.set(input);
            gAttackFromPad = before;
            EXPECT_EQ(c.predicate(), c.expected) << c.label;
            const bool attackFromPad = c.attackFromPad == -1 ? before : c.attackFromPad == 1;
            EXPECT_EQ(gAttackFromPad, attackFromPad) << c.label;
        }
}

struct DropCase
{
    std::string dropped;
    std::string loaded; // empty: ignored
};

TEST_F(InputManagerTest, DroppedFilesUnderDataTextures)
{
    // Backslashes count as slashes, and the part from "Textures/" on is put behind "./data/":
    // "C:\game\data\Textures\hero.png" gives "./data/Textures/hero.png". The folder names are
    // matched as plain text, so "metadata" also counts as holding "data". The slash after
    // "Textures" is needed, which is why the fifth row gives nothing and the sixth a bare folder.
    const std::vector<DropCase> cases = {
        {"C:/game/data/Textures/ui/button.png", "./data/Textures/ui/button.png"},
        {"C:/game/data/Sounds/hit.wav", ""},
        {"C:\\game\\data\\Textures\\hero.png", "./data/Textures/hero.png"},
        {"/home/me/art/Textures/hero.png", ""}, // no data folder
        {"/home/me/data/Textures", ""},          // nothing after the folder
        {"/home/me/data/Textures/", "./data/Textures/"},
        {"/home/me/metadata/Textures/a.png", "./data/Textures/a.png"},
        {"/Textures/x/data/a.png", "./data/Textures/x/data/a.png"}, // "Textures" is searched from the start
        {"", ""},
    };
    for (const DropCase& c : cases)
        EXPECT_EQ(InputManager::DroppedTexturePath(c.dropped), c.loaded) << c.dropped;

    // Through the pump: the event's path is taken and freed, nothing else changes.
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    // The receiver of a drop event frees the path with SDL_free, so it must come from SDL's
    // allocator; a string literal here would be freed too.
    e.drop.file = SDL_strdup("C:/game/data/Textures/ui/button.png");
    Push(e);
    input.Update();
    EXPECT_FALSE(input.mQuitRequested);
    EXPECT_FALSE(input.mPadUsedLast);
}

// A file dropped from a real data folder on disk reaches the resource manager under the game's
// own spelling of its path; one outside "Textures" is left alone.
TEST(InputManagerDrop, DroppedTextureIsLoaded)
{
    // Loading the texture creates a GL texture, so a context must exist first. Declared first, it
    // is also destroyed last, after the singletons are deleted at the end of the test.
    GLTestContext gl;
    ASSERT_TRUE(gl.Ok());
    MarkGLThread();
    TempDataDir dir;
    Settings::Instance()->mFastLoad = false;
    ASSERT_TRUE(WritePng(dir, "data/Textures/ui/button.png", 2, 2, TwoByTwoPixels()));
    dir.Write("data/Sounds/hit.wav", "RIFF");
    // This test does not use the fixture, so it starts the event queue itself. SDL counts these
    // starts, and the call near the end gives this one back.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    for (const char* file : {"/data/Textures/ui/button.png", "/data/Sounds/hit.wav"})
    {
        SDL_Event e{};
        e.type = SDL_DROPFILE;
        e.drop.file = SDL_strdup((dir.Root() + file).c_str());
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Both drops are in the queue by now, and this one Update handles them together.
    InputManager::Instance()->Update();

    // The cast gives null both when nothing is stored under this path and when the stored resource
    // is of another type, so one check covers both.
    auto* texture = dynamic_cast<Resource<Texture>*>(ResourceManager::Instance()->Find("./data/Textures/ui/button.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Get()->mWidth, 2);
    // A nonzero name shows that the image was uploaded to GL and not just decoded.
    EXPECT_NE(texture->Get()->mGLTexture, 0u);
    EXPECT_EQ(ResourceManager::Instance()->Find("./data/Sounds/hit.wav"), nullptr);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    DeleteAllSingletons();
}

TEST_F(InputManagerTest, MousePositionFromTheWindowCentre)
{
    SDL_WarpMouseInWindow(Window::Instance()->GetSDLWindow(), 100, 40);
    // A warp can take effect after the call returns, so the test waits until SDL itself reports
    // the new position before the manager reads it.
    ASSERT_TRUE(Wait::PollUntil(
        [] {
            int x = 0, y = 0;
            SDL_PumpEvents();
            SDL_GetMouseState(&x, &y);
            return x == 100 && y == 40;
        },
        "the pointer at (100, 40) in SDL"));
    input.Update();
    const glm::vec2 p = input.GetMousePosition();
    // The window is 320 by 240, so its centre is (160, 120). The pointer at (100, 40) becomes
    // (-60, 80): the window's Y grows downwards, the result's Y upwards.
    EXPECT_EQ(p.x, 100.0f - 160.0f);
    EXPECT_EQ(p.y, 120.0f - 40.0f);
}

TEST_F(InputManagerTest, ImGuiGetsTheEventsOnceItsBackEndIsThere)
{
    // The wheel shows whether ImGui got the event, and the click shows that the manager handles
    // its own part either way.
    auto pushWheel = [] {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = 1;
        e.wheel.windowID = SDL_GetWindowID(Window::Instance()->GetSDLWindow());
        Push(e);
        PushMouse(SDL_BUTTON_LEFT, true);
    };
    pushWheel();
    input.Update(); // no ImGui at all
    EXPECT_TRUE(input.mMouseButtons[SDL_BUTTON_LEFT]);
    input.EndFrame();

    ImGui::CreateContext();
    pushWheel();
    input.Update(); // a context without the SDL back end: not forwarded
    EXPECT_EQ(ImGui::GetIO().MouseWheel, 0.0f);

    ASSERT_TRUE(ImGui_ImplSDL2_InitForOpenGL(Window::Instance()->GetSDLWindow(), Window::Instance()->GetContext()));
    pushWheel();
    input.Update();
    // Three wheel events were pushed by now, one step each. A total of exactly 1 means the first
    // two were not passed on later.
    EXPECT_EQ(ImGui::GetIO().MouseWheel, 1.0f);
    EXPECT_TRUE(input.mMouseButtons[SDL_BUTTON_LEFT]); // the manager still sees it
    // The back end goes before the context it is tied to. TearDown then pumps events again, with
    // no ImGui present.
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}
