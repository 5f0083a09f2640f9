/*
 * Flies bullets through a running test level and checks how each one ends: on a wall, on the
 * player, or by running out of life. BulletRig starts the level with a turret and creates bullets,
 * either parked for reuse or without a turret. Fire launches a parked bullet, StepUntilPutAway
 * runs frames until it is disabled, and ExpectPutAway checks that it is back home and ready for
 * another launch. The last test needs no level and covers JSON and cloning.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/BulletTimer.h"
#include "Physics/RigidBody.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/PlayerRig.h"

namespace
{
using json = nlohmann::json;

// The turret's x and y in the level below; a parked bullet waits here.
const glm::vec3 kHome{-300.0f, 100.0f, 0.0f};

// Without explosions the "GasExplosion" archetype is left out, which lets a test see what a bullet
// does when it cannot create them.
std::vector<json> BulletArchetypes(bool withExplosions = true)
{
    std::vector<json> archetypes = {PlayerRig::Archetype(
        "Bullet",
        {PlayerRig::Transform(1, 0, 0, 10, 10), PlayerRig::Body(2, 1.0f, 0.0f), PlayerRig::Box(3, PlayerRig::kEnemyGroup),
         PlayerRig::Component("BulletTimer", 4, {{"mLifeTime", 5.0}}),
         {{"_type", "Hitbox"}, {"Damage", 10.0}, {"Enemy", true}}},
        {"Enemy"})};
    if (withExplosions)
        archetypes.push_back(PlayerRig::Archetype("GasExplosion", {PlayerRig::Transform(1, 0, 0, 60, 60),
                                                                    PlayerRig::Component("GasExplosion", 2)}));
    return archetypes;
}

// The player rig with a "Turret" that owns pooled bullets, set up the way the turret does it.
class BulletRig
{
public:
    // The callback edits the level before it starts. The ledge and the enemy are removed, and the
    // turret must be in place because MakeBullet looks it up by name.
    explicit BulletRig(bool withExplosions = true)
        : rig(
              [](json& level) {
                  PlayerRig::RemoveObject(level, "Ledge");
                  PlayerRig::RemoveObject(level, "Enemy");
                  PlayerRig::AddObject(level, "Main",
                                       PlayerRig::Object("Turret", 950, 1, {PlayerRig::Transform(951, -300, 100, 40, 40)}));
              },
              true, BulletArchetypes(withExplosions))
    {
    }

    // A bullet as the turret pre-creates it: pooled (or not), disabled at home.
    BulletTimer* MakeBullet(bool pooled = true)
    {
        // Gives null when the archetype cannot be instantiated, so callers assert on the result.
        Space* space = Scene::Instance()->GetFirstSpace();
        GameObject* bullet = InstantiateArchetype("Bullet", space, kHome);
        if (!bullet)
            return nullptr;
        auto* timer = bullet->GetComponent<BulletTimer>();
        // Without these fields the bullet has no turret to return to and stays enabled, so it ages
        // from the next step.
        if (pooled)
        {
            timer->mTurret = SteppedEngine::Find("Turret");
            timer->mTransform = bullet->GetComponent<TransformComponent>();
            timer->mRigidBody = bullet->GetComponent<RigidBody>();
            timer->mHomePosition = kHome;
            bullet->SetEnabled(false);
        }
        return timer;
    }
    // Enabling comes first, then place and speed. The timer is not touched here: a bullet starts
    // its new life at zero because being put away has reset it.
    static void Fire(BulletTimer* bullet, const glm::vec3& from, const glm::vec2& velocity)
    {
        GameObject* object = bullet->GetOwner();
        object->SetEnabled(true);
        object->GetComponent<TransformComponent>()->SetWorldPosition(from);
        object->GetComponent<RigidBody>()->Velocity = velocity;
    }
    // Steps until the bullet is put away (disabled); false when that never happens.
    bool StepUntilPutAway(BulletTimer* bullet, int limit = 120)
    {
        // 120 frames are two seconds, less than the archetype's life of 5. A bullet put away
        // within the default limit has therefore hit something and not just aged out.
        for (int i = 0; i < limit && bullet->GetOwner()->IsEnabled(); ++i)
            rig.Step(1);
        return !bullet->GetOwner()->IsEnabled();
    }
    static size_t Explosions() { return PlayerRig::ObjectsOfArchetype("Main", "GasExplosion").size(); }

    PlayerRig rig;
};

// Everything a relaunch relies on: disabled, at home, at rest and with the timer at zero. The
// values are compared exactly, since they are set and not reached by movement.
void ExpectPutAway(const BulletTimer* bullet, const std::string& what)
{
    const GameObject* object = bullet->GetOwner();
    EXPECT_FALSE(object->IsEnabled()) << what;
    const glm::vec3 at = object->GetComponent<TransformComponent>()->GetWorldPosition();
    EXPECT_EQ(at, kHome) << what;
    EXPECT_EQ(object->GetComponent<RigidBody>()->Velocity, glm::vec2(0.0f)) << what;
    EXPECT_EQ(bullet->mTimer, 0.0f) << what;
}
} // namespace

// Fires the same bullet five times to show that nothing is left over from one flight to the next.
TEST(BulletTimerTest, PooledBulletCyclesBurstingOnTheWall)
{
    BulletRig bullets;
    ASSERT_TRUE(bullets.rig.Started());
    BulletTimer* bullet = bullets.MakeBullet();
    ASSERT_NE(bullet, nullptr);
    // The explosions already exist before the first shot and wait disabled.
    EXPECT_EQ(BulletRig::Explosions(), 3u);
    for (GameObject* explosion : bullet->mExplosions)
        EXPECT_FALSE(explosion->IsEnabled());

    // Parked, it does not age.
    bullets.rig.Step(30);
    EXPECT_EQ(bullet->mTimer, 0.0f);

    for (int cycle = 0; cycle < 5; ++cycle)
    {
        const std::string what = "cycle " + std::to_string(cycle);
        // Switched off again by the test, so finding them enabled later proves that this cycle's
        // hit did it.
        for (GameObject* explosion : bullet->mExplosions)
            explosion->SetEnabled(false);
        // 900 units a second to the left. Covering the 200 units from home to x = -500 takes about
        // 14 frames, well inside the limit.
        BulletRig::Fire(bullet, kHome, {-900.0f, 0.0f});
        ASSERT_TRUE(bullets.StepUntilPutAway(bullet)) << what;
        ExpectPutAway(bullet, what);
        for (GameObject* explosion : bullet->mExplosions)
        {
            EXPECT_TRUE(explosion->IsEnabled()) << what;
            // Home is at x = -300, so an explosion left at the turret would fail here.
            EXPECT_LT(explosion->GetComponent<TransformComponent>()->GetWorldPosition().x, -500.0f)
                << what << ": where the bullet met the wall";
        }
        // Still three after each hit, so the bullet reuses its explosions.
        EXPECT_EQ(BulletRig::Explosions(), 3u) << what << ": made once";
    }
}

TEST(BulletTimerTest, LifeEndsAtTheFirstEnabledUpdateWhenItIsNotPositive)
{
    struct Row
    {
        float life;
        // At 60 frames a second a life of 0.5 takes 30 frames. Zero and negative lives are over at
        // the first update.
        int frames; // enabled updates until put away
    };
    BulletRig bullets;
    ASSERT_TRUE(bullets.rig.Started());
    BulletTimer* bullet = bullets.MakeBullet();
    ASSERT_NE(bullet, nullptr);
    for (const Row& row : {Row{0.0f, 1}, Row{-1.0f, 1}, Row{0.5f, 30}})
    {
        bullet->mLifeTime = row.life;
        // Straight up, clear of everything.
        BulletRig::Fire(bullet, {-300.0f, 1000.0f, 0.0f}, {0.0f, 1.0f});
        int frames = 0;
        // The cap of 100 frames ends the loop if the bullet is never put away; the count then
        // misses the expected value.
        while (bullet->GetOwner()->IsEnabled() && frames < 100)
        {
            bullets.rig.Step(1);
            ++frames;
        }
        // One frame of tolerance, because adding 1/60 thirty times in floats may land just under
        // or over 0.5.
        EXPECT_NEAR(frames, row.frames, 1) << "life " << row.life;
        ExpectPutAway(bullet, "life " + std::to_string(row.life));
    }
}

TEST(BulletTimerTest, PlayerIsHitThroughItsMachineAndNothingBursts)
{
    BulletRig bullets;
    ASSERT_TRUE(bullets.rig.Started());
    BulletTimer* bullet = bullets.MakeBullet();
    ASSERT_NE(bullet, nullptr);
    // Starts to the left of the player and flies right.
    BulletRig::Fire(bullet, {-100.0f, -40.0f, 0.0f}, {900.0f, 0.0f});
    ASSERT_TRUE(bullets.StepUntilPutAway(bullet));
    ExpectPutAway(bullet, "after the hit");
    for (GameObject* explosion : bullet->mExplosions)
        EXPECT_FALSE(explosion->IsEnabled());
    // The state is read after one more frame, giving the player's machine time to switch.
    bullets.rig.Step(1);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerDamaged");
}

// With no turret there is no home to return to, so the end of its life removes the bullet from the
// space, and its explosions go with it.
TEST(BulletTimerTest, BulletWithoutTurretIsDestroyedWithItsExplosions)
{
    BulletRig bullets;
    ASSERT_TRUE(bullets.rig.Started());
    BulletTimer* bullet = bullets.MakeBullet(false);
    ASSERT_NE(bullet, nullptr);
    bullet->mLifeTime = 0.1f;
    GameObject* object = bullet->GetOwner();
    object->GetComponent<TransformComponent>()->SetWorldPosition({-300.0f, 1000.0f, 0.0f});
    // A life of 0.1 is about 6 frames; the other steps leave time for the removal. From here on
    // the object may be gone, so its pointer is just passed for lookup and not dereferenced.
    bullets.rig.Step(10);
    EXPECT_FALSE(Scene::Instance()->GetFirstSpace()->HoldsObject(object));
    EXPECT_EQ(BulletRig::Explosions(), 0u);
}

TEST(BulletTimerTest, MissingExplosionArchetypeCostsOneLine)
{
    BulletRig bullets(false);
    ASSERT_TRUE(bullets.rig.Started());
    BulletTimer* bullet = bullets.MakeBullet();
    ASSERT_NE(bullet, nullptr);
    // One line in all, not one for each of the three explosions.
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("\"GasExplosion\" is not loaded").size(), 1u);
    BulletRig::Fire(bullet, kHome, {-900.0f, 0.0f});
    // The bullet must still end properly when it has nothing to burst into.
    ASSERT_TRUE(bullets.StepUntilPutAway(bullet));
    ExpectPutAway(bullet, "without explosions");
}

TEST(BulletTimerTest, JsonIsTheLifeOnly)
{
    BulletTimer bullet;
    // "name" is a key of the base component; it is ignored, so the component keeps its own name.
    bullet.FromJson({{"mLifeTime", 2.5}, {"name", "Renamed"}});
    EXPECT_FLOAT_EQ(bullet.mLifeTime, 2.5f);
    EXPECT_EQ(bullet.GetName(), "BulletTimer") << "no base keys";
    json j;
    bullet.ToJson(j);
    // The running timer is not written, so a loaded bullet starts its life afresh.
    EXPECT_EQ(j, json({{"mLifeTime", 2.5}}));

    // The console may already hold such lines, so the check is that exactly one more appears.
    const size_t before = SteppedEngine::ConsoleLinesWith("\"mLifeTime\"").size();
    BulletTimer wrong;
    wrong.FromJson({{"mLifeTime", "long"}});
    // A value of the wrong type leaves the default of 5 in place.
    EXPECT_FLOAT_EQ(wrong.mLifeTime, 5.0f);
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("\"mLifeTime\"").size(), before + 1);

    // Unlike JSON, a clone takes the running timer along with the life.
    bullet.mTimer = 1.25f;
    IComp* copy = bullet.CloneComponent();
    auto* cloned = dynamic_cast<BulletTimer*>(copy);
    ASSERT_NE(cloned, nullptr);
    EXPECT_FLOAT_EQ(cloned->mTimer, 1.25f);
    EXPECT_FLOAT_EQ(cloned->mLifeTime, 2.5f);
    // The clone belongs to the caller.
    delete copy;
}
