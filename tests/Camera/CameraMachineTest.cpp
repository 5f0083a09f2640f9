/*
 * Tests the camera's state machine in a loaded level: its starting state, the rules for switching,
 * the return from a purification, the arena bounds and its JSON. ChangeState only records a
 * request, which the next level step carries out, so the tests step once before they look at the
 * new state. Tests also write state fields directly and read console lines to learn whether a
 * state was entered. When a partner object or component is missing, the machine reports it once
 * and then leaves the camera alone.
 */
#include <string>
#include <vector>

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CameraTestLevel.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/Console.h"
#include "Engine/State.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraArenaState.h"
#include "Game/Camera/CameraFollowStateIdle.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/CameraPurificationState.h"
#include "Game/Camera/CameraStaticState.h"
#include "Game/Camera/CameraTriggerer.h"
#include "Support/InspectorFrames.h"

namespace
{
size_t Count(const std::string& text)
{
    // Tests that load one level per case expect the same count each time, so the console has to
    // start without old lines for every level.
    return SteppedEngine::ConsoleLinesWith(text).size();
}

// Gives the static state its goal before it is entered. The focus size equals the full view, so
// only the position blends.
void FocusStatic(CameraMachine& machine, glm::vec2 position)
{
    auto* state = machine.FindCameraState<CameraStaticState>();
    state->mFocusPosition = {position, 0.0f};
    state->mFocusSize = {1280.0f, 720.0f};
}

TEST(CameraMachine, StartsInTheIdleFollowStateWithoutItsEnter)
{
    // The level's camera holds half the view; the state's constructed start size drives it back.
    CameraTestLevel level([](nlohmann::json& l) {
        (*CameraTestLevel::FindObject(l, "Camera"))["components"][1]["Camera"]["ViewRectangle"] = {640.0, 360.0};
    });
    ASSERT_TRUE(level.Started());
    CameraMachine* machine = level.Machine();
    ASSERT_NE(machine, nullptr);
    const std::vector<std::string> order = {"CameraFollowStateIdle",  "CameraStaticState",
                                            "CameraHoverboardState",  "CameraArenaState",
                                            "CameraPurificationState", "CameraFollowStatic"};
    // Fatal, because the loop below indexes the machine's states by the length of the expected
    // list.
    ASSERT_EQ(machine->GetStates().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(machine->GetStates()[i]->GetName(), order[i]);
    EXPECT_EQ(machine->GetCurrentStateName(), "CameraFollowStateIdle");
    level.Step(1);
    EXPECT_NEAR(level.ViewSize().x, 1280.0f, 0.01f);
    EXPECT_NEAR(level.ViewSize().y, 720.0f, 0.01f);
    // The first state becomes current without a switch, so no line is printed. Work placed in its
    // Enter would not run at level start.
    EXPECT_EQ(Count("Entered"), 0u);
}

TEST(CameraMachine, SwitchRules)
{
    CameraTestLevel level;
    ASSERT_TRUE(level.Started());
    CameraMachine* machine = level.Machine();
    FocusStatic(*machine, {300, 200});
    level.PlaceCamera({0, 0, 20});

    // The last request of a frame wins; the one before is never entered.
    machine->ChangeState("CameraHoverboardState");
    // Both requests fall between two steps, so the second simply replaces the first.
    machine->ChangeState("CameraStaticState");
    level.Step(10);
    EXPECT_EQ(machine->GetCurrentStateName(), "CameraStaticState");
    EXPECT_EQ(Count("CameraHoverboardState Entered"), 0u);
    EXPECT_EQ(Count("CameraStaticState Entered"), 1u);

    // Asking for the current state again neither re-enters it nor restarts its blend.
    machine->ChangeState("CameraStaticState");
    level.Step(10);
    EXPECT_EQ(Count("CameraStaticState Entered"), 1u);
    // Twenty frames of a 60-frame blend give 300 * 20 / 60 = 100. A blend restarted after the
    // first ten would begin at 50 and reach only 50 + 250 * 10 / 60, about 91.7.
    EXPECT_NEAR(level.CameraPosition().x, 100.0f, 0.01f);
    EXPECT_NEAR(level.CameraPosition().y, 200.0f / 3.0f, 0.01f);

    // A name no state has requests nothing.
    machine->ChangeState("CameraNowhere");
    // The step gives a wrongly accepted request the chance to take effect before the name is
    // checked.
    level.Step(1);
    EXPECT_EQ(machine->GetCurrentStateName(), "CameraStaticState");
}

TEST(CameraMachine, ResetToFollowWritesAtOnceAndSwitchesNextFrame)
{
    CameraTestLevel level;
    ASSERT_TRUE(level.Started());
    CameraMachine* machine = level.Machine();
    auto* follow = machine->FindCameraState<CameraFollowStateIdle>();
    // The follow state must not be current here, or its own update could change the values spoiled
    // below.
    machine->ChangeState("CameraStaticState");
    level.Step(1);
    follow->mMaxDistanceX = follow->mMaxDistanceY = 5.0f;
    follow->mCurrentYOffset = 77.0f;
    follow->mFocusSize = {10.0f, 10.0f};

    machine->ResetToFollow();
    // Checked before any step, so these values come from the call itself and not from entering the
    // state.
    EXPECT_EQ(follow->mMaxDistanceX, 125.0f);
    EXPECT_EQ(follow->mMaxDistanceY, 125.0f);
    EXPECT_EQ(follow->mCurrentYOffset, 0.0f);
    EXPECT_EQ(follow->mFocusSize, glm::vec2(1280.0f, 720.0f));
    EXPECT_EQ(machine->GetCurrentStateName(), "CameraStaticState");
    level.Step(1);
    EXPECT_EQ(machine->GetCurrentStateName(), "CameraFollowStateIdle");

    // Asked again while current, after its ramp: the Y offset stays 0 until the state is entered anew.
    level.Step(60);
    EXPECT_GT(follow->mCurrentYOffset, 100.0f); // ramped (to its last step below half the transition)
    // The call clears the offset, but its request for the current state is ignored. Only entering
    // the state starts the ramp, so the offset has nothing to raise it again.
    machine->ResetToFollow();
    level.Step(30);
    EXPECT_EQ(follow->mCurrentYOffset, 0.0f);
}

TEST(CameraMachine, PurificationGoesBackToItsReturnState)
{
    struct Case
    {
        const char* returnState;
        const char* after;
    };
    const std::vector<Case> cases = {
        {"CameraStaticState", "CameraStaticState"},
        {"CameraFollowStateFollow", "CameraFollowStateIdle"},
        {"CameraArenaState", "CameraArenaState"},
        // No state of that name: the zoom stays, at its last size.
        {"", "CameraPurificationState"},
        {"CameraNowhere", "CameraPurificationState"},
    };
    CameraTestLevel level;
    ASSERT_TRUE(level.Started());
    CameraMachine* machine = level.Machine();
    auto* purification = machine->FindCameraState<CameraPurificationState>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.returnState);
        // Leaves the state in which the previous case ended. Some cases end in the purification
        // itself, and asking for the current state would not start a new zoom.
        machine->ChangeState("CameraHoverboardState");
        level.Step(1);
        // The last zoom left the view at half size, and the check below expects 640 from a start
        // at 1280.
        level.SetViewSize({1280.0f, 720.0f});
        // Written directly, so that the setter call below is the one thing tested: it must leave
        // this name as it is.
        purification->mReturnState = c.returnState;
        // A second purification while zooming would otherwise never end.
        purification->SetReturnState("CameraPurificationState");
        EXPECT_EQ(purification->mReturnState, c.returnState);
        machine->ChangeState("CameraPurificationState");
        level.Step(241); // 240 frames of zoom, then the request
        // The zoom lasts 4 s, or 240 frames. Frame 241 only makes the request, so the old state is
        // still current until the step further down.
        EXPECT_EQ(machine->GetCurrentStateName(), "CameraPurificationState");
        EXPECT_NEAR(level.ViewSize().x, 640.0f, 0.01f);
        if (std::string(c.returnState) == "CameraArenaState")
        {
            // The flag is already set when the request is made, before the arena is entered, so
            // the arena can start with its blend to the centre.
            EXPECT_TRUE(machine->FindCameraState<CameraArenaState>()->mReturn);
        }
        level.Step(1);
        EXPECT_EQ(machine->GetCurrentStateName(), c.after);
    }
}

