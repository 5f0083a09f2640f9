/*
 * Exercises three props that react to the player's contact: one shows and hides sprites, one is
 * used with a key or pad button to destroy a linked object, and one drops a skull. Levels are
 * built in code; a test then moves the player onto the prop at the origin, or away from it, and
 * steps a few frames so that contact and input reach the component. Results are read from the live
 * objects, and further checks feed the components good and bad JSON and compare what they write.
 */
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/State.h"
#include "Engine/StateMachine.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/FadeObject.h"
#include "Game/Camera/InteractableComp.h"
#include "Game/Camera/ObjectRotator.h"
#include "Graphics/Renderable.h"
#include "Physics/Collider.h"
#include "PropsLevel.h"
#include "Space/Scene.h"
#include "Support/SteppedEngine.h"

namespace
{
using Json = nlohmann::json;
using P = PropsLevel;
// Far outside the 100 x 100 props at the origin, so a player here touches none of them.
constexpr glm::vec2 kAway{1000, 1000};

// A prop at the origin, 100 x 100, reporting contacts without pushing.
Json Prop(const std::string& name, std::vector<Json> extra, uint32_t uid = 0)
{
    std::vector<Json> components = {P::Transform({0, 0, 0}, {100, 100}), P::Body(), P::Box(1, true)};
    components.insert(components.end(), extra.begin(), extra.end());
    return P::Object(name, components, {}, uid);
}

// Moves the player at once, with no path between. The contact is noticed in a later step, so
// callers step the engine before checking.
void MovePlayer(const glm::vec2& at)
{
    SteppedEngine::Find("Player")->GetComponent<TransformComponent>()->SetWorldPosition({at, 0});
}

// Needs an object that exists and has a sprite, as neither lookup is checked.
bool Visible(const std::string& objectName)
{
    return SteppedEngine::Find(objectName)->GetComponent<Renderable>()->IsVisible();
}

glm::vec4 Colour(const std::string& objectName)
{
    return SteppedEngine::Find(objectName)->GetComponent<Renderable>()->GetColor();
}
} // namespace

// In and out of the area: the area's sprite hides while the player is inside, the linked object
// ("FadeTree" links "Tree") shows as mAppear says inside and the opposite outside.
TEST(FadeObject, TouchAndLeaveShowAndHide)
{
    for (bool appear : {true, false})
    {
        SCOPED_TRACE(appear);
        SteppedEngine engine(
            "Props.lvl",
            P::Level({P::Player(kAway), Prop("FadeTree", {P::Sprite(), P::Component("FadeObject", {{"mAppear", appear}})}),
                      P::Object("Tree", {P::Transform({500, 0, 0}, {10, 10}), P::Sprite()})}));
        ASSERT_TRUE(engine.Started());
        engine.Step(2);
        EXPECT_TRUE(Visible("FadeTree"));
        // Before the first touch the tree shows for both values of mAppear; it takes a touch or a
        // leaving to change it.
        EXPECT_TRUE(Visible("Tree"));
        MovePlayer({0, 0});
        engine.Step(3);
        EXPECT_FALSE(Visible("FadeTree"));
        // With mAppear true the tree stays visible during the touch and hides on leaving; with
        // false it is the reverse.
        EXPECT_EQ(Visible("Tree"), appear);
        MovePlayer(kAway);
        engine.Step(3);
        EXPECT_TRUE(Visible("FadeTree"));
        EXPECT_EQ(Visible("Tree"), !appear);
    }
}

TEST(FadeObject, ShortNamesMissingSpritesAndItsFile)
{
    // "Fade" links the empty name; neither it nor the area has a sprite: nothing to show or hide.
    SteppedEngine engine("Props.lvl", P::Level({P::Player(kAway), Prop("Fade", {P::Component("FadeObject")})}));
    ASSERT_TRUE(engine.Started());
    MovePlayer({0, 0});
    engine.Step(3);
    MovePlayer(kAway);
    engine.Step(3);
    auto* fade = SteppedEngine::Find("Fade")->GetComponent<FadeObject>();
    EXPECT_EQ(fade->mLinked, nullptr);

    Json j;
    fade->mAppear = true;
    fade->ToJson(j);
    EXPECT_EQ(j, Json({{"mAppear", true}}));
    // A string is no boolean, so the true set above stays and one console line names the field.
    fade->FromJson({{"mAppear", "yes"}});
    EXPECT_TRUE(fade->mAppear);
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("\"mAppear\"").size(), 1u);
}

