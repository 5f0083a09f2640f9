/*
 * Drives a platform's two-state machine through scripted beats and checks, after each beat, the
 * state's name and the collision group of the platform's collider. Normally the solid state goes
 * with group 8 and the passable one with 16. The beats of a case share one engine, so timers and
 * held inputs carry over from one to the next. Further tests take away parts the machine depends
 * on, and check what it saves and how it clones.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/State.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/PlatformMachine.h"
#include "Physics/Collider.h"
#include "Physics/CollisionTable.h"
#include "PropsLevel.h"
#include "Support/SteppedEngine.h"

namespace
{
using Json = nlohmann::json;
constexpr float kAbove = 100.0f; // feet at 60, over the platform's centre at 0
// Feet at -90: the player is 80 high, so they are 40 below its centre.
constexpr float kBelow = -50.0f;
// NaN equals nothing, not even itself, so it has to be tested with isnan and not with ==.
constexpr float kKeep = NAN;

// The order of the components matters: the test for missing parts removes the Collider by its
// index, 2.
Json Platform(int group)
{
    return PropsLevel::Object("Platform", {PropsLevel::Transform({0, 0, 0}, {200, 20}), PropsLevel::Body(),
                                           PropsLevel::Box(group), PropsLevel::Brain({"PlatformMachine"})});
}

// Gives null when the platform, its brain or the machine is missing, so callers assert on it
// before use.
PlatformMachine* Machine()
{
    GameObject* platform = SteppedEngine::Find("Platform");
    auto* brain = platform ? platform->GetComponent<BrainComponent>() : nullptr;
    return brain ? dynamic_cast<PlatformMachine*>(brain->FindMachine("PlatformMachine")) : nullptr;
}

// Checks nothing for null, so call it only where the platform exists and has its Collider.
int Group()
{
    return SteppedEngine::Find("Platform")->GetComponent<Collider>()->TypeOfObject;
}

// Does nothing without a player, which the "no Player" case relies on. It also puts x back to 0,
// over the middle of the platform.
void PlacePlayer(float y)
{
    if (GameObject* player = SteppedEngine::Find("Player"))
        player->GetComponent<TransformComponent>()->SetWorldPosition({0.0f, y, 0.0f});
}

enum class Input
{
    None,
    SDown,
    SUp,
    ADown,
    AUp,
    StickDown,
    StickCentre,
    Purify,
};

// One step of a script, carried out in a fixed order: place the player, apply the input, run the
// frames, then compare state and group.
struct Beat
{
    Input input;
    float playerY; // NaN: where it is
    int frames;
    const char* state; // after the frames
    int group;         // 8 "Platform", 16 "PlatformGhost"
};

// An input stays as it is until a later beat changes it, so a key pressed in one beat is still
// held through beats with Input::None.
void Apply(SteppedEngine& engine, Input input)
{
    switch (input)
    {
    case Input::SDown: engine.KeyDown(SDL_SCANCODE_S); break;
    case Input::SUp: engine.KeyUp(SDL_SCANCODE_S); break;
    case Input::ADown: engine.PadButton(SDL_CONTROLLER_BUTTON_A, true); break;
    case Input::AUp: engine.PadButton(SDL_CONTROLLER_BUTTON_A, false); break;
    // Raw SDL: positive is down.
    case Input::StickDown: engine.PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000); break;
    case Input::StickCentre: engine.PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0); break;
    case Input::Purify: PropsLevel::SetPlayerState("PlayerPurification"); break;
    case Input::None: break;
    }
}
} // namespace

// A placed player reaches its collider in the collision pass after the logic, so the platform
// sees it in the next frame and switches in the one after.
// Every case starts with the player standing above a solid platform for half a second, so the
// drop timer is well past its limit. Frame counts keep two frames off every limit.
TEST(PlatformMachine, DropsAndReturnsOverFrames)
{
    const char* normal = "PlatformNormal";
    const char* ghosted = "PlatformGhosted";
    struct Case
    {
        const char* name;
        std::vector<Beat> beats;
        // Group the platform is loaded with. One case passes 16, so the machine starts in its
        // solid state with a passable collider.
        int savedGroup = 8;
    };
    // With 60 frames to the second, 0.2 s is 12 frames, and the first case brackets it: still
    // passable after 8, solid after 14. The drop brackets 0.4 s, 24 frames: passable at 2 + 20 =
    // 22 after the press, solid at 28. In the last case the first return uses up the 0.2 s, and as
    // the count is not reset, 3 frames above are enough the second time.
    const std::vector<Case> cases = {
        {"from below it turns passable, and solid 0.2 s after the feet are above",
         {{Input::None, kBelow, 3, ghosted, 16},
          {Input::None, kAbove, 8, ghosted, 16},
          {Input::None, kKeep, 6, normal, 8}}},
        {"standing above keeps it solid", {{Input::None, kAbove, 60, normal, 8}}},
        {"an S press drops; passable for 0.4 s after the drop; holding S does not drop again",
         {{Input::SDown, kKeep, 2, ghosted, 16},
          {Input::None, kKeep, 20, ghosted, 16},
          {Input::None, kKeep, 6, normal, 8},
          {Input::None, kKeep, 30, normal, 8},
          {Input::SUp, kKeep, 2, normal, 8},
          {Input::SDown, kKeep, 2, ghosted, 16}}},
        {"pad A pressed while the stick is already down drops",
         {{Input::StickDown, kKeep, 2, normal, 8}, {Input::ADown, kKeep, 2, ghosted, 16}}},
        {"the stick pushed down while A is held does not drop",
         {{Input::ADown, kKeep, 2, normal, 8}, {Input::StickDown, kKeep, 10, normal, 8}}},
        {"purifying: S does nothing, from below still passes",
         {{Input::Purify, kKeep, 1, normal, 8},
          {Input::SDown, kKeep, 3, normal, 8},
          {Input::None, kBelow, 3, ghosted, 16}}},
        {"a saved passable group turns solid after 1.0 s in the state",
         {{Input::None, kKeep, 25, normal, 16}, {Input::None, kKeep, 6, normal, 8}},
         16},
        {"the 0.2 s count over every visit: a second return waits only for the feet",
         {{Input::None, kBelow, 3, ghosted, 16},
          {Input::None, kAbove, 14, normal, 8},
          {Input::None, kBelow, 3, ghosted, 16},
          {Input::None, kAbove, 3, normal, 8}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SteppedEngine engine("Platforms.lvl",
                             PropsLevel::Level(std::vector<Json>{PropsLevel::Player({0, kAbove}), Platform(c.savedGroup)}),
                             PropsLevel::GameCollisionFiles());
        ASSERT_TRUE(engine.Started());
        // The beats spell out 16 as a number, so they hold only while the game's group file gives
        // "PlatformGhost" that id.
        ASSERT_EQ(CollisionTable::Instance()->FindGroupId("PlatformGhost"), 16);
        ASSERT_TRUE(engine.PlugPad());
        // Starts the player in a neutral state, so that it is the Purify beat alone that brings in
        // purification.
        PropsLevel::SetPlayerState("PlayerIdle");
        ASSERT_NE(Machine(), nullptr);
        engine.Step(29);
        ASSERT_EQ(Machine()->GetCurrentStateName(), normal);
        for (size_t i = 0; i < c.beats.size(); ++i)
        {
            const Beat& beat = c.beats[i];
            SCOPED_TRACE("beat " + std::to_string(i));
            // Without this check a NaN would be written into the player's position.
            if (!std::isnan(beat.playerY))
                PlacePlayer(beat.playerY);
            Apply(engine, beat.input);
            engine.Step(beat.frames);
            EXPECT_EQ(Machine()->GetCurrentStateName(), beat.state);
            EXPECT_EQ(Group(), beat.group);
        }
    }
}

// What the machine leans on is missing: it says so once and leaves the collider alone.
TEST(PlatformMachine, MissingPartsLeaveTheColliderAlone)
{
    struct Case
    {
        const char* name;
        std::vector<Json> objects;
        bool withGhostGroup;
        const char* line; // "" for none
        const char* stateAfter;
    };
    // Both removals count on the order in which the helpers list components: transform, body,
    // collider, brain.
    Json bodyless = PropsLevel::Player({0, kBelow});
    bodyless["components"].erase(2); // its Collider
    Json noCollider = Platform(8);
    noCollider["components"].erase(2);
    // In the first three cases the state does not change, although a player below would normally
    // make the platform passable. In the last one the state does change, but with no group to
    // switch to the collider keeps 8.
    const std::vector<Case> cases = {
        {"no Player", {Platform(8)}, true, "the first space has no \"Player\"", "PlatformNormal"},
        {"a Player without a Collider", {bodyless, Platform(8)}, true, "\"Player\" has no Collider", "PlatformNormal"},
        {"a platform without a Collider does nothing", {PropsLevel::Player({0, kBelow}), noCollider}, true, "",
         "PlatformNormal"},
        {"no \"PlatformGhost\" group", {PropsLevel::Player({0, kBelow}), Platform(8)}, false,
         "no group \"PlatformGhost\"", "PlatformGhosted"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto files = PropsLevel::GameCollisionFiles();
        // The first entry is the group file, as GameCollisionFiles lists it first. This text
        // leaves out "PlatformGhost".
        if (!c.withGhostGroup)
            files[0].second = "1 Default_type\n2 Player\n8 Platform\n";
        SteppedEngine engine("Platforms.lvl", PropsLevel::Level(c.objects), files);
        ASSERT_TRUE(engine.Started());
        PlacePlayer(kBelow);
        engine.Step(10);
        ASSERT_NE(Machine(), nullptr);
        EXPECT_EQ(Machine()->GetCurrentStateName(), c.stateAfter);
        // One case has no Collider on the platform, so there is no group to compare.
        if (auto* collider = SteppedEngine::Find("Platform")->GetComponent<Collider>())
        {
            EXPECT_EQ(collider->TypeOfObject, 8);
        }
        if (*c.line)
        {
            // Ten frames have run, so a count of one shows that the message is not repeated in
            // each frame.
            EXPECT_EQ(SteppedEngine::ConsoleLinesWith(c.line).size(), 1u);
        }
        else
        {
            EXPECT_TRUE(SteppedEngine::ConsoleLinesWith("PlatformMachine").empty());
        }
    }
}

TEST(PlatformMachine, SavesOnlyItsBaseKeysAndClonesAsItself)
{
    PlatformMachine machine;
    machine.mUID = 12;
    Json j;
    machine.ToJson(j);
    // An exact comparison: neither the timers nor the states may end up in the file.
    EXPECT_EQ(j, Json({{"enabled", true}, {"mUID", 12}, {"name", "PlatformMachine"}}));
    // The clone comes back as a base pointer that the caller must free; the cast below shows that
    // it kept its own class.
    std::unique_ptr<StateMachine> copy(machine.CloneMachine());
    ASSERT_NE(dynamic_cast<PlatformMachine*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetCurrentStateName(), "PlatformNormal");
    // Asserted first because the next line reads index 1. The states are there without any
    // Initialize call.
    ASSERT_EQ(copy->GetStates().size(), 2u);
    EXPECT_EQ(copy->GetStates()[1]->GetName(), "PlatformGhosted");
}
