/*
 * Plays small generated levels in a stepped engine to check the two components that change level:
 * one on a confirm press, the other when the player's box touches its own. Each level carries a
 * marker object, and the marker that can be found after stepping tells which level is in play. A
 * test sets an input or a player position first, then steps two frames before it looks at the
 * outcome. The last two tests need no level change: they drive the inspectors and the JSON reading
 * and writing on loose components.
 */
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/GoBackToMenu.h"
#include "Game/Camera/GoToNext.h"
#include "Game/Player/Checkpoint.h"
#include "PropsLevel.h"
#include "Space/Scene.h"
#include "Support/InspectorFrames.h"
#include "Support/SteppedEngine.h"

namespace
{
using Json = nlohmann::json;
using P = PropsLevel;

// Sits at (500, 500), away from the other objects in these levels. The reload test counts on this
// x of 500 to see that the file's position is back.
Json Marker(const std::string& name)
{
    return P::Object(name, {P::Transform({500, 500, 0}, {1, 1})});
}

Json NextButton(const std::string& level)
{
    return P::Object("Next", {P::Transform({0, 0, 0}, {1, 1}), P::Component("GoToNext", {{"mLevelName", level}})});
}

// The level in play, by the marker object only it holds.
std::string InPlay()
{
    // The names are tried in this order and the first one found wins, so a level should hold just
    // one of them.
    for (const char* marker : {"StartMarker", "SecondMarker", "ThirdMarker"})
        if (SteppedEngine::Find(marker))
            return marker;
    // Matches no expected name, so a level without a marker fails the comparison instead of
    // passing unnoticed.
    return "";
}

struct Press
{
    // The flag is true for down and false for up, so one row serves both the press and the
    // release.
    std::function<void(SteppedEngine&, bool)> input;
    const char* name;
};
} // namespace

TEST(GoToNext, ConfirmPressesChangeLevelHeldOnesDoNot)
{
    const std::vector<Press> presses = {
        {[](SteppedEngine& e, bool down) { down ? e.KeyDown(SDL_SCANCODE_SPACE) : e.KeyUp(SDL_SCANCODE_SPACE); }, "Space"},
        {[](SteppedEngine& e, bool down) { e.MouseButton(down); }, "left mouse"},
        {[](SteppedEngine& e, bool down) { e.MouseButton(down, 3); }, "right mouse"},
        {[](SteppedEngine& e, bool down) { e.PadButton(SDL_CONTROLLER_BUTTON_A, down); }, "pad A"},
    };
    // These run first and in the same engine as the confirm press, so a level change afterwards is
    // due to the confirm input and not to any activity on that device.
    const std::vector<Press> others = {
        {[](SteppedEngine& e, bool down) { down ? e.KeyDown(SDL_SCANCODE_E) : e.KeyUp(SDL_SCANCODE_E); }, "E"},
        {[](SteppedEngine& e, bool down) { e.MouseButton(down, 2); }, "middle mouse"},
        {[](SteppedEngine& e, bool down) { e.PadButton(SDL_CONTROLLER_BUTTON_B, down); }, "pad B"},
    };
    // Second leads on to Third, and Third has no button, so the chain ends there. The markers show
    // how many presses have counted.
    const SteppedEngine::Files files = {
        {"data/Levels/Second.lvl", P::Level({Marker("SecondMarker"), NextButton("./data/Levels/Third.lvl")})},
        {"data/Levels/Third.lvl", P::Level({Marker("ThirdMarker")})},
    };
    for (const Press& press : presses)
    {
        SCOPED_TRACE(press.name);
        // Each confirm input gets an engine of its own, so each starts from Start.lvl and not from
        // where the previous input ended.
        SteppedEngine engine("Start.lvl", P::Level({Marker("StartMarker"), NextButton("./data/Levels/Second.lvl")}),
                             files);
        ASSERT_TRUE(engine.Started());
        ASSERT_TRUE(engine.PlugPad());
        for (const Press& other : others)
        {
            // Held for the same two frames as the confirm press below, so a wrong reaction would
            // have had time to show.
            other.input(engine, true);
            engine.Step(2);
            other.input(engine, false);
            engine.Step(1);
        }
        EXPECT_EQ(InPlay(), "StartMarker") << "no confirm input";
        // This press stays down across the level change and through the ten frames after it. A
        // component that looked at the held state instead of a new press would run straight on to
        // ThirdMarker.
        press.input(engine, true);
        engine.Step(2);
        EXPECT_EQ(InPlay(), "SecondMarker");
        // Still held from the level before: no press in this one.
        engine.Step(10);
        EXPECT_EQ(InPlay(), "SecondMarker");
        // The release gets a frame to itself; without it the engine would see no gap between the
        // two presses, and the second would not be a new one.
        press.input(engine, false);
        engine.Step(1);
        press.input(engine, true);
        engine.Step(2);
        EXPECT_EQ(InPlay(), "ThirdMarker");
    }
}

