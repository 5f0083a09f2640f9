/*
 * Plays the purification of a beaten enemy from invitation to outcome and checks the enemy, the
 * player, the prompts, the meter and the camera at each stage. The enemy's state shows an
 * invitation; an interact press near it engages the player, three prompts must then be answered in
 * order within four seconds, and both success and failure remove the enemy. Most tests fix the
 * prompts or the device before Begin, because entering the state makes the objects from them. The
 * state belongs to the enemy's machine, so its fields have to be read before the enemy is gone.
 */
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraEffect.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Enemies/BasicEnemyMachine.h"
#include "Game/Enemies/BasicEnemyTicketMachine.h"
#include "Game/Enemies/ChargerEnemyMachine.h"
#include "Game/Enemies/FlyingEnemyMachine.h"
#include "Game/Enemies/GasEnemyMachine.h"
#include "Game/Enemies/TurretEnemyMachine.h"
#include "Game/Player/CallBars.h"
#include "Game/Player/MovementMachine.h"
#include "Game/Player/PurificationState.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/Renderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Platform/Random.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/PlayerRig.h"
#include "Support/PromptAnswer.h"

namespace
{
using json = nlohmann::json;

// Used both to place the enemy in the level and to find it again.
constexpr const char* kEnemy = "Purifiable";

// A stand-alone archetype with just a size and a Renderable, which is all the checks on
// visibility, scale and number need.
json Marker(const std::string& name)
{
    return PlayerRig::Archetype(name, {PlayerRig::Transform(1, 0, 0, 30, 30), PlayerRig::Component("Renderable", 2)});
}

// Every prompt, both invitations and the purified enemies.
std::vector<json> PromptArchetypes()
{
    // Key and pad prompts are both included, since the state picks its set by device only when it
    // is entered.
    std::vector<json> archetypes;
    for (const char* name : PurificationState::kKeyNames)
        archetypes.push_back(Marker(name));
    for (const char* name : PurificationState::kPadNames)
        archetypes.push_back(Marker(name));
    for (const char* name : {"E", "Button_LB", "BasicPurified", "ChargerPurified", "TurretPurified", "GasPurified"})
        archetypes.push_back(Marker(name));
    return archetypes;
}

// Only the key list is filled; the other two inputs of the frame stay empty.
const InputFrame kInteract{{SDL_SCANCODE_E}, {}, {}};

// Every field has a default, so a test names only what it changes, as in {.x = 200.0f}.
struct Options
{
    std::string machine = "BasicEnemyMachine";
    float x = 150.0f;
    bool archetypes = true;
    PlayerRig::Edit edit{};
};

// The player rig with a beaten enemy standing on the floor, its machine holding the state.
class PurifyRig
{
public:
    // Adds the enemy to the level's data before the level starts, with a brain whose single
    // enabled state entry names the chosen machine.
    explicit PurifyRig(const Options& options = {})
        : mMachineName(options.machine),
          rig(
              [&](json& level) {
                  json brain = PlayerRig::Component("BrainComponent", 705);
                  brain["states"] = json::array({{{"name", options.machine}, {"enabled", true}, {"mUID", 706}}});
                  PlayerRig::AddObject(level, "Main",
                                       PlayerRig::StaticBox(kEnemy, 700, options.x, -40, 40, 80, PlayerRig::kEnemyGroup,
                                                            "Enemy",
                                                            json::array({PlayerRig::Component("Renderable", 704), brain})));
                  // Runs last, when the enemy is already in the level, so a test's edit can change
                  // or remove whatever it finds there.
                  if (options.edit)
                      options.edit(level);
              },
              true, options.archetypes ? PromptArchetypes() : std::vector<json>{})
    {
    }