namespace
{
Json Chest(const std::string& name, const Json& fields, bool sprite = true)
{
    std::vector<Json> extra;
    if (sprite)
        extra.push_back(P::Sprite());
    extra.push_back(P::Component("InteractableComp", fields));
    return Prop(name, extra);
}

// Action 0 is the destroying one. The target is given by name and UID together, and both match the
// object that Rock builds.
const Json kRockTarget = {{"mAction", 0}, {"mDestroyObject", {{"Name", "Rock"}, {"UID", 700}}}};

// Stands at x 500, clear of the chest and of both places the player is moved to, so its
// disappearance comes from the chest.
Json Rock()
{
    return P::Object("Rock", {P::Transform({500, 0, 0}, {10, 10})}, {}, 700);
}

enum class Do
{
    Touch,
    Leave,
    PressE,
    ReleaseE,
    PressShoulder,
};

struct Beat
{
    Do what;
    bool rockAfter;
    glm::vec4 colourAfter;
    const char* playerState;
};
} // namespace

TEST(InteractableComp, TouchPressLeaveSequences)
{
    const glm::vec4 white(1), red = InteractableComp::kTouched, grey = InteractableComp::kUsed;
    struct Case
    {
        const char* name;
        Json fields;
        std::vector<Beat> beats;
    };
    // In the main sequence the touch turns the chest red; E then destroys the rock, turns the
    // chest grey and puts the player in PlayerInteract. From then on the chest is used up: leaving
    // does not bring back white, nor a new touch red. A press counts only if it begins during the
    // touch, and one without a target or with another action leaves the chest red and the player
    // idle.
    const std::vector<Case> cases = {
        {"touch lights it, leaving restores it",
         kRockTarget,
         {{Do::Touch, true, red, "PlayerIdle"}, {Do::Leave, true, white, "PlayerIdle"}}},
        {"E while touching: the rock goes, the player interacts, grey for good",
         kRockTarget,
         {{Do::Touch, true, red, "PlayerIdle"},
          {Do::PressE, false, grey, "PlayerInteract"},
          {Do::Leave, false, grey, "PlayerInteract"},
          {Do::Touch, false, grey, "PlayerInteract"}}},
        {"the pad's left shoulder does the same", kRockTarget,
         {{Do::Touch, true, red, "PlayerIdle"}, {Do::PressShoulder, false, grey, "PlayerInteract"}}},
        {"E held from before the touch is no press",
         kRockTarget,
         {{Do::PressE, true, white, "PlayerIdle"}, {Do::Touch, true, red, "PlayerIdle"}}},
        {"E away from it does nothing", kRockTarget, {{Do::PressE, true, white, "PlayerIdle"}}},
        {"no target: the press is ignored",
         {{"mAction", 0}},
         {{Do::Touch, true, red, "PlayerIdle"}, {Do::PressE, true, red, "PlayerIdle"}}},
        {"an action other than DESTROY does nothing",
         {{"mAction", 3}, {"mDestroyObject", {{"Name", "Rock"}, {"UID", 700}}}},
         {{Do::Touch, true, red, "PlayerIdle"}, {Do::PressE, true, red, "PlayerIdle"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine, since a case can destroy the rock and leave E held.
        SteppedEngine engine("Props.lvl", P::Level({P::Player(kAway), Chest("Chest", c.fields), Rock()}));
        ASSERT_TRUE(engine.Started());
        ASSERT_TRUE(engine.PlugPad());
        // A known start state, so that PlayerInteract in a later beat is a change made during the
        // beats.
        P::SetPlayerState("PlayerIdle");
        for (size_t i = 0; i < c.beats.size(); ++i)
        {
            const Beat& beat = c.beats[i];
            SCOPED_TRACE("beat " + std::to_string(i));
            switch (beat.what)
            {
            case Do::Touch: MovePlayer({0, 0}); break;
            case Do::Leave: MovePlayer(kAway); break;
            // The key stays down through the following beats, which is how a case holds E from
            // before the touch.
            case Do::PressE: engine.KeyDown(SDL_SCANCODE_E); break;
            case Do::ReleaseE: engine.KeyUp(SDL_SCANCODE_E); break;
            case Do::PressShoulder: engine.PadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true); break;
            }
            engine.Step(3);
            EXPECT_EQ(SteppedEngine::Find("Rock") != nullptr, beat.rockAfter);
            EXPECT_EQ(Colour("Chest"), beat.colourAfter);
            EXPECT_EQ(P::PlayerMachine()->GetCurrentStateName(), beat.playerState);
        }
    }
}

// Two chests share the rock and are used in the same frame: the first destroys it, the second
// finds it gone and stays as it was.
TEST(InteractableComp, ASharedTargetIsDestroyedOnce)
{
    SteppedEngine engine("Props.lvl", P::Level({P::Player(kAway), Chest("Chest", kRockTarget), Chest("Chest2", kRockTarget), Rock()}));
    ASSERT_TRUE(engine.Started());
    P::SetPlayerState("PlayerIdle");
    MovePlayer({0, 0});
    engine.Step(3);
    engine.KeyDown(SDL_SCANCODE_E);
    engine.Step(3);
    EXPECT_EQ(SteppedEngine::Find("Rock"), nullptr);
    const glm::vec4 first = Colour("Chest"), second = Colour("Chest2");
    // Exactly one chest must be used, but either may be the one, so the check does not rely on
    // which of the two acts first.
    EXPECT_TRUE((first == InteractableComp::kUsed) != (second == InteractableComp::kUsed));
    EXPECT_TRUE(first == InteractableComp::kTouched || second == InteractableComp::kTouched);
    // E has to be up for a frame before it is pressed again, as a key that stays down is no new
    // press.
    engine.KeyUp(SDL_SCANCODE_E);
    engine.Step(1);
    engine.KeyDown(SDL_SCANCODE_E);
    engine.Step(3);
    EXPECT_EQ(Colour("Chest"), first) << "nothing left to destroy";
}

// Without a sprite or a player machine the interaction still takes the target.
TEST(InteractableComp, MissingPartsAreSkipped)
{
    Json player = P::Player(kAway);
    // Index 3 relies on the order in which P::Player lists its components; with another order a
    // different part would be removed.
    player["components"].erase(3); // the brain
    SteppedEngine engine("Props.lvl", P::Level({player, Chest("Chest", kRockTarget, false), Rock()}));
    ASSERT_TRUE(engine.Started());
    MovePlayer({0, 0});
    engine.Step(3);
    engine.KeyDown(SDL_SCANCODE_E);
    engine.Step(3);
    EXPECT_EQ(SteppedEngine::Find("Rock"), nullptr);
    // The flag is read here because a chest without a sprite has no colour to check.
    EXPECT_TRUE(SteppedEngine::Find("Chest")->GetComponent<InteractableComp>()->mUsed);
}

TEST(InteractableComp, FileRoundTripAndBadInput)
{
    SteppedEngine engine("Props.lvl", P::Level({P::Player(kAway), Chest("Chest", kRockTarget), Rock()}));
    ASSERT_TRUE(engine.Started());
    GameObject* chest = SteppedEngine::Find("Chest");
    auto* source = chest->GetComponent<InteractableComp>();
    ASSERT_EQ(source->FindTarget(), SteppedEngine::Find("Rock"));
    Json saved;
    source->ToJson(saved);
    EXPECT_EQ(saved, Json({{"mAction", 0}, {"mDestroyObject", {{"Name", "Rock"}, {"UID", 700}}}}));

    struct Case
    {
        Json in;
        int action;
        bool target;
        const char* line;
    };
    // A target needs a name and an integer UID: a missing UID, one written as text and a bare
    // number are each refused with one line and leave no target. An action given as text or as 1.5
    // leaves 0.
    const std::vector<Case> cases = {
        {saved, 0, true, nullptr},
        {{{"mAction", "DESTROY"}}, 0, false, "\"mAction\""},
        {{{"mAction", 1.5}}, 0, false, "\"mAction\""},
        {{{"mDestroyObject", {{"Name", "Rock"}}}}, 0, false, "\"mDestroyObject\""},
        {{{"mDestroyObject", {{"Name", "Rock"}, {"UID", "700"}}}}, 0, false, "\"mDestroyObject\""},
        {{{"mDestroyObject", 700}}, 0, false, "\"mDestroyObject\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.in.dump());
        std::unique_ptr<InteractableComp> read(Factory::Instance()->Create<InteractableComp>());
        read->SetOwner(chest);
        // The console keeps lines from earlier rows that name the same field, so the count is
        // taken before the read.
        const size_t before = c.line ? SteppedEngine::ConsoleLinesWith(c.line).size() : 0;
        read->FromJson(c.in);
        EXPECT_EQ(read->mAction, c.action);
        EXPECT_EQ(read->FindTarget() != nullptr, c.target);
        if (c.line)
        {
            EXPECT_EQ(SteppedEngine::ConsoleLinesWith(c.line).size(), before + 1);
        }
        Json again;
        read->ToJson(again);
        // A refused target is left out when writing, not saved as an empty entry.
        EXPECT_EQ(again.contains("mDestroyObject"), c.target);
    }
    std::unique_ptr<IComp> copy(source->CloneComponent());
    EXPECT_FALSE(static_cast<InteractableComp*>(copy.get())->HasTarget()) << "a copy takes nothing";
}

namespace
{
Json Skull(float y, bool collider = true)
{
    std::vector<Json> components = {P::Transform({0, y, 0}, {20, 20}), P::Body()};
    if (collider)
        components.push_back(P::Box(1));
    return P::Object("skull", components);
}

Json Rotator(const Json& fields)
{
    return Prop("Trigger", {P::Component("ObjectRotator", fields)});
}

// Searches through the Scene, so a skull in a second space is found as well.
TransformComponent* SkullTransform()
{
    return Scene::Instance()->FindObjectByName("skull")->GetComponent<TransformComponent>();
}

// Needs a skull with a collider, so the test without one checks the height alone.
bool SkullIgnored()
{
    return Scene::Instance()->FindObjectByName("skull")->GetComponent<Collider>()->IsIgnored();
}
} // namespace

// The skull, in another space, waits ignored; the touch arms it; it falls 0, 1.8, 3.6, ... a frame
// and is solid from the first frame at or below its stop.
TEST(ObjectRotator, TheTouchDropsTheSkullFasterEveryFrame)
{
    SteppedEngine engine("Props.lvl",
                         P::LevelOfSpaces({{"Main", {P::Player(kAway), Rotator({{"mDesiredPosition", 0}, {"MovementSpeed", 0}})}},
                                           {"Props", {Skull(20)}}}));
    ASSERT_TRUE(engine.Started());
    // Three frames without a touch: the skull hangs at 20 and its collider stays ignored.
    engine.Step(3);
    EXPECT_TRUE(SkullIgnored());
    EXPECT_FLOAT_EQ(SkullTransform()->GetWorldPosition().y, 20.0f);
    MovePlayer({0, 0});
    // The contact starts in the collision pass of the first frame; the skull moves from the second.
    engine.Step(1);
    // The fall grows by 1.8 a frame: 20 - 1.8 = 18.2, then 3.6 less is 14.6, 5.4 less is 9.2, 7.2
    // less is 2.0 and 9.0 less is -7.0. That last move passes the stop at 0, and the skull rests
    // at -7 instead of being pulled back to it.
    const std::vector<float> ys = {20.0f, 18.2f, 14.6f, 9.2f, 2.0f, -7.0f, -7.0f};
    for (size_t i = 0; i < ys.size(); ++i)
    {
        SCOPED_TRACE(i);
        engine.Step(1);
        EXPECT_NEAR(SkullTransform()->GetWorldPosition().y, ys[i], 1e-4f);
        EXPECT_EQ(SkullIgnored(), ys[i] > 0.0f);
    }
}

TEST(ObjectRotator, SolidWhenAlreadyDownMissingPartsAndItsFile)
{
    {
        // The skull starts at -5, below the stop of 0, and the player stays away from the trigger;
        // one frame is enough to make it solid.
        SteppedEngine engine("Props.lvl", P::Level({P::Player(kAway), Rotator({{"mDesiredPosition", 0}}), Skull(-5)}));
        ASSERT_TRUE(engine.Started());
        EXPECT_TRUE(SkullIgnored());
        engine.Step(1);
        EXPECT_FALSE(SkullIgnored()) << "never armed, yet at its stop";
    }
    {
        // A skull without a collider still drops.
        SteppedEngine engine("Props.lvl", P::Level({P::Player(kAway), Rotator({{"MovementSpeed", -10}}), Skull(50, false)}));
        ASSERT_TRUE(engine.Started());
        MovePlayer({0, 0});
        engine.Step(4);
        EXPECT_LT(SkullTransform()->GetWorldPosition().y, 50.0f);
    }
    {
        // No skull: the trigger leaves the logic system; touches do nothing.
        SteppedEngine engine("Props.lvl", P::Level({P::Player(kAway), Rotator({})}));
        ASSERT_TRUE(engine.Started());
        MovePlayer({0, 0});
        engine.Step(4);
        EXPECT_EQ(SteppedEngine::Find("Trigger")->GetComponent<ObjectRotator>()->mSkull, nullptr);
    }
    // The engines above are gone by now: reading and writing the fields works on a component that
    // belongs to no level.
    ObjectRotator rotator;
    rotator.mUID = 3;
    // Fields are read one by one: the text is refused and leaves 0, while the valid speed beside
    // it is taken.
    rotator.FromJson({{"mDesiredPosition", "low"}, {"MovementSpeed", 2.5}});
    EXPECT_EQ(rotator.mDesiredPosition, 0.0f);
    EXPECT_EQ(rotator.MovementSpeed, 2.5f);
    // A boolean is not taken as the number 1, so 2.5 stays.
    rotator.FromJson({{"MovementSpeed", true}});
    EXPECT_EQ(rotator.MovementSpeed, 2.5f);
    Json j;
    rotator.ToJson(j);
    EXPECT_EQ(j, Json({{"enabled", true}, {"mUID", 3}, {"name", "ObjectRotator"}, {"mDesiredPosition", 0.0}, {"MovementSpeed", 2.5}}));
}
