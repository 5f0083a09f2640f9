#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/Laser.h"
#include "PropsLevel.h"
#include "Support/InspectorFrames.h"
#include "Support/SteppedEngine.h"

namespace
{
using P = PropsLevel;
using Json = nlohmann::json;

// Powers of two, so the timers add up exactly: 4 frames to grow, 2 to stay, 8 to shrink.
constexpr double kFrame = 1.0 / 64.0;

Json Tuning(double grow, double stay, double fade)
{
    return {{"maxScalex", 200.0}, {"maxScaley", 16.0}, {"growTime", grow}, {"stayTime", stay}, {"fadeTime", fade}};
}

std::string BeamLevel(const Json& tuning)
{
    return P::Level({P::Object("Beam", {P::Transform({100, 50, 3}, {10, 10}), P::Component("Laser", tuning)})});
}

Laser* Beam()
{
    return SteppedEngine::Find("Beam")->GetComponent<Laser>();
}

TransformComponent* BeamTransform()
{
    return SteppedEngine::Find("Beam")->GetComponent<TransformComponent>();
}

struct Frame
{
    float width, height, x;
};

void ExpectFrames(SteppedEngine& engine, const std::vector<Frame>& frames)
{
    for (size_t i = 0; i < frames.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "frame " << i + 1);
        engine.Step(1, kFrame);
        const glm::vec3 scale = BeamTransform()->GetWorldScale();
        EXPECT_FLOAT_EQ(scale.x, frames[i].width);
        EXPECT_FLOAT_EQ(scale.y, frames[i].height);
        EXPECT_FLOAT_EQ(BeamTransform()->GetWorldPosition().x, frames[i].x);
        EXPECT_FLOAT_EQ(BeamTransform()->GetWorldPosition().y, 50.0f);
        EXPECT_FLOAT_EQ(BeamTransform()->GetWorldPosition().z, 3.0f);
    }
}
} // namespace

