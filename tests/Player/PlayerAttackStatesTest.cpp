#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/Laser.h"
#include "Game/Player/AttackRecord.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/MovementMachine.h"
#include "Game/Player/PlayerAttack1.h"
#include "Game/Player/PlayerAttack2.h"
#include "Game/Player/PlayerAttack3.h"
#include "Game/Player/PlayerGroundSlam.h"
#include "Game/Player/ShotReceiver.h"
#include "Physics/Collider.h"
#include "Physics/CollisionTable.h"
#include "Physics/RigidBody.h"
#include "Support/PlayerRig.h"

namespace
{
const InputFrame kNothing{};
const InputFrame kLightPress = InputFrame::Mouse({SDL_BUTTON_LEFT});
const InputFrame kHeavyPress = InputFrame::Mouse({SDL_BUTTON_RIGHT});
const InputFrame kJump = InputFrame::Keys({SDL_SCANCODE_SPACE});
const InputFrame kDown = InputFrame::Keys({SDL_SCANCODE_S});

constexpr char L = 'L', H = 'H';
constexpr int kNoRecord = -1;

const InputFrame& Press(char button)
{
    return button == L ? kLightPress : kHeavyPress;
}

bool IsStep(const std::string& state)
{
    return state == "PlayerAttack1" || state == "PlayerAttack2" || state == "PlayerAttack3";
}

// The record the current attack step plays; kNoRecord for a step that began without one.
int CurrentRecord(MovementMachine& machine)
{
    State* state = machine.GetCurrentState();
    if (auto* a1 = dynamic_cast<PlayerAttack1*>(state))
        return a1->mRecord ? a1->mRecordIndex : kNoRecord;
    if (auto* a2 = dynamic_cast<PlayerAttack2*>(state))
        return a2->mRecord ? a2->mRecordIndex : kNoRecord;
    if (auto* a3 = dynamic_cast<PlayerAttack3*>(state))
        return a3->mRecord ? a3->mRecordIndex : kNoRecord;
    return kNoRecord;
}

struct Chain
{
    std::vector<int> records;        // per attack step entered
    std::vector<std::string> starts; // the animation each step began with
    bool hitWithoutRecord = false;   // the attack hitbox was on during a step without a record
};

// Plays the presses from PlayerIdle: the first at once, each next one 0.1 s into the step that
// follows, until the player is idle again.
Chain PlayChain(PlayerRig& rig, const std::string& presses)
{
    MovementMachine* machine = PlayerRig::Machine();
    Chain chain;
    rig.Step(1, Press(presses[0]));
    size_t next = 1;
    int inStep = 0;
    std::string last = PlayerRig::StateName();
    for (int frame = 0; frame < 400; ++frame)
    {
        const bool pressNow = next < presses.size() && inStep == 6 && IsStep(last);
        rig.Step(1, pressNow ? Press(presses[next]) : kNothing);
        if (pressNow)
            ++next;
        const std::string state = PlayerRig::StateName();
        if (state != last)
        {
            inStep = 0;
            last = state;
            if (IsStep(state))
            {
                chain.records.push_back(CurrentRecord(*machine));
                chain.starts.push_back(PlayerRig::Animation());
            }
        }
        else
            ++inStep;
        if (IsStep(state) && CurrentRecord(*machine) == kNoRecord && machine->mAttackHitboxObject->IsEnabled())
            chain.hitWithoutRecord = true;
        if (state == "PlayerIdle" && !chain.records.empty() && next >= presses.size())
            break;
    }
    return chain;
}

// The blaster step ends within the combo window, so a third press can reach the last step.
void ShortBlasterStep(nlohmann::json& level)
{
    nlohmann::json* player = PlayerRig::FindObject(level, "Player");
    nlohmann::json& entry = (*PlayerRig::FindComponent(*player, "BrainComponent"))["states"][0];
    entry["PointBlankNormal3Time"] = 0.3;
    entry["PointBlankNormal3Recovery"] = 0.1;
}
} // namespace

