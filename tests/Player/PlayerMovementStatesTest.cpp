#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/MovementMachine.h"
#include "Game/Player/PlayerMoving.h"
#include "Graphics/ParticleClustersOwner.h"
#include "Graphics/ParticleEmitter.h"
#include "Physics/Collider.h"
#include "Physics/RigidBody.h"
#include "Space/Scene.h"
#include "Support/PlayerRig.h"

namespace
{
const InputFrame kNothing{};
const InputFrame kRight = InputFrame::Keys({SDL_SCANCODE_D});
const InputFrame kLeft = InputFrame::Keys({SDL_SCANCODE_A});
const InputFrame kDown = InputFrame::Keys({SDL_SCANCODE_S});
const InputFrame kJump = InputFrame::Keys({SDL_SCANCODE_SPACE});
const InputFrame kDash = InputFrame::Keys({SDL_SCANCODE_LSHIFT});
const InputFrame kLight = InputFrame::Mouse({SDL_BUTTON_LEFT});
const InputFrame kSlam = InputFrame::Keys({SDL_SCANCODE_S}, {SDL_BUTTON_RIGHT});
const InputFrame kUpStrike = InputFrame::Keys({SDL_SCANCODE_W}, {SDL_BUTTON_LEFT});

float BodyVelocityY()
{
    return PlayerRig::Player()->GetComponent<RigidBody>()->Velocity.y;
}

// Stands on the floor, idle, every button up.
void Settle(PlayerRig& rig)
{
    rig.Step(20);
    ASSERT_EQ(PlayerRig::StateName(), "PlayerIdle");
    ASSERT_TRUE(PlayerRig::Machine()->mGrounded);
}

std::string EmittersOn()
{
    std::string on;
    for (ParticleEmitter* emitter : PlayerRig::Player()->GetComponent<ParticleClustersOwner>()->GetEmitters())
        on += emitter->ActiveSystem ? '1' : '0';
    return on;
}
} // namespace

// Walking right from rest: walk first, the run and its dust once the speed passes 400; letting go
// stops at once; turning round passes one frame through PlayerIdle and comes back running.
TEST(PlayerMovementStatesTest, WalkRunStopAndTurn)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    Settle(rig);
    MovementMachine* machine = PlayerRig::Machine();
    // Held means down in this frame and the one before: the second frame asks, the third moves.
    rig.RunScript({{3, kRight, "PlayerMoving", "Tavik_Walk"}});
    EXPECT_TRUE(PlayerRig::AnimationLoops());
    EXPECT_EQ(EmittersOn(), "10") << "dust while walking";

    float before = 0.0f;
    int frames = 0;
    while (PlayerRig::Animation() != "Tavik_Run" && frames < 60)
    {
        before = machine->mVelocityX;
        rig.Step(1, kRight);
        ++frames;
    }
    EXPECT_LE(before, 400.0f);
    EXPECT_GT(machine->mVelocityX, 400.0f);
    rig.Step(10, kRight);
    EXPECT_FLOAT_EQ(machine->mVelocityX, 500.0f) << "capped at MaxXVelocity";
    EXPECT_EQ(PlayerRig::Player()->GetComponent<RigidBody>()->Velocity.x, 0.0f);
    const float x = PlayerRig::PlayerPosition().x;
    EXPECT_GT(x, 100.0f);

    // Left pressed while right is still held (right wins), then right let go: the reversal.
    rig.RunScript({{1, InputFrame::Keys({SDL_SCANCODE_D, SDL_SCANCODE_A}), "PlayerMoving"}, {1, kLeft, "PlayerMoving"}});
    EXPECT_FLOAT_EQ(machine->mVelocityX, 0.0f) << "the reversal stops the player";
    EXPECT_TRUE(machine->mKeepRunning);
    rig.RunScript({{1, kLeft, "PlayerIdle"}, {1, kLeft, "PlayerMoving", "Tavik_Run"}});
    EXPECT_LT(machine->mVelocityX, 0.0f);
    EXPECT_FALSE(machine->mFacingRight);

    rig.RunScript({{1, kNothing, "PlayerMoving"}, {1, kNothing, "PlayerIdle"}});
    EXPECT_FALSE(machine->mKeepRunning);
    EXPECT_EQ(EmittersOn(), "00") << "no dust once stopped";
}

