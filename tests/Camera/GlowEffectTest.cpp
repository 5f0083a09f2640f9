/*
 * Runs a level holding one glowing object through a stepped engine and checks how its scale and
 * position change per logic frame. The level text fixes the starting transform, the engine loads
 * it, and each check reads the transform back after stepping. The tests cover growth from several
 * starting scales, then the restart, where seeded random draws predict the new position.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/GlowEffect.h"
#include "Platform/Random.h"
#include "PropsLevel.h"
#include "Support/SteppedEngine.h"

namespace
{
using P = PropsLevel;

// Has no null check, so call it only once the engine has started with the glow level.
TransformComponent* GlowTransform()
{
    return SteppedEngine::Find("Glow")->GetComponent<TransformComponent>();
}

std::string GlowLevel(const glm::vec2& scale)
{
    return P::Level({P::Object("Glow", {P::Transform({5, 6, 7}, scale), P::Component("GlowEffect")})});
}
} // namespace

// One logic frame adds 50 along the starting scale's direction, whatever the frame time.
TEST(GlowEffect, GrowsAFixedStepAlongItsStartingScale)
{
    struct Case
    {
        glm::vec2 start;
        double frameTime;
        glm::vec2 afterOne;
    };
    // A diagonal step of length 50 adds 50 / sqrt(2), about 35.36, to each axis; {30, 40} has
    // length 50, so its step is {30, 40} itself.
    const float s = 50.0f / std::sqrt(2.0f);
    const std::vector<Case> cases = {
        {{10, 10}, 1.0 / 60.0, {10 + s, 10 + s}},
        {{10, 10}, 0.5, {10 + s, 10 + s}},
        {{30, 40}, 1.0 / 60.0, {60, 80}},
        // No direction to grow in: nothing changes, and no NaN appears.
        {{0, 0}, 1.0 / 60.0, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.start.x << ", " << c.start.y << " at " << c.frameTime);
        SteppedEngine engine("Glow.lvl", GlowLevel(c.start));
        ASSERT_TRUE(engine.Started());
        engine.Step(1, c.frameTime);
        engine.Step(1, c.frameTime);
        const glm::vec3 scale = GlowTransform()->GetWorldScale();
        // Two steps ran, so the one-step change counts twice: from 30 the width must reach 30 + 2
        // * 30 = 90.
        EXPECT_NEAR(scale.x, c.start.x + 2.0f * (c.afterOne.x - c.start.x), 1e-3f);
        EXPECT_NEAR(scale.y, c.start.y + 2.0f * (c.afterOne.y - c.start.y), 1e-3f);
        EXPECT_EQ(GlowTransform()->GetWorldPosition(), glm::vec3(5, 6, 7));
    }
}

// Past 1000 times its starting width it is back at its starting scale, at (r2 % 700 - 350,
// r1 % 450 - 200, -25) with r1 drawn first.
TEST(GlowEffect, RestartsAtItsStartingScaleInTheRandomBounds)
{
    SteppedEngine engine("Glow.lvl", GlowLevel({10, 10}));
    ASSERT_TRUE(engine.Started());
    engine.Step(1);
    const float s = 50.0f / std::sqrt(2.0f);
    for (unsigned seed : {1u, 2u, 77u, 4096u, 31337u})
    {
        SCOPED_TRACE(seed);
        Random::Seed(seed);
        const int r1 = Random::Next(), r2 = Random::Next();
        // Rewinds the generator so the restart draws the same r1 and r2; a draw by anything else
        // before it would break the match.
        Random::Seed(seed);
        // One step short of the limit: still growing.
        GlowTransform()->SetWorldScale({10000.0f - s - 1.0f, 10000.0f - s - 1.0f});
        engine.Step(1);
        ASSERT_LT(GlowTransform()->GetWorldScale().x, 10000.0f);
        ASSERT_GT(GlowTransform()->GetWorldScale().x, 9990.0f);
        // The width goes from about 9999 to 10034, past 1000 * 10, which triggers the restart.
        engine.Step(1);
        EXPECT_EQ(glm::vec2(GlowTransform()->GetWorldScale()), glm::vec2(10, 10));
        const glm::vec3 at = GlowTransform()->GetWorldPosition();
        EXPECT_EQ(at, glm::vec3(r2 % 700 - 350, r1 % 450 - 200, -25));
        // A non-negative draw % 700 is 0 to 699, so x stays within -350 to 349; a negative draw
        // could fall below that.
        EXPECT_GE(at.x, -350.0f);
        EXPECT_LE(at.x, 349.0f);
        EXPECT_GE(at.y, -200.0f);
        EXPECT_LE(at.y, 249.0f);
    }
}