// The level before and after the reload has the same marker, so InPlay could not tell them apart.
// The test moves the marker instead: x goes from 500 to 7, and a fresh load from the file brings
// 500 back.
TEST(GoToNext, AnEmptyNameReloadsTheLevelInPlay)
{
    SteppedEngine engine("Start.lvl", P::Level({Marker("StartMarker"), NextButton("")}));
    ASSERT_TRUE(engine.Started());
    SteppedEngine::Find("StartMarker")->GetComponent<TransformComponent>()->SetWorldPosition({7, 7, 0});
    engine.KeyDown(SDL_SCANCODE_SPACE);
    engine.Step(2);
    ASSERT_NE(SteppedEngine::Find("StartMarker"), nullptr);
    EXPECT_EQ(SteppedEngine::Find("StartMarker")->GetComponent<TransformComponent>()->GetWorldPosition().x, 500.0f);
    // The request has been served within the two frames, so no second load is waiting.
    EXPECT_FALSE(Scene::Instance()->mLevelChangeRequested);
}

namespace
{
// Has no Collider: the component works from its own transform and the player's.
Json Exit(const std::string& level)
{
    return P::Object("Exit", {P::Transform({0, 0, 0}, {100, 100}), P::Component("GoBackToMenu", {{"mLevelName", level}})});
}
} // namespace

// The exit is 100 x 100 at the origin, the player 40 x 80: boxes touch up to 70 across and 90 up.
TEST(GoBackToMenu, TouchingBoxesEdgesIncludedGoBackAndForgetTheCheckpoint)
{
    struct Case
    {
        glm::vec2 player;
        bool changes;
    };
    // Half sizes add up to the limits: 50 + 20 = 70 across and 50 + 40 = 90 up. (70, -90) meets
    // the exit in a single corner point and still counts, while 70.5 leaves a gap of half a unit
    // and does not.
    const std::vector<Case> cases = {
        {{0, 0}, true},     {{70, 0}, true},     {{-70, 0}, true},  {{0, 90}, true},   {{70, -90}, true},
        {{70.5f, 0}, false}, {{0, -90.5f}, false}, {{300, 0}, false},
    };
    const SteppedEngine::Files files = {{"data/Levels/Menu.lvl", P::Level({Marker("SecondMarker")})}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.player.x << ", " << c.player.y);
        SteppedEngine engine("Start.lvl",
                             P::Level({Marker("StartMarker"), P::Player({300, 300}), Exit("./data/Levels/Menu.lvl")}),
                             files);
        ASSERT_TRUE(engine.Started());
        // The player waits at (300, 300) here, which shows that the level stays as it is until the
        // move.
        engine.Step(2);
        ASSERT_EQ(InPlay(), "StartMarker");
        // A static flag that outlives the engine. It is set once the level runs, so the change of
        // level is what clears it, and it is reset at the end of the loop so the next case does
        // not inherit it.
        Checkpoint::sReached = true;
        SteppedEngine::Find("Player")->GetComponent<TransformComponent>()->SetWorldPosition({c.player, 0});
        engine.Step(2);
        EXPECT_EQ(InPlay(), c.changes ? "SecondMarker" : "StartMarker");
        EXPECT_EQ(Checkpoint::sReached, !c.changes);
        Checkpoint::sReached = false;
    }
}

TEST(GoBackToMenu, WithoutAPlayerItNeverFires)
{
    // The exit leads to the level it is in, so the marker would look the same after a change. The
    // checkpoint flag gives it away, because going back clears it.
    SteppedEngine engine("Start.lvl", P::Level({Marker("StartMarker"), Exit("./data/Levels/Start.lvl")}));
    ASSERT_TRUE(engine.Started());
    Checkpoint::sReached = true;
    engine.Step(10);
    EXPECT_TRUE(Checkpoint::sReached);
    EXPECT_FALSE(Scene::Instance()->mLevelChangeRequested);
    Checkpoint::sReached = false;
}

