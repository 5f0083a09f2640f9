#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "EnemyKinds.h"
#include "Game/Enemies/TurretEnemyMachine.h"
#include "Game/Player/Health.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/RigidBody.h"
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Skeleton.h"
#include "Space/Space.h"

namespace
{
using json = nlohmann::json;

TurretEnemyMachine* Turret()
{
    return EnemyKinds::Machine<TurretEnemyMachine>(SteppedEngine::Find("Turret"), "TurretEnemyMachine");
}

// The turret 150 right of the player, its muzzle 155 from the player's middle; the range 100
// plus its width 80 covers that.
json TurretAt(json machine, float x = 150.0f)
{
    machine["Range"] = machine.value("Range", 100.0);
    machine["FireRate"] = machine.value("FireRate", 0.1);
    return EnemyKinds::Turret("Turret", 700, x, -40, machine);
}

struct Shot
{
    int frame;
    std::string state;
    int slot; // the pool slot fired
    int ammo; // rounds left after it
};

// Every bullet leaving the pool, frame by frame: a slot that goes from disabled to enabled.
std::vector<Shot> RecordShots(PlayerRig& rig, int frames)
{
    std::vector<Shot> shots;
    TurretEnemyMachine* turret = Turret();
    std::vector<bool> was(TurretEnemyMachine::kPoolSize, false);
    for (int frame = 0; frame < frames; ++frame)
    {
        rig.Step(1);
        for (size_t slot = 0; slot < TurretEnemyMachine::kPoolSize; ++slot)
        {
            const bool now = turret->mBullets[slot] && turret->mBullets[slot]->IsEnabled();
            if (now && !was[slot])
                shots.push_back({frame, turret->GetCurrentStateName(), static_cast<int>(slot), turret->Ammo});
            was[slot] = now;
        }
    }
    return shots;
}
} // namespace

// Normal mode from the defaults: two single shots, then the spread on slots 2 to 4 and a reload
// that fills the magazine to 4 again.
TEST(TurretTest, SingleShotsThenTheSpreadThenTheReload)
{
    PlayerRig rig(EnemyKinds::Place({TurretAt(json::object())}), EnemyKinds::Files());
    ASSERT_TRUE(rig.Started());
    ASSERT_NE(Turret(), nullptr);
    ASSERT_TRUE(Turret()->IsReady());
    EXPECT_EQ(Turret()->mMagazine, 4);
    const std::vector<Shot> shots = RecordShots(rig, 150);
    ASSERT_EQ(shots.size(), 5u);
    const Shot expected[] = {{0, "TurretEnemyShoot", 0, 3},
                             {0, "TurretEnemyShoot", 1, 2},
                             {0, "TurretEnemyShootCone", 2, 2},
                             {0, "TurretEnemyShootCone", 3, 2},
                             {0, "TurretEnemyShootCone", 4, 2}};
    for (size_t i = 0; i < shots.size(); ++i)
    {
        EXPECT_EQ(shots[i].state, expected[i].state) << i;
        EXPECT_EQ(shots[i].slot, expected[i].slot) << i;
    }
    EXPECT_EQ(shots[0].ammo, 3);
    EXPECT_EQ(shots[1].ammo, 2);
    EXPECT_EQ(shots[2].frame, shots[4].frame) << "the spread leaves at once";
    // The spread fans out: the second bullet's vertical speed is cut, the third's turned.
    const float vy = Turret()->ShootSpeed * Turret()->mAimDirection.y;
    EXPECT_NEAR(Turret()->mBullets[3]->GetComponent<RigidBody>()->Velocity.y, vy * 0.14943814f, 1e-4f);
    EXPECT_NEAR(Turret()->mBullets[4]->GetComponent<RigidBody>()->Velocity.y, vy * -0.8075581f, 1e-4f);
    EXPECT_EQ(Turret()->GetCurrentStateName(), "TurretEnemyReload");
    EXPECT_EQ(Turret()->mNextBullet, 0);
    int reloadFrames = 0;
    while (Turret()->GetCurrentStateName() == "TurretEnemyReload" && reloadFrames < 400)
    {
        rig.Step(1);
        ++reloadFrames;
    }
    EXPECT_GT(reloadFrames, 100) << "most of the 3 s reload is still ahead";
    EXPECT_EQ(Turret()->Ammo, 4);
    EXPECT_EQ(Turret()->GetCurrentStateName(), "TurretEnemyCheckForPlayer");
}

// Arena mode: three rounds whatever the file says, fired on three consecutive frames once the
// attack animation is near its end, then the reload.
TEST(TurretTest, ArenaBurstLeavesOnThreeConsecutiveFrames)
{
    PlayerRig rig(EnemyKinds::Place({TurretAt({{"ArenaMode", true}, {"Ammo", 7}})}), EnemyKinds::Files());
    ASSERT_TRUE(rig.Started());
    EXPECT_EQ(Turret()->Ammo, 3);
    EXPECT_EQ(Turret()->mMagazine, 3);
    EXPECT_EQ(Turret()->FindState("TurretEnemyShootCone"), nullptr);
    const std::vector<Shot> shots = RecordShots(rig, 90);
    ASSERT_GE(shots.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(shots[i].frame, shots[0].frame + static_cast<int>(i)) << i;
        EXPECT_EQ(shots[i].state, "TurretEnemyShoot") << i;
        EXPECT_EQ(shots[i].ammo, 2 - static_cast<int>(i)) << i;
    }
    EXPECT_EQ(Turret()->GetCurrentStateName(), "TurretEnemyReload");
}

