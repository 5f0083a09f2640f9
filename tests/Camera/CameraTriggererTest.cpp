/*
 * Checks the trigger that switches camera states when the player passes through it. The behaviour
 * tests call the collision handlers directly with chosen entry and exit points, step a frame and
 * look at the machine; the last two tests work on the trigger's JSON. Comparing exit with entry
 * along one axis gives the direction of a pass, and a fired flag in the trigger helps decide
 * whether the pass acts. Tests that run several cases on one level therefore reset both the
 * machine's state and that flag before each case.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CameraTestLevel.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/LogicSystem.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraArenaState.h"
#include "Game/Camera/CameraFollowStateIdle.h"
#include "Game/Camera/CameraFollowStatic.h"
#include "Game/Camera/CameraHoverboardState.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/CameraPurificationState.h"
#include "Game/Camera/CameraStaticState.h"
#include "Game/Camera/CameraTriggerer.h"
#include "Support/TempDataDir.h"

namespace
{
CameraTriggerer* Trigger()
{
    return SteppedEngine::Find("Trigger")->GetComponent<CameraTriggerer>();
}

// The player walks into the trigger at one point and out at another; the frame after, the
// machine has switched (or not).
void Pass(CameraTestLevel& level, glm::vec2 entry, glm::vec2 exit, GameObject* who = nullptr)
{
    GameObject* walker = who ? who : SteppedEngine::Find("Player");
    auto* transform = walker->GetComponent<TransformComponent>();
    // The position has to be set before each handler is called, since the walker's place at that
    // moment counts as the entry or the exit.
    transform->SetWorldPosition({entry, 0.0f});
    Trigger()->OnCollisionStarted(walker);
    transform->SetWorldPosition({exit, 0.0f});
    Trigger()->OnCollisionEnded(walker);
    level.Step(1);
}

struct Step
{
    glm::vec2 entry;
    glm::vec2 exit;
    const char* stateAfter;
    bool firedAfter;
    // Something else switches the camera back before the next pass.
    bool resetAfter = false;
};

TEST(CameraTriggerer, DirectionFiredOnceAndAlwaysTheSame)
{
    struct Case
    {
        const char* name;
        const char* target;
        bool horizontal;
        bool once;
        bool always;
        std::vector<Step> steps;
        const char* otherObject = nullptr;
    };
    const char* idle = "CameraFollowStateIdle";
    // With mHorizontal false x decides: 450 to 550 is forward, 550 to 450 backward, and 560 to 570
    // still forward although both lie past the trigger at 500. With mHorizontal true y decides, so
    // (450, 0) to (550, -50) is backward and (550, 0) to (450, 50) forward. A forward pass
    // switches the state and sets the flag; a backward one undoes both if the trigger has fired
    // and is not set to fire once.
    const std::vector<Case> cases = {
        {"forward exit switches, backward exit restores", "CameraStaticState", false, false, false,
         {{{450, 0}, {550, 0}, "CameraStaticState", true}, {{550, 0}, {450, 0}, idle, false}}},
        {"equal coordinates do nothing", "CameraStaticState", false, false, false,
         {{{450, 0}, {450, 90}, idle, false}}},
        {"only exit against entry counts, not the side of the volume", "CameraStaticState", false, false, false,
         {{{560, 0}, {570, 0}, "CameraStaticState", true}}},
        {"backward before any forward does nothing", "CameraStaticState", false, false, false,
         {{{550, 0}, {450, 0}, idle, false}}},
        {"a fired trigger ignores forward exits", "CameraHoverboardState", false, false, false,
         {{{450, 0}, {550, 0}, "CameraHoverboardState", true, true}, {{450, 0}, {550, 0}, idle, true}}},
        {"always the same fires again", "CameraHoverboardState", false, false, true,
         {{{450, 0}, {550, 0}, "CameraHoverboardState", true, true},
          {{450, 0}, {550, 0}, "CameraHoverboardState", true}}},
        {"once: fired for good", "CameraStaticState", false, true, false,
         {{{450, 0}, {550, 0}, "CameraStaticState", true}, {{550, 0}, {450, 0}, "CameraStaticState", true}}},
        {"horizontal compares y", "CameraStaticState", true, false, false,
         {{{450, 0}, {550, -50}, idle, false}, {{550, 0}, {450, 50}, "CameraStaticState", true}}},
        {"only the player counts", "CameraStaticState", false, false, false, {{{450, 0}, {550, 0}, idle, false}},
         "Layer"},
    };
    CameraTestLevel level;
    ASSERT_TRUE(level.Started());
    CameraMachine* machine = level.Machine();
    CameraTriggerer* trigger = Trigger();
    ASSERT_NE(trigger->mCameraMachine, nullptr);
    EXPECT_FALSE(LogicSystem::Instance()->IsRegistered(trigger)) << "no per-frame work";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cases share one trigger and one machine, so both start over: the machine in the idle
        // state here, and the fired flag cleared below. Otherwise a case would inherit the last
        // one's pass.
        machine->ChangeState(idle);
        level.Step(1);
        trigger->mCameraState = c.target;
        trigger->mHorizontal = c.horizontal;
        trigger->mTriggerOnce = c.once;
        trigger->mTriggerAlwaysTheSame = c.always;
        trigger->mFired = false;
        for (const Step& s : c.steps)
        {
            Pass(level, s.entry, s.exit, c.otherObject ? SteppedEngine::Find(c.otherObject) : nullptr);
            EXPECT_EQ(machine->GetCurrentStateName(), s.stateAfter);
            EXPECT_EQ(trigger->mFired, s.firedAfter);
            if (s.resetAfter)
            {
                // The machine goes back but the trigger's flag stays set. The next forward pass
                // then tells a plain trigger, which ignores it, from one that is always the same
                // and switches again.
                machine->ChangeState(idle);
                level.Step(1);
            }
        }
    }
}

TEST(CameraTriggerer, EachTargetGetsItsParameters)
{
    struct Case
    {
        const char* target;
        std::function<void(CameraMachine&)> check;
    };
    // Arena and height values are offsets from the trigger: centre (500 + 10, 100 + 20) = (510,
    // 120), left 510 - 100 = 410, right 510 + 200 = 710, bottom 120 - 50 = 70, top 120 + 60 = 180,
    // and fixed height 100 + 40 = 140. Sizes and distances pass through unchanged, and
    // purification gets the idle state, which was current before the pass, as its state to return
    // to.
    const std::vector<Case> cases = {
        {"CameraStaticState",
         [](CameraMachine& m) {
             auto* s = m.FindCameraState<CameraStaticState>();
             EXPECT_EQ(glm::vec2(s->mFocusPosition), glm::vec2(300, 200));
             EXPECT_EQ(s->mFocusSize, glm::vec2(800, 450));
         }},
        {"CameraPurificationState",
         [](CameraMachine& m) {
             EXPECT_EQ(m.FindCameraState<CameraPurificationState>()->mReturnState, "CameraFollowStateIdle");
         }},
        {"CameraHoverboardState",
         [](CameraMachine& m) { EXPECT_EQ(m.FindCameraState<CameraHoverboardState>()->mFocusSize, glm::vec2(800, 450)); }},
        {"CameraFollowStateIdle",
         [](CameraMachine& m) {
             auto* s = m.FindCameraState<CameraFollowStateIdle>();
             EXPECT_EQ(s->mFocusSize, glm::vec2(800, 450));
             EXPECT_EQ(s->mMaxDistanceX, 50.0f);
             EXPECT_EQ(s->mMaxDistanceY, 60.0f);
             EXPECT_EQ(s->mYOffSet, 70.0f);
         }},
        // Relative to the trigger at (500, 100).
        {"CameraArenaState",
         [](CameraMachine& m) {
             auto* s = m.FindCameraState<CameraArenaState>();
             EXPECT_EQ(s->mCenter, glm::vec2(510, 120));
             EXPECT_EQ(s->mLeftBound, 410.0f);
             EXPECT_EQ(s->mRightBound, 710.0f);
             EXPECT_EQ(s->mBottomBound, 70.0f);
             EXPECT_EQ(s->mTopBound, 180.0f);
             EXPECT_EQ(s->mViewRectangle, glm::vec2(1000, 562.5f));
             EXPECT_EQ(s->mYOffset, 70.0f);
         }},
        {"CameraFollowStatic",
         [](CameraMachine& m) {
             auto* s = m.FindCameraState<CameraFollowStatic>();
             EXPECT_EQ(s->mHeight, 140.0f);
             EXPECT_EQ(s->mFocusSize, glm::vec2(800, 450));
         }},
    };
    CameraTestLevel level;
    ASSERT_TRUE(level.Started());
    CameraMachine* machine = level.Machine();
    CameraTriggerer* trigger = Trigger();
    trigger->mFocusSize = {800, 450};
    trigger->mMaxDistanceX = 50;
    trigger->mMaxDistanceY = 60;
    trigger->mYOffSet = 70;
    trigger->mYHeight = 40;
    trigger->mCenter = {10, 20};
    trigger->mHorizontalMargins = {100, 200};
    trigger->mVerticalMargins = {50, 60};
    trigger->mViewRectangle = {1000, 562.5f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        machine->ChangeState("CameraFollowStateIdle");
        level.Step(1);
        // Differs from the 0.5 expected below, so that check proves the pass wrote the time.
        machine->mTransitionTime = 1.0f;
        trigger->mCameraState = c.target;
        // Clears the last case's firing, after which a forward exit could be ignored.
        trigger->mFired = false;
        Pass(level, {450, 0}, {550, 0});
        // For the idle target the name proves nothing, as the machine was already there; the
        // transition time and the parameters show that the pass took effect.
        EXPECT_EQ(machine->GetCurrentStateName(), c.target);
        EXPECT_EQ(machine->mTransitionTime, 0.5f);
        c.check(*machine);
    }
}

TEST(CameraTriggerer, ZeroTransitionSpeedSkipsTheBlends)
{
    CameraTestLevel level;
    ASSERT_TRUE(level.Started());
    Trigger()->mTransitionSpeed = 0.0f;
    // The player ends at x 550, far from this spot, so a camera still exactly here after 30 frames
    // shows that neither a blend nor a chase moved it.
    level.PlaceCamera({0, 0, 20});
    Pass(level, {450, 0}, {550, 0});
    EXPECT_EQ(level.Machine()->GetCurrentStateName(), "CameraStaticState");
    level.Step(30);
    EXPECT_EQ(level.CameraPosition(), glm::vec3(0, 0, 20));
    EXPECT_NEAR(level.ViewSize().x, 1280.0f, 0.01f);
}

TEST(CameraTriggerer, UnknownTargetStateDoesNothing)
{
    // The edit runs before the level is loaded, so the bad name arrives as level content and is
    // reported once, before any pass. Index 1 has to be the triggerer in the fixture's component
    // list.
    CameraTestLevel level([](nlohmann::json& l) {
        (*CameraTestLevel::FindObject(l, "Trigger"))["components"][1]["mCameraState"] = "CameraSomewhere";
    });
    ASSERT_TRUE(level.Started());
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("\"CameraSomewhere\" is not a camera state").size(), 1u);
    Pass(level, {450, 0}, {550, 0});
    EXPECT_EQ(level.Machine()->GetCurrentStateName(), "CameraFollowStateIdle");
    EXPECT_FALSE(Trigger()->mFired);
}

TEST(CameraTriggerer, JsonRoundTrips)
{
    CameraTestLevel level;
    ASSERT_TRUE(level.Started());
    const nlohmann::json fixture = nlohmann::json::parse(ReadFixture("camera/CameraTriggerer.json"));
    nlohmann::json written;
    Trigger()->ToJson(written);
    // JSON objects compare by content, so the key order in the fixture does not matter.
    EXPECT_EQ(written, fixture);

    // Without a linked camera the link is not written; everything else reads back as it was.
    CameraTriggerer read;
    read.FromJson(fixture);
    nlohmann::json again;
    read.ToJson(again);
    nlohmann::json unlinked = fixture;
    unlinked.erase("Camera");
    EXPECT_EQ(again, unlinked);
}

TEST(CameraTriggerer, LastBlockWithAFocusSizeWinsAndBadValuesKeepDefaults)
{
    struct Case
    {
        const char* json;
        glm::vec2 focusSize;
        float transitionSpeed;
        const char* state;
        size_t lines;
    };
    // The JSON library sorts object keys, so the winning block need not be the last in the text:
    // in the second row CameraFollowStatic is written first and still wins over CameraStaticState.
    // A value of the wrong type leaves the default and prints one line; a speed of -3 ends at 0
    // without one.
    const std::vector<Case> cases = {
        {R"({"CameraStaticState": {"mFocusSize": [1, 1]}, "CameraFollowState": {"mFocusSize": [2, 2]}})", {2, 2}, 0,
         "CameraStaticState", 0},
        {R"({"CameraFollowStatic": {"mFocusSize": [4, 4]}, "CameraStaticState": {"mFocusSize": [1, 1]}})", {4, 4}, 0,
         "CameraStaticState", 0},
        {R"({"mTransitionSpeed": -3})", {0, 0}, 0, "CameraStaticState", 0},
        {R"({"mTransitionSpeed": "fast"})", {0, 0}, 0, "CameraStaticState", 1},
        {R"({"mCameraState": 5})", {0, 0}, 0, "CameraStaticState", 1},
        {R"({"CameraStaticState": "here"})", {0, 0}, 0, "CameraStaticState", 1},
        {R"({"CameraStaticState": {"mFocusSize": [1]}})", {0, 0}, 0, "CameraStaticState", 1},
        {R"({"Camera": "the camera"})", {0, 0}, 0, "CameraStaticState", 1},
        {R"({"Camera": {"UID": "2", "Name": "Camera"}})", {0, 0}, 0, "CameraStaticState", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        // The console collects lines across rows, so a row counts only what its own read adds.
        const size_t before = Console::Instance()->Lines().size();
        CameraTriggerer trigger;
        trigger.FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(trigger.mFocusSize, c.focusSize);
        EXPECT_EQ(trigger.mTransitionSpeed, c.transitionSpeed);
        EXPECT_EQ(trigger.mCameraState, c.state);
        EXPECT_EQ(Console::Instance()->Lines().size(), before + c.lines);
    }
}
} // namespace