    // Looked up by name each time and never stored, so it gives null once the enemy is destroyed,
    // which many tests wait for.
    GameObject* Enemy() const { return SteppedEngine::Find(kEnemy); }
    StateMachine* EnemyMachine() const
    {
        GameObject* enemy = Enemy();
        auto* brain = enemy ? enemy->GetComponent<BrainComponent>() : nullptr;
        return brain ? brain->FindMachine(mMachineName) : nullptr;
    }
    // Null when the enemy, its machine or the state is missing, so it can be called at any point
    // of the sequence.
    PurificationState* State() const
    {
        StateMachine* machine = EnemyMachine();
        return machine ? dynamic_cast<PurificationState*>(machine->FindState("PurificationState")) : nullptr;
    }
    // The enemy's purification roll succeeded.
    void Begin()
    {
        // A fatal failure here leaves only this function and the test goes on, which is why some
        // tests check the state again afterwards.
        ASSERT_NE(EnemyMachine(), nullptr);
        EnemyMachine()->ChangeState("PurificationState");
        rig.Step(1);
    }
    // The second, empty frame lets the press take effect and releases the key, so that two presses
    // in a row count as two.
    void Press(const InputFrame& input)
    {
        rig.Step(1, input);
        rig.Step(1);
    }
    // Fixes the prompts (they are drawn at random once per enemy).
    void SetPrompts(std::array<int, 3> indices)
    {
        // The index picks the picture and the test picks the accepted input, so both must change
        // together. Call it before Begin: the prompt objects are made from the indices when the
        // state is entered.
        PurificationState* state = State();
        for (int i = 0; i < 3; ++i)
        {
            state->mPromptIndex[i] = indices[i];
            state->mPrompts[i].test = state->mInputTests[indices[i]];
        }
    }
    // Counts hidden objects too, so it tells whether something exists, while Shown tells whether
    // it can be seen.
    size_t Count(const std::string& archetype) const { return PlayerRig::ObjectsOfArchetype("Main", archetype).size(); }

    std::string mMachineName;
    PlayerRig rig;
};

// A missing object or one without a Renderable counts as not shown. A false result alone therefore
// does not prove that the object exists.
bool Shown(const GameObject* object)
{
    auto* renderable = object ? object->GetComponent<Renderable>() : nullptr;
    return renderable && renderable->IsVisible();
}

// The object must exist and have a transform; neither is checked here.
glm::vec3 Scale(const GameObject* object)
{
    return object->GetComponent<TransformComponent>()->GetComputedWorldScale();
}
} // namespace

TEST(PurificationStateTest, PromptsAndEnemyKindPerMachine)
{
    struct Row
    {
        StateMachine* machine;
        int kind;
    };
    // The machines stand alone without a level, because drawing the prompts needs nothing but
    // Initialize.
    BasicEnemyMachine basic;
    ChargerEnemyMachine charger;
    TurretEnemyMachine turret;
    GasEnemyMachine gas;
    BasicEnemyTicketMachine ticketed;
    const Row rows[] = {{&basic, 0}, {&charger, 1}, {&turret, 2}, {&gas, 3}, {&ticketed, 5}};
    for (const Row& row : rows)
    {
        auto* state = dynamic_cast<PurificationState*>(row.machine->FindState("PurificationState"));
        ASSERT_NE(state, nullptr) << row.machine->GetName();
        // Seeding right before each start makes every draw repeatable, and the seed in the message
        // is enough to bring a failure back.
        for (unsigned seed = 0; seed < 200; ++seed)
        {
            Random::Seed(seed);
            row.machine->Initialize();
            // A set drops duplicates, so three elements mean that the three prompts are all
            // different.
            const std::set<int> drawn(state->mPromptIndex.begin(), state->mPromptIndex.end());
            ASSERT_EQ(drawn.size(), 3u) << "seed " << seed;
            for (int i = 0; i < 3; ++i)
            {
                ASSERT_GE(state->mPromptIndex[i], 0);
                ASSERT_LT(state->mPromptIndex[i], 8);
                EXPECT_EQ(state->mPrompts[i].test, state->mInputTests[state->mPromptIndex[i]]);
            }
        }
        EXPECT_EQ(state->mInputTests.size(), 8u) << "a second start does not add more tests";
        EXPECT_EQ(state->mEnemyKind, row.kind) << row.machine->GetName();
    }
    // This order gives the indices their meaning: 0 is jump, 1 dash, 2 light attack, 3 heavy
    // attack, and 4 to 7 are up, down, left and right. The prompt numbers in the tests below rely
    // on it.
    const std::vector<PurificationState::InputTest> order = {QteJumpInput, QteDashInput, QteLightAttackInput,
                                                               QteHeavyAttackInput, QteUpInput, QteDownInput,
                                                               QteLeftInput, QteRightInput};
    EXPECT_EQ(dynamic_cast<PurificationState*>(basic.FindState("PurificationState"))->mInputTests, order);
    // The flying enemy has no such state, so the lookup has to come back empty.
    FlyingEnemyMachine flying;
    EXPECT_EQ(flying.FindState("PurificationState"), nullptr);
}

