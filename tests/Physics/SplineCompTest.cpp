/*
 * Tests the spline component first alone, for its curve, piece lengths, JSON form and clone, and
 * then as a rail that moves the camera. The playback tests build a real scene with a camera
 * machine and drive frames through SDL events, the input manager and each spline's Update, in that
 * order. Whether playback runs and how far it has come are static members shared by the splines,
 * so the fixture resets them around each test.
 */
#include <cmath>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/Console.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraMachine.h"
#include "Physics/SplineComp.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
// Takes flat points and sets z to 0, so the curve should stay in the plane. Lengths are not
// computed here; tests that need them call ComputeLengths themselves.
SplineComp MakeSpline(const std::vector<glm::vec2>& points)
{
    SplineComp spline;
    for (const glm::vec2& p : points)
        spline.AddPoint({p, 0.0f});
    return spline;
}

// The curve's length by many small chords, far finer than the component's 101 samples.
float FineLength(const SplineComp& spline, int piece)
{
    const int steps = 20000;
    float length = 0.0f;
    glm::vec3 previous = spline.GetPoint(static_cast<float>(piece));
    for (int i = 1; i <= steps; ++i)
    {
        // The factor keeps the last parameter below the next whole number, at 2.9999 for piece 2,
        // so that the samples stay within this piece. The sum is formed in double and narrowed
        // once, which avoids adding up a rounded step 20000 times.
        const double param = piece + static_cast<double>(i) / steps * 0.9999;
        const glm::vec3 current = spline.GetPoint(static_cast<float>(param));
        length += glm::distance(previous, current);
        previous = current;
    }
    return length;
}

// True when something was printed after the marker line.
bool PrintedSince(const char* marker)
{
    // Looks at the last line only: if that is still the marker, nothing has followed it. The
    // marker therefore has to be printed right before the action, and a message that repeated its
    // text would go unnoticed.
    const std::vector<std::string> lines = Console::Instance()->Lines();
    return !lines.empty() && lines.back().find(marker) == std::string::npos;
}

TEST(SplineComp, GetPointFollowsTheCurveAndStaysInRange)
{
    // Four points are the fewest that make a piece, and that piece runs between the two inner
    // ones, from (10, 5) to (20, -5). With three points there is no piece, and GetPoint answers
    // with the origin.
    const SplineComp four = MakeSpline({{0, 0}, {10, 5}, {20, -5}, {30, 0}});
    const SplineComp three = MakeSpline({{0, 0}, {10, 5}, {20, -5}});
    struct Case
    {
        const char* what;
        // A reference to one of the splines above, which have to outlive the table.
        const SplineComp& spline;
        float param;
        glm::vec3 expected;
        float tolerance;
    };
    const std::vector<Case> cases = {
        {"start of the piece is point 1", four, 0.0f, {10, 5, 0}, 1e-5f},
        {"just before the end is near point 2", four, 0.999f, {20, -5, 0}, 0.05f},
        {"past the end is clamped to the end", four, 7.0f, {20, -5, 0}, 1e-3f},
        {"negative is clamped to the start", four, -3.0f, {10, 5, 0}, 1e-5f},
        {"NaN is the start", four, std::nanf(""), {10, 5, 0}, 1e-5f},
        {"three points have no curve", three, 0.0f, {0, 0, 0}, 0.0f},
        {"three points, any parameter", three, 0.5f, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases)
    {
        const glm::vec3 p = c.spline.GetPoint(c.param);
        EXPECT_NEAR(p.x, c.expected.x, c.tolerance) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, c.tolerance) << c.what;
        EXPECT_EQ(p.z, 0.0f) << c.what;
    }
}

TEST(SplineComp, PieceLengthsMatchAFineIntegralAndSumToTheTotal)
{
    // Six points make three pieces. Piece k begins at point k + 1 and its length is stored in that
    // point, which is why the loop reads mPoints[k + 1] and the first point's length stays unused.
    SplineComp spline = MakeSpline({{0, 0}, {100, 40}, {220, -60}, {300, 80}, {420, 0}, {500, 30}});
    spline.mPoints[0].length = 99.0f; // carries no meaning and is left alone
    spline.ComputeLengths();
    ASSERT_EQ(spline.GetPieceCount(), 3);
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        const float fine = FineLength(spline, k);
        // The component adds up far fewer and longer chords, which cut the bends, so the two
        // lengths may differ by 0.2 percent.
        EXPECT_NEAR(spline.mPoints[k + 1].length, fine, fine * 2e-3f) << "piece " << k;
        sum += spline.mPoints[k + 1].length;
    }
    EXPECT_FLOAT_EQ(spline.mTotalLength, sum);
    EXPECT_EQ(spline.mPoints[0].length, 99.0f);

    // Fewer than four points compute nothing and keep the stored total.
    SplineComp short3 = MakeSpline({{0, 0}, {1, 1}, {2, 2}});
    short3.mTotalLength = 12.5f;
    short3.ComputeLengths();
    EXPECT_EQ(short3.mTotalLength, 12.5f);
}

