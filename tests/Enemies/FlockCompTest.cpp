#include <cmath>

#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/FlockComp.h"
#include "Game/Enemies/FlyingEnemyMachine.h"
#include "Support/FlockGasRig.h"

namespace
{
using json = nlohmann::json;

TEST(FlockComp, Smoke)
{
    PlayerRig::SeedRandom(3);
    FlockGasRig rig(std::vector<json>{FlockGasRig::Flock("Flock", 900, 0, 200,
                                        {{"number_of_birds", 3}, {"width_range", 200.0}, {"height_range", 40.0},
                                         {"detect_radius", 300.0}, {"minimun_distance", 150.0},
                                         {"follow_range_width", 2000.0}, {"follow_range_height", 1000.0},
                                         {"starting_pos", {{"Position", {0.0, 0.0}}}}})});
    ASSERT_TRUE(rig.Started());
    rig.Enemies().HoldPlayerAt({0.0f, -40.0f});
    EXPECT_EQ(FlockGasRig::Birds().size(), 3u);
    for (int i = 0; i < 300; ++i)
    {
        rig.Step();
        FlockComp* flock = FlockGasRig::FlockOf("Flock");
        if (i % 10 == 0 && flock)
        {
            printf("%d det %d app %d fol %d ret %d tok %d centre %.1f %.1f |", i, flock->mDetected, flock->mApproaching,
                   flock->mFollowing, flock->mReturning, flock->mAttackToken, EnemyRig::PositionOf("Flock").x,
                   EnemyRig::PositionOf("Flock").y);
            for (GameObject* bird : FlockGasRig::Birds())
            {
                auto* m = FlockGasRig::BirdMachine(bird);
                auto p = bird->GetComponent<TransformComponent>()->GetWorldPosition();
                printf(" %s (%.0f %.0f)", m->GetCurrentStateName().c_str(), p.x, p.y);
            }
            printf("\n");
        }
    }
}
} // namespace