TEST(PurificationStateTest, EngagesOnlyOnTheGroundAndCloserThan200)
{
    struct Row
    {
        float x;
        bool airborne;
        bool engages;
    };
    // The limit itself is outside: 199 engages and 200 does not. -199 shows that the distance
    // counts on both sides, and the last row is near enough but fails because the player is in the
    // air.
    for (const Row& row : {Row{199.0f, false, true}, Row{-199.0f, false, true}, Row{200.0f, false, false},
                           Row{150.0f, true, false}})
    {
        SCOPED_TRACE(testing::Message() << "enemy at " << row.x << (row.airborne ? " in the air" : ""));
        PurifyRig purify({.x = row.x});
        ASSERT_TRUE(purify.rig.Started());
        purify.Begin();
        PurificationState* state = purify.State();
        ASSERT_NE(state, nullptr);
        // Both invitations are made whatever the device, and the prompts are still hidden at this
        // stage.
        EXPECT_EQ(purify.Count("E"), 1u);
        EXPECT_EQ(purify.Count("Button_LB"), 1u);
        EXPECT_FALSE(Shown(state->mPromptObjects[0]));
        if (row.airborne)
        {
            // Lifted well off the floor first. The flag is set after the step, so that it holds
            // when the press arrives.
            PlayerRig::Player()->GetComponent<TransformComponent>()->SetWorldPosition({0.0f, 300.0f, 0.0f});
            purify.rig.Step(1);
            PlayerRig::Machine()->mAirborne = true;
        }
        purify.Press(kInteract);
        EXPECT_EQ(state->mEngaged, row.engages);
        EXPECT_EQ(PlayerRig::StateName(), row.engages ? "PlayerPurification" : "PlayerIdle");
        EXPECT_EQ(Shown(state->mPromptObjects[0]), row.engages);
        if (row.engages)
        {
            EXPECT_FALSE(Shown(state->mInviteKeyObject));
            EXPECT_FALSE(Shown(state->mInvitePadObject));
            // An enemy on the left, at -199, has to flip the player, and one on the right must
            // leave it unflipped.
            EXPECT_EQ(PlayerRig::Player()->GetComponent<SkeletonRenderable>()->GetFlipX(), row.x < 0.0f)
                << "the player turns toward the enemy";
        }
    }
}