// Down held shrinks the collision box once and the release gives it back, relative to the player.
TEST(PlayerMovementStatesTest, CrouchBox)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    Settle(rig);
    MovementMachine* machine = PlayerRig::Machine();
    TransformComponent& box = machine->mCollider->GetTransform();
    const float width = box.GetWorldScale().x;
    rig.RunScript({{1, kDown, "PlayerIdle"}, {1, kDown, "PlayerIdle", "Tavik_Crouch"}});
    EXPECT_TRUE(machine->mCrouching);
    EXPECT_FALSE(PlayerRig::AnimationLoops());
    EXPECT_FLOAT_EQ(box.GetWorldScale().y, 37.0f);
    EXPECT_FLOAT_EQ(box.GetWorldScale().x, width);
    const glm::vec3 crouched = box.GetWorldPosition() - PlayerRig::PlayerPosition();
    EXPECT_NEAR(crouched.x, 18.0f, 1e-3f);
    EXPECT_NEAR(crouched.y, 18.0f, 1e-3f);

    rig.Step(1, kNothing);
    EXPECT_FALSE(machine->mCrouching);
    EXPECT_FLOAT_EQ(box.GetWorldScale().y, 112.0f);
    const glm::vec3 standing = box.GetWorldPosition() - PlayerRig::PlayerPosition();
    EXPECT_NEAR(standing.x, 0.0f, 1e-3f);
    EXPECT_NEAR(standing.y, 56.0f, 1e-3f);
}

// The second jump is stronger the sooner it comes: +150 before 0.2 s, +100 before 0.4 s, none
// after; a third press does nothing, and JumpSpeed itself never changes.
TEST(PlayerMovementStatesTest, SecondJumpSpeeds)
{
    struct Case
    {
        int framesAfterTakeOff; // ticks of PlayerJumping before the second press
        float speed;
    };
    const float gravityStep = 900.0f / 60.0f;
    // One frame of the body's own integration (gravity, then its drag) as the take-off shows it.
    float drag = 1.0f;
    auto afterFrame = [&](float v) { return (v - gravityStep) * drag; };
    for (const Case& c : std::vector<Case>{{6, 850.0f}, {18, 800.0f}, {30, 700.0f}})
    {
        SCOPED_TRACE(c.framesAfterTakeOff);
        PlayerRig rig;
        ASSERT_TRUE(rig.Started());
        Settle(rig);
        MovementMachine* machine = PlayerRig::Machine();
        rig.RunScript({{1, kJump, "PlayerIdle"}, {1, kNothing, "PlayerJumping", "Tavik_Jump/Tavik_Jump_Anticipation1"}});
        drag = BodyVelocityY() / (700.0f - gravityStep);
        EXPECT_NEAR(drag, 1.0f, 0.05f);
        EXPECT_TRUE(machine->mAirborne);
        rig.Step(c.framesAfterTakeOff - 2, kNothing);
        rig.Step(1, kJump);
        EXPECT_NEAR(BodyVelocityY(), afterFrame(c.speed), 1.0f);
        EXPECT_FLOAT_EQ(machine->JumpSpeed, 700.0f);
        rig.Step(1, kNothing);
        const float falling = BodyVelocityY();
        rig.Step(1, kJump);
        EXPECT_NEAR(BodyVelocityY(), afterFrame(falling), 1.0f) << "only one mid-air jump";
    }
}

// A jump rises, peaks, falls and lands in PlayerIdle with the landing animation.
TEST(PlayerMovementStatesTest, JumpPhasesAndLanding)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    Settle(rig);
    rig.RunScript({{1, kJump, "PlayerIdle"}, {1, kNothing, "PlayerJumping", "Tavik_Jump/Tavik_Jump_Anticipation1"},
                   {31, kNothing, "PlayerJumping", "Tavik_Jump/Tavik_Jump_Up2"}});
    EXPECT_TRUE(PlayerRig::AnimationLoops());
    // The peak shows when the body is all but still past 0.5 s (a frame's gravity is 15 units/s:
    // it is put there).
    PlayerRig::Player()->GetComponent<RigidBody>()->Velocity.y = 0.5f;
    rig.RunScript({{1, kNothing, "PlayerJumping", "Tavik_Jump/Tavik_Jump_Peak3"}});
    EXPECT_FALSE(PlayerRig::AnimationLoops());
    int frames = 0;
    while (BodyVelocityY() > -200.0f && frames++ < 120)
        rig.Step(1);
    rig.Step(1);
    EXPECT_EQ(PlayerRig::Animation(), "Tavik_Jump/Tavik_Jump_Down4");
    EXPECT_TRUE(PlayerRig::AnimationLoops());
    while (PlayerRig::StateName() == "PlayerJumping" && frames++ < 240)
        rig.Step(1);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
    EXPECT_NEAR(PlayerRig::PlayerPosition().y, -40.0f, 3.0f);
    EXPECT_TRUE(PlayerRig::Machine()->mHasJumped);
}