// The range grows by the turret's width at every Initialize: 180 from the level, 260 after the
// final boss's rebuild, which also brings the base states back and the bullet speed to 800.
// Health is 5 whatever the file says; the head bone follows the aim angle.
TEST(TurretTest, InitializeSetsRangeHealthAndTheBoneFollowsTheAim)
{
    PlayerRig rig(EnemyKinds::Place({TurretAt(json::object())}), EnemyKinds::Files());
    ASSERT_TRUE(rig.Started());
    TurretEnemyMachine* turret = Turret();
    EXPECT_FLOAT_EQ(turret->Range, 180.0f);
    EXPECT_FLOAT_EQ(SteppedEngine::Find("Turret")->GetComponent<Health>()->mHealth, 5.0f);
    rig.Step(3);
    SkeletonRenderable* skeleton = SteppedEngine::Find("Turret")->GetComponent<SkeletonRenderable>();
    spine::Bone* head = skeleton->mSkeleton->findBone("Flower_Back_Piece");
    ASSERT_NE(head, nullptr);
    EXPECT_FLOAT_EQ(head->rotation, turret->mAimAngle);
    EXPECT_NE(turret->mAimAngle, 90.0f) << "the aim has left its start";

    turret->Shutdown();
    EXPECT_EQ(turret->GetCurrentState(), nullptr);
    rig.Step(1); // no state to run
    turret->mRebuild = true;
    turret->Initialize();
    EXPECT_FLOAT_EQ(turret->Range, 260.0f);
    EXPECT_FLOAT_EQ(turret->ShootSpeed, 800.0f);
    EXPECT_EQ(turret->GetCurrentStateName(), "TurretEnemyCheckForPlayer");
    for (const char* state : {"TurretEnemyReload", "TurretEnemyDie", "TurretEnemyReset", "PurificationState",
                              "TurretEnemyShoot", "TurretEnemyShootCone"})
        EXPECT_NE(turret->FindState(state), nullptr) << state;
    rig.Step(2);
}

// A wall between the muzzle and the player blocks every shot; a wall tagged "Shootable" does not.
TEST(TurretTest, AWallInTheLineOfFireHoldsTheShot)
{
    struct Row
    {
        bool shootable;
        size_t shots;
    };
    for (const Row& row : {Row{false, 0}, Row{true, 5}})
    {
        json wall = EnemyKinds::Block("Cover", 950, 75, -20, 20, 200, "Wall");
        if (row.shootable)
            wall["tags"].push_back("Shootable");
        PlayerRig rig(EnemyKinds::Place({TurretAt(json::object()), wall}), EnemyKinds::Files());
        ASSERT_TRUE(rig.Started());
        EXPECT_EQ(RecordShots(rig, 120).size(), row.shots) << row.shootable;
    }
}

// Beaten, the turret dies: after the death animation its pool and itself leave the level.
TEST(TurretTest, DeathRemovesThePoolAndTheTurret)
{
    PlayerRig rig(EnemyKinds::Place({TurretAt({{"FireRate", 100.0}}),
                                     EnemyKinds::PlayerHit("Sword", 900, 150, -40, 50, {{"Damage", 6.0}})}),
                  EnemyKinds::Files());
    ASSERT_TRUE(rig.Started());
    EXPECT_EQ(PlayerRig::ObjectsOfArchetype("Main", "Bullet").size(), TurretEnemyMachine::kPoolSize);
    rig.Step(2);
    EXPECT_EQ(Turret()->GetCurrentStateName(), "TurretEnemyDie");
    rig.Step(40);
    EXPECT_EQ(SteppedEngine::Find("Turret"), nullptr);
    EXPECT_TRUE(PlayerRig::ObjectsOfArchetype("Main", "Bullet").empty());
}

// Edge cases that must not break the turret: the aim point on the muzzle keeps the last
// direction (no NaN angle or speed), contacts while it has no state are ignored, and a pool slot
// whose bullet was destroyed is skipped.
TEST(TurretTest, AimOnTheMuzzleNoStateAndADestroyedBullet)
{
    // The player's middle is at (0, 0): a muzzle there has no direction to aim along.
    PlayerRig rig(EnemyKinds::Place({TurretAt({{"ShootingOffset_X", -150.0}, {"ShootingOffset_Y", 40.0}})}),
                  EnemyKinds::Files());
    ASSERT_TRUE(rig.Started());
    TurretEnemyMachine* turret = Turret();
    EXPECT_TRUE(std::isfinite(turret->ComputeAimAngle()));
    rig.Step(60);
    for (GameObject* bullet : turret->mBullets)
    {
        const glm::vec2 v = bullet->GetComponent<RigidBody>()->Velocity;
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
    EXPECT_TRUE(std::isfinite(turret->mAimAngle));

    GameObject* first = turret->mBullets[turret->mNextBullet];
    first->GetSpace()->DestroyObject(first);
    rig.Step(1);
    GameObject* fired = turret->FireBullet();
    ASSERT_NE(fired, nullptr);
    EXPECT_NE(fired, first);

    turret->Shutdown();
    turret->OnCollisionStarted(SteppedEngine::Find("Platform"));
    rig.Step(2);
    EXPECT_EQ(turret->GetNextState(), nullptr);
}
