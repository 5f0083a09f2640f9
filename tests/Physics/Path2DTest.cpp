/*
 * Checks how a Path2D moves its owner between timed points, and how the points come through JSON
 * and cloning. A test fills the path with SetPoints, then either advances the frame time with Step
 * and reads the owner's position, or asks PositionAt for a given time. The path keeps its timer
 * and direction between updates, so successive Step calls in one test build on each other.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Physics/Path2D.h"

namespace
{
struct Point
{
    float time;
    glm::vec3 at;
};

// An owner with a transform and a path on it; frames are stepped with a fixed frame time.
class Path2DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mTransform = Factory::Instance()->Create<TransformComponent>();
        mObject.AddComponent(mTransform);
        mPath = Factory::Instance()->Create<Path2D>();
        mObject.AddComponent(mPath);
        mPath->Initialize();
        // No test point lies here, so an owner that was never moved can be told from one placed by
        // the path.
        mTransform->SetWorldPosition({-7, -7, -7});
    }
    // mPreviousDelta is read when the fixture is constructed, before any Step changes the shared
    // frame time.
    void TearDown() override { FRC::Instance()->mDeltaTime = mPreviousDelta; }
    void SetPoints(const std::vector<Point>& points)
    {
        mPath->mPoints.clear();
        for (const Point& p : points)
            mPath->AddPoint(p.time, p.at);
    }
    glm::vec3 Step(double dt)
    {
        FRC::Instance()->mDeltaTime = dt;
        mPath->Update();
        return mTransform->GetWorldPosition();
    }

    GameObject mObject;
    TransformComponent* mTransform = nullptr;
    Path2D* mPath = nullptr;
    double mPreviousDelta = FRC::Instance()->mDeltaTime;
};

TEST_F(Path2DTest, PingPongsBetweenTimedPoints)
{
    SetPoints({{0, {0, 0, 3}}, {2, {100, 50, 9}}});
    const glm::vec3 half = Step(1.0);
    EXPECT_FLOAT_EQ(half.x, 50.0f);
    EXPECT_FLOAT_EQ(half.y, 25.0f);
    EXPECT_EQ(half.z, 0.0f) << "interpolated points stand at depth 0";
    EXPECT_FALSE(mPath->mReturning);

    const glm::vec3 end = Step(1.01);
    EXPECT_EQ(end, glm::vec3(100, 50, 9)) << "past the last time: the whole last point";
    EXPECT_TRUE(mPath->mReturning);

    // The timer keeps its overshoot: 2.01 - 1.01 = 1.0 is half the way, x 50, where a timer cut to
    // 2 would give 49.5.
    const glm::vec3 back = Step(1.01);
    EXPECT_NEAR(back.x, 50.0f, 1e-3f);
    const glm::vec3 start = Step(5.0);
    EXPECT_EQ(start, glm::vec3(0, 0, 3)) << "at or below 0: the whole first point";
    EXPECT_EQ(mPath->mTimer, 0.0f);
    EXPECT_FALSE(mPath->mReturning);
}

TEST_F(Path2DTest, TimesOutOfOrderOrEqualNeverDivideByZero)
{
    struct Case
    {
        const char* what;
        std::vector<Point> points;
        float timer;
        glm::vec3 expected;
    };
    // The first neighbouring pair whose times enclose the timer wins. At 3.5 the times 0, 3, 1, 4
    // skip the pairs 0 to 3 and 3 to 1 and stop at 1 to 4: 10 + 30 * 2.5 / 3 = 35. With equal
    // times, 1.0 already ends the pair 0 to 1, so x is 10 and the equal pair is not divided by.
    const std::vector<Case> cases = {
        {"equal times: the later point", {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {1, {20, 5, 0}}, {2, {30, 0, 0}}}, 1.0f, {10, 0, 0}},
        {"all at one time", {{0, {0, 0, 0}}, {0, {5, 5, 0}}}, 0.0f, {0, 0, 0}},
        {"first time above 0: the first point", {{1, {4, 4, 4}}, {3, {8, 8, 8}}}, 0.5f, {4, 4, 4}},
        {"out of order, the first bracketing pair", {{0, {0, 0, 1}}, {3, {30, 0, 2}}, {1, {10, 0, 3}}, {4, {40, 0, 4}}}, 3.5f, {35, 0, 0}},
        {"descending, nothing brackets: the first point", {{3, {3, 3, 3}}, {2, {2, 2, 2}}, {1, {1, 1, 1}}, {4, {4, 4, 4}}}, 0.5f, {3, 3, 3}},
    };
    for (const Case& c : cases)
    {
        SetPoints(c.points);
        const glm::vec3 at = mPath->PositionAt(c.timer);
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << c.what;
        EXPECT_EQ(at, c.expected) << c.what;
    }
    // The equal pair is reached through a real update too.
    SetPoints({{0, {0, 0, 0}}, {1, {10, 0, 0}}, {1, {20, 5, 0}}, {2, {30, 0, 0}}});
    // PositionAt left the timer at 0, so this single step lands exactly on the shared time 1.
    const glm::vec3 at = Step(1.0);
    EXPECT_EQ(at, glm::vec3(10, 0, 0));
}

TEST_F(Path2DTest, OnePointDoesNothing)
{
    SetPoints({{0, {5, 5, 5}}});
    EXPECT_EQ(Step(0.5), glm::vec3(-7, -7, -7));
    EXPECT_EQ(mPath->mTimer, 0.0f);
}

TEST_F(Path2DTest, JsonReadsWhatTheArraysHoldAndTheLastTime)
{
    SetPoints({{0, {1, 2, 3}}, {1.5f, {4, 5, 6}}, {3, {7, 8, 9}}});
    nlohmann::json j;
    mPath->ToJson(j);
    EXPECT_EQ(j["Total Points: "], 3u);
    Path2D read;
    read.FromJson(j);
    ASSERT_EQ(read.mPoints.size(), 3u);
    EXPECT_EQ(read.mPoints[1].time, 1.5f);
    EXPECT_EQ(read.mPoints[2].z, 9.0f);
    EXPECT_EQ(read.mNextPointTime, 3.0f) << "the next mouse point continues after the last";

    struct Case
    {
        const char* what;
        const char* json;
        size_t points;
        float nextTime;
    };
    // Each target starts with one point, which tells a kept list from a replaced one. In the
    // second row six coordinates make only two points, so the third time is left out and the next
    // time is 2, not 4.
    const std::vector<Case> cases = {
        {"absent count keeps the points", R"({"Points": {"Point": [], "time": []}})", 1, 0.0f},
        {"count above the arrays", R"({"Total Points: ": 5, "Points": {"Point": [1,2,3,4,5,6], "time": [0, 2, 4]}})", 2, 2.0f},
        {"times of any number kind", R"({"Total Points: ": 3, "Points": {"Point": [0,0,0,1,1,1,2,2,2], "time": [false, 1, 2.5]}})", 3, 2.5f},
        {"arrays of the wrong kind", R"({"Total Points: ": 2, "Points": {"Point": 7, "time": "x"}})", 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        Path2D target;
        target.AddPoint(0.0f, {9, 9, 9});
        target.FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(target.mPoints.size(), c.points) << c.what;
        EXPECT_EQ(target.mNextPointTime, c.nextTime) << c.what;
    }
}

TEST_F(Path2DTest, CloneCarriesThePoints)
{
    SetPoints({{0, {1, 2, 3}}, {2, {4, 5, 6}}});
    // Differs from the last point's time, 2, so the clone must copy this field and not derive it
    // from the points.
    mPath->mNextPointTime = 3.0f;
    IComp* made = mPath->CloneComponent();
    auto* copy = dynamic_cast<Path2D*>(made);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->mPoints.size(), 2u);
    EXPECT_EQ(copy->mPoints[1].x, 4.0f);
    EXPECT_EQ(copy->mNextPointTime, 3.0f);
    delete made;
}
} // namespace