TEST(PurificationStateTest, PromptsOfEitherDeviceAnswerInOrderWithinTheTime)
{
    struct Row
    {
        const char* what;
        bool padShown;
        std::array<int, 3> prompts;
        bool answerWithPad;
    };
    // By the order of the input tests, {3, 0, 7} is heavy attack, jump, right and {4, 6, 2} is up,
    // left, light attack. Each row answers with the device that is not shown, since the pictures
    // follow one device but the answers may come from either.
    const Row rows[] = {
        {"pad prompts answered from the keyboard", true, {3, 0, 7}, false},
        {"key prompts answered from the pad, the stick without a press", false, {4, 6, 2}, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        PurifyRig purify;
        ASSERT_TRUE(purify.rig.Started());
        purify.SetPrompts(row.prompts);
        // Has to be set before Begin, because the prompt pictures are chosen on entering the
        // state. It is a global, so the end of the test sets it back for the tests that follow.
        gAttackFromPad = row.padShown;
        purify.Begin();
        PurificationState* state = purify.State();
        const auto& names = row.padShown ? PurificationState::kPadNames : PurificationState::kKeyNames;
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_NE(state->mPromptObjects[i], nullptr);
            EXPECT_EQ(state->mPromptObjects[i]->GetArchetypeName(), names[row.prompts[i]]);
        }
        EXPECT_EQ(Shown(state->mInvitePadObject), row.padShown);
        EXPECT_EQ(Shown(state->mInviteKeyObject), !row.padShown);

        purify.Press(kInteract);
        ASSERT_TRUE(state->mEngaged);
        // A wrong answer costs nothing.
        const int wrong = [&] {
            // Takes the lowest index that is not among the prompts: 1 for {3, 0, 7} and 0 for {4,
            // 6, 2}.
            for (int i = 0; i < 8; ++i)
                if (std::find(row.prompts.begin(), row.prompts.end(), i) == row.prompts.end())
                    return i;
            return 0;
        }();
        purify.Press(row.answerWithPad ? PromptPadAnswer(wrong) : PromptKeyAnswer(wrong));
        EXPECT_EQ(state->mCurrentPrompt, 0);
        // Each right answer moves on by one, hides its own prompt and shows the next. The third is
        // kept back for the time limit.
        for (int i = 0; i < 2; ++i)
        {
            purify.Press(row.answerWithPad ? PromptPadAnswer(row.prompts[i]) : PromptKeyAnswer(row.prompts[i]));
            EXPECT_EQ(state->mCurrentPrompt, i + 1);
            EXPECT_TRUE(state->mPrompts[i].done);
            EXPECT_FALSE(Shown(state->mPromptObjects[i]));
            EXPECT_TRUE(Shown(state->mPromptObjects[i + 1]));
        }
        // The last one just inside the four seconds.
        while (state->mEngagedTime < 3.88f)
            purify.rig.Step(1);
        // A single step instead of Press, so that the success can be read while the finish is
        // still pending. The steps after it remove the enemy, and the state with it.
        purify.rig.Step(1, row.answerWithPad ? PromptPadAnswer(row.prompts[2]) : PromptKeyAnswer(row.prompts[2]));
        EXPECT_TRUE(state->mSucceeded);
        EXPECT_TRUE(state->mFinishPending);
        purify.rig.Step(3);
        EXPECT_EQ(PlayerRig::StateName(), "PlayerPurificationRecover");
        EXPECT_EQ(purify.Enemy(), nullptr);
        EXPECT_EQ(purify.Count("BasicPurified"), 1u);
        // The target is read because it holds the full reward at once, whatever the displayed
        // value has reached.
        EXPECT_FLOAT_EQ(PlayerRig::Meter()->GetTarget(), 13.0f);
        auto* sparks = PlayerRig::Player()->GetComponent<ParticleEmitter>();
        EXPECT_TRUE(sparks->ActiveSystem);
        EXPECT_TRUE(sparks->Looping);
        // Both invitations and the first prompt stand for the whole set, which must not outlive
        // the enemy.
        for (const std::string& name : std::vector<std::string>{"E", "Button_LB", names[row.prompts[0]]})
            EXPECT_EQ(purify.Count(name), 0u) << name << " goes with the enemy";
    }
    gAttackFromPad = false;
}

TEST(PurificationStateTest, InvitationPulsesThenLapsesToIdle)
{
    PurifyRig purify;
    ASSERT_TRUE(purify.rig.Started());
    // Any state but PlayerIdle would do: it makes the PlayerIdle at the end a result of the lapse
    // and not of the player standing still.
    PlayerRig::Machine()->ChangeState("PlayerShielding");
    purify.Begin();
    PurificationState* state = purify.State();
    GameObject* invite = state->mInviteKeyObject;
    ASSERT_NE(invite, nullptr);
    // The size at the start is the lower bound for the whole pulse, and the growth is measured
    // from it.
    const glm::vec3 spawn = Scale(invite);
    auto* tint = purify.Enemy()->GetComponent<Renderable>();
    float largest = spawn.x;
    int redFrames = 0, frames = 0;
    while (!state->mFinishPending && frames < 400)
    {
        // No input is given, so only the invitation's own time can end the loop; 400 frames is the
        // limit if it does not.
        purify.rig.Step(1);
        ++frames;
        const glm::vec3 scale = Scale(invite);
        ASSERT_GE(scale.x, spawn.x) << "frame " << frames << ": never smaller than it was made";
        ASSERT_GE(scale.y, spawn.y);
        largest = std::max(largest, scale.x);
        // The tint has to follow the pulse counter exactly, white below 11 and red from 11 on.
        const bool red = state->mPulseFrames >= 11;
        EXPECT_EQ(tint->GetColor(), red ? glm::vec4(1, 0, 0, 1) : glm::vec4(1, 1, 1, 1)) << "frame " << frames;
        redFrames += red;
    }
    EXPECT_NEAR(frames, 240, 2) << "4 s of state time (the invitation is not slowed)";
    // 10 of every 21 frames are red, so 240 frames give about 114. The tolerance of 10 covers a
    // cycle cut off at the end.
    EXPECT_NEAR(redFrames, frames * 10 / 21, 10);
    EXPECT_LE(largest, spawn.x + 10.0f) << "each cycle grows 10 units and gives them back";
    // The finish is only pending when the loop ends; these frames carry it out.
    purify.rig.Step(2);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle") << "whatever the player was doing";
    EXPECT_EQ(purify.Enemy(), nullptr);
    EXPECT_EQ(purify.Count("BasicPurified"), 0u);
    EXPECT_EQ(purify.Count("E"), 0u);
}