// Every chain of the combo table, played with real presses.
TEST(PlayerAttackStatesTest, ComboChains)
{
    struct Case
    {
        std::string presses;
        std::vector<int> records;
    };
    const std::vector<Case> cases = {
        {{L}, {0}},
        {{L, L}, {0, 1}},
        {{L, L, L}, {0, 1, 3}},
        {{L, L, H}, {0, 1, 6}},
        {{L, H}, {0, 5}},
        // A press inside the last step's margin starts the combo again with that press alone.
        {{L, L, L, L}, {0, 1, 3, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.presses);
        PlayerRig rig;
        ASSERT_TRUE(rig.Started());
        rig.Step(20);
        const Chain chain = PlayChain(rig, c.presses);
        EXPECT_EQ(chain.records, c.records);
        EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
        MovementMachine* machine = PlayerRig::Machine();
        EXPECT_FALSE(machine->mAttackHitboxObject->IsEnabled());
        EXPECT_EQ(machine->mLastRecord, c.records.back());
    }
}

// Light, heavy, light: the blaster step resets the combo as it leaves, so the last step begins
// with an empty buffer: it plays no record, deals no hit and only goes back to PlayerIdle, the
// first time and again with its earlier record gone stale. Leaving, it stores its index as it
// stood, which the next combo's first step replaces before anything reads it.
TEST(PlayerAttackStatesTest, LightHeavyLightEndsWithoutAThirdHit)
{
    PlayerRig rig(ShortBlasterStep);
    ASSERT_TRUE(rig.Started());
    rig.Step(20);
    MovementMachine* machine = PlayerRig::Machine();
    const auto* third = dynamic_cast<const PlayerAttack3*>(machine->FindState("PlayerAttack3"));
    ASSERT_NE(third, nullptr);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        const Chain chain = PlayChain(rig, {L, H, L});
        EXPECT_EQ(chain.records, (std::vector<int>{0, 5, kNoRecord}));
        EXPECT_FALSE(chain.hitWithoutRecord);
        EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
        EXPECT_EQ(machine->mLastRecord, third->mRecordIndex) << "the empty step stores its index as it stood";
        EXPECT_TRUE(machine->mInputBuffer.empty());
        rig.Step(40);
    }
    // A step whose last record is none, or whose follow-up is none, plays nothing either.
    for (int last : {8, 5})
    {
        machine->mLastRecord = last;
        machine->mInputBuffer = {1, 1, 1};
        machine->ChangeState("PlayerAttack3");
        rig.Step(1);
        EXPECT_EQ(CurrentRecord(*machine), kNoRecord) << last;
        rig.Step(1);
        EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle") << last;
        // The follow-up search of record 5 names its (empty) next light record; none leaves the index.
        EXPECT_EQ(machine->mLastRecord, third->mRecordIndex) << last;
        if (last == 5)
        {
            EXPECT_EQ(machine->mLastRecord, machine->mAttacks[5].mNextLight);
        }
    }
}

// Light then heavy fires the player's laser once, beside the player, however long the step.
TEST(PlayerAttackStatesTest, LaserOncePerBlasterStep)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    rig.Step(20);
    MovementMachine* machine = PlayerRig::Machine();
    GameObject* laser = machine->GetLaserObject();
    ASSERT_NE(laser, nullptr);
    rig.RunScript({{1, kLightPress, "PlayerIdle"}, {6, kNothing, "PlayerAttack1"}, {1, kHeavyPress, "PlayerAttack1"}});
    int frames = 0;
    while (PlayerRig::StateName() != "PlayerAttack2" && frames++ < 60)
        rig.Step(1);
    ASSERT_EQ(CurrentRecord(*machine), 5);
    EXPECT_EQ(PlayerRig::Animation(), "Tavik_Blaster_Combo");
    ASSERT_TRUE(laser->IsEnabled()) << "fired in the step's first frame";
    const glm::vec3 player = PlayerRig::PlayerPosition();
    // Fired from beside the player (the beam then grows from there towards the facing).
    auto* beam = laser->GetComponent<Laser>();
    ASSERT_NE(beam, nullptr);
    EXPECT_TRUE(beam->growing);
    EXPECT_TRUE(beam->facing);
    EXPECT_NEAR(beam->mFirePosition.y, player.y + 75.0f, 1.0f);
    EXPECT_NEAR(beam->mFirePosition.x, player.x + 50.0f, 8.0f);
    // Switched off again, it stays off for the rest of the step: no second shot.
    laser->SetEnabled(false);
    int inStep = 0;
    while (PlayerRig::StateName() == "PlayerAttack2" && inStep++ < 120)
    {
        rig.Step(1);
        EXPECT_FALSE(laser->IsEnabled());
    }
    EXPECT_GT(inStep, 40) << "the step lasts Time + Recovery";
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
}