TEST(SplineComp, JsonRoundTripAndCountsAboveTheArrays)
{
    SplineComp spline = MakeSpline({{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    spline.ComputeLengths();
    nlohmann::json j;
    spline.ToJson(j);
    EXPECT_EQ(j["Total Points: "], 4u);
    // Coordinates are stored flat, three to a point, so four points give 12 numbers beside four
    // distances.
    EXPECT_EQ(j["Points"]["Point"].size(), 12u);
    EXPECT_EQ(j["Points"]["Distance"].size(), 4u);
    SplineComp read;
    read.FromJson(j);
    ASSERT_EQ(read.mPoints.size(), 4u);
    EXPECT_FLOAT_EQ(read.mTotalLength, spline.mTotalLength);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(read.mPoints[i].x, spline.mPoints[i].x);
        EXPECT_EQ(read.mPoints[i].y, spline.mPoints[i].y);
        EXPECT_EQ(read.mPoints[i].length, spline.mPoints[i].length);
    }

    struct Case
    {
        const char* what;
        const char* json;
        size_t points;
        bool reported;
    };
    // The target starts with two points, which is why a missing count leaves 2. Otherwise the
    // smallest of the count, the whole coordinate triples and the distances decides: a count of 9
    // with six coordinates and three distances gives 2 points and a console line. Without a points
    // object the result is empty and nothing is printed.
    const std::vector<Case> cases = {
        {"no count keeps the points", R"({"Points": {"Point": [1,2,3], "Distance": [0]}})", 2, false},
        {"count 0 clears", R"({"Total Points: ": 0})", 0, false},
        {"count above both arrays", R"({"Total Points: ": 9, "Points": {"Point": [1,2,3,4,5,6], "Distance": [0,1,2]}})", 2, true},
        {"count above the distances", R"({"Total Points: ": 2, "Points": {"Point": [1,2,3,4,5,6], "Distance": [0]}})", 1, true},
        {"no points object", R"({"Total Points: ": 3})", 0, false},
    };
    for (const Case& c : cases)
    {
        SplineComp target = MakeSpline({{0, 0}, {1, 1}});
        Console::Instance()->Print("-- %s\n", c.what);
        target.FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(target.mPoints.size(), c.points) << c.what;
        EXPECT_EQ(PrintedSince(c.what), c.reported) << c.what;
    }
}

TEST(SplineComp, CloneCarriesThePoints)
{
    SplineComp spline = MakeSpline({{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    spline.ComputeLengths();
    // The clone comes back as the base type and belongs to the caller, so the cast checks its real
    // type and the delete goes through the base pointer.
    IComp* made = spline.CloneComponent();
    auto* copy = dynamic_cast<SplineComp*>(made);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->mPoints.size(), 4u);
    EXPECT_EQ(copy->mPoints[3].x, 7.0f);
    EXPECT_EQ(copy->mTotalLength, spline.mTotalLength);
    EXPECT_EQ(copy->mSelected, -1);
    delete made;
}

// A first space with a "Camera" whose brain holds an initialised camera machine; M is pressed
// through SDL's real event queue.
class SplinePlaybackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The events subsystem must be up before Frame can push key events.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
        Factory::Instance()->RegisterAll();
        SplineComp::sSplinePlaying = false;
        SplineComp::sSplineDistance = 0.0f;
        mSpace = Scene::Instance()->GetOrCreateSpace("Main");
        GameObject* camera = mSpace->CreateObject("Camera");
        mCamera = Factory::Instance()->Create<TransformComponent>();
        camera->AddComponent(mCamera);
        // A position on none of the test curves, so a camera still found here has not been moved.
        mCamera->SetWorldPosition({-1, -1, -1});
        auto* brain = Factory::Instance()->Create<BrainComponent>();
        camera->AddComponent(brain);
        auto* machine = Factory::Instance()->Create<CameraMachine>();
        brain->AddMachine(machine);
        // The owner and the camera's transform have to be in place before Initialize, since the
        // machine is expected to hold that very transform afterwards, as the assertion below
        // checks.
        machine->mOwner = camera;
        machine->Initialize();
        ASSERT_EQ(machine->mCameraTransform, mCamera);
    }
    void TearDown() override
    {
        // The scene is a singleton and outlives the fixture, so its objects would otherwise still
        // be there for the next test.
        Scene::Instance()->Clear();
        SplineComp::sSplinePlaying = false;
        SplineComp::sSplineDistance = 0.0f;
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // Computes the lengths once the points are complete. A test that wants a wrong total
    // overwrites it afterwards.
    SplineComp* AddSpline(const std::vector<glm::vec2>& points)
    {
        GameObject* object = mSpace->CreateObject("Rail");
        auto* spline = Factory::Instance()->Create<SplineComp>();
        object->AddComponent(spline);
        for (const glm::vec2& p : points)
            spline->AddPoint({p, 0.0f});
        spline->ComputeLengths();
        return spline;
    }
    // Plays one frame. The key event is queued first, Update then takes it in, the splines read
    // the resulting state, and EndFrame closes the frame only after they have run. A false pressM
    // sends a key release, so playback has to continue without the key being held.
    static void Frame(bool pressM, const std::vector<SplineComp*>& splines)
    {
        InputManager& input = *InputManager::Instance();
        SDL_Event event{};
        event.type = pressM ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = SDL_SCANCODE_M;
        SDL_PushEvent(&event);
        input.Update();
        for (SplineComp* spline : splines)
            spline->Update();
        input.EndFrame();
    }

    Space* mSpace = nullptr;
    TransformComponent* mCamera = nullptr;
};

TEST_F(SplinePlaybackTest, MStartsTheCameraOnTheCurveFiveUnitsAFrame)
{
    // Doubling the end points gives one straight piece along x from 0 to 1000.
    SplineComp* rail = AddSpline({{0, 0}, {0, 0}, {1000, 0}, {1000, 0}});
    Frame(false, {rail});
    EXPECT_FALSE(SplineComp::sSplinePlaying);
    EXPECT_EQ(mCamera->GetWorldPosition(), glm::vec3(-1, -1, -1));

    Frame(true, {rail});
    ASSERT_TRUE(SplineComp::sSplinePlaying);
    // The distance is already 5 while the camera is still at x = 0: a frame places the camera
    // first and advances afterwards. After twenty more frames the distance is 5 + 20 * 5 = 105.
    // The camera keeps z = 20 although the curve lies at z = 0.
    EXPECT_EQ(SplineComp::sSplineDistance, 5.0f);
    EXPECT_NEAR(mCamera->GetWorldPosition().x, 0.0f, 1e-3f);
    EXPECT_EQ(mCamera->GetWorldPosition().z, 20.0f);
    for (int i = 0; i < 20; ++i)
        Frame(false, {rail});
    EXPECT_EQ(SplineComp::sSplineDistance, 105.0f);
    EXPECT_GT(mCamera->GetWorldPosition().x, 50.0f);
    EXPECT_LT(mCamera->GetWorldPosition().x, 150.0f);
    EXPECT_EQ(mCamera->GetWorldPosition().z, 20.0f);
}

TEST_F(SplinePlaybackTest, TwoSplinesAdvanceTheSharedDistanceTwice)
{
    SplineComp* first = AddSpline({{0, 0}, {0, 0}, {1000, 0}, {1000, 0}});
    SplineComp* second = AddSpline({{0, 500}, {0, 500}, {1000, 500}, {1000, 500}});
    Frame(true, {first, second});
    Frame(false, {first, second});
    // Two frames of two splines at 5 units each. Had the second spline restarted the distance on
    // the same key press, the sum would be 15.
    EXPECT_EQ(SplineComp::sSplineDistance, 20.0f);
    EXPECT_NEAR(mCamera->GetWorldPosition().y, 500.0f, 1e-3f) << "the one updated last places the camera";
}

TEST_F(SplinePlaybackTest, BadLengthsNeverLeaveTheCurve)
{
    struct Case
    {
        const char* what;
        std::vector<glm::vec2> points;
        float total; // < 0: the computed total
        bool moves;
    };
    // The last row claims a total of 1000 for a curve of about 100 units, so the distance can run
    // past the last piece while the camera has to stay on the curve.
    const std::vector<Case> cases = {
        {"no total: the distance resets, the camera stays", {{0, 0}, {1, 1}, {2, 2}}, 0.0f, false},
        {"a zero-length piece first", {{0, 0}, {0, 0}, {0, 0}, {300, 0}, {300, 0}}, -1.0f, true},
        {"a total above the pieces", {{0, 0}, {0, 0}, {100, 0}, {100, 0}}, 1000.0f, true},
    };
    for (const Case& c : cases)
    {
        SplineComp::sSplinePlaying = false;
        SplineComp::sSplineDistance = 0.0f;
        mCamera->SetWorldPosition({-1, -1, -1});
        // Rails of earlier cases stay in the scene, but Frame updates only the one passed to it.
        SplineComp* rail = AddSpline(c.points);
        if (c.total >= 0.0f)
            rail->mTotalLength = c.total;
        Frame(true, {rail});
        // Together with the starting frame this is 101 frames, or 505 units at 5 each, enough to
        // pass the end of the longest rail here.
        for (int i = 0; i < 100; ++i)
        {
            Frame(false, {rail});
            const glm::vec3 at = mCamera->GetWorldPosition();
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << c.what << " frame " << i;
            // The distance may overshoot the total by one frame's step before it is dealt with,
            // but by no more.
            ASSERT_LE(SplineComp::sSplineDistance, std::max(rail->mTotalLength, 0.0f) + 5.0f) << c.what;
        }
        const glm::vec3 at = mCamera->GetWorldPosition();
        EXPECT_EQ(at != glm::vec3(-1, -1, -1), c.moves) << c.what;
        if (c.moves)
        {
            // One bound serves both moving cases, whose curves end at x = 300 and x = 100.
            EXPECT_TRUE(at.x >= -1e-3f && at.x <= 300.001f) << c.what;
        }
    }
}
} // namespace