// A jump press without ground asks for nothing and skips the frame's movement choice.
TEST(PlayerMovementStatesTest, JumpPressWithoutGround)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    Settle(rig);
    MovementMachine* machine = PlayerRig::Machine();
    machine->mGround = nullptr;
    machine->mGrounded = false;
    machine->mVelocityX = 33.0f;
    rig.Step(1, InputFrame::Keys({SDL_SCANCODE_SPACE, SDL_SCANCODE_D}));
    rig.Step(1, kNothing);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
    EXPECT_FLOAT_EQ(machine->mVelocityX, 0.0f) << "the frame after, standing still again";
}

// The dash: a charge spent, one frame at 1900, then 120 less per frame for 0.2 s of recovery;
// refused with no charge or within the window after a dash, where an attack is the dash attack.
TEST(PlayerMovementStatesTest, DashBurstRecoveryAndRefusals)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    Settle(rig);
    MovementMachine* machine = PlayerRig::Machine();
    const float x0 = PlayerRig::PlayerPosition().x;
    rig.RunScript({{1, kDash, "PlayerIdle"}, {1, kNothing, "PlayerDashingFast", "Tavik_Hoverboard"}});
    EXPECT_EQ(machine->mDashCharges, 2);
    EXPECT_TRUE(machine->mDashing);
    EXPECT_NEAR(PlayerRig::PlayerPosition().x - x0, 1900.0f / 60.0f, 0.5f);
    rig.RunScript({{1, kNothing, "PlayerDashRecovering", "Tavik_Dash"}});
    EXPECT_FLOAT_EQ(machine->mVelocityX, 1900.0f - 120.0f);
    EXPECT_EQ(EmittersOn(), "01") << "the burst";
    int frames = 1;
    while (PlayerRig::StateName() == "PlayerDashRecovering" && frames < 30)
    {
        rig.Step(1);
        ++frames;
    }
    EXPECT_NEAR((frames - 1) / 60.0, 0.2, 1.5 / 60.0) << "the frame after the request switches";
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
    EXPECT_FALSE(machine->mDashing);
    EXPECT_NEAR(machine->mDashAttackTimer, 1.0f, 2.0f / 60.0f);

    // Inside the window: no dash.
    rig.Step(1, kDash);
    rig.Step(1, kNothing);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
    EXPECT_EQ(machine->mDashCharges, 2);

    // Without charges: no dash.
    machine->mDashAttackTimer = 0.0f;
    machine->mDashCharges = 0;
    machine->mDashRecharge = 0.0f;
    rig.Step(1, kDash);
    rig.Step(1, kNothing);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
}

// An attack press during the recovery is the dash attack: PlayerAttack3 with [1, 1, 2].
TEST(PlayerMovementStatesTest, DashAttack)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    Settle(rig);
    MovementMachine* machine = PlayerRig::Machine();
    rig.RunScript({{1, kDash, "PlayerIdle"}, {2, kNothing, "PlayerDashRecovering"}, {1, kLight, "PlayerDashRecovering"}});
    EXPECT_EQ(machine->mInputBuffer, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(machine->mLastRecord, 1);
    rig.RunScript({{1, kNothing, "PlayerAttack3", "Tavik_Combo_Frames/Tavik_Combo_Heavier_Heavy"}});
}