// Holding a direction when a step begins turns the player and keeps only the presses so far.
TEST(PlayerAttackStatesTest, BufferCutsOnTurning)
{
    struct Case
    {
        const char* state;
        SDL_Scancode held;
        std::vector<int> before;
        std::vector<int> after;
        bool facingRight;
    };
    const SDL_Scancode kNone = SDL_SCANCODE_UNKNOWN;
    const std::vector<Case> cases = {
        {"PlayerAttack1", SDL_SCANCODE_D, {1, 2, 1}, {1}, true},
        {"PlayerAttack1", SDL_SCANCODE_A, {1, 2, 1}, {1}, false},
        {"PlayerAttack1", kNone, {1, 2, 1}, {1, 2, 1}, true},
        {"PlayerAttack2", SDL_SCANCODE_A, {1, 1, 1, 2}, {1, 1}, false},
        {"PlayerAttack2", kNone, {1, 1, 1, 2}, {1, 1, 1, 2}, true},
        {"PlayerAttack3", SDL_SCANCODE_A, {1, 1, 1, 2}, {1, 1, 1, 2}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.held));
        PlayerRig rig;
        ASSERT_TRUE(rig.Started());
        rig.Step(20);
        MovementMachine* machine = PlayerRig::Machine();
        const InputFrame held = c.held == kNone ? kNothing : InputFrame::Keys({c.held});
        rig.Step(1, held);
        machine->mLastRecord = 0;
        machine->mInputBuffer = c.before;
        machine->mInputCooldown = 1.0f; // nothing more is buffered
        machine->ChangeState(c.state);
        rig.Step(1, held);
        EXPECT_EQ(PlayerRig::StateName(), c.state);
        EXPECT_EQ(machine->mInputBuffer, c.after);
        EXPECT_EQ(machine->mFacingRight, c.facingRight);
    }
}

// Record 3 twice in a row alternates the two heavy animations, the downward one first.
TEST(PlayerAttackStatesTest, HeavyAnimationsAlternate)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    rig.Step(20);
    std::vector<std::string> thirds;
    for (int round = 0; round < 3; ++round)
    {
        const Chain chain = PlayChain(rig, {L, L, L});
        ASSERT_EQ(chain.records, (std::vector<int>{0, 1, 3}));
        thirds.push_back(chain.starts.back());
        rig.Step(40);
    }
    EXPECT_EQ(thirds, (std::vector<std::string>{"Tavik_Combo_Frames/Tavik_Combo_Downwards_Heavy",
                                                "Tavik_Combo_Frames/Tavik_Combo_Heavy_Upwards",
                                                "Tavik_Combo_Frames/Tavik_Combo_Downwards_Heavy"}));
}

// A first step in the air plays once, keeps the drift, and ends in PlayerIdle with the combo reset.
TEST(PlayerAttackStatesTest, AttackInTheAir)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    rig.Step(20);
    MovementMachine* machine = PlayerRig::Machine();
    rig.RunScript({{1, kJump, "PlayerIdle"}, {3, kNothing, "PlayerJumping"}});
    machine->mVelocityX = 0.0f;
    rig.RunScript({{1, kLightPress, "PlayerJumping"},
                   {1, kNothing, "PlayerAttack1", "Tavik_Combo_Frames/Tavik_Combo_Light01"}});
    EXPECT_FALSE(PlayerRig::AnimationLoops());
    const float x = PlayerRig::PlayerPosition().x;
    int frames = 0;
    while (PlayerRig::StateName() == "PlayerAttack1" && frames++ < 60)
        rig.Step(1);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
    EXPECT_NEAR(PlayerRig::PlayerPosition().x, x, 0.01f) << "no lunge in the air";
    EXPECT_TRUE(machine->mInputBuffer.empty());
    EXPECT_EQ(machine->mComboStep, 0);
}