// The final arena frames its bounds around where the camera stands in the file.
nlohmann::json FinalArena(float left, float right, float bottom, float top)
{
    // Works on its own copy of the fixture. The references below point into that copy, so the
    // edits end up in the returned level.
    nlohmann::json l = CameraTestLevel::Fixture();
    nlohmann::json& camera = *CameraTestLevel::FindObject(l, "Camera");
    camera["components"][0]["world_transform"]["Position"] = {1000.0, 500.0, 20.0};
    // Relies on the fixture's order: component 0 is the transform, and component 2 is the brain
    // whose first entry is the machine.
    nlohmann::json& machine = camera["components"][2]["states"][0];
    machine["mLeftMargin"] = left;
    machine["mRightMargin"] = right;
    machine["mBotMargin"] = bottom;
    machine["mTopMargin"] = top;
    return l;
}

TEST(CameraMachine, FinalArenaStartsFramedAroundTheCamera)
{
    // The edit replaces the whole level. No state is requested in this test: a level loaded under
    // this name goes to the arena state by itself.
    CameraTestLevel level([](nlohmann::json& l) { l = FinalArena(100, 200, 50, 60); }, "FinalArena.lvl");
    ASSERT_TRUE(level.Started());
    CameraMachine* machine = level.Machine();
    auto* arena = machine->FindCameraState<CameraArenaState>();
    EXPECT_EQ(arena->mCenter, glm::vec2(1000.0f, 500.0f));
    // Margins are distances from the centre, not positions: 1000 - 100 = 900 on the left, 1000 +
    // 200 = 1200 on the right, 500 - 50 = 450 below and 500 + 60 = 560 above.
    EXPECT_EQ(arena->mLeftBound, 900.0f);
    EXPECT_EQ(arena->mRightBound, 1200.0f);
    EXPECT_EQ(arena->mBottomBound, 450.0f);
    EXPECT_EQ(arena->mTopBound, 560.0f);
    EXPECT_EQ(arena->mViewRectangle, glm::vec2(800.0f, 450.0f));
    level.PlacePlayer({1050.0f, 480.0f});
    level.Step(1);
    EXPECT_EQ(machine->GetCurrentStateName(), "CameraArenaState");
    // Unlike the idle start, the arena is entered through a switch, so one line is expected.
    EXPECT_EQ(Count("CameraArenaState Entered"), 1u);
    // The player stands inside the bounds, so nothing is clamped and the camera takes the player's
    // x and y in the first frame, keeping its own depth.
    EXPECT_EQ(level.CameraPosition(), glm::vec3(1050.0f, 480.0f, 20.0f));

    // Back from a purification: blend to the centre, then the clamped follow within 3 units of it.
    machine->ChangeState("CameraStaticState");
    // Zero keeps the static state from moving the camera. The time goes back to 1 before the arena
    // is entered again, because the return blend is measured with it.
    machine->mTransitionTime = 0.0f;
    level.Step(1);
    machine->mTransitionTime = 1.0f;
    level.PlaceCamera({1100.0f, 540.0f, 20.0f});
    // Set by hand here; at the end of a zoom the purification state does it.
    arena->mReturn = true;
    machine->ChangeState("CameraArenaState");
    level.Step(1);
    // The first frame covers 1/60 of the way to the centre at (1000, 500), not to the player: 100
    // / 60 in x and 40 / 60 in y.
    EXPECT_NEAR(level.CameraPosition().x, 1100.0f - 100.0f / 60.0f, 0.01f);
    EXPECT_NEAR(level.CameraPosition().y, 540.0f - 40.0f / 60.0f, 0.01f);
    EXPECT_TRUE(arena->mReturn);
    // The blend comes within 3 units after about 59 frames, so 70 leave some room. After that the
    // camera jumps to the player, and the flag is cleared so that the blend does not run again.
    level.Step(70);
    EXPECT_FALSE(arena->mReturn);
    EXPECT_EQ(level.CameraPosition(), glm::vec3(1050.0f, 480.0f, 20.0f));
}