// MaxXVelocity stays 500 whichever way a jump ends, and a save taken mid-jump stores 500 while
// the jump itself runs at 400.
TEST(PlayerMovementStatesTest, MaxXVelocityAfterEveryWayOutOfAJump)
{
    struct Way
    {
        const char* what;
        std::function<void(PlayerRig&, MovementMachine&)> leave;
        const char* state;
    };
    const std::vector<Way> ways = {
        {"landing", [](PlayerRig& rig, MovementMachine&) { rig.Step(120); }, "PlayerIdle"},
        {"dash", [](PlayerRig& rig, MovementMachine&) { rig.Step(1, kDash); }, "PlayerDashingFast"},
        {"attack", [](PlayerRig& rig, MovementMachine&) { rig.Step(1, kLight); }, "PlayerAttack1"},
        {"ground slam", [](PlayerRig& rig, MovementMachine&) { rig.Step(1, kDown); rig.Step(1, kSlam); }, "PlayerGroundSlam"},
        {"upward strike", [](PlayerRig& rig, MovementMachine&) { rig.Step(1, InputFrame::Keys({SDL_SCANCODE_W})); rig.Step(1, kUpStrike); }, "PlayerUpwardsAttack"},
        {"hit", [](PlayerRig&, MovementMachine& m) { m.TakeHit(SteppedEngine::Find("Enemy")); }, "PlayerDamaged"},
        {"level switch", [](PlayerRig&, MovementMachine& m) { m.Shutdown(); }, nullptr},
    };
    for (const Way& way : ways)
    {
        SCOPED_TRACE(way.what);
        PlayerRig rig;
        ASSERT_TRUE(rig.Started());
        Settle(rig);
        MovementMachine* machine = PlayerRig::Machine();
        rig.RunScript({{1, kJump, "PlayerIdle"}, {10, kRight, "PlayerJumping"}});
        rig.Step(30, kRight);
        EXPECT_FLOAT_EQ(machine->mVelocityX, 400.0f) << "100 less in the air";
        nlohmann::json saved;
        Scene::Instance()->ToJson(saved);
        EXPECT_NE(saved.dump().find("\"MaxXVelocity\":500.0"), std::string::npos);
        nlohmann::json entry;
        machine->ToJson(entry);
        EXPECT_FLOAT_EQ(entry["MaxXVelocity"].get<float>(), 500.0f);

        rig.Step(1, kNothing);
        way.leave(rig, *machine);
        if (way.state)
        {
            rig.Step(1);
            EXPECT_EQ(PlayerRig::StateName(), way.state);
        }
        EXPECT_FLOAT_EQ(machine->MaxXVelocity, 500.0f);
        EXPECT_FLOAT_EQ(machine->MaxSpeed(), 500.0f);
    }
}

// The Call: Q on the frame it goes down, the pad's left shoulder once held for a second frame.
TEST(PlayerMovementStatesTest, CallButton)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    Settle(rig);
    rig.RunScript({{1, InputFrame::Keys({SDL_SCANCODE_Q}), "PlayerIdle"}, {1, InputFrame::Keys({SDL_SCANCODE_Q}), "TheCall"}, {40, kNothing, "PlayerIdle"}});
    const InputFrame shoulder = InputFrame::Pad({SDL_CONTROLLER_BUTTON_LEFTSHOULDER});
    rig.RunScript({{2, shoulder, "PlayerIdle"}, {1, shoulder, "TheCall"}, {40, kNothing, "PlayerIdle"}});
    // From PlayerMoving too.
    rig.RunScript({{3, kRight, "PlayerMoving"}, {1, InputFrame::Keys({SDL_SCANCODE_D, SDL_SCANCODE_Q}), "PlayerMoving"},
                   {1, kRight, "TheCall"}});
}

// Up with an attack, and down with a heavy attack while airborne, from each movement state.
TEST(PlayerMovementStatesTest, UpwardStrikeAndGroundSlamStarts)
{
    struct Case
    {
        const char* from;
        InputFrame input;
        const char* to;
    };
    const std::vector<Case> cases = {
        {"PlayerIdle", kUpStrike, "PlayerUpwardsAttack"},
        {"PlayerMoving", InputFrame::Keys({SDL_SCANCODE_D, SDL_SCANCODE_W}, {SDL_BUTTON_LEFT}), "PlayerUpwardsAttack"},
        {"PlayerJumping", kUpStrike, "PlayerUpwardsAttack"},
        {"PlayerIdle", kSlam, "PlayerGroundSlam"},
        {"PlayerMoving", InputFrame::Keys({SDL_SCANCODE_D, SDL_SCANCODE_S}, {SDL_BUTTON_RIGHT}), "PlayerGroundSlam"},
        {"PlayerJumping", kSlam, "PlayerGroundSlam"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        PlayerRig rig;
        ASSERT_TRUE(rig.Started());
        Settle(rig);
        MovementMachine* machine = PlayerRig::Machine();
        const std::string from = c.from;
        if (from == "PlayerMoving")
            rig.Step(3, kRight);
        else if (from == "PlayerJumping")
            rig.RunScript({{1, kJump, "PlayerIdle"}, {5, kNothing, "PlayerJumping"}});
        ASSERT_EQ(PlayerRig::StateName(), from);
        // Up or down held from the frame before, then the attack (airborne: standing on the floor
        // clears the flag at every contact).
        InputFrame direction = c.input;
        direction.mouse.clear();
        rig.Step(1, direction);
        machine->mAirborne = true;
        rig.Step(1, c.input);
        rig.Step(1, kNothing);
        EXPECT_EQ(PlayerRig::StateName(), c.to);
    }
}