// A step's hitbox stands in front of the player at chest height with the record's size, and the
// ground lunge follows sin^2 of the step time.
TEST(PlayerAttackStatesTest, HitboxPlacementAndLunge)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    rig.Step(20);
    MovementMachine* machine = PlayerRig::Machine();
    rig.RunScript({{1, kLightPress, "PlayerIdle"}, {1, kNothing, "PlayerAttack1", "Tavik_Combo_Frames/Tavik_Combo_Light01"}});
    EXPECT_TRUE(PlayerRig::AnimationLoops()) << "looping on the ground";
    rig.Step(1);
    const AttackRecord& record = *machine->GetRecord(0);
    ASSERT_TRUE(machine->mAttackHitboxObject->IsEnabled());
    const glm::vec3 hitbox = machine->mAttackHitboxTransform->GetWorldPosition();
    const glm::vec3 player = PlayerRig::PlayerPosition();
    const float height = machine->mTransform->GetWorldScale().y;
    EXPECT_NEAR(hitbox.y, player.y + height / 2.0f + 50.0f, 1.0f);
    EXPECT_GT(hitbox.x, player.x + 50.0f);
    EXPECT_LT(hitbox.x, player.x + 50.0f + record.Scale.x / 2.0f + 5.0f);
    EXPECT_FLOAT_EQ(machine->mAttackHitboxTransform->GetWorldScale().x, record.Scale.x);
    EXPECT_FLOAT_EQ(machine->mAttackHitboxTransform->GetWorldScale().y, record.Scale.y);
    const double t = machine->GetCurrentState()->GetTimeInState();
    EXPECT_NEAR(machine->mVelocityX, machine->LungeVelocity(record, t), 1e-3);
    EXPECT_GT(machine->mVelocityX, 0.0f);
    rig.Step(10);
    EXPECT_FLOAT_EQ(machine->mVelocityX, 0.0f) << "past the lunge's duration";
    rig.Step(5);
    EXPECT_FALSE(machine->mAttackHitboxObject->IsEnabled()) << "past Time";
}

// The slam: its collision group while falling, 200 more per frame down to 1300, the hit on
// landing, and PlayerIdle 0.25 s later; or 2 s when nothing is below. An enemy touched first only
// gives the collider back its group.
TEST(PlayerAttackStatesTest, GroundSlam)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    rig.Step(20);
    MovementMachine* machine = PlayerRig::Machine();
    CollisionTable* table = CollisionTable::Instance();
    const int32_t slamGroup = table->FindGroupId("PlayerGroundSlam");
    const int32_t playerGroup = table->FindGroupId("Player");
    ASSERT_GE(slamGroup, 0);
    rig.RunScript({{1, kJump, "PlayerIdle"}, {20, kDown, "PlayerJumping"},
                   {1, InputFrame::Keys({SDL_SCANCODE_S}, {SDL_BUTTON_RIGHT}), "PlayerJumping"},
                   {1, kNothing, "PlayerGroundSlam", "Tavik_Combo_Frames/Tavik_Combo_GroundSlam_Anticipation"}});
    EXPECT_EQ(machine->mCollider->TypeOfObject, slamGroup);
    EXPECT_TRUE(machine->mCameraMachine->mLookDown);
    auto* state = dynamic_cast<PlayerGroundSlam*>(machine->GetCurrentState());
    ASSERT_NE(state, nullptr);
    state->OnCollisionStarted(SteppedEngine::Find("Enemy"));
    EXPECT_EQ(machine->mCollider->TypeOfObject, playerGroup);
    EXPECT_FALSE(state->mLanded);
    machine->mCollider->TypeOfObject = slamGroup;

    int frames = 0;
    float fastest = 0.0f;
    while (!state->mLanded && frames++ < 120)
    {
        rig.Step(1);
        fastest = std::min(fastest, PlayerRig::Player()->GetComponent<RigidBody>()->Velocity.y);
    }
    ASSERT_TRUE(state->mLanded);
    EXPECT_GE(fastest, -1300.0f - 16.0f) << "the slam's own fall stops at 1300";
    EXPECT_EQ(machine->mCollider->TypeOfObject, playerGroup);
    EXPECT_FALSE(machine->mCameraMachine->mLookDown);
    EXPECT_EQ(PlayerRig::Animation(), "Tavik_Combo_Frames/Tavik_Combo_GroundSlam_Hit");
    EXPECT_TRUE(machine->mAttackHitboxObject->IsEnabled());
    EXPECT_TRUE(machine->mAttackHitbox->mGroundSlam);
    EXPECT_FLOAT_EQ(machine->mAttackHitbox->Damage, 3.0f);
    EXPECT_FLOAT_EQ(machine->mAttackHitboxTransform->GetWorldScale().x, 300.0f);
    frames = 0;
    while (PlayerRig::StateName() == "PlayerGroundSlam" && frames++ < 60)
        rig.Step(1);
    EXPECT_NEAR(frames / 60.0, 0.25, 2.5 / 60.0);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
    EXPECT_FALSE(machine->mAttackHitboxObject->IsEnabled());
    EXPECT_FALSE(machine->mAttackHitbox->mGroundSlam);

    // Nothing below: 2 s.
    machine->mTransform->SetWorldPosition({5000.0f, 500.0f, 0.0f});
    machine->ChangeState("PlayerGroundSlam");
    frames = 0;
    rig.Step(1);
    while (PlayerRig::StateName() == "PlayerGroundSlam" && frames++ < 200)
        rig.Step(1);
    EXPECT_NEAR(frames / 60.0, 2.0, 2.5 / 60.0);
}