TEST(CameraMachine, FinalArenaWithoutMarginsHoldsTheCamera)
{
    CameraTestLevel level([](nlohmann::json& l) { l = FinalArena(0, 0, 0, 0); }, "FinalArena.lvl");
    ASSERT_TRUE(level.Started());
    level.PlacePlayer({1300.0f, 200.0f});
    level.Step(30);
    EXPECT_EQ(level.Machine()->GetCurrentStateName(), "CameraArenaState");
    // With zero margins the left and right bounds are both 1000 and the bottom and top both 500.
    // Clamping any player position then gives the centre.
    EXPECT_EQ(level.CameraPosition(), glm::vec3(1000.0f, 500.0f, 20.0f));
}

TEST(CameraMachine, MissingPartnersCostOneLineAndLeaveTheCameraStill)
{
    struct Case
    {
        const char* what;
        CameraTestLevel::Edit edit;
    };
    const std::vector<Case> cases = {
        {"no Player", [](nlohmann::json& l) { CameraTestLevel::RemoveObject(l, "Player"); }},
        {"Player without a transform",
         [](nlohmann::json& l) { (*CameraTestLevel::FindObject(l, "Player"))["components"].erase(0); }},
        {"Camera without its CameraComponent",
         [](nlohmann::json& l) { (*CameraTestLevel::FindObject(l, "Camera"))["components"].erase(1); }},
        {"a camera transform under another name",
         [](nlohmann::json& l) { (*CameraTestLevel::FindObject(l, "Camera"))["components"][0]["name"] = "Where"; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CameraTestLevel level(c.edit);
        ASSERT_TRUE(level.Started());
        CameraMachine* machine = level.Machine();
        ASSERT_NE(machine, nullptr);
        // Each case must be reported by exactly one line, whichever partner is missing.
        EXPECT_EQ(Count("CameraMachine:"), 1u);
        GameObject* camera = SteppedEngine::Find("Camera");
        // Fetched by type, which still works in the case where the transform carries another name.
        auto* transform = camera->GetComponent<TransformComponent>();
        const glm::vec3 start = transform->GetWorldPosition();
        // Null both without a Player and with a Player that has no transform, so the move is
        // skipped in those two cases.
        if (TransformComponent* player = level.PlayerTransform())
            player->SetWorldPosition({900.0f, 900.0f, 0.0f});
        machine->ChangeState("CameraStaticState");
        // A state switch, an effect and the G key are tried together, as each could otherwise move
        // the camera. The effect would last 1 s, so after 31 frames it would still be listed if it
        // had been accepted.
        machine->AddEffect(CameraEffect(CameraEffect::kStoppableShake, 1.0f, 5.0f));
        level.Engine().KeyDown(SDL_SCANCODE_G);
        level.Step(30);
        level.Engine().KeyUp(SDL_SCANCODE_G);
        level.Step(1);
        EXPECT_EQ(transform->GetWorldPosition(), start);
        EXPECT_TRUE(machine->mEffects.empty());
        // Nor does a trigger hand it a state.
        auto* trigger = SteppedEngine::Find("Trigger")->GetComponent<CameraTriggerer>();
        // Without a Player there is nothing to collide with, and the check on mFired then covers
        // only a trigger that was never touched.
        if (GameObject* player = SteppedEngine::Find("Player"))
        {
            trigger->OnCollisionStarted(player);
            if (TransformComponent* moved = level.PlayerTransform())
                moved->SetWorldPosition({2000.0f, 900.0f, 0.0f});
            // Leaving is tried with the player far away, so both ends of a collision are covered
            // and neither may mark the trigger as fired.
            trigger->OnCollisionEnded(player);
        }
        EXPECT_FALSE(trigger->mFired);
        // Counted again after all the frames and requests: the message must not repeat with each
        // step or call.
        EXPECT_EQ(Count("CameraMachine:"), 1u);
    }
}

TEST(CameraMachine, CopiesOfTheCameraHaveNoMachine)
{
    CameraTestLevel level;
    ASSERT_TRUE(level.Started());
    auto* brain = SteppedEngine::Find("Camera")->GetComponent<BrainComponent>();
    // The clone is handed over as a raw pointer that the caller owns, so the unique_ptr frees it.
    std::unique_ptr<IComp> copy(brain->CloneComponent());
    // A copied brain comes without machines, so code that clones a camera must not expect the copy
    // to have a working state machine.
    EXPECT_TRUE(static_cast<BrainComponent*>(copy.get())->GetMachines().empty());
}

TEST(CameraMachine, JsonHoldsTheBaseKeysTheViewAndTheMargins)
{
    CameraTestLevel level;
    ASSERT_TRUE(level.Started());
    nlohmann::json written;
    level.Machine()->ToJson(written);
    nlohmann::json fixture = CameraTestLevel::Fixture();
    // Compares the whole entry, so a key that is added, dropped or renamed in ToJson fails here
    // until the fixture matches.
    EXPECT_EQ(written, (*CameraTestLevel::FindObject(fixture, "Camera"))["components"][2]["states"][0]);

    // A machine outside any level must read its own output and write it again unchanged.
    CameraMachine read;
    read.FromJson(written);
    nlohmann::json again;
    read.ToJson(again);
    EXPECT_EQ(again, written);
}

TEST(CameraMachine, BadKeysKeepTheirDefaults)
{
    struct Case
    {
        const char* json;
    };
    // Each text holds one wrong value: too few numbers, a wrong type, a wrong element inside an
    // array, or null.
    const std::vector<Case> cases = {
        {R"({"mViewRectangle": [800]})"},
        {R"({"mViewRectangle": "wide"})"},
        {R"({"mViewRectangle": [800, "tall"]})"},
        {R"({"mTopMargin": "3"})"},
        {R"({"mLeftMargin": [1, 2]})"},
        {R"({"mBotMargin": null})"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        // Taken before reading, so that only the line caused by this case is counted.
        const size_t before = Console::Instance()->Lines().size();
        CameraMachine machine;
        machine.FromJson(nlohmann::json::parse(c.json));
        // The pair is taken whole or not at all: with 800 and "tall" even the valid width must
        // stay 0.
        EXPECT_EQ(machine.mViewRectangle, glm::vec2(0.0f));
        EXPECT_EQ(machine.mTopMargin, 0.0f);
        EXPECT_EQ(machine.mLeftMargin, 0.0f);
        EXPECT_EQ(machine.mBotMargin, 0.0f);
        EXPECT_EQ(Console::Instance()->Lines().size(), before + 1);
    }
}

// The inspector in real ImGui frames: typing a width ends the edit with a 16:9 view rectangle.
TEST(CameraMachineInspector, WidthGivesA16By9ViewRectangle)
{
    // Declared before the inspector, whose callback holds a reference to it, so it is destroyed
    // after the inspector.
    CameraMachine machine;
    InspectorFrames inspector([&machine] { return machine.Edit(); }); // "Width" is the last item
    // A frame without input must report no change.
    EXPECT_FALSE(inspector.Frame());
    EXPECT_TRUE(inspector.TypeIntoLastItem("1600"));
    // Only the width is typed; the height follows as 1600 * 9 / 16 = 900.
    EXPECT_EQ(machine.mViewRectangle, glm::vec2(1600, 900));
}
} // namespace