// Grow, stay, shrink and the spent beam held at zero, frame by frame; an anchored beam keeps its
// back end where it was fired and goes back there at the end.
TEST(Laser, GrowsStaysShrinksAndIsHeldAtZero)
{
    struct Case
    {
        const char* name;
        bool anchored;
        bool facing;
        Json tuning;
        std::vector<Frame> frames;
    };
    const Json full = Tuning(0.0625, 0.03125, 0.125);
    const std::vector<Frame> shrink = {{200, 16, 0}, {200, 14, 0}, {200, 12, 0}, {200, 10, 0}, {200, 8, 0},
                                       {200, 6, 0},  {200, 4, 0},  {200, 2, 0},  {200, 0, 0}};
    auto run = [&](float step) {
        std::vector<Frame> frames;
        for (int k = 1; k <= 4; ++k)
            frames.push_back({50.0f * k, 4.0f * k, 100 + step * k});
        frames.push_back({200, 16, 100 + step * 4});
        for (Frame f : shrink)
            frames.push_back({f.width, f.height, 100 + step * 4});
        // Spent: back where it was fired when anchored, at zero size either way, and held there.
        frames.push_back({0, 0, 100});
        frames.push_back({0, 0, 100});
        return frames;
    };
    const std::vector<Case> cases = {
        {"anchored, facing +x", true, true, full, run(25.0f)},
        {"anchored, facing -x", true, false, full, run(-25.0f)},
        {"not anchored", false, true, full, run(0.0f)},
        // Zero times: full size in the first frame, gone the frame the stay ends.
        {"zero grow and fade", true, true, Tuning(0.0, 0.03125, 0.0),
         {{200, 16, 200}, {200, 16, 200}, {0, 0, 100}, {0, 0, 100}}},
        {"negative times", false, true, Tuning(-1.0, 0.0, -1.0), {{0, 0, 100}, {0, 0, 100}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SteppedEngine engine("Laser.lvl", BeamLevel(c.tuning));
        ASSERT_TRUE(engine.Started());
        engine.Step(1, kFrame);
        // Never fired: the object keeps its own size.
        EXPECT_EQ(glm::vec2(BeamTransform()->GetWorldScale()), glm::vec2(10, 10));
        Beam()->anchored = c.anchored;
        Beam()->facing = c.facing;
        Beam()->Fire();
        EXPECT_EQ(glm::vec2(BeamTransform()->GetWorldScale()), glm::vec2(0, 0));
        ExpectFrames(engine, c.frames);
    }
}

// Firing again while it shrinks starts over from zero size where the object now stands.
TEST(Laser, RefireWhileShrinkingRestartsAtTheCurrentPosition)
{
    SteppedEngine engine("Laser.lvl", BeamLevel(Tuning(0.0625, 0.03125, 0.125)));
    ASSERT_TRUE(engine.Started());
    engine.Step(1, kFrame);
    Beam()->Fire();
    engine.Step(8, kFrame);
    ASSERT_TRUE(Beam()->shrinking);
    ASSERT_FLOAT_EQ(BeamTransform()->GetWorldPosition().x, 200.0f);
    BeamTransform()->SetWorldPosition({300, 50, 3});
    Beam()->Fire();
    EXPECT_TRUE(Beam()->growing);
    EXPECT_FALSE(Beam()->shrinking);
    EXPECT_EQ(glm::vec2(BeamTransform()->GetWorldScale()), glm::vec2(0, 0));
    ExpectFrames(engine, {{50, 4, 325}});
    engine.Step(16, kFrame);
    EXPECT_EQ(BeamTransform()->GetWorldPosition(), glm::vec3(300, 50, 3));
}

// The five tuning keys only; defaults where a key is absent or not a number; a copy takes the
// tuning and starts idle, anchored and facing +x.
TEST(Laser, JsonAndCopy)
{
    struct Case
    {
        Json in;
        Json out;
    };
    const Json defaults = {{"maxScalex", 200.0}, {"maxScaley", 15.0}, {"growTime", 0.05f},
                           {"stayTime", 0.05f},  {"fadeTime", 0.3f}};
    const std::vector<Case> cases = {
        {Json::object(), defaults},
        {{{"name", "Other"}, {"mUID", 7}, {"maxScalex", 800.0}, {"fadeTime", "slow"}},
         {{"maxScalex", 800.0}, {"maxScaley", 15.0}, {"growTime", 0.05f}, {"stayTime", 0.05f}, {"fadeTime", 0.3f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.in.dump());
        Laser laser;
        laser.FromJson(c.in);
        Json out;
        laser.ToJson(out);
        EXPECT_EQ(out, c.out);
        laser.facing = false;
        laser.anchored = false;
        laser.growing = true;
        std::unique_ptr<IComp> copy(laser.CloneComponent());
        auto* clone = dynamic_cast<Laser*>(copy.get());
        ASSERT_NE(clone, nullptr);
        Json copied;
        clone->ToJson(copied);
        EXPECT_EQ(copied, c.out);
        EXPECT_TRUE(clone->facing);
        EXPECT_TRUE(clone->anchored);
        EXPECT_FALSE(clone->growing || clone->staying || clone->shrinking);
    }
}

// A laser fired before its Initialize (made at run time by a player state) finds its transform.
TEST(Laser, FireBeforeInitializeFindsItsTransform)
{
    GameObject object;
    auto* transform = Factory::Instance()->Create<TransformComponent>();
    object.AddComponent(transform);
    transform->SetWorldPosition({5, 6, 7});
    transform->SetWorldScale({10, 10});
    auto* laser = Factory::Instance()->Create<Laser>();
    object.AddComponent(laser);
    laser->Fire();
    EXPECT_EQ(glm::vec2(transform->GetWorldScale()), glm::vec2(0, 0));
    EXPECT_EQ(laser->mFirePosition, glm::vec3(5, 6, 7));
}

// The inspector answers an edit only once one has ended, not in every frame it is shown, so the
// editor's journal does not take a snapshot per frame.
TEST(Laser, InspectorReportsOnlyEndedEdits)
{
    Laser laser;
    InspectorFrames frames([&] { return laser.Edit(); });
    EXPECT_FALSE(frames.Frame());
    EXPECT_FALSE(frames.Frame());
    EXPECT_TRUE(frames.TypeIntoLastItem("0.75"));
    EXPECT_FLOAT_EQ(laser.fadeTime, 0.75f);
    EXPECT_FALSE(frames.Frame());
}
