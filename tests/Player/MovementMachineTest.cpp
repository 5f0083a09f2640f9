/*
 * Checks the player's movement machine in two settings: as a bare object, for its state list,
 * attack table, JSON, cloning and combo choice, and inside a running PlayerRig level, for input,
 * hits, ground, timers, dash bars and animations. The rig tests write the machine's public fields,
 * step frames of 1/60 s and read the fields back, so many expected values include the frame that
 * has just run. A state asked for with ChangeState stays pending until an update enters it, so
 * tests step before they read the current state's name.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/State.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/Renderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Graphics/SpineData.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/PlayerRig.h"

namespace
{
// Compared index by index, so the order matters too. A state added to, removed from or moved
// within the machine needs the same change here.
const std::vector<std::string> kStateOrder = {
    "PlayerIdle",           "PlayerMoving",      "PlayerJumping",         "PlayerDashingFast",
    "PlayerDashRecovering", "PlayerAttack1",     "PlayerAttack2",         "PlayerAttack3",
    "PlayerShielding",      "PlayerShoot",       "HoverBoardState",       "HoverBoardEntryState",
    "HoverBoardEntryStateRecovery", "PlayerPurification", "PlayerDamaged", "PlayerDie",
    "PlayerGroundSlam",     "PlayerPurificationRecover", "PlayerUpwardsAttack", "TheCall",
    "PlayerInteract"};

std::string NextStateName(const MovementMachine& machine)
{
    return machine.GetNextState() ? machine.GetNextState()->GetName() : std::string();
}

// Leaves the state pending. TakeHitCases steps once after its setup, so the state is running when
// the hit comes.
void Request(MovementMachine& machine, const char* state)
{
    machine.ChangeState(state);
}

// Buffers the attack presses of the frame from inside the machine's update, as the movement
// states do.
class BufferingState : public State
{
public:
    // The name has to match the one given to ChangeState. Update casts mMachine without a check,
    // so this state may be added only to a MovementMachine.
    BufferingState() : State("BufferingState") {}
    void Update() override { mResult = static_cast<MovementMachine*>(mMachine)->BufferAttackInput(); }
    int mResult = -1;
};
} // namespace

// Follow-ups are indexes into the machine's own table of eight records, so a combo is walked by
// feeding one record's mNextLight or mNextHeavy back into GetRecord. Indexes outside 0 to 7 give
// null.
TEST(MovementMachineTest, StatesAndTable)
{
    MovementMachine machine;
    ASSERT_EQ(machine.GetStates().size(), kStateOrder.size());
    for (size_t i = 0; i < kStateOrder.size(); ++i)
        EXPECT_EQ(machine.GetStates()[i]->GetName(), kStateOrder[i]);
    EXPECT_EQ(machine.GetCurrentStateName(), "PlayerIdle");
    EXPECT_EQ(machine.GetInitialState(), machine.GetCurrentState());
    EXPECT_EQ(machine.GetNextState(), nullptr);

    // Light, light, light / light, light, heavy / light, heavy through the follow-ups.
    const AttackRecord* first = machine.GetRecord(0);
    EXPECT_EQ(machine.GetRecord(first->mNextLight)->mAnimation, "Tavik_Combo_Frames/Tavik_Combo_Light02");
    EXPECT_EQ(machine.GetRecord(machine.GetRecord(1)->mNextLight)->mAnimation, "Tavik_Heavy_Sword");
    EXPECT_EQ(machine.GetRecord(machine.GetRecord(1)->mNextHeavy)->mAnimation, "Tavik_Combo_Frames/Tavik_Combo_Heavier_Heavy");
    EXPECT_EQ(machine.GetRecord(first->mNextHeavy)->mNextLight, AttackRecord::kNone);
    EXPECT_FLOAT_EQ(machine.GetRecord(5)->Displacement.x, -400.0f);
    EXPECT_FLOAT_EQ(machine.GetRecord(7)->Displacement.y, 3.0f);
    EXPECT_EQ(machine.GetRecord(2)->mAnimation, "");
    for (int index : {-1, 8, 9})
        EXPECT_EQ(machine.GetRecord(index), nullptr) << index;

    // A copy, because the move empties the source's name and the machine's own record has to stay
    // whole. The plain numbers are copied, so both sides hold 0.23 afterwards.
    AttackRecord source = *machine.GetRecord(0);
    AttackRecord target;
    target = std::move(source);
    EXPECT_EQ(target.mAnimation, "Tavik_Combo_Frames/Tavik_Combo_Light01");
    EXPECT_EQ(source.mAnimation, "") << "the source gives up its name";
    EXPECT_FLOAT_EQ(target.Time, 0.23f);
    EXPECT_FLOAT_EQ(source.Time, 0.23f);
}

TEST(MovementMachineTest, JsonReadsOnlyWhatIsPresent)
{
    Factory::Instance()->RegisterAll();
    MovementMachine machine;
    // A table key joins a record's name and a field: LightNormal3Damage lands in record 2 and
    // HeavyNormal3Scalex in record 3. Keys left out keep what the constructor set, such as record
    // 3's Scale.y of 40.
    machine.FromJson({{"name", "MovementMachine"},
                      {"GroundSlamRecoveryTime", 0.5},
                      {"mBlasterRange", 300.0},
                      {"LightNormal3Damage", 12.0},
                      {"HeavyNormal3Scalex", 90.0},
                      {"MaxXVelocity", "fast"},
                      {"Acceleration", 1200.0}});
    EXPECT_FLOAT_EQ(machine.GroundSlamRecoveryTime, 0.5f);
    EXPECT_FLOAT_EQ(machine.mBlasterRange, 300.0f);
    EXPECT_FLOAT_EQ(machine.GetRecord(2)->Damage, 12.0f);
    EXPECT_FLOAT_EQ(machine.GetRecord(2)->Time, 0.0f);
    EXPECT_FLOAT_EQ(machine.GetRecord(3)->Scale.x, 90.0f);
    EXPECT_FLOAT_EQ(machine.GetRecord(3)->Scale.y, 40.0f);
    EXPECT_FLOAT_EQ(machine.MaxXVelocity, 500.0f) << "a wrong type keeps the field";
    EXPECT_FLOAT_EQ(machine.Acceleration, 1200.0f) << "and the rest is read";
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("MovementMachine: \"MaxXVelocity\"").size(), 1u);

    nlohmann::json j;
    machine.ToJson(j);
    // 105 keys in all; the last term is the attack table, twelve values for each of its eight
    // records.
    EXPECT_EQ(j.size(), 3u + 6u + 96u);
    EXPECT_FLOAT_EQ(j["PointBlankNormal3Knockbackx"].get<float>(), 10.0f);
    EXPECT_FLOAT_EQ(j["SpammedHeavy1Displacementy"].get<float>(), 3.0f);
    EXPECT_FALSE(j.contains("JumpSpeed"));

    // Saved and read again, the table is the same; follow-ups and animations are never saved.
    MovementMachine reread;
    reread.FromJson(j);
    nlohmann::json again;
    reread.ToJson(again);
    // Reading JSON does not take over the stored ID, so the two machines' IDs differ and are made
    // equal before everything else is compared.
    again["mUID"] = j["mUID"];
    EXPECT_EQ(again, j);

    machine.mVelocityX = 12.0f;
    machine.mVelocityY = -3.0f;
    machine.MaxYVelocity = 410.0f;
    machine.mFacingRight = machine.mPrevFacingRight = machine.mGrounded = false;
    // This and the next field are changed to show what a clone does not take along: it starts with
    // 700 and 3, not with 900 and 1.
    machine.JumpSpeed = 900.0f;
    machine.mDashCharges = 1;
    StateMachine* clone = machine.CloneMachine();
    auto* copy = dynamic_cast<MovementMachine*>(clone);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->mVelocityX, 12.0f);
    EXPECT_FLOAT_EQ(copy->mVelocityY, -3.0f);
    EXPECT_FLOAT_EQ(copy->MaxYVelocity, 410.0f);
    EXPECT_FLOAT_EQ(copy->Acceleration, 1200.0f);
    EXPECT_FLOAT_EQ(copy->GroundSlamRecoveryTime, 0.5f);
    EXPECT_FALSE(copy->mFacingRight || copy->mPrevFacingRight || copy->mGrounded);
    EXPECT_FLOAT_EQ(copy->JumpSpeed, 700.0f);
    EXPECT_EQ(copy->mDashCharges, 3);
    EXPECT_FLOAT_EQ(copy->mBlasterRange, 0.0f);
    EXPECT_FLOAT_EQ(copy->GetRecord(2)->Damage, 0.0f) << "the table stays the constructor's";
    EXPECT_NE(copy->GetUID(), machine.GetUID());
    delete clone;
}

// The number of buffered presses and the combo step pick the attack together. One press at step 0
// or -1 starts PlayerAttack1; two or three presses at step 1 give PlayerAttack2; three at step 2
// give PlayerAttack3. The other rows with up to three presses reset the combo, and those with four
// or five change nothing.
TEST(MovementMachineTest, SelectComboStateTable)
{
    struct Case
    {
        int presses;
        int step;
        const char* requested; // "" : reset, null: nothing at all
    };
    const std::vector<Case> cases = {
        {0, 0, ""},  {0, 2, ""},  {1, 0, "PlayerAttack1"}, {1, -1, "PlayerAttack1"}, {1, 1, ""},
        {2, 1, "PlayerAttack2"},  {2, 0, ""}, {2, 2, ""},  {3, 1, "PlayerAttack2"}, {3, 2, "PlayerAttack3"},
        {3, 0, ""},  {3, 3, ""},  {4, 1, nullptr}, {5, 2, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.presses) + " presses, step " + std::to_string(c.step));
        // A new machine for each row, since a request left pending by one row would be taken for
        // the next row's.
        MovementMachine machine;
        machine.mInputBuffer.assign(static_cast<size_t>(c.presses), 1);
        machine.mComboStep = c.step;
        // A reset writes 0.25, so finding -1 afterwards proves that the call left the cooldown
        // alone.
        machine.mInputCooldown = -1.0f;
        machine.SelectComboState();
        // Null has to be ruled out first, because the next branch reads the first character of the
        // string.
        if (!c.requested)
        {
            EXPECT_EQ(machine.mInputBuffer.size(), static_cast<size_t>(c.presses));
            EXPECT_EQ(machine.mComboStep, c.step);
            EXPECT_FLOAT_EQ(machine.mInputCooldown, -1.0f);
            EXPECT_EQ(NextStateName(machine), "");
        }
        else if (*c.requested == '\0')
        {
            EXPECT_TRUE(machine.mInputBuffer.empty());
            EXPECT_EQ(machine.mComboStep, 0);
            EXPECT_FLOAT_EQ(machine.mInputCooldown, 0.25f);
            EXPECT_EQ(NextStateName(machine), "");
        }
        else
        {
            EXPECT_EQ(NextStateName(machine), c.requested);
            EXPECT_EQ(machine.mInputBuffer.size(), static_cast<size_t>(c.presses));
        }
    }
}

// Presses as real mouse and pad events; the machine reads them in the frame they arrive.
TEST(MovementMachineTest, BufferAttackInputFromRealPresses)
{
    struct Case
    {
        const char* what;
        InputFrame input;
        std::vector<int> before;
        float cooldown;
        // 1 for a light press, 2 for a heavy one, 0 when nothing was buffered. A non-zero result
        // is also the value appended to the buffer.
        int result;
        std::vector<int> after;
        float cooldownAfter;
    };
    const InputFrame light{{}, {SDL_BUTTON_LEFT}, {}};
    const InputFrame heavy{{}, {SDL_BUTTON_RIGHT}, {}};
    // A light press wins when both arrive together, and a heavy one is taken only after an earlier
    // press. A cooldown of 0.1 refuses the press and is not counted down by the call, while a
    // negative one is brought up to 0.
    const std::vector<Case> cases = {
        {"light", light, {}, 0.0f, 1, {1}, 0.0f},
        {"heavy into an empty buffer", heavy, {}, 0.0f, 0, {}, 0.0f},
        {"heavy after a light", heavy, {1}, 0.0f, 2, {1, 2}, 0.0f},
        {"light and heavy together", {{}, {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT}, {}}, {1}, 0.0f, 1, {1, 1}, 0.0f},
        {"pad X", {{}, {}, {SDL_CONTROLLER_BUTTON_X}}, {}, 0.0f, 1, {1}, 0.0f},
        {"pad Y after a light", {{}, {}, {SDL_CONTROLLER_BUTTON_Y}}, {1}, 0.0f, 2, {1, 2}, 0.0f},
        {"cooling down", light, {}, 0.1f, 0, {}, 0.1f},
        {"cooled down, nothing pressed", {}, {}, -0.2f, 0, {}, 0.0f},
    };
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    MovementMachine* machine = PlayerRig::Machine();
    ASSERT_NE(machine, nullptr);
    // Running this state in place of PlayerIdle keeps the cooldown still between setting and
    // reading it, as PlayerIdle takes a frame off it while it runs.
    auto* probe = new BufferingState;
    machine->AddState(probe);
    machine->ChangeState("BufferingState");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // On the first pass this step also enters the probe state. The fields are set after it,
        // because the probe's own call in this frame would already turn a cooldown of -0.2 into 0.
        rig.Step(1); // everything released
        machine->mInputBuffer = c.before;
        machine->mInputCooldown = c.cooldown;
        // The timer counts up and rests at the window. Started lower, it could reach the window
        // during the step, and the expiry would empty the buffer under test.
        machine->mComboTimer = machine->mComboWindow; // no expiry in between
        rig.Step(1, c.input);
        EXPECT_EQ(probe->mResult, c.result);
        EXPECT_EQ(machine->mInputBuffer, c.after);
        EXPECT_FLOAT_EQ(machine->mInputCooldown, c.cooldownAfter);
    }
}

// The first row leaves the rig's enemy as it is and the hit is accepted. Each other row changes
// one thing and must be refused, so a failure points at a single condition.
TEST(MovementMachineTest, TakeHitCases)
{
    struct Case
    {
        const char* what;
        std::function<void(MovementMachine&, GameObject& enemy)> setUp;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"an enemy hitbox", [](MovementMachine&, GameObject&) {}, true},
        {"not tagged Enemy", [](MovementMachine&, GameObject& enemy) { enemy.RemoveTag("Enemy"); }, false},
        {"its hitbox is not an enemy's", [](MovementMachine&, GameObject& enemy) { enemy.GetComponent<Hitbox>()->Enemy = false; }, false},
        {"dashing", [](MovementMachine& m, GameObject&) { m.mDashing = true; }, false},
        {"immune", [](MovementMachine& m, GameObject&) { m.mHitImmunity = 0.2f; }, false},
        {"ground slam", [](MovementMachine& m, GameObject&) { Request(m, "PlayerGroundSlam"); }, false},
        {"dying", [](MovementMachine& m, GameObject&) { Request(m, "PlayerDie"); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlayerRig rig;
        ASSERT_TRUE(rig.Started());
        MovementMachine* machine = PlayerRig::Machine();
        GameObject* enemy = SteppedEngine::Find("Enemy");
        machine->mGasFlashOn = machine->mInGas = true;
        c.setUp(*machine, *enemy);
        rig.Step(1); // requested states are entered
        // Read after the step, because the ground slam and dying rows have left PlayerIdle only by
        // then. A refused hit must leave the player in this state.
        const std::string before = PlayerRig::StateName();
        // Set again in case the frame just run has changed it, so that finding it off later is the
        // work of the accepted hit.
        machine->mGasFlashOn = true;
        machine->TakeHit(enemy);
        rig.Step(1);
        if (c.accepted)
        {
            EXPECT_EQ(PlayerRig::StateName(), "PlayerDamaged");
            EXPECT_FLOAT_EQ(machine->mHitDamage, 19.0f);
            EXPECT_FLOAT_EQ(machine->mHitKnockbackTime, 1.0f);
            EXPECT_FLOAT_EQ(machine->mHitKnockbackSpeed, 100.0f);
            EXPECT_FALSE(machine->mGasFlashOn);
        }
        else
        {
            EXPECT_EQ(PlayerRig::StateName(), before);
            EXPECT_FLOAT_EQ(machine->mHitDamage, 0.0f);
        }
    }
}

// A hazard hurts whatever the immunity or the dash says; the knock-back fields stay.
TEST(MovementMachineTest, ArenaHazardDuringImmunityAndDash)
{
    PlayerRig rig([](nlohmann::json& level) {
        nlohmann::json* wall = PlayerRig::FindObject(level, "Wall");
        (*wall)["tags"] = {"Wall", "ArenaHazard"};
        (*wall)["components"].push_back({{"_type", "Hitbox"}, {"Damage", 7.0}, {"Enemy", true}});
    });
    ASSERT_TRUE(rig.Started());
    MovementMachine* machine = PlayerRig::Machine();
    machine->mHitImmunity = 0.3f;
    machine->mDashing = true;
    machine->mHitKnockbackSpeed = 55.0f;
    machine->OnCollisionStarted(SteppedEngine::Find("Wall"));
    rig.Step(1);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerDamaged");
    EXPECT_FLOAT_EQ(machine->mHitDamage, 7.0f);
    // The damage comes from the wall's hitbox, but the speed is still the 55 set above; an
    // accepted enemy hit would have overwritten it, as TakeHitCases shows.
    EXPECT_FLOAT_EQ(machine->mHitKnockbackSpeed, 55.0f);
}

TEST(MovementMachineTest, StandsOnTheFloorAndRaysThatMissAreNoGround)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    rig.Step(30);
    MovementMachine* machine = PlayerRig::Machine();
    EXPECT_EQ(machine->mGround, SteppedEngine::Find("Platform"));
    EXPECT_TRUE(machine->mGrounded);
    EXPECT_FALSE(machine->mAirborne);
    EXPECT_NEAR(PlayerRig::PlayerPosition().y, -40.0f, 2.0f);
    // The ledge is far to the side: its rays miss it.
    EXPECT_FALSE(machine->CheckGround(SteppedEngine::Find("Ledge")));
    // Lifts the player about 240 units, from -40 to 200, so the floor that counted as ground a
    // moment ago is now out of reach.
    machine->mTransform->SetWorldPosition({0.0f, 200.0f, 0.0f});
    EXPECT_FALSE(machine->CheckGround(SteppedEngine::Find("Platform"))) << "too far below";
}

TEST(MovementMachineTest, ComboExpiryDeathAndTheDashAttack)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    MovementMachine* machine = PlayerRig::Machine();

    machine->mInputBuffer = {1, 2};
    machine->mComboStep = 2;
    // Less than a frame short of the window: 0.59 + 1/60 is about 0.607, past 0.6, so this step
    // expires the combo and the timer is held at 0.6.
    machine->mComboTimer = 0.59f;
    rig.Step(1);
    EXPECT_TRUE(machine->mInputBuffer.empty());
    EXPECT_FLOAT_EQ(machine->mComboTimer, 0.6f);
    // PlayerIdle has already moved the player once since: one frame of the cooldown has run.
    EXPECT_FLOAT_EQ(machine->mInputCooldown, 0.25f - 1.0f / 60.0f);
    EXPECT_EQ(machine->mComboStep, 0);

    // With time left on this timer, one light press fills the buffer with the whole combo 1, 1, 2.
    // The input cooldown is still about 0.23 here, so an ordinary press would have been refused.
    machine->mDashAttackTimer = 1.0f;
    rig.Step(1, {{}, {SDL_BUTTON_LEFT}, {}});
    EXPECT_EQ(machine->mInputBuffer, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(machine->mLastRecord, 1);
    rig.Step(1);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerAttack3");
    EXPECT_NEAR(machine->mDashAttackTimer, 1.0f - 2.0f / 60.0f, 1e-4f);

    PlayerRig::PlayerHealth()->mHealth = 0.0f;
    // Two steps give the machine one frame to notice the empty health and another to enter the
    // state it asks for.
    rig.Step(1);
    rig.Step(1);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerDie");
}

// From no charge at all: the first comes back after 1 / 0.3 s of frames, its bar growing from 10
// to 58 units; with three charges every bar shows and glows.
TEST(MovementMachineTest, DashRechargeFromEmpty)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    MovementMachine* machine = PlayerRig::Machine();
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE(machine->GetDashBar(i), nullptr);
        EXPECT_TRUE(machine->GetDashBar(i)->IsEnabled());
        EXPECT_TRUE(machine->GetDashBar(i)->GetComponent<Renderable>()->IsBloom());
        EXPECT_FLOAT_EQ(machine->mDashBarTransforms[i]->GetWorldPosition().x, -2240.0f + 60.0f * i);
        EXPECT_FLOAT_EQ(machine->mDashBarTransforms[i]->GetWorldPosition().y, 309.0f);
    }
    EXPECT_FLOAT_EQ(machine->mDashBarTransforms[2]->GetWorldScale().x, 59.0f);

    // Both are cleared, since progress left in mDashRecharge would bring the first charge early.
    machine->mDashCharges = 0;
    machine->mDashRecharge = 0.0f;
    rig.Step(1);
    // One frame adds 0.3 / 60 = 0.005 of a charge, so the bar is 10 + 48 x 0.005 = 10.24 wide.
    EXPECT_NEAR(machine->mDashBarTransforms[0]->GetWorldScale().x, 10.0f + 48.0f * 0.3f / 60.0f, 1e-4f);
    EXPECT_TRUE(machine->GetDashBar(0)->IsEnabled());
    EXPECT_FALSE(machine->GetDashBar(1)->IsEnabled());
    EXPECT_FALSE(machine->GetDashBar(2)->GetComponent<Renderable>()->IsVisible());
    EXPECT_FALSE(machine->GetDashBar(0)->GetComponent<Renderable>()->IsBloom());
    // Starts at 1 for the step already made. The expected count is about 200 frames; the cap of
    // 400 keeps a recharge that never finishes from hanging the test.
    int frames = 1;
    float widest = 0.0f;
    while (machine->mDashCharges == 0 && frames < 400)
    {
        // Read before each step, so after the loop it holds the width from the last frame without
        // a charge, close to 58, and not that of the finished bar.
        widest = machine->mDashBarTransforms[0]->GetWorldScale().x;
        rig.Step(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 1.0 / 0.3, 2.0 / 60.0);
    EXPECT_NEAR(widest, 58.0f, 0.5f);
    EXPECT_TRUE(machine->GetDashBar(0)->GetComponent<Renderable>()->IsBloom());
    EXPECT_TRUE(machine->GetDashBar(1)->IsEnabled()) << "the next bar refills";
    EXPECT_NEAR(machine->mDashBarTransforms[1]->GetWorldScale().x, 10.0f, 0.1f);
}

// The run-time objects are never saved, and a second start replaces them: after two starts the
// HUD has three bars and the level one laser and one attack hitbox, none of them in the saved level.
TEST(MovementMachineTest, RunTimeObjectsAreNotSavedAndNotDoubled)
{
    // Declared outside the block, so that it outlives the first rig, which is destroyed before the
    // saved level is started.
    nlohmann::json saved;
    {
        PlayerRig rig;
        ASSERT_TRUE(rig.Started());
        MovementMachine* machine = PlayerRig::Machine();
        machine->Initialize();
        rig.Step(2);
        EXPECT_EQ(PlayerRig::ObjectsOfArchetype("HUD", "DashBar").size(), 3u);
        EXPECT_EQ(PlayerRig::ObjectsOfArchetype("Main", "Laser").size(), 1u);
        EXPECT_EQ(PlayerRig::ObjectsOfArchetype("Main", "Hitbox").size(), 1u);
        EXPECT_EQ(machine->GetDashBar(0)->GetSpace(), Scene::Instance()->FindSpace("HUD"));
        EXPECT_FALSE(machine->GetLaserObject()->IsEnabled());
        EXPECT_FALSE(machine->mAttackHitboxObject->IsEnabled());

        Scene::Instance()->ToJson(saved);
        // dump() without arguments writes no spaces, so the text searched for has none after the
        // colon either.
        const std::string text = saved.dump();
        for (const char* archetype : {"\"DashBar\"", "\"Laser\"", "\"Hitbox\""})
            EXPECT_EQ(text.find(std::string("\"ArchetypeName\":") + archetype), std::string::npos) << archetype;
    }

    // Replaces the rig's own level with the saved one. Bars that had been saved would come on top
    // of the three made at the start.
    PlayerRig again([&](nlohmann::json& level) { level = saved; });
    ASSERT_TRUE(again.Started());
    EXPECT_EQ(PlayerRig::ObjectsOfArchetype("HUD", "DashBar").size(), 3u);
}

// Without the archetype files: one line per object that could not be made, and play goes on with
// no bars, laser or attack hitbox.
TEST(MovementMachineTest, MissingArchetypesAreReportedAndSkipped)
{
    PlayerRig rig({}, false);
    ASSERT_TRUE(rig.Started());
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("Could no find DashBar.archetype").size(), 3u);
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("Could no find Laser.archetype").size(), 1u);
    MovementMachine* machine = PlayerRig::Machine();
    EXPECT_EQ(machine->mAttackHitboxObject, nullptr);
    EXPECT_EQ(machine->GetLaserObject(), nullptr);
    machine->mDashCharges = 0;
    // Both calls run while there is no hitbox object, the second with a null argument as well, and
    // play has to go on after them.
    machine->ActivateAttackHitbox({0, 0, 0}, {1, 1}, 1.0f, {0, 0});
    machine->MoveAttackHitbox(nullptr, 10.0f);
    rig.Step(30);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
    // The recharge runs without a bar to show it; 30 frames are too few to complete the first
    // charge, so progress is still there to read.
    EXPECT_GT(machine->mDashRecharge, 0.0f);
}

// The start of play sets the player's mixes on its skeleton data and idles looping; a landing seen
// while idling in the fall's last animation plays the idle once.
TEST(MovementMachineTest, AnimationsAtStartAndOnLanding)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    rig.RunScript({{1, {}, "PlayerIdle", "Tavik_Idle"}});
    EXPECT_TRUE(PlayerRig::AnimationLoops());

    auto* skeleton = PlayerRig::Player()->GetComponent<SkeletonRenderable>();
    ASSERT_NE(skeleton->GetSpineData(), nullptr);
    const spine::AnimationStateData* mixes = skeleton->GetSpineData()->mAnimationStateData;
    struct Mix
    {
        const char* from;
        const char* to;
        float seconds;
    };
    // A mix is the blend time in one direction, from the first animation to the second. The last
    // row expects 0: walking to idle switches without a blend.
    const std::vector<Mix> table = {{"Tavik_Idle", "Tavik_Hoverboard/Tavik_Hoverboard_Idle", 0.3f},
                                    {"Tavik_Run", "Tavik_Walk", 0.2f},
                                    {"Tavik_Idle", "Tavik_Combo_Frames/Tavik_Combo_Light01", 0.07f},
                                    {"Tavik_Jump/Tavik_Jump_Peak3", "Tavik_Jump/Tavik_Jump_Down4", 0.2f},
                                    {"Tavik_Damaged", "Tavik_Idle", 0.02f},
                                    {"Tavik_Walk", "Tavik_Idle", 0.0f}};
    for (const Mix& mix : table)
        EXPECT_FLOAT_EQ(mixes->getMix(skeleton->FindAnimation(mix.from), skeleton->FindAnimation(mix.to)), mix.seconds)
            << mix.from << " -> " << mix.to;
    EXPECT_FLOAT_EQ(skeleton->GetAnimationTimeLeft(), PlayerRig::kAnimationSeconds);

    MovementMachine* machine = PlayerRig::Machine();
    GameObject* floor = SteppedEngine::Find("Platform");
    skeleton->SetAnimation("Tavik_Jump/Tavik_Jump_Down4", false);
    machine->mAirborne = true;
    // Reporting the landing by hand lets the animation be read at once, before another machine
    // update can change it.
    machine->OnCollisionStarted(floor);
    EXPECT_EQ(PlayerRig::Animation(), "Tavik_Idle");
    EXPECT_FALSE(PlayerRig::AnimationLoops());
    EXPECT_FALSE(machine->mAirborne);
    EXPECT_EQ(machine->mGround, floor);

    // Not while another state runs (one that does nothing on a landing of its own).
    machine->ChangeState("PlayerShielding");
    rig.Step(1);
    // Set after the step, because entering a state can choose an animation of its own and would
    // replace this one.
    skeleton->SetAnimation("Tavik_Jump/Tavik_Jump_Down4", false);
    machine->OnCollisionStarted(floor);
    EXPECT_EQ(PlayerRig::Animation(), "Tavik_Jump/Tavik_Jump_Down4");
}