// The copy takes the settings and handlers of its own; its transforms come with its Initialize.
// Both are destroyed, source first (the address sanitizer sees any double free).
TEST(GoBackToMenu, ACopyOwnsItsHandlersAndFindsItsOwnTransforms)
{
    // The player stays at (300, 300) and "Other" is at x 900, so neither exit box is touched and
    // no level change cuts into the test.
    SteppedEngine engine("Start.lvl", P::Level({Marker("StartMarker"), P::Player({300, 300}), Exit("./data/Levels/Menu.lvl"),
                                                P::Object("Other", {P::Transform({900, 0, 0}, {10, 10})})}));
    ASSERT_TRUE(engine.Started());
    GameObject* exit = SteppedEngine::Find("Exit");
    auto* source = exit->GetComponent<GoBackToMenu>();
    // The source has found its transform by now, which gives the null in the copy below its
    // meaning.
    ASSERT_NE(source->mTransform, nullptr);
    // The clone belongs to the caller. It is not added to any object, so this pointer is what
    // frees it.
    std::unique_ptr<GoBackToMenu> copy(static_cast<GoBackToMenu*>(source->CloneComponent()));
    EXPECT_EQ(copy->GetUID(), source->GetUID());
    EXPECT_EQ(copy->GetName(), source->GetName());
    EXPECT_EQ(copy->GetOwner(), exit);
    EXPECT_EQ(copy->GetCompKey(), source->GetCompKey());
    EXPECT_EQ(copy->mLevelName, "./data/Levels/Menu.lvl");
    EXPECT_EQ(copy->mTransform, nullptr);
    EXPECT_EQ(copy->mPlayerTransform, nullptr);
    EXPECT_NE(&copy->GetEventHandler(), &source->GetEventHandler());

    GameObject* other = SteppedEngine::Find("Other");
    // The owner has to be set before Initialize, which looks up the transform on the owner. Left
    // on "Exit", the copy would find the source's transform again.
    copy->SetOwner(other);
    copy->Initialize();
    EXPECT_EQ(copy->mTransform, other->GetComponent<TransformComponent>());
    EXPECT_EQ(copy->mPlayerTransform, SteppedEngine::Find("Player")->GetComponent<TransformComponent>());
    engine.Step(2);

    // Do not use source after this. The frames that follow run while the copy is still alive.
    exit->RemoveComponent(source);
    engine.Step(2);
    copy->Shutdown();
    copy.reset();
    engine.Step(1);
}

// Both inspectors: nothing ends an edit but picking a level, which sets the name.
TEST(LevelChangeInspectors, OnlyAPickedLevelEndsAnEdit)
{
    SteppedEngine engine("Start.lvl", P::Level({Marker("StartMarker")}));
    ASSERT_TRUE(engine.Started());
    GoToNext next;
    GoBackToMenu back;
    struct Case
    {
        const char* name;
        std::function<bool()> edit;
        // Points at the component's own field, so the check after the frames reads what the edit
        // wrote.
        std::string* levelName;
    };
    for (const Case& c : std::vector<Case>{{"GoToNext", [&] { return next.Edit(); }, &next.mLevelName},
                                           {"GoBackToMenu", [&] { return back.Edit(); }, &back.mLevelName}})
    {
        SCOPED_TRACE(c.name);
        // Kept so the engine's context can be made current again once the frames object is gone,
        // before the engine itself shuts down.
        ImGuiContext* engineContext = ImGui::GetCurrentContext();
        {
            InspectorFrames frames(c.edit);
            // Two idle frames report nothing, the click reports once, and the frame after it is
            // quiet again.
            EXPECT_FALSE(frames.Frame());
            EXPECT_FALSE(frames.Frame());
            EXPECT_TRUE(frames.ClickLastItem());
            EXPECT_FALSE(frames.Frame());
        }
        ImGui::SetCurrentContext(engineContext);
        EXPECT_EQ(*c.levelName, "./data/Levels/Start.lvl");
    }
}

TEST(LevelChangeFiles, LevelNameRoundTripAndWrongTypes)
{
    struct Case
    {
        Json in;
        std::string levelName;
        // Whether reading must leave a console line that names the key.
        bool line;
    };
    // A missing key keeps the old name silently; a number or an array keeps it too, but is
    // reported.
    const std::vector<Case> cases = {
        {{{"mLevelName", "./data/Levels/A.lvl"}}, "./data/Levels/A.lvl", false},
        {Json::object(), "kept", false},
        {{{"mLevelName", 3}}, "kept", true},
        {{{"mLevelName", Json::array()}}, "kept", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.in.dump());
        GoToNext next;
        GoBackToMenu back;
        next.mLevelName = back.mLevelName = "kept";
        // The console may already hold such lines from an earlier case, so the test compares with
        // the count before reading.
        const size_t before = SteppedEngine::ConsoleLinesWith("\"mLevelName\"").size();
        next.FromJson(c.in);
        back.FromJson(c.in);
        EXPECT_EQ(next.mLevelName, c.levelName);
        EXPECT_EQ(back.mLevelName, c.levelName);
        if (c.line)
        {
            EXPECT_GT(SteppedEngine::ConsoleLinesWith("\"mLevelName\"").size(), before);
        }
        Json out;
        next.ToJson(out);
        // The whole object is compared, so one extra or missing key fails the test.
        EXPECT_EQ(out, Json({{"enabled", true}, {"mUID", next.GetUID()}, {"name", "GoToNext"}, {"mLevelName", c.levelName}}));
    }
}
