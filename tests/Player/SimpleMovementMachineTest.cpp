/*
 * Drives a movement state machine two ways: inside a stepped engine with a real body, floor and
 * keys, and on its own as a plain object. The stepped test adds an extra player to the rig's
 * level, then plays a table of inputs against it, checking state and speed after each row.
 * Position, speed and jump count carry over from row to row, so the table reads as one continuous
 * run. The standalone test covers loading, saving, cloning and shutdown.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/State.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/SimpleMovementMachine.h"
#include "Physics/RigidBody.h"
#include "Support/PlayerRig.h"

namespace
{
using json = nlohmann::json;

constexpr const char* kIdle = "SimplePlayerIdle";
constexpr const char* kMoving = "SimplePlayerMoving";
constexpr const char* kJumping = "SimplePlayerJumping";

// A second, simple player on the rig's floor, away from the real one.
PlayerRig::Edit WithSimplePlayer()
{
    // Returns an edit for the rig to apply to the level JSON. The added object and its parts use
    // the uids 970 to 975, one each.
    return [](json& level) {
        PlayerRig::RemoveObject(level, "Ledge");
        PlayerRig::RemoveObject(level, "Enemy");
        PlayerRig::RemoveObject(level, "Wall");
        json brain = PlayerRig::Component("BrainComponent", 974);
        brain["states"] = json::array({{{"name", "SimpleMovementMachine"}, {"enabled", true}, {"mUID", 975}}});
        // The jump rows depend on the -900 here: they expect 15 less upward speed per frame, which
        // is 900 / 60.
        json body = PlayerRig::Body(972, 1.0f, -900.0f);
        body["drag"] = 1.0;
        PlayerRig::AddObject(level, "Main",
                             PlayerRig::Object("Simple", 970, 1,
                                               {PlayerRig::Transform(971, -800, -40, 40, 80), body,
                                                PlayerRig::Box(973, PlayerRig::kPlayerGroup), brain}));
    };
}

SimpleMovementMachine* Simple()
{
    // Needs a started rig whose level holds "Simple", since the lookups are dereferenced directly.
    // The cast gives null for a machine of another type, which the test asserts on.
    auto* brain = SteppedEngine::Find("Simple")->GetComponent<BrainComponent>();
    return dynamic_cast<SimpleMovementMachine*>(brain->FindMachine("SimpleMovementMachine"));
}

RigidBody* SimpleBody()
{
    return SteppedEngine::Find("Simple")->GetComponent<RigidBody>();
}

const InputFrame kRight{{SDL_SCANCODE_D}, {}, {}};
const InputFrame kLeft{{SDL_SCANCODE_A}, {}, {}};
const InputFrame kJump{{SDL_SCANCODE_SPACE}, {}, {}};
const InputFrame kDash{{SDL_SCANCODE_LSHIFT}, {}, {}};
} // namespace

TEST(SimpleMovementMachineTest, WalksTurnsJumpsAndDoubleJumps)
{
    PlayerRig rig(WithSimplePlayer());
    ASSERT_TRUE(rig.Started());
    SimpleMovementMachine* m = Simple();
    ASSERT_NE(m, nullptr);
    using Check = std::function<void(const SimpleMovementMachine&)>;
    // One step of the run: hold the input for that many frames, then look at the result once.
    struct Row
    {
        const char* what;
        InputFrame input;
        int frames;
        // Idle and moving can alternate while a key is held on the floor, so the state after the
        // last frame may be either.
        std::vector<std::string> states; // any of them
        // Left empty when the state alone matters; the loop then skips it.
        Check check;
    };
    // Carries the speed from the second jump to a later row. The lambdas capture it by reference,
    // so it is declared before the table.
    float vyBefore = 0.0f;
    const std::vector<Row> rows = {
        {"settles on the floor", {}, 10, {kIdle}, [](const SimpleMovementMachine& s) { EXPECT_EQ(s.mVelocityX, 0.0f); }},
        {"dash while idle stays idle", kDash, 1, {kIdle}, {}},
        {"right held: 2000 per second", kRight, 5, {kIdle, kMoving},
         [](const SimpleMovementMachine& s) {
             EXPECT_GT(s.mVelocityX, 0.0f);
             // Five frames at 2000 per second add at most 2000 * 5 / 60, about 167, well short of
             // the 500 cap.
             EXPECT_LT(s.mVelocityX, 500.0f);
         }},
        {"on a platform idle and moving alternate, the speed carries over up to 500", kRight, 60, {kIdle, kMoving},
         [](const SimpleMovementMachine& s) { EXPECT_FLOAT_EQ(s.mVelocityX, 500.0f); }},
        {"dash while moving never leaves it", {{SDL_SCANCODE_D, SDL_SCANCODE_LSHIFT}, {}, {}}, 1, {kIdle, kMoving},
         [](const SimpleMovementMachine& s) { EXPECT_FLOAT_EQ(s.mVelocityX, 500.0f); }},
        {"a turn stops dead", kLeft, 3, {kIdle, kMoving},
         [](const SimpleMovementMachine& s) {
             // Speed drops from 500 to exactly zero instead of swinging negative, yet the facing
             // has already flipped.
             EXPECT_EQ(s.mVelocityX, 0.0f);
             EXPECT_FALSE(s.mFacingRight);
         }},
        {"released: stops", {}, 3, {kIdle}, [](const SimpleMovementMachine& s) { EXPECT_EQ(s.mVelocityX, 0.0f); }},
        {"jump from standing", kJump, 2, {kJumping},
         [](const SimpleMovementMachine&) { EXPECT_NEAR(SimpleBody()->Velocity.y, 600.0f - 15.0f, 0.5f); }},
        {"steers freely in the air", kRight, 10, {kJumping},
         [](const SimpleMovementMachine& s) { EXPECT_GT(s.mVelocityX, 0.0f); }},
        {"no key: no horizontal speed", {}, 1, {kJumping},
         [](const SimpleMovementMachine& s) { EXPECT_EQ(s.mVelocityX, 0.0f); }},
        {"second jump: 600 again", kJump, 1, {kJumping},
         [&](const SimpleMovementMachine&) {
             EXPECT_NEAR(SimpleBody()->Velocity.y, 600.0f - 15.0f, 0.5f);
             // The third press comes five frames later (four without keys, one with), so 585 - 75
             // = 510 is expected there; another jump would show 585 again.
             vyBefore = SimpleBody()->Velocity.y;
         }},
        {"", {}, 4, {kJumping}, {}},
        {"third jump does nothing", kJump, 1, {kJumping},
         [&](const SimpleMovementMachine&) { EXPECT_NEAR(SimpleBody()->Velocity.y, vyBefore - 5 * 15.0f, 0.5f); }},
        {"dash in the air stays in the air", kDash, 1, {kJumping}, {}},
        {"lands on the platform", {}, 150, {kIdle}, {}},
        {"jumps again after landing", kJump, 2, {kJumping}, {}},
    };
    // Row order matters: inserting or moving one changes the starting state of those after it.
    for (const Row& row : rows)
    {
        rig.Step(row.frames, row.input);
        const std::string state = m->GetCurrentStateName();
        EXPECT_NE(std::find(row.states.begin(), row.states.end(), state), row.states.end())
            << row.what << ": in " << state;
        if (row.check)
        {
            // Names the row in failures raised inside the lambda, which doesn't know its own
            // label.
            SCOPED_TRACE(row.what);
            row.check(*m);
        }
    }
}

TEST(SimpleMovementMachineTest, OnlyTheBaseKeysAreSaved)
{
    Factory::Instance()->RegisterAll();
    SimpleMovementMachine machine;
    // Fatal on mismatch, because the indexing below needs all three entries.
    ASSERT_EQ(machine.GetStates().size(), 3u);
    EXPECT_EQ(machine.GetCurrentStateName(), kIdle);
    EXPECT_EQ(machine.GetStates()[1]->GetName(), kMoving);
    EXPECT_EQ(machine.GetStates()[2]->GetName(), kJumping);

    // Both values differ from the expected 500 and 2000, so a machine that read these keys would
    // fail.
    machine.FromJson({{"name", "SimpleMovementMachine"}, {"MaxXVelocity", 100.0}, {"Acceleration", 1.0}});
    EXPECT_FLOAT_EQ(machine.MaxXVelocity, 500.0f);
    EXPECT_FLOAT_EQ(machine.Acceleration, 2000.0f);
    json j;
    machine.ToJson(j);
    EXPECT_FALSE(j.contains("MaxXVelocity"));
    EXPECT_FALSE(j.contains("Acceleration"));

    // Non-default speed, so a clone built fresh instead of copied would show 500.
    machine.MaxXVelocity = 321.0f;
    machine.mFacingRight = false;
    machine.mCanJump = false;
    StateMachine* copy = machine.CloneMachine();
    auto* simple = dynamic_cast<SimpleMovementMachine*>(copy);
    ASSERT_NE(simple, nullptr);
    EXPECT_FLOAT_EQ(simple->MaxXVelocity, 321.0f);
    EXPECT_FALSE(simple->mFacingRight);
    EXPECT_FALSE(simple->mCanJump);
    EXPECT_EQ(simple->GetStates().size(), 3u);
    // The clone belongs to the caller and is deleted through the base pointer.
    delete copy;

    machine.Shutdown();
    EXPECT_TRUE(machine.GetStates().empty());
    EXPECT_EQ(machine.GetCurrentState(), nullptr);
}