TEST(PurificationStateTest, UnansweredPromptsFailWithAShake)
{
    PurifyRig purify;
    ASSERT_TRUE(purify.rig.Started());
    purify.Begin();
    PurificationState* state = purify.State();
    purify.Press(kInteract);
    ASSERT_TRUE(state->mEngaged);
    GameObject* first = state->mPromptObjects[0];
    const glm::vec3 spawn = Scale(first);
    // Taken after engaging, when the pulse has stopped, so it may be either colour and must simply
    // stay the same.
    const glm::vec4 tint = purify.Enemy()->GetComponent<Renderable>()->GetColor();
    CameraMachine* camera = FindCameraMachine(SteppedEngine::Find("Camera"));
    ASSERT_NE(camera, nullptr);
    // Engaged, the player's purification may slow the game: the 4 s are game time.
    int frames = 0;
    // Slow motion stretches the four seconds over more frames than the 240 of normal speed, hence
    // the higher limit.
    while (!state->mFinishPending && frames < 1000)
    {
        purify.rig.Step(1);
        ++frames;
        ASSERT_GE(Scale(first).x, spawn.x) << "frame " << frames << ": never smaller than it was made";
    }
    EXPECT_GT(state->mEngagedTime, 4.0f);
    // The time may pass the limit by no more than the frame that notices it, and 0.04 s leaves
    // room for a little over two frames.
    EXPECT_LT(state->mEngagedTime, 4.04f);
    EXPECT_FALSE(state->mSucceeded);
    ASSERT_EQ(camera->mEffects.size(), 1u);
    // The player's purification zooms the camera under its bounce, which holds the one effect slot
    // at this moment: the failure's shake is then dropped, as a second effect always is.
    if (camera->mEffects[0].mType == CameraEffect::kBounce)
        EXPECT_EQ(camera->GetCurrentStateName(), "CameraPurificationState");
    else
    {
        EXPECT_FLOAT_EQ(camera->mEffects[0].mDuration, 0.5f);
        EXPECT_FLOAT_EQ(camera->mEffects[0].mIntensity, 3.0f);
    }
    EXPECT_EQ(purify.Enemy()->GetComponent<Renderable>()->GetColor(), tint) << "the tint stays once engaged";
    purify.rig.Step(2);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
    EXPECT_EQ(purify.Enemy(), nullptr);
    // A failure earns nothing, so the meter's target stays at 0.
    EXPECT_FLOAT_EQ(PlayerRig::Meter()->GetTarget(), 0.0f);
}

TEST(PurificationStateTest, TicketedEnemyLeavesNoPurifiedObject)
{
    PurifyRig purify({.machine = "BasicEnemyTicketMachine"});
    ASSERT_TRUE(purify.rig.Started());
    // Fixed before Begin, so the answers below can be given in the same order: jump, dash, up.
    purify.SetPrompts({0, 1, 4});
    purify.Begin();
    purify.Press(kInteract);
    for (int index : {0, 1, 4})
        purify.Press(PromptKeyAnswer(index));
    purify.rig.Step(2);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerPurificationRecover");
    EXPECT_FLOAT_EQ(PlayerRig::Meter()->GetTarget(), 13.0f);
    // The reward is the same as for other enemies, but no kind of purified object may appear, not
    // even one belonging to another enemy.
    for (const char* purified : {"BasicPurified", "ChargerPurified", "TurretPurified", "GasPurified"})
        EXPECT_EQ(purify.Count(purified), 0u) << purified;
    EXPECT_EQ(purify.Enemy(), nullptr);
}

