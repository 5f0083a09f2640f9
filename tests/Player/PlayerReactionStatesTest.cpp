/*
 * Runs the player's state machine frame by frame inside a real level and checks what its reactions
 * do to health, camera, hitbox, particles and the speed of the game. A test starts a rig, steps 20
 * frames, sets up a situation by writing fields or changing the state directly, then steps again
 * and reads the results. RunScript plays frames with a given input and checks the state, and in
 * places the animation, they should end in. State changes show up a frame after they are asked
 * for, and times are counted at 60 frames a second, so the frames spent by a script must be added
 * to later counts.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraArenaState.h"
#include "Game/Camera/CameraEffect.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/CameraPurificationState.h"
#include "Game/Camera/Laser.h"
#include "Game/Player/CallBars.h"
#include "Game/Player/DmgParticleComponent.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/MovementMachine.h"
#include "Game/Player/PlayerPurification.h"
#include "Game/Player/TheCall.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/PhysicSystem.h"
#include "Space/Scene.h"
#include "Support/PlayerRig.h"

namespace
{
// One frame with this input asks for the Call. The state is still PlayerIdle in the frame of the
// press and becomes TheCall in the next one.
const InputFrame kQ = InputFrame::Keys({SDL_SCANCODE_Q});

// Looked up through the player's machine on each use, because the tests with several cases build a
// new rig, and with it a new machine, for each of them.
CameraMachine* Camera()
{
    return PlayerRig::Machine()->mCameraMachine;
}

// Frames until the state is left (at most limit).
int FramesIn(PlayerRig& rig, const std::string& state, int limit)
{
    // The count includes the step in which the state was left. A result equal to the limit can
    // therefore mean that the state never ended, which the checks on the duration then catch.
    int frames = 0;
    while (PlayerRig::StateName() == state && frames < limit)
    {
        rig.Step(1);
        ++frames;
    }
    return frames;
}
} // namespace

// An enemy's hit (19 damage, knock-back 100 for 1 s): the reaction, the knock-back against the
// facing, the blink, one 0.3 s shake, the flash; the health drops only when the player can be
// damaged, and a hit to 0 or below goes on to PlayerDie and never back to PlayerIdle.
TEST(PlayerReactionStatesTest, Damage)
{
    // One hit: the health and the damage switch before it, the health after it, and the state the
    // reaction leads to.
    struct Case
    {
        const char* what;
        float health;
        bool canBeDamaged;
        float after;
        const char* end;
    };
    // The damage of 19 is plainly subtracted: 100 - 19 = 81, 19 - 19 = 0 and 10 - 19 = -9. The
    // last case shows that health is not held at 0, and the third that exactly 0 already counts as
    // dead.
    const std::vector<Case> cases = {
        {"a hit", 100.0f, true, 81.0f, "PlayerIdle"},
        {"can_get_damaged false", 100.0f, false, 100.0f, "PlayerIdle"},
        {"to exactly 0", 19.0f, true, 0.0f, "PlayerDie"},
        {"below 0", 10.0f, true, -9.0f, "PlayerDie"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlayerRig rig;
        ASSERT_TRUE(rig.Started());
        rig.Step(20);
        MovementMachine* machine = PlayerRig::Machine();
        Health* health = PlayerRig::PlayerHealth();
        // Written after the first 20 frames, so that the hit is the next thing to touch these
        // values.
        health->mHealth = c.health;
        health->can_get_damaged = c.canBeDamaged;
        // Taken before the hit, as the start from which the knock-back is measured further down.
        const float x = PlayerRig::PlayerPosition().x;
        machine->TakeHit(SteppedEngine::Find("Enemy"));
        rig.RunScript({{1, {}, "PlayerDamaged", "Tavik_Damaged"}});
        EXPECT_FLOAT_EQ(health->mHealth, c.after);
        // Fatal on failure, because the next lines read element 0.
        ASSERT_EQ(Camera()->mEffects.size(), 1u);
        EXPECT_EQ(Camera()->mEffects[0].mType, CameraEffect::kStoppableShake);
        EXPECT_FLOAT_EQ(Camera()->mEffects[0].mDuration, 0.3f);
        EXPECT_TRUE(machine->mDamageFlash->mSingle);
        // Wrapped in a string so that the text is compared and not the two pointers. The fatal
        // cases stop after one more frame in PlayerDie, since the knock-back and the way back to
        // PlayerIdle apply to a survivor only.
        if (std::string(c.end) == "PlayerDie")
        {
            rig.RunScript({{1, {}, "PlayerDie", "Tavik_Death"}});
            continue;
        }
        // With the script's one frame this makes 30 frames, half a second, so a knock-back of 100
        // units per second has moved the player about 50 units. The tolerance of 3 units allows
        // for a frame or so of 1.67 units each.
        rig.Step(29);
        EXPECT_NEAR(PlayerRig::PlayerPosition().x, x - 100.0f * 0.5f, 3.0f) << "knocked back against the facing";
        bool blinked = false;
        auto* skeleton = PlayerRig::Player()->GetComponent<SkeletonRenderable>();
        // 30 frames are already behind, so only the rest is counted here. The total has to come to
        // about 60 frames, the full second of the knock-back.
        const int frames = 30 + FramesIn(rig, "PlayerDamaged", 200);
        blinked = blinked || !skeleton->IsVisible();
        EXPECT_NEAR(frames / 60.0, 1.0, 2.5 / 60.0) << "the knock-back outlasts the animation";
        EXPECT_EQ(PlayerRig::StateName(), c.end);
        EXPECT_TRUE(skeleton->IsVisible()) << "the blink ends visible";
        // Leaving the reaction starts a short immunity of 0.4 s. Up to two frames of it may have
        // run down by the time it is read.
        EXPECT_NEAR(machine->mHitImmunity, 0.4f, 2.0f / 60.0f);
        // A second hit while that immunity lasts has to be ignored, so the state must not change
        // in the next frame.
        machine->TakeHit(SteppedEngine::Find("Enemy"));
        rig.Step(1);
        EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle") << "immune for a moment";
    }
}

// A running camera effect takes no second one.
TEST(PlayerReactionStatesTest, OneShakeAtATime)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    rig.Step(20);
    // The 5 s tell this effect apart from the 0.3 s shake of a hit, so the duration read at the
    // end shows which of the two holds the slot.
    Camera()->AddEffect(CameraEffect(CameraEffect::kShake, 5.0f));
    ASSERT_EQ(Camera()->mEffects.size(), 1u);
    PlayerRig::Machine()->TakeHit(SteppedEngine::Find("Enemy"));
    // The hit itself still has to land. Without this check the single effect could also mean that
    // no hit took place.
    rig.RunScript({{1, {}, "PlayerDamaged"}});
    ASSERT_EQ(Camera()->mEffects.size(), 1u);
    EXPECT_FLOAT_EQ(Camera()->mEffects[0].mDuration, 5.0f);
}

// Dead, the player asks for the respawn once 2.5 s have passed: the level is loaded again.
TEST(PlayerReactionStatesTest, DeathRespawns)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    rig.Step(20);
    // Kept only to be compared. Once the level is loaded again the lookup gives a different
    // object, and this pointer must not be followed any more.
    GameObject* player = PlayerRig::Player();
    // Set without a hit, so it is the health alone that sends the machine to PlayerDie, within two
    // frames.
    PlayerRig::PlayerHealth()->mHealth = 0.0f;
    rig.RunScript({{2, {}, "PlayerDie", "Tavik_Death"}});
    // The two frames of the script count as time spent dead. 2.5 s are 150 frames, and the limit
    // of 300 ends the loop if no respawn comes.
    int frames = 2;
    while (PlayerRig::Player() == player && frames < 300)
    {
        rig.Step(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 2.5, 3.0 / 60.0);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
    // The new player comes with the level's own health and not with the 0 of the old one.
    EXPECT_FLOAT_EQ(PlayerRig::PlayerHealth()->mHealth, 100.0f);
}

// A purification: slow motion and the camera's zoom while it runs; afterwards normal speed, the
// camera where it was and back in the state it came from, and 10 more health up to 100.
TEST(PlayerReactionStatesTest, PurificationCameraAndHeal)
{
    // The health around the heal, and the camera state before the zoom, as the zoom remembers it,
    // and after it.
    struct Case
    {
        float before;
        float after;
        const char* cameraFrom;
        const char* returnName; // as the zoom holds it
        const char* cameraBack;
    };
    // 95 + 10 would be 105 and is held at 100, while 40 + 10 gives 50. In the second case the zoom
    // is told to return to CameraFollowStateFollow, yet the camera must end in
    // CameraFollowStateIdle.
    const std::vector<Case> cases = {
        {95.0f, 100.0f, "CameraFollowStateIdle", "CameraFollowStateIdle", "CameraFollowStateIdle"},
        {100.0f, 100.0f, "CameraFollowStateIdle", "CameraFollowStateFollow", "CameraFollowStateIdle"},
        {40.0f, 50.0f, "CameraArenaState", "CameraArenaState", "CameraArenaState"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.before);
        PlayerRig rig;
        ASSERT_TRUE(rig.Started());
        rig.Step(20);
        MovementMachine* machine = PlayerRig::Machine();
        CameraMachine* camera = Camera();
        // The change is only a request until the camera machine runs, hence the step before the
        // current state is checked.
        camera->ChangeState(c.cameraFrom);
        rig.Step(1);
        ASSERT_EQ(camera->GetCurrentStateName(), c.cameraFrom);
        PlayerRig::PlayerHealth()->mHealth = c.before;
        TransformComponent* view = camera->GetCameraTransform();
        // The camera's place before the zoom moves it. The purification's saved position has to
        // lie within 5 units of it.
        const glm::vec3 where = view->GetWorldPosition();

        machine->ChangeState("PlayerPurification");
        rig.RunScript({{1, {}, "PlayerPurification", "Tavik_Purification/Tavik_Purification_1"}});
        EXPECT_TRUE(PhysicSystem::Instance()->mSlowMotion);
        // The camera follows one frame behind the player: the first frame enters the purification,
        // the second one brings the camera into its zoom state.
        rig.Step(1);
        EXPECT_EQ(camera->GetCurrentStateName(), "CameraPurificationState");
        auto* zoom = camera->FindCameraState<CameraPurificationState>();
        EXPECT_EQ(zoom->mReturnState, c.cameraFrom);
        // Overwritten after the remembered name has been checked, so that a return name can be
        // tried that the camera was not actually in.
        zoom->mReturnState = c.returnName;
        // Long enough for the opening animation to give way to the loop, with the game in slow
        // motion all the while.
        rig.Step(100);
        EXPECT_EQ(PlayerRig::Animation(), "Tavik_Purification/Tavik_Purification_Loop");

        // Fetched while the state is current. The pointer is used again after the switch, when the
        // machine's current state is a different one.
        auto* purification = dynamic_cast<PlayerPurification*>(machine->GetCurrentState());
        ASSERT_NE(purification, nullptr);
        EXPECT_NEAR(purification->mSavedCameraPosition.x, where.x, 5.0f);
        EXPECT_NEAR(purification->mSavedCameraPosition.y, where.y, 5.0f);
        // The switch by hand, so that the camera is seen before its own machine moves it on.
        machine->ChangeState("PlayerIdle");
        // Updates the player's machine alone. The old state's exit restores the camera position,
        // the speed and the health, while the camera's own change is still pending, which is why
        // the next state is read below and not the current one.
        machine->Update();
        EXPECT_EQ(view->GetWorldPosition(), purification->mSavedCameraPosition) << "the camera back where it was";
        EXPECT_FALSE(PhysicSystem::Instance()->mSlowMotion);
        EXPECT_FLOAT_EQ(PlayerRig::PlayerHealth()->mHealth, c.after);
        EXPECT_EQ(camera->GetNextState()->GetName(), c.cameraBack);
        // The arena state is told that it is being returned to, and only in the case that goes
        // back to it.
        EXPECT_EQ(camera->FindCameraState<CameraArenaState>()->mReturn, std::string(c.cameraBack) == "CameraArenaState");
        rig.Step(1);
        EXPECT_EQ(camera->GetCurrentStateName(), c.cameraBack);
    }
}

// A level switch in the middle of a purification leaves no slow motion behind.
TEST(PlayerReactionStatesTest, LevelSwitchDuringPurification)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    rig.Step(20);
    PlayerRig::Machine()->ChangeState("PlayerPurification");
    rig.Step(2);
    ASSERT_TRUE(PhysicSystem::Instance()->mSlowMotion);
    // Asks for the level that is already running, so the same kind of player comes back and can be
    // checked in PlayerIdle.
    Scene::Instance()->RequestLevel(Scene::Instance()->GetCurrentLevelPath());
    Scene::Instance()->mLevelChangeRequested = true;
    rig.Step(2);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
    EXPECT_FALSE(PhysicSystem::Instance()->mSlowMotion);
}

// The recovery pose after a purification and the interaction pose end in PlayerIdle.
TEST(PlayerReactionStatesTest, RecoverAndInteract)
{
    struct Case
    {
        const char* state;
        double seconds;
    };
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    rig.Step(20);
    MovementMachine* machine = PlayerRig::Machine();
    // Both poses run in the same rig, one after the other, so the second also shows that the first
    // left the machine in order.
    for (const Case& c : std::vector<Case>{{"PlayerPurificationRecover", PlayerRig::kAnimationSeconds}, {"PlayerInteract", 0.9}})
    {
        SCOPED_TRACE(c.state);
        // Switched on again for each pose, so the check after the loop speaks of the last one,
        // PlayerInteract, which has to leave the particles running.
        machine->mParticles->ActiveSystem = true;
        machine->ChangeState(c.state);
        rig.RunScript({{1, {}, c.state, "Tavik_Purification/Tavik_Purification_2"}});
        // The 1 is the script's frame. For PlayerInteract the sum has to be about 54 frames, which
        // is 0.9 s.
        EXPECT_NEAR((1 + FramesIn(rig, c.state, 120)) / 60.0, c.seconds, 2.5 / 60.0);
        EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
    }
    EXPECT_TRUE(machine->mParticles->ActiveSystem) << "only the recovery puts the sparks out";
}

// The Call by the meter's charge: 35 fails (the charge stays), 36 is level 1 (damage 6), 99
// level 3 (damage 18). Immune while it runs and for 1 s after; the hitbox grows and comes back.
TEST(PlayerReactionStatesTest, CallLevels)
{
    struct Case
    {
        float charge;
        int level;
        float chargeAfter;
    };
    // 35 and 36 lie on either side of the lowest charge that works. A failed call keeps its 35,
    // while a successful one empties the meter whatever its level.
    for (const Case& c : std::vector<Case>{{35.0f, 0, 35.0f}, {36.0f, 1, 0.0f}, {99.0f, 3, 0.0f}})
    {
        SCOPED_TRACE(c.charge);
        PlayerRig rig;
        ASSERT_TRUE(rig.Started());
        rig.Step(20);
        MovementMachine* machine = PlayerRig::Machine();
        CallBars* meter = PlayerRig::Meter();
        // Value and target are set together, so the meter has no way left to go when the call
        // reads it.
        meter->mValue = meter->mTarget = c.charge;
        rig.RunScript({{1, kQ, "PlayerIdle"}, {1, {}, "TheCall"}});
        auto* call = dynamic_cast<TheCall*>(machine->GetCurrentState());
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->mLevel, c.level);
        EXPECT_FLOAT_EQ(meter->GetValue(), c.chargeAfter);
        // Far longer than the call itself, which takes at most about 3 s, so the immunity cannot
        // run out midway. Leaving the state brings it down to 1 s.
        EXPECT_GT(machine->mHitImmunity, 9.0f);
        if (c.level == 0)
        {
            EXPECT_EQ(PlayerRig::Animation(), "Tavik_Purification/Tavik_Purification_Loop");
            EXPECT_TRUE(machine->mParticles->ActiveSystem);
            // The failed call is short: about 30 frames, counting the one from the script.
            EXPECT_NEAR((1 + FramesIn(rig, "TheCall", 120)) / 60.0, 0.5, 2.5 / 60.0);
        }
        else
        {
            EXPECT_EQ(PlayerRig::Animation(), "Tavik_Purification/Tavik_Purification_Start");
            EXPECT_FLOAT_EQ(machine->mAttackHitboxTransform->GetWorldScale().x, 1200.0f);
            rig.Step(20);
            EXPECT_EQ(PlayerRig::Animation(), "Tavik_Purification/Tavik_The_Call_Loop");
            // 1 + 20 + 72 frames make 93, about 1.55 s into the call, and by then the blow has
            // fallen and the hitbox is on.
            rig.Step(72);
            ASSERT_TRUE(call->mHitDone);
            EXPECT_EQ(PlayerRig::Animation(), "Tavik_Purification/Tavik_The_Call_Hit");
            EXPECT_TRUE(machine->mAttackHitboxObject->IsEnabled());
            EXPECT_FLOAT_EQ(machine->mAttackHitbox->Damage, 6.0f * c.level);
            EXPECT_FALSE(machine->mAttackHitbox->Knocback);
            EXPECT_TRUE(machine->mAttackHitbox->mNoDamageCut);
            // 93 frames in so far; the last counted frame is the switch after the request.
            EXPECT_NEAR((93 + FramesIn(rig, "TheCall", 120) - 1) / 60.0, 3.0, 2.5 / 60.0);
            // The hitbox is shared with the other attacks, so its scale must be back at 1 and the
            // object disabled once the call is over.
            EXPECT_FLOAT_EQ(machine->mAttackHitboxTransform->GetWorldScale().x, 1.0f);
            EXPECT_FALSE(machine->mAttackHitboxObject->IsEnabled());
        }
        EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
        EXPECT_FALSE(machine->mParticles->ActiveSystem);
        EXPECT_NEAR(machine->mHitImmunity, 1.0f, 2.0f / 60.0f);
    }
}

// Every call fires the same eight beams, one every 45 degrees: the level holds as many beam
// objects after three calls as after one, and none of them is saved.
TEST(PlayerReactionStatesTest, CallBeamsAreMadeOnce)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    rig.Step(20);
    MovementMachine* machine = PlayerRig::Machine();
    CallBars* meter = PlayerRig::Meter();
    std::vector<size_t> counts;
    for (int call = 0; call < 3; ++call)
    {
        // Filled anew for each round, because a successful call leaves the meter at 0.
        meter->mValue = meter->mTarget = 99.0f;
        rig.RunScript({{1, kQ, "PlayerIdle"}, {1, {}, "TheCall"}});
        rig.Step(94);
        // Taken in every round while the beams are on, so a beam made a second time would raise a
        // later number.
        counts.push_back(PlayerRig::ObjectsOfArchetype("Main", "Laser").size());
        for (int beam = 0; beam < MovementMachine::kCallBeams; ++beam)
        {
            GameObject* object = machine->CallBeam(beam);
            ASSERT_NE(object, nullptr);
            EXPECT_TRUE(object->IsEnabled());
            auto* transform = object->GetComponent<TransformComponent>();
            // The step is 0.785375, slightly less than a quarter of pi. For beam 7 that gives
            // 5.497625, about 0.00016 short of an exact 315 degrees and more than the tolerance,
            // so the expected value has to use this same constant.
            EXPECT_NEAR(transform->GetWorldAngle(), beam * 2 * 0.3926875f, 1e-5f);
            EXPECT_NEAR(transform->GetWorldPosition().z, PlayerRig::PlayerPosition().z + 10.0f, 1e-3f);
            Laser* laser = machine->CallBeamLaser(beam);
            ASSERT_NE(laser, nullptr);
            EXPECT_FLOAT_EQ(laser->maxScalex, 800.0f);
            EXPECT_FLOAT_EQ(laser->maxScaley, 50.0f);
            EXPECT_FALSE(laser->anchored);
        }
        // The call ends while the key is still held, and holding it must not start another one.
        // The frame without input then releases the key, so that the next round begins with a new
        // press.
        rig.Step(100, kQ);
        rig.Step(1);
        ASSERT_EQ(PlayerRig::StateName(), "PlayerIdle");
    }
    EXPECT_EQ(counts, (std::vector<size_t>{9, 9, 9})) << "the machine's own laser and eight beams";
    nlohmann::json saved;
    Scene::Instance()->ToJson(saved);
    // dump() without an argument writes no spaces, so the text searched for has none around its
    // colon either.
    EXPECT_EQ(saved.dump().find("\"ArchetypeName\":\"Laser\""), std::string::npos);
}

// A player without Health, skeleton, rays, particles or sound, and with no attack hitbox, laser
// or dash bars (no archetypes), still moves, fights, calls, slams and takes hits: each step that
// needs a missing part is skipped.
TEST(PlayerReactionStatesTest, MissingPartsSkipTheirSteps)
{
    PlayerRig rig(
        [](nlohmann::json& level) {
            nlohmann::json* player = PlayerRig::FindObject(level, "Player");
            nlohmann::json& components = (*player)["components"];
            for (const char* type : {"Health", "SkeletonRenderable", "RayCaster", "ParticleEmitter", "ParticleClustersOwner",
                                     "SoundEmiter"})
                for (auto it = components.begin(); it != components.end(); ++it)
                    if ((*it)["_type"] == type)
                    {
                        // Erasing makes the iterator invalid, so the inner loop stops at once.
                        // Each listed type loses its first component.
                        components.erase(it);
                        break;
                    }
        },
        false);
    ASSERT_TRUE(rig.Started());
    MovementMachine* machine = PlayerRig::Machine();
    // Makes sure the parts are really gone. Otherwise the rest would pass without testing their
    // absence.
    ASSERT_EQ(machine->mHealthComponent, nullptr);
    ASSERT_EQ(machine->mAttackHitboxObject, nullptr);
    const InputFrame light = InputFrame::Mouse({SDL_BUTTON_LEFT});
    const InputFrame heavy = InputFrame::Mouse({SDL_BUTTON_RIGHT});
    const InputFrame none{};
    rig.Step(20);
    // Without rays there is no ground to jump from.
    rig.RunScript({{1, InputFrame::Keys({SDL_SCANCODE_SPACE}), "PlayerIdle"}, {10, none, "PlayerIdle"},
                   {1, InputFrame::Keys({SDL_SCANCODE_LSHIFT}), "PlayerIdle"}, {1, none, "PlayerDashingFast"},
                   {80, none, "PlayerIdle"}});
    // Set by hand together with the state, since the key press above could not bring about a jump.
    machine->mAirborne = true;
    machine->ChangeState("PlayerJumping");
    rig.RunScript({{1, none, "PlayerJumping"}, {120, none, "PlayerIdle"}});
    // Light, light, heavy: the three steps, without a hitbox to place.
    std::vector<std::string> seen;
    // The second light press comes in frame 8 and the heavy one in frame 33, each while the attack
    // before it is still running, so the three link up into one chain.
    const std::vector<std::pair<int, InputFrame>> presses = {{1, light}, {6, none}, {1, light}, {24, none},
                                                             {1, heavy}, {100, none}};
    for (const auto& [frames, input] : presses)
        for (int i = 0; i < frames; ++i)
        {
            rig.Step(1, input);
            // Notes a state only when it differs from the last one, so 133 frames shrink to the
            // five names compared below.
            if (seen.empty() || seen.back() != PlayerRig::StateName())
                seen.push_back(PlayerRig::StateName());
        }
    EXPECT_EQ(seen, (std::vector<std::string>{"PlayerIdle", "PlayerAttack1", "PlayerAttack2", "PlayerAttack3", "PlayerIdle"}));
    machine->TakeHit(SteppedEngine::Find("Enemy"));
    rig.RunScript({{1, none, "PlayerDamaged"}, {90, none, "PlayerIdle"}});
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("Could no find Laser.archetype").size(), 1u) << "the machine's own";
    // Two full calls follow, but only one more console line may appear: the beams are tried once
    // and a failure is not repeated on the next call.
    PlayerRig::Meter()->mValue = PlayerRig::Meter()->mTarget = 99.0f;
    rig.RunScript({{1, InputFrame::Keys({SDL_SCANCODE_Q}), "PlayerIdle"}, {1, none, "TheCall"}, {200, none, "PlayerIdle"}});
    PlayerRig::Meter()->mValue = PlayerRig::Meter()->mTarget = 99.0f;
    rig.RunScript({{1, InputFrame::Keys({SDL_SCANCODE_Q}), "PlayerIdle"}, {1, none, "TheCall"}, {200, none, "PlayerIdle"}});
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("Could no find Laser.archetype").size(), 2u) << "and once for the beams";
    machine->mAirborne = true;
    machine->ChangeState("PlayerGroundSlam");
    rig.RunScript({{1, none, "PlayerGroundSlam"}, {150, none, "PlayerIdle"}});
    // Being entered and updated once without the missing parts is enough here. Each change also
    // runs the exit of the state before it, and the return to PlayerIdle does so for the last one.
    for (const char* state : {"PlayerPurification", "PlayerPurificationRecover", "PlayerUpwardsAttack", "PlayerShoot"})
    {
        machine->ChangeState(state);
        rig.RunScript({{1, none, state}});
    }
    machine->ChangeState("PlayerIdle");
    rig.RunScript({{2, none, "PlayerIdle"}});
}