// Collision files without the slam's group: the collider keeps its group, with one console line.
TEST(PlayerAttackStatesTest, GroundSlamWithoutItsGroup)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    rig.Step(20);
    MovementMachine* machine = PlayerRig::Machine();
    CollisionTable* table = CollisionTable::Instance();
    table->mGroupNames.erase(table->FindGroupId("PlayerGroundSlam"));
    const int32_t group = machine->mCollider->TypeOfObject;
    for (int i = 0; i < 2; ++i)
    {
        machine->ChangeState("PlayerGroundSlam");
        rig.Step(1);
        EXPECT_EQ(PlayerRig::StateName(), "PlayerGroundSlam");
        EXPECT_EQ(machine->mCollider->TypeOfObject, group);
        machine->ChangeState("PlayerIdle");
        rig.Step(1);
    }
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("no collision group \"PlayerGroundSlam\"").size(), 1u);
}

// The upward strike: its hitbox above the player for 0.7 s, a hop when airborne.
TEST(PlayerAttackStatesTest, UpwardStrike)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    rig.Step(20);
    MovementMachine* machine = PlayerRig::Machine();
    rig.RunScript({{1, InputFrame::Keys({SDL_SCANCODE_W}), "PlayerIdle"},
                   {1, InputFrame::Keys({SDL_SCANCODE_W}, {SDL_BUTTON_LEFT}), "PlayerIdle"},
                   {1, kNothing, "PlayerUpwardsAttack", "Tavik_Combo_Frames/Tavik_Combo_Heavy_Jump"}});
    EXPECT_TRUE(machine->mAttackHitboxObject->IsEnabled());
    EXPECT_FLOAT_EQ(machine->mAttackHitbox->Damage, 2.0f);
    EXPECT_FLOAT_EQ(machine->mAttackHitbox->KnockbackSpeed, 100.0f);
    EXPECT_FLOAT_EQ(machine->mAttackHitboxTransform->GetWorldScale().y, 150.0f);
    EXPECT_NEAR(machine->mAttackHitboxTransform->GetWorldPosition().y - PlayerRig::PlayerPosition().y, 150.0f, 1.0f);
    int frames = 0;
    while (PlayerRig::StateName() == "PlayerUpwardsAttack" && frames++ < 60)
        rig.Step(1);
    EXPECT_NEAR(frames / 60.0, 0.7, 2.5 / 60.0);
    EXPECT_FALSE(machine->mAttackHitboxObject->IsEnabled());
}

// The shield and the blaster shot, which the machine holds though nothing asks for them.
TEST(PlayerAttackStatesTest, ShieldAndShoot)
{
    PlayerRig rig([](nlohmann::json& level) {
        nlohmann::json* enemy = PlayerRig::FindObject(level, "Enemy");
        (*enemy)["tags"] = {"Enemy", "Shootable"};
        (*enemy)["components"].push_back({{"_type", "ShotReceiver"}, {"name", "ShotReceiver"}, {"mUID", 335}});
        nlohmann::json* player = PlayerRig::FindObject(level, "Player");
        (*PlayerRig::FindComponent(*player, "BrainComponent"))["states"][0]["mBlasterRange"] = 1000.0;
    });
    ASSERT_TRUE(rig.Started());
    rig.Step(20);
    MovementMachine* machine = PlayerRig::Machine();
    struct Case
    {
        const char* state;
        const char* animation;
        double seconds;
    };
    for (const Case& c : std::vector<Case>{{"PlayerShielding", "Tavik_Shield", 0.8}, {"PlayerShoot", "Tavik_Blaster", 0.65}})
    {
        SCOPED_TRACE(c.state);
        machine->ChangeState(c.state);
        machine->mTransform->SetWorldPosition({330.0f, -40.0f, 0.0f}); // the enemy 50 ahead
        rig.RunScript({{1, kNothing, c.state, c.animation}});
        int frames = 0;
        while (PlayerRig::StateName() == c.state && frames++ < 120)
            rig.Step(1);
        EXPECT_NEAR(frames / 60.0, c.seconds, 2.5 / 60.0);
    }
    auto* receiver = SteppedEngine::Find("Enemy")->GetComponent<ShotReceiver>();
    ASSERT_NE(receiver, nullptr);
    EXPECT_TRUE(receiver->mShot) << "within the blaster's range";
}
