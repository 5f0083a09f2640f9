/*
 * Checks that a crate goes when its shot flag is set, and what debris it leaves. Crate builds the
 * level JSON for both tests, and EnemyRig starts the level and steps it. Each test sets the flag
 * by hand through ShotReceiver, steps a frame and looks the crate up again by name, because a
 * pointer taken earlier must not be used once the object may be destroyed.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/Breakable.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Player/ShotReceiver.h"
#include "Physics/RigidBody.h"
#include "Support/EnemyRig.h"

namespace
{
using json = nlohmann::json;

// The 40 x 40 box is centred on (200, -60), so it covers x 180 to 220 and y -80 to -40; the debris
// checks rely on these numbers.
json Crate(bool withReceiver)
{
    json components = {EnemyRig::Transform(2001, 200.0f, -60.0f, 40.0f, 40.0f), EnemyRig::Component("Renderable", 2002),
                       EnemyRig::Component("Breakable", 2003)};
    if (withReceiver)
        components.push_back(EnemyRig::Component("ShotReceiver", 2004));
    return EnemyRig::Object("Crate", 2000, components, {"Shootable"});
}
} // namespace

// Shot: gone by the end of the frame; without a ShotReceiver it stays.
TEST(BreakableTest, ShotObjectIsGoneAfterAFrame)
{
    for (const bool withReceiver : {true, false})
    {
        SCOPED_TRACE(withReceiver);
        EnemyRig rig(std::vector<json>{Crate(withReceiver)});
        ASSERT_TRUE(rig.Started());
        GameObject* crate = EnemyRig::Find("Crate");
        ASSERT_NE(crate, nullptr);
        json written;
        crate->GetComponent<Breakable>()->ToJson(written);
        EXPECT_EQ(written.size(), 3u) << written.dump(); // name, enabled, mUID
        if (auto* receiver = crate->GetComponent<ShotReceiver>())
            receiver->SetHit(true);
        rig.Step();
        EXPECT_EQ(EnemyRig::Find("Crate") == nullptr, withReceiver);
        rig.Step(); // the flag stays set: nothing more happens
        EXPECT_EQ(EnemyRig::Find("Crate") == nullptr, withReceiver);
    }
}

// Shot, a crate bursts once into its debris pieces, spread over its box and flung upward and
// sideways like an enemy's debris; the flag staying set makes no more.
TEST(BreakableTest, AShotCrateBurstsIntoPiecesOnce)
{
    // The archetype has to be handed to the rig twice: as a file with its JSON and as a resource
    // under the same path with "./" in front.
    SteppedEngine::Extras debris;
    const std::string path = std::string("data/Archetypes/") + Breakable::kDebrisArchetype + ".archetype";
    debris.files.push_back({path, EnemyRig::Debris(Breakable::kDebrisArchetype).dump(4)});
    debris.resources.push_back("./" + path);
    EnemyRig rig(std::vector<json>{Crate(true)}, {}, debris);
    ASSERT_TRUE(rig.Started());
    EnemyRig::Find("Crate")->GetComponent<ShotReceiver>()->SetHit(true);
    rig.Step();
    ASSERT_EQ(EnemyRig::Find("Crate"), nullptr);
    const std::vector<GameObject*> pieces = EnemyRig::Spawned(Breakable::kDebrisArchetype);
    ASSERT_EQ(pieces.size(), static_cast<size_t>(Breakable::kDebrisPieces));
    for (GameObject* piece : pieces)
    {
        const glm::vec3 at = piece->GetComponent<TransformComponent>()->GetWorldPosition();
        EXPECT_LE(std::fabs(at.x - 200.0f), 20.0f) << "within the 40 x 40 crate";
        // Adding 60 gives the distance from the centre at y -60: a piece at y -45 is 15 away and
        // passes.
        EXPECT_LE(std::fabs(at.y + 60.0f), 20.0f) << "within the 40 x 40 crate";
        const glm::vec2 force = piece->GetComponent<RigidBody>()->Acceleration;
        EXPECT_NEAR(glm::length(force), EnemyRules::kDebrisForce, 1.0f);
        EXPECT_GE(force.y, -1.0f) << "upward or sideways";
    }
    rig.Step(2);
    EXPECT_EQ(EnemyRig::Spawned(Breakable::kDebrisArchetype).size(), static_cast<size_t>(Breakable::kDebrisPieces));
}
