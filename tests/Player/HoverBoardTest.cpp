/*
 * Plays the hover board flight through a running engine and checks states, speeds, tilt and
 * clean-up against exact frame counts. CourseRig starts a level that already holds the triggers
 * and the hazard; each flight test then teleports one of them, or the player, and steps frames of
 * 1/60 s so that the collision code reacts as in play. A move shows no effect until the next step,
 * so positions are set first and results read afterwards. The last two tests need no flight and
 * check the components' JSON and inspector fields.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraFollowStateIdle.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Player/HoverBoardEntryStateRecovery.h"
#include "Game/Player/HoverBoardState.h"
#include "Game/Player/MovementMachine.h"
#include "Game/Player/RespawnHoverboard.h"
#include "Game/Player/TriggerHoverBoard.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Physics/RigidBody.h"
#include "Space/Space.h"
#include "Support/ExpectNear.h"
#include "Support/InspectorFrames.h"
#include "Support/PlayerRig.h"

namespace
{
using json = nlohmann::json;

// Triggers and hazards are detected, never pushed against.
constexpr int kVolumeGroup = 128;
constexpr float kGravity = -900.0f;
// The mode-on trigger stands at (200, 200) and its mRespawnPosition is an offset of (-300, 0),
// which gives (-100, 200).
const glm::vec3 kRespawn{-100.0f, 200.0f, 0.0f};
const InputFrame kRise{{SDL_SCANCODE_W}, {}, {}};
const InputFrame kDive{{SDL_SCANCODE_S}, {}, {}};

// Serves both kinds of board trigger. Each call passes the same 0 to Component, so the caller
// writes a distinct mUID into the result before it goes into the level.
json Trigger(bool mode, bool resetY)
{
    return PlayerRig::Component("TriggerHoverBoard", 0,
                                {{"mMode", mode},
                                 {"mFlyingSpeed", 750.0},
                                 {"mOrientation", 0.0},
                                 {"mResetYvelocity", resetY},
                                 {"mRespawnPosition", {-300.0, 0.0}}});
}

// The rig's floor with a mode-on trigger above it at (200, 200) (respawn point -100, 200), a
// mode-off trigger, a long hazard and the wall parked far away until a test moves them next to the
// player. The player's body keeps its speed between frames (no drag), so speeds read exactly.
class CourseRig
{
public:
    explicit CourseRig(bool resetY = true)
        : rig([resetY](json& level) {
              PlayerRig::RemoveObject(level, "Ledge");
              PlayerRig::RemoveObject(level, "Enemy");
              (*PlayerRig::FindComponent(*PlayerRig::FindObject(level, "Player"), "RigidBody"))["drag"] = 1.0;
              json on = Trigger(true, resetY);
              on["mUID"] = 904;
              json off = Trigger(false, false);
              off["mUID"] = 914;
              // The numbers after the ID are the place and then the size: 200 high around y 200
              // covers y 100 to 300, so a player put at 240 still touches this trigger.
              PlayerRig::AddObject(level, "Main",
                                   PlayerRig::StaticBox("BoardOn", 900, 200, 200, 40, 200, kVolumeGroup, "Trigger", {on}));
              PlayerRig::AddObject(level, "Main",
                                   PlayerRig::StaticBox("BoardOff", 910, 5000, 2000, 40, 400, kVolumeGroup, "Trigger", {off}));
              PlayerRig::AddObject(level, "Main",
                                   PlayerRig::StaticBox("Spikes", 920, -5000, 2000, 600, 40, kVolumeGroup, "Hazard"));
              // The new position is written by index, so the wall's first component has to be the
              // one with world_transform.
              json* wall = PlayerRig::FindObject(level, "Wall");
              (*wall)["components"][0]["world_transform"]["Position"] = {-5000.0, -2000.0, 0.0};
          })
    {
    }

    // Teleports without stepping: contacts change only in the next rig.Step, and the moved object
    // does not follow its target afterwards.
    static void Move(const std::string& objectName, const glm::vec3& position)
    {
        SteppedEngine::Find(objectName)->GetComponent<TransformComponent>()->SetWorldPosition(position);
    }
    static HoverBoardState* Flight()
    {
        return dynamic_cast<HoverBoardState*>(PlayerRig::Machine()->FindState("HoverBoardState"));
    }
    static RigidBody* Body() { return PlayerRig::Player()->GetComponent<RigidBody>(); }
    static glm::vec3 ColliderBox() { return PlayerRig::Player()->GetComponent<Collider>()->GetTransform().GetWorldScale(); }
    static float Angle() { return PlayerRig::Player()->GetComponent<TransformComponent>()->GetWorldAngle(); }

    // Steps until the player is in that state; false when it never gets there.
    bool StepUntil(const std::string& state, int limit = 120, const InputFrame& input = {})
    {
        // The name is tested before each step, so a player already in the state costs no frame.
        // The default limit of 120 frames is 2 s.
        for (int i = 0; i < limit && PlayerRig::StateName() != state; ++i)
            rig.Step(1, input);
        return PlayerRig::StateName() == state;
    }
    // Into the mode-on trigger, through the dash, into the flight.
    bool TakeOff()
    {
        Move("Player", {200.0f, 200.0f, 0.0f});
        return StepUntil("HoverBoardState");
    }
    // The hazard onto the player.
    void TouchHazard() { Move("Spikes", PlayerRig::PlayerPosition()); }

    PlayerRig rig;
};
} // namespace

TEST(HoverBoardTest, TakeOffDashesThenFliesAtTheTriggersSpeed)
{
    CourseRig course;
    ASSERT_TRUE(course.rig.Started());
    MovementMachine* machine = PlayerRig::Machine();
    // 40 above the trigger's height, so the dash has a height error to correct; TakeOff starts at
    // the right height and would not show it.
    CourseRig::Move("Player", {200.0f, 240.0f, 0.0f});
    course.rig.Step(2);
    EXPECT_EQ(PlayerRig::StateName(), "HoverBoardEntryState");
    EXPECT_EQ(PlayerRig::Animation(), "Tavik_Hoverboard");
    EXPECT_FLOAT_EQ(machine->mVelocityX, 1900.0f);
    EXPECT_EQ(CourseRig::Body()->gravity, glm::vec2(0.0f)) << "the trigger took the vertical pull away";
    auto* recovery = dynamic_cast<HoverBoardEntryStateRecovery*>(machine->FindState("HoverBoardEntryStateRecovery"));
    EXPECT_TRUE(recovery->mAlignHeight);
    EXPECT_FLOAT_EQ(recovery->mTargetHeight, 200.0f) << "the trigger collider's height";

    course.rig.Step(1);
    EXPECT_EQ(PlayerRig::StateName(), "HoverBoardEntryStateRecovery");
    EXPECT_EQ(PlayerRig::Animation(), "Tavik_Dash");
    EXPECT_FLOAT_EQ(machine->mVelocityX, 1900.0f - 60.0f) << "60 per frame, not per second";
    // Read once the recovery state is running, so the next step is one whole frame of height
    // correction: 250 / 60, about 4.17 units down.
    const float startY = PlayerRig::PlayerPosition().y;
    course.rig.Step(1);
    EXPECT_NEAR(PlayerRig::PlayerPosition().y, startY - 250.0f / 60.0f, 0.01f) << "brought toward the trigger's height";

    ASSERT_TRUE(course.StepUntil("HoverBoardState", 30));
    EXPECT_EQ(PlayerRig::Animation(), "Tavik_Hoverboard/Tavik_Hoverboard_Idle");
    EXPECT_FLOAT_EQ(CourseRig::Body()->Velocity.x, 750.0f);
    EXPECT_EQ(CourseRig::Flight()->mRespawnPoint, kRespawn);
}

// Both reset settings are flown, since what the respawn gives back must not depend on how the
// trigger treated the vertical speed.
TEST(HoverBoardTest, RespawnGivesBackTheLevelsGravityAndTheFullBox)
{
    for (bool resetY : {true, false})
    {
        SCOPED_TRACE(resetY ? "trigger resets the vertical speed" : "trigger keeps the vertical speed");
        CourseRig course(resetY);
        ASSERT_TRUE(course.rig.Started());
        ASSERT_TRUE(course.TakeOff());
        EXPECT_FLOAT_EQ(CourseRig::Body()->gravity.y, 0.0f);
        // Rising shrinks the box; the hazard ends the flight while the board is still tilted.
        course.rig.Step(3, kRise);
        EXPECT_LT(CourseRig::ColliderBox().y, 80.0f);
        course.TouchHazard();
        // The rise key stays down until the respawn, so the box cannot grow back by levelling out;
        // the full 80 has to come from the end of the flight.
        ASSERT_TRUE(course.StepUntil("PlayerIdle", 60, kRise));
        EXPECT_EQ(CourseRig::Body()->gravity, glm::vec2(0.0f, kGravity));
        EXPECT_FLOAT_EQ(CourseRig::ColliderBox().y, 80.0f) << "the ground test reads this height";
        EXPECT_FLOAT_EQ(CourseRig::Body()->Velocity.x, 0.0f);
        ExpectNear(PlayerRig::PlayerPosition(), kRespawn, "", 12.0f);
        CameraMachine* camera = FindCameraMachine(SteppedEngine::Find("Camera"));
        auto* follow = camera->FindCameraState<CameraFollowStateIdle>();
        EXPECT_FLOAT_EQ(follow->mYOffSet, 0.0f);
        EXPECT_FLOAT_EQ(follow->mMaxDistanceX, 125.0f);

        // A second flight from the respawn point ends the same way.
        course.rig.Step(5);
        // The hazard still lies where the first flight ended. It has to leave so that TouchHazard
        // makes a new contact in the second flight.
        CourseRig::Move("Spikes", {-5000.0f, 2000.0f, 0.0f});
        ASSERT_TRUE(course.TakeOff());
        course.TouchHazard();
        ASSERT_TRUE(course.StepUntil("PlayerIdle", 60));
        EXPECT_EQ(CourseRig::Body()->gravity, glm::vec2(0.0f, kGravity));
    }
}

// Holds one key per row and compares with hand-counted frames. The speed gains 40 a frame while
// below 250: six frames make 240, so the seventh still adds and gives 280. The angle turns 0.07 a
// frame: facing right, four steps make 0.28, still under 0.3, so a fifth gives 0.35 and the tilt
// stops there.
TEST(HoverBoardTest, TiltAndClimbPerFrame)
{
    struct Row
    {
        const char* what;
        bool facingRight;
        InputFrame input;
        int frames;
        // Signed. Facing left turns the step round, so seven frames of rising end at 7 x -0.07 =
        // -0.49.
        float angle;
        float velocityY;
    };
    const Row rows[] = {
        // Eight frames with the key down are seven frames held.
        {"rising facing right stops past 0.3", true, kRise, 8, 0.35f, 280.0f},
        {"diving facing right stops past -0.3", true, kDive, 8, -0.35f, -280.0f},
        // The limits test the signed angle: facing left, the step is negative and never reaches them.
        {"rising facing left", false, kRise, 8, -0.49f, 280.0f},
        {"diving facing left", false, kDive, 8, 0.49f, -280.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        CourseRig course;
        ASSERT_TRUE(course.rig.Started());
        // Set before the take-off, because the facing decides the sign of the tilt step.
        PlayerRig::Machine()->mFacingRight = row.facingRight;
        ASSERT_TRUE(course.TakeOff());
        course.rig.Step(row.frames, row.input);
        EXPECT_NEAR(CourseRig::Angle(), row.angle, 1e-4f);
        EXPECT_FLOAT_EQ(CourseRig::Body()->Velocity.y, row.velocityY) << "40 a frame while below 250";
        // Let go: back toward level by 10 and 0.01 per frame, the box whole again.
        course.rig.Step(1);
        // The speed decays toward zero from either side: 280 becomes 270, and -280 becomes -270.
        EXPECT_FLOAT_EQ(CourseRig::Body()->Velocity.y, row.velocityY > 0 ? row.velocityY - 10.0f : row.velocityY + 10.0f);
        EXPECT_NEAR(std::fabs(CourseRig::Angle()), std::fabs(row.angle) - 0.01f, 1e-4f);
        EXPECT_FLOAT_EQ(CourseRig::ColliderBox().y, 80.0f);
        EXPECT_EQ(PlayerRig::Animation(), "Tavik_Hoverboard/Tavik_Hoverboard_Idle");
    }
}

TEST(HoverBoardTest, HazardContactThatEndsRestartsTheDelay)
{
    CourseRig course;
    ASSERT_TRUE(course.rig.Started());
    ASSERT_TRUE(course.TakeOff());
    course.TouchHazard();
    course.rig.Step(13); // 0.2 s after the touch
    EXPECT_TRUE(CourseRig::Flight()->mHazardHit);
    CourseRig::Move("Spikes", {-5000.0f, 2000.0f, 0.0f});
    course.rig.Step(2);
    EXPECT_EQ(CourseRig::Flight()->mHazardObject, nullptr);
    EXPECT_TRUE(PlayerRig::Player()->GetComponent<SkeletonRenderable>()->IsVisible());
    // After this step 24 frames (0.4 s) have passed since the hazard left, but 37 frames (about
    // 0.62 s) since it was placed. The player can still be flying only if the 0.45 s started over
    // when the contact ended.
    course.rig.Step(22);
    EXPECT_EQ(PlayerRig::StateName(), "HoverBoardState") << "0.45 s count again from the end of the touch";
    // Ten more frames bring the count since the hazard left to 34, about 0.57 s, which is past the
    // delay.
    EXPECT_TRUE(course.StepUntil("PlayerIdle", 10));
}

TEST(HoverBoardTest, WallThrowsThePlayerBackThenRespawns)
{
    CourseRig course;
    ASSERT_TRUE(course.rig.Started());
    ASSERT_TRUE(course.TakeOff());
    const glm::vec3 at = PlayerRig::PlayerPosition();
    CourseRig::Move("Wall", {at.x + 45.0f, at.y, 0.0f});
    course.rig.Step(1);
    ASSERT_TRUE(CourseRig::Flight()->mBouncing);
    ExpectNear(CourseRig::Body()->Velocity, glm::vec2(-300.0f, 0.0f), "", 1.0f);
    EXPECT_EQ(PlayerRig::Animation(), "Tavik_Hoverboard/Tavik_Hoverboard_Down_Recuperation");
    // The throw-back has a lower and an upper bound: the flight state must survive these 11 frames
    // in all, and the respawn must come within the next ten.
    course.rig.Step(10);
    EXPECT_EQ(PlayerRig::StateName(), "HoverBoardState");
    EXPECT_TRUE(course.StepUntil("PlayerIdle", 10));
    ExpectNear(PlayerRig::PlayerPosition(), kRespawn, "", 12.0f);
}

TEST(HoverBoardTest, OffTriggerEndsTheFlightOnce)
{
    CourseRig course;
    ASSERT_TRUE(course.rig.Started());
    ASSERT_TRUE(course.TakeOff());
    MovementMachine* machine = PlayerRig::Machine();
    machine->mDashCharges = 1;
    // Taken before the step, so the expected x is one frame of flight forward and 200 back: 12.5 -
    // 200 = -187.5 from here.
    const glm::vec3 at = PlayerRig::PlayerPosition();
    CourseRig::Move("BoardOff", at);
    course.rig.Step(1);
    EXPECT_EQ(CourseRig::Body()->gravity, glm::vec2(0.0f, kGravity));
    EXPECT_EQ(SteppedEngine::Find("BoardOff")->GetComponent<Collider>()->TypeOfObject, PlayerRig::kWallGroup);
    EXPECT_NEAR(PlayerRig::PlayerPosition().x, at.x + 750.0f / 60.0f - 200.0f, 1.0f) << "five widths back";
    EXPECT_EQ(machine->mDashCharges, 3);
    course.rig.Step(1);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerDashingFast");

    // Touched again: nothing.
    machine->ChangeState("PlayerIdle");
    // Below the full three, so a second refill would show. The normal recharge takes over three
    // seconds and cannot add a charge in the four frames below.
    machine->mDashCharges = 1;
    // Two frames away let the old contact end, so that bringing the trigger back counts as a new
    // touch.
    CourseRig::Move("BoardOff", {5000.0f, 2000.0f, 0.0f});
    course.rig.Step(2);
    CourseRig::Move("BoardOff", PlayerRig::PlayerPosition());
    course.rig.Step(2);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
    EXPECT_EQ(machine->mDashCharges, 1);
}

TEST(HoverBoardTest, TriggerJsonHasOnlyItsOwnSortedKeys)
{
    Factory::Instance()->RegisterAll();
    Space space;
    GameObject* camera = space.CreateObject("Camera");
    camera->mUID = 4242;
    GameObject* host = space.CreateObject("Board");
    auto* trigger = static_cast<TriggerHoverBoard*>(host->AddComponent(Factory::Instance()->Create<TriggerHoverBoard>()));
    // The numbers all have exact float forms, such as 0.25 and 35.5, so the written JSON can be
    // compared for equality without a margin.
    const json stored = {{"Camera", {{"Name", "Camera"}, {"UID", 4242}}},
                         {"mFlyingSpeed", 600.0},
                         {"mMode", true},
                         {"mOrientation", 0.25},
                         {"mResetYvelocity", true},
                         {"mRespawnPosition", {-120.0, 35.5}}};
    trigger->FromJson(stored);
    // The camera is named in the JSON by name and UID; the pointer is compared only after this
    // call has resolved the pending reference.
    space.ResolvePendingReferences();
    EXPECT_EQ(trigger->mCamera, camera);
    json written;
    trigger->ToJson(written);
    EXPECT_EQ(written, stored);
    EXPECT_EQ(written.dump().find("mUID"), std::string::npos);

    RespawnHoverboard marker;
    marker.FromJson({{"mRespawnPosition", {7.0, -8.0}}});
    json markerJson;
    marker.ToJson(markerJson);
    EXPECT_EQ(markerJson, json({{"mRespawnPosition", {7.0, -8.0}}}));

    struct Bad
    {
        json value;
        const char* line;
    };
    const Bad bad[] = {
        {{{"mRespawnPosition", "far"}}, "\"mRespawnPosition\""},
        {{{"mRespawnPosition", {1.0}}}, "\"mRespawnPosition\""},
        {{{"mRespawnPosition", {1.0, "up"}}}, "\"mRespawnPosition\""},
        {{{"Camera", {{"Name", "Camera"}}}}, "\"Camera\" needs"},
        {{{"Camera", 5}}, "\"Camera\" needs"},
        {{{"mMode", 1}}, "\"mMode\""},
    };
    json withoutCamera = stored;
    withoutCamera.erase("Camera"); // an owner without a space links nothing
    for (const Bad& row : bad)
    {
        TriggerHoverBoard kept;
        kept.FromJson(stored);
        // The console keeps the lines of earlier rows, and three rows share the same text, so only
        // the difference counts. Taken after the good read, it measures the bad one alone.
        const size_t before = SteppedEngine::ConsoleLinesWith(row.line).size();
        kept.FromJson(row.value);
        EXPECT_EQ(SteppedEngine::ConsoleLinesWith(row.line).size(), before + 1) << row.value.dump();
        json again;
        kept.ToJson(again);
        // For the row with 1.0 and "up" this also means that x stays -120: a position that is only
        // half readable is not half applied.
        EXPECT_EQ(again, withoutCamera) << row.value.dump() << " keeps every field";
    }
    space.Shutdown();
}

TEST(HoverBoardTest, RespawnMarkerInspectorEditsItsPosition)
{
    RespawnHoverboard marker;
    InspectorFrames inspector([&marker] { return marker.Edit(); }); // "Y" is the last item
    // A frame with nothing typed must report no change; the typed edit after it must report one.
    EXPECT_FALSE(inspector.Frame());
    EXPECT_TRUE(inspector.TypeIntoLastItem("-35"));
    EXPECT_FLOAT_EQ(marker.mRespawnPosition.y, -35.0f);
    EXPECT_FLOAT_EQ(marker.mRespawnPosition.x, 0.0f);
}