TEST(PurificationStateTest, EnteredAgainKeepsItsPromptsAndOneSetOfObjects)
{
    PurifyRig purify;
    ASSERT_TRUE(purify.rig.Started());
    StateMachine* machine = purify.EnemyMachine();
    // A bare state to go to, so the purification can be left without finishing and the enemy stays
    // in the level.
    machine->AddState(new State("Waiting"));
    purify.Begin();
    PurificationState* state = purify.State();
    const std::array<int, 3> prompts = state->mPromptIndex;
    // Half a second of the invitation passes here, so a time below 0.1 s at the end can only come
    // from a fresh start.
    purify.rig.Step(30);
    machine->ChangeState("Waiting");
    purify.rig.Step(2);
    machine->ChangeState("PurificationState");
    purify.rig.Step(2);
    EXPECT_EQ(state->mPromptIndex, prompts);
    for (const char* name : {"E", "Button_LB"})
        EXPECT_EQ(purify.Count(name), 1u) << name;
    size_t prompt = 0;
    // Summed over all eight names, because the drawn ones vary. Three means one object per prompt,
    // where a second set would give six.
    for (const char* name : PurificationState::kKeyNames)
        prompt += purify.Count(name);
    EXPECT_EQ(prompt, 3u);
    EXPECT_LT(state->mTimeInState, 0.1f) << "the invitation's four seconds start again";
}

TEST(PurificationStateTest, EnemyDestroyedWhileEngagedReleasesThePlayer)
{
    PurifyRig purify;
    ASSERT_TRUE(purify.rig.Started());
    purify.Begin();
    purify.Press(kInteract);
    ASSERT_EQ(PlayerRig::StateName(), "PlayerPurification");
    // Neither answered nor timed out: two frames are far from the four seconds, so only the loss
    // of the enemy can bring the player back to PlayerIdle.
    purify.Enemy()->GetSpace()->DestroyObject(purify.Enemy());
    purify.rig.Step(2);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
    EXPECT_EQ(purify.Count("E"), 0u);
    EXPECT_EQ(purify.Count("Button_LB"), 0u);
}

TEST(PurificationStateTest, MissingPartnersCostALineEachAndNothingElse)
{
    struct Row
    {
        const char* what;
        bool archetypes;
        std::function<void(json&)> edit;
        std::vector<std::string> lines;
    };
    // Builds an edit that takes one named object out of the level, for the rows that differ only
    // in that name.
    auto remove = [](const char* objectName) { return [objectName](json& level) { PlayerRig::RemoveObject(level, objectName); }; };
    // Each row takes away one partner and lists the console lines that this must cause. A null
    // edit leaves the function empty, and the rig then skips it.
    const Row rows[] = {
        {"no archetypes", false, nullptr, {"\"E\" is not loaded", "\"Button_LB\" is not loaded"}},
        {"no camera", true, remove("Camera"), {"no \"Camera\" object"}},
        {"no player", true, remove("Player"), {"no \"Player\" object"}},
        {"no player machine", true,
         [](json& level) {
             json* player = PlayerRig::FindObject(level, "Player");
             ASSERT_NE(player, nullptr);
             json& components = (*player)["components"];
             // Goes backwards because erasing moves the later components down by one. The test
             // comes before the decrement, so the unsigned index ends cleanly at 0.
             for (size_t i = components.size(); i-- > 0;)
                 if (components[i].value("_type", "") == "BrainComponent")
                     components.erase(i);
         },
         {"the player has no \"MovementMachine\""}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        PurifyRig purify({.archetypes = row.archetypes, .edit = row.edit});
        ASSERT_TRUE(purify.rig.Started());
        purify.Begin();
        for (const std::string& line : row.lines)
        {
            const std::vector<std::string> found = SteppedEngine::ConsoleLinesWith(line);
            // Exactly one line, though the state runs for many frames, so a missing partner must
            // not be reported again and again.
            ASSERT_EQ(found.size(), 1u) << line;
            EXPECT_EQ(found[0].back(), '\n') << "a line of its own: " << line;
        }
        purify.Press(kInteract);
        // The sequence runs out (failure or lapse) without the missing piece.
        for (int frames = 0; purify.Enemy() && frames < 1000; ++frames)
            purify.rig.Step(1);
        EXPECT_EQ(purify.Enemy(), nullptr);
    }
}
