/*
 * Steps an emitter at a fixed 60 Hz with a seeded random generator and inspects its particles
 * directly, without drawing. An Update emits from the free list and steps the live list; both
 * lists hold pointers into one pool that must not move. A dead particle returns to the free list
 * when looping, and otherwise drops out of both lists. The tests cover this bookkeeping, the order
 * of the random draws, emission shapes, motion, bouncing and cloning. The Scene, the frame timer
 * and the generator are shared singletons, so the fixture sets them up before each test.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Graphics/ParticleEmitter.h"
#include "Physics/Collider.h"
#include "Physics/SplineComp.h"
#include "Platform/Random.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr double kFrame = 1.0 / 60.0;
// Three different non-zero values, so that a dropped or swapped axis shows up in the positions.
const glm::vec3 kOwnerAt{100.0f, 50.0f, 3.0f};

// An emitter on an object of the scene's first space standing at kOwnerAt, stepped at 60 Hz.
class ParticleEmitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Factory::Instance()->RegisterAll();
        // A fixed seed makes the random lives, sizes and positions the same in each run.
        Random::Seed(1234);
        FRC::Instance()->mDeltaTime = kFrame;
        // Created before any other space, which makes it the scene's first one, the space
        // particles collide with.
        mSpace = Scene::Instance()->GetOrCreateSpace("Main");
        mObject = mSpace->CreateObject("Emitter");
        auto* transform = Factory::Instance()->Create<TransformComponent>();
        mObject->AddComponent(transform);
        transform->SetWorldPosition(kOwnerAt);
        mEmitter = Factory::Instance()->Create<ParticleEmitter>();
        mObject->AddComponent(mEmitter);
    }
    void TearDown() override
    {
        // Clearing the scene takes the object and its components with it, so neither pointer is
        // deleted here. A test that pulls its object out of the scene has to delete it itself.
        Scene::Instance()->Clear();
        FRC::Instance()->mDeltaTime = mPreviousDelta;
    }
    // Pools of n particles, no spread in velocity or size, switched on.
    void Prepare(int32_t n, bool looping = false)
    {
        // The count must be set before ResetPools, which fills the free list according to it.
        mEmitter->NumberOfParticles = n;
        mEmitter->Looping = looping;
        // Without spread, velocities and sizes can be compared with exact numbers. Other settings
        // are not touched, so they carry over from one case to the next within a test.
        mEmitter->mSettings.VelocityVariation = {0, 0};
        mEmitter->mSettings.SizeVariation = {0, 0};
        mEmitter->ResetPools();
        // Nothing is emitted here; that happens in the next Update or in a direct call to Emit.
        mEmitter->ActiveSystem = true;
    }
    GameObject* AddBlock(Space* space, const char* tag, glm::vec2 centre, glm::vec2 size)
    {
        GameObject* block = space->CreateObject(tag);
        auto* collider = Factory::Instance()->Create<Collider>();
        block->AddComponent(collider);
        collider->mTransform.SetWorldPosition({centre, 0.0f});
        collider->mTransform.SetWorldScale(size);
        // The tag decides whether particles react to the block at all, and on which axis they
        // bounce.
        block->AddTag(tag);
        return block;
    }
    // Every pointer of both lists into the pool, each once.
    void ExpectListsSound() const
    {
        std::set<const Particle*> seen;
        const Particle* begin = mEmitter->mPool.data();
        const Particle* end = begin + mEmitter->mPool.size();
        for (const auto* list : {&mEmitter->mFreeList, &mEmitter->mLiveList})
            for (const Particle* p : *list)
            {
                EXPECT_TRUE(p >= begin && p < end);
                EXPECT_TRUE(seen.insert(p).second) << "a particle in two places";
            }
        // Less than or equal, because particles that died without looping are in neither list.
        EXPECT_LE(static_cast<int32_t>(seen.size()), mEmitter->NumberOfParticles);
    }

    Space* mSpace = nullptr;
    GameObject* mObject = nullptr;
    ParticleEmitter* mEmitter = nullptr;
    // This initialiser runs when the fixture is constructed, before SetUp overwrites the value, so
    // it holds the delta that TearDown puts back.
    double mPreviousDelta = FRC::Instance()->mDeltaTime;
};

TEST_F(ParticleEmitterTest, NewEmitterHasTheDefaultsAndEmitsNothingUntilItsPoolsAreBuilt)
{
    const EmitterSettings& s = mEmitter->mSettings;
    EXPECT_EQ(mEmitter->GetName(), "ParticleEmitter");
    EXPECT_EQ(mEmitter->NumberOfParticles, 1000);
    EXPECT_EQ(s.Velocity, glm::vec3(0, 100, 0));
    EXPECT_EQ(s.VelocityVariation, glm::vec2(3, 1));
    EXPECT_EQ(s.BeginColors, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(s.SizeBegin, glm::vec2(20, 20));
    EXPECT_EQ(s.SizeVariation, glm::vec2(0.3f, 0.3f));
    EXPECT_FLOAT_EQ(s.RotationSpeed, 0.1f);
    EXPECT_EQ(s.LifeTime, 1.0f);
    EXPECT_EQ(s.Shape, EmitterShape::POINT);
    // The pool is larger than the default count of 1000, so the count can be changed without
    // reallocating the pool.
    EXPECT_EQ(mEmitter->mPool.size(), 5000u);
    const Particle fresh;
    EXPECT_EQ(fresh.mLife, 1.0f);
    EXPECT_EQ(fresh.mColor, glm::vec4(1));
    Particle reset = fresh;
    reset.mAge = 3.0f;
    reset.Reset();
    // Reset is not the same as a new particle: the life goes to 0, not back to the initial 1.
    EXPECT_EQ(reset.mLife, 0.0f);
    EXPECT_EQ(reset.mAge, 0.0f);
    EXPECT_EQ(reset.mBeginColor, glm::vec4(1));

    // Switched on, but with both lists still empty there is nothing to emit.
    mEmitter->ActiveSystem = true;
    mEmitter->Update();
    EXPECT_EQ(mEmitter->GetLiveCount(), 0);
    EXPECT_EQ(mEmitter->GetFreeCount(), 0);

    // Initialize twice: exactly the count free, none live, the pool never moved.
    const Particle* pool = mEmitter->mPool.data();
    mEmitter->NumberOfParticles = 40;
    mEmitter->Initialize();
    mEmitter->Update();
    // The second call must start over: 40 free particles, not 80, and none still listed as live
    // after the Update in between.
    mEmitter->Initialize();
    EXPECT_EQ(mEmitter->GetFreeCount(), 40);
    EXPECT_EQ(mEmitter->GetLiveCount(), 0);
    EXPECT_EQ(mEmitter->mPool.data(), pool);
    ExpectListsSound();
}

TEST_F(ParticleEmitterTest, ABurstWithoutLoopingAndAConstantCountWithIt)
{
    struct Case
    {
        const char* what;
        bool looping;
    };
    for (const Case& c : {Case{"burst", false}, Case{"looping", true}})
    {
        Prepare(10, c.looping);
        mEmitter->Update();
        EXPECT_EQ(mEmitter->GetLiveCount(), 10) << c.what << ": the first update emits every free particle";
        EXPECT_EQ(mEmitter->GetFreeCount(), 0) << c.what;
        // A lifetime of one second: after 90 frames every particle has died at least once.
        for (int frame = 0; frame < 90; ++frame)
        {
            mEmitter->Update();
            if (c.looping)
            {
                // When looping, a dead particle goes back to the free list to be emitted again, so
                // the two lists together keep all 10. The assertion stops at the first frame that
                // loses or duplicates one.
                ASSERT_EQ(mEmitter->GetLiveCount() + mEmitter->GetFreeCount(), 10) << "frame " << frame;
            }
            ExpectListsSound();
        }
        if (!c.looping)
        {
            // Without looping, dead particles are put on neither list, so the burst cannot start
            // again until the pools are reset.
            EXPECT_EQ(mEmitter->GetLiveCount(), 0) << "all parked";
            EXPECT_EQ(mEmitter->GetFreeCount(), 0);
            // The emitter does not switch itself off once the burst is over.
            EXPECT_TRUE(mEmitter->ActiveSystem);
        }
    }
}

TEST_F(ParticleEmitterTest, AParticleThatDiesLeavesTheNextOneSteppedInTheSameUpdate)
{
    Prepare(3);
    mEmitter->Update();
    ASSERT_EQ(mEmitter->GetLiveCount(), 3);
    Particle* first = mEmitter->mLiveList[0];
    Particle* second = mEmitter->mLiveList[1];
    first->mLife = 0.0f; // dies at its next step
    // Long enough to survive the step, whatever life it drew at random.
    second->mLife = 100.0f;
    const float ageBefore = second->mAge;
    // No emission during the next Update, so the live list can change only through deaths.
    mEmitter->ActiveSystem = false;
    mEmitter->Update();
    ASSERT_EQ(mEmitter->GetLiveCount(), 2);
    // Removing the first particle moves the second to index 0. A loop that advanced its index
    // anyway would skip it, and the age check below would then find it one frame short.
    EXPECT_EQ(mEmitter->mLiveList[0], second) << "order kept";
    EXPECT_FLOAT_EQ(second->mAge, ageBefore + static_cast<float>(kFrame));
}

TEST_F(ParticleEmitterTest, AlphaIsTheAgeOverTheLifeTime)
{
    Prepare(50);
    // Set before the Update that emits, because the random lives are drawn from it at that moment.
    mEmitter->mSettings.LifeTime = 2.0f;
    mEmitter->Update();
    for (const Particle* p : mEmitter->mLiveList)
        EXPECT_EQ(p->mColor.a, 0.0f) << "transparent in its first frame";
    mEmitter->ActiveSystem = false;
    float highest = 0.0f;
    // 150 frames are 2.5 seconds, longer than the lifetime of 2, so the loop sees each particle to
    // its end.
    for (int frame = 0; frame < 150; ++frame)
    {
        // Ages are noted before the step because alpha is computed from the age before it is
        // advanced. A particle aged 0.5 s gets alpha 0.5 / 2 = 0.25 in the step that ages it
        // further.
        std::vector<std::pair<const Particle*, float>> ages;
        for (const Particle* p : mEmitter->mLiveList)
            ages.emplace_back(p, p->mAge);
        mEmitter->Update();
        for (const auto& [p, age] : ages)
            if (p->mAge > age) // stepped, not dead
            {
                EXPECT_NEAR(p->mColor.a, age / 2.0f, 1e-6f);
                // Alpha is divided by the emitter's lifetime, not by the particle's own life. A
                // particle that lives 1 s out of 2 therefore disappears at about 0.5 and never
                // becomes opaque.
                EXPECT_LE(p->mColor.a, p->mLife / 2.0f + 1e-6f);
                highest = std::max(highest, p->mColor.a);
            }
    }
    // Above 0.5 means that some particle lived longer than 1 s, so the random lives do use the
    // upper half of the range.
    EXPECT_GT(highest, 0.5f) << "lives run up to the lifetime";

    // The lifetime set to 0 while particles live: the end values, never NaN.
    Prepare(5);
    mEmitter->Update();
    mEmitter->mSettings.LifeTime = 0.0f;
    // The particles' own lives are raised so that all five survive the next step; otherwise the
    // checks below might have nothing to look at.
    for (Particle* p : mEmitter->mLiveList)
        p->mLife = 10.0f;
    mEmitter->Update();
    for (const Particle* p : mEmitter->mLiveList)
    {
        // With a lifetime of 0 the age cannot be divided by it, so the particle counts as being at
        // its end: full alpha and the end size.
        EXPECT_EQ(p->mColor.a, 1.0f);
        EXPECT_EQ(p->mSize, p->mSizeEnd);
    }
}

TEST_F(ParticleEmitterTest, TheInitialDrawsComeInTheirOrder)
{
    EmitterSettings& s = mEmitter->mSettings;
    s.VelocityVariation = {4, 8};
    s.SizeVariation = {2, 6};
    s.LifeTime = 3.0f;
    s.gravity_acceleration = 9.0f;
    Random::Seed(77);
    float u[5];
    // Repeats the emitter's scaling of a raw draw, which maps 32767 to 1, so the expected values
    // below can be worked out from the same seed.
    for (float& value : u)
        value = static_cast<float>(Random::Next()) * (1.0f / 32767.0f);
    // The draw after the five expected ones. Meeting it again after InitParticle proves that
    // exactly five were used.
    const int sixth = Random::Next();
    // Seeding again replays the same sequence for the emitter.
    Random::Seed(77);
    Particle p;
    mEmitter->InitParticle(p);
    // A draw of 0.25 gives half of pi. The expected value repeats the same mix of double and float
    // steps and the same shortened constant, so that rounding agrees.
    EXPECT_FLOAT_EQ(p.mRotation, static_cast<float>(static_cast<double>(2.0f * u[0]) * 3.1415923));
    // The spread is centred: with a variation of 4, draws from 0 to 1 add between -2 and +2.
    EXPECT_FLOAT_EQ(p.mVelocity.x, 0.0f + (u[1] - 0.5f) * 4.0f);
    EXPECT_FLOAT_EQ(p.mVelocity.y, 100.0f + (u[2] - 0.5f) * 8.0f);
    // The life is a plain share of the lifetime, so it can be anything from 0 to 3 seconds.
    EXPECT_FLOAT_EQ(p.mLife, u[3] * 3.0f);
    EXPECT_FLOAT_EQ(p.mSizeBegin.x, 20.0f + (u[4] - 0.5f) * 2.0f);
    // A draw of 1 gives sizes of 21 and 23: one random number, scaled by each axis's own
    // variation.
    EXPECT_FLOAT_EQ(p.mSizeBegin.y, 20.0f + (u[4] - 0.5f) * 6.0f) << "one draw for both axes";
    EXPECT_EQ(p.mAge, 0.0f);
    EXPECT_EQ(p.mGravity, 9.0f);
    EXPECT_EQ(Random::Next(), sixth) << "exactly five draws";
}

TEST_F(ParticleEmitterTest, ShapesPlaceTheirParticles)
{
    const glm::vec2 offset{10, -4};
    // (100, 50) + 2 * (10, -4) = (120, 42). A point or a line uses the offset once and starts from
    // (110, 46), which the table writes as the centre minus the offset.
    const glm::vec2 centre = glm::vec2(kOwnerAt) + 2.0f * offset; // the shapes sit at twice the offset
    struct Case
    {
        const char* what;
        int32_t shape;
        bool fill;
        // True when the particle's (x, y) is where this shape puts it.
        bool (*placed)(glm::vec2 p, glm::vec2 centre);
    };
    const std::vector<Case> cases = {
        {"POINT at the owner plus the offset", EmitterShape::POINT, false,
         [](glm::vec2 p, glm::vec2 c) { return glm::all(glm::equal(p, c - glm::vec2(10, -4))); }},
        {"RECT outline", EmitterShape::RECT, false,
         [](glm::vec2 p, glm::vec2 c) {
             // Distances from the centre: the rectangle of 60 by 20 reaches 30 sideways and 10 up
             // or down.
             const glm::vec2 d = glm::abs(p - c);
             // On the outline, one distance equals its half size while the other stays within its
             // own.
             const bool onSide = std::fabs(d.x - 30.0f) < 1e-3f && d.y <= 10.0f + 1e-3f;
             const bool onTop = std::fabs(d.y - 10.0f) < 1e-3f && d.x <= 30.0f + 1e-3f;
             return onSide || onTop;
         }},
        {"RECT filled", EmitterShape::RECT, true,
         [](glm::vec2 p, glm::vec2 c) {
             const glm::vec2 d = glm::abs(p - c);
             return d.x <= 30.0f + 1e-3f && d.y <= 10.0f + 1e-3f;
         }},
        {"CIRCLE with angles (0, 0) on its right", EmitterShape::CIRCLE, false,
         [](glm::vec2 p, glm::vec2 c) { return glm::length(p - (c + glm::vec2(25, 0))) < 1e-3f; }},
        {"CIRCLE filled with angles (0, 0) between centre and right", EmitterShape::CIRCLE, true,
         [](glm::vec2 p, glm::vec2 c) { return std::fabs(p.y - c.y) < 1e-3f && p.x >= c.x - 1e-3f && p.x <= c.x + 25.001f; }},
        {"ELLIPSE on its radii", EmitterShape::ELLIPSE, false,
         [](glm::vec2 p, glm::vec2 c) {
             // Dividing by the radii turns the ellipse into a unit circle, so a point on it has a
             // squared length of 1.
             const glm::vec2 q = (p - c) / glm::vec2(40, 5);
             return std::fabs(glm::dot(q, q) - 1.0f) < 1e-3f;
         }},
        {"LINE between its ends", EmitterShape::LINE, false,
         [](glm::vec2 p, glm::vec2 c) {
             const glm::vec2 q = p - (c - glm::vec2(10, -4)); // the line is relative to owner + offset
             // The line runs from (0, 0) to (50, 100), so y is twice x and x stays between 0 and
             // 50.
             return std::fabs(q.y - 2.0f * q.x) < 1e-2f && q.x >= -1e-3f && q.x <= 50.001f;
         }},
        {"SPLINE without a spline is a point", EmitterShape::SPLINE, false,
         [](glm::vec2 p, glm::vec2 c) { return glm::all(glm::equal(p, c - glm::vec2(10, -4))); }},
    };
    for (const Case& c : cases)
    {
        Prepare(200);
        EmitterSettings& s = mEmitter->mSettings;
        s.Shape = c.shape;
        s.FillCircle = c.fill;
        s.InitialOffset = offset;
        s.RectSize = {60, 20};
        s.Radius = 25.0f;
        s.EllipseSize = {40, 5};
        // The ellipse gets a full turn of 2 pi to spread over. The circle gets no range at all,
        // which pins each particle to angle 0 and makes its expected place exact.
        s.CircularRot = c.shape == EmitterShape::ELLIPSE ? glm::vec2(6.2831853f, 0) : glm::vec2(0, 0);
        s.LineStart = {0, 0};
        s.LineEnd = {50, 100};
        // Called directly instead of through Update, so the particles have not been moved by a
        // step and stand where the shape put them.
        mEmitter->Emit();
        ASSERT_EQ(mEmitter->GetLiveCount(), 200) << c.what;
        int onOutline = 0;
        for (const Particle* p : mEmitter->mLiveList)
        {
            ASSERT_TRUE(c.placed(glm::vec2(p->mPosition), centre)) << c.what << " at " << p->mPosition.x << ", " << p->mPosition.y;
            EXPECT_EQ(p->mPosition.z, kOwnerAt.z) << c.what;
            // Emission has to set the drawn position too, or a particle would appear in its old
            // place for one frame.
            EXPECT_EQ(p->mDrawPosition, p->mPosition) << c.what;
            const glm::vec2 d = glm::abs(glm::vec2(p->mPosition) - centre);
            // Adds 1 for a particle that lies on the line of a side. A filled rectangle should hit
            // that only by chance, hence the limit of 20 out of 200.
            onOutline += std::fabs(d.x - 30.0f) < 1e-3f || std::fabs(d.y - 10.0f) < 1e-3f;
        }
        if (c.shape == EmitterShape::RECT && c.fill)
        {
            EXPECT_LT(onOutline, 20) << "a filled rectangle is not its outline";
        }
    }
}

TEST_F(ParticleEmitterTest, SplineShapePlacesParticlesOnTheOwnersCurve)
{
    auto* spline = Factory::Instance()->Create<SplineComp>();
    // The spline sits on the same object as the emitter, which is where the emitter looks for it.
    mObject->AddComponent(spline);
    Prepare(100);
    mEmitter->mSettings.Shape = EmitterShape::SPLINE;
    mEmitter->mSettings.InitialOffset = {0, 7};
    // Three points: no curve, the particle stays where it was (the origin), then the offset.
    for (const glm::vec2 p : {glm::vec2(0, 0), glm::vec2(100, 0), glm::vec2(200, 0)})
        spline->AddPoint({p, 0});
    mEmitter->Emit();
    // The owner's position is not added for this shape: a point emitter would have placed them
    // around (100, 57).
    for (const Particle* p : mEmitter->mLiveList)
        ASSERT_EQ(p->mPosition, glm::vec3(0, 7, 0));

    // With four points there is a curve, running between the two inner ones at x = 100 and x =
    // 200.
    spline->AddPoint({300, 0, 0});
    Prepare(100);
    mEmitter->Emit();
    for (const Particle* p : mEmitter->mLiveList)
    {
        ASSERT_NEAR(p->mPosition.y, 7.0f, 1e-3f);
        ASSERT_GE(p->mPosition.x, 100.0f - 1e-3f);
        ASSERT_LE(p->mPosition.x, 200.0f + 1e-3f);
        // Here z comes from the curve, not from the owner, which stands at z = 3.
        EXPECT_EQ(p->mPosition.z, 0.0f);
    }
}

TEST_F(ParticleEmitterTest, VelocityMovesAPointParticleAndGravityPullsIt)
{
    struct Case
    {
        const char* what;
        bool physics;
        float gravity;
        float expectedVy;
    };
    // The plain case sets a gravity as well, to show that it is ignored while physics is off. With
    // physics on, two steps take 60 / 60 = 1 each, leaving 98.
    const std::vector<Case> cases = {
        {"plain", false, 50.0f, 100.0f},
        {"gravity", true, 60.0f, 100.0f - 60.0f * static_cast<float>(kFrame) * 2.0f},
    };
    for (const Case& c : cases)
    {
        Prepare(1);
        mEmitter->mSettings.using_physics = c.physics;
        mEmitter->mSettings.gravity_acceleration = c.gravity;
        mEmitter->mSettings.InitialOffset = {5, 6};
        mEmitter->mSettings.LifeTime = 1000.0f;
        mEmitter->Update();
        // The first Update already steps the particle it emits, so two calls make two steps.
        mEmitter->Update();
        ASSERT_EQ(mEmitter->GetLiveCount(), 1) << c.what;
        const Particle& p = *mEmitter->mLiveList[0];
        EXPECT_NEAR(p.mVelocity.y, c.expectedVy, 1e-3f) << c.what;
        EXPECT_NEAR(p.mPosition.x, kOwnerAt.x + 5.0f, 1e-4f) << c.what;
        if (!c.physics)
        {
            // 50 + 6 from the owner and the offset, plus two steps of 100 / 60, gives about 59.33.
            EXPECT_NEAR(p.mPosition.y, kOwnerAt.y + 6.0f + 200.0f * static_cast<float>(kFrame), 1e-3f) << c.what;
        }
    }
}

TEST_F(ParticleEmitterTest, ParticlesBounceOffWallsAndPlatformsOfTheFirstSpaceOnly)
{
    // Created after the fixture's space, so it is not the first one, and its blocks must have no
    // effect.
    Space* second = Scene::Instance()->GetOrCreateSpace("Second");
    struct Case
    {
        const char* what;
        Space* space;
        const char* tag;
        bool physics;
        glm::vec3 velocity;
    };
    const float dt = static_cast<float>(kFrame);
    // Starting from (30, 60), a wall gives x = -42 and a platform y = -48, with the other axis
    // unchanged. With physics on, gravity is applied before the bounce: (60 - 10 / 60) * -0.8 is
    // about -47.87.
    const std::vector<Case> cases = {
        {"a wall turns x back, 1.4 times", mSpace, "Wall", false, {-1.4f * 30.0f, 60.0f, 0}},
        {"a platform turns y back, 0.8 times", mSpace, "Platform", false, {30.0f, -0.8f * 60.0f, 0}},
        {"with gravity too", mSpace, "Platform", true, {30.0f, -0.8f * (60.0f - 10.0f * dt), 0}},
        {"an untagged block is nothing", mSpace, "Crate", false, {30.0f, 60.0f, 0}},
        {"another space's wall is nothing", second, "Wall", false, {30.0f, 60.0f, 0}},
    };
    for (const Case& c : cases)
    {
        // Placed right on the owner, so the particle starts inside the block and touches it in its
        // first step.
        GameObject* block = AddBlock(c.space, c.tag, glm::vec2(kOwnerAt), {40, 40});
        Prepare(1);
        EmitterSettings& s = mEmitter->mSettings;
        s.using_collisions = true;
        s.using_physics = c.physics;
        s.gravity_acceleration = 10.0f;
        s.Velocity = {30, 60, 0};
        s.LifeTime = 1000.0f;
        // A single step only, because a particle still inside the block could be turned back again
        // by a second one.
        mEmitter->Update();
        ASSERT_EQ(mEmitter->GetLiveCount(), 1) << c.what;
        const Particle& p = *mEmitter->mLiveList[0];
        EXPECT_NEAR(p.mVelocity.x, c.velocity.x, 1e-3f) << c.what;
        EXPECT_NEAR(p.mVelocity.y, c.velocity.y, 1e-3f) << c.what;
        // Blocks can be destroyed between updates, as happens just below, so no candidate may be
        // kept until the next one.
        EXPECT_TRUE(mEmitter->mCollisionCandidates.empty()) << "emptied within the update";
        c.space->DestroyObject(block);
        // Lets the space carry out the destruction, so the next case does not meet this block as
        // well.
        c.space->Update();
    }
}

TEST_F(ParticleEmitterTest, WithoutAFirstSpaceParticlesStillMoveAndOneLineSaysWhy)
{
    Prepare(1);
    mEmitter->mSettings.using_collisions = true;
    mEmitter->mSettings.LifeTime = 1000.0f;
    // The object leaves the scene; the emitter still steps.
    mSpace->RemoveObject(mObject);
    // The object must not keep pointing at a space that the next line destroys.
    mObject->SetSpace(nullptr);
    Scene::Instance()->Clear();
    mEmitter->Update();
    const std::vector<std::string> lines = Console::Instance()->Lines();
    ASSERT_FALSE(lines.empty());
    // The warning is looked for in the newest line, and the particle must still be alive after it:
    // missing collisions do not stop the stepping.
    EXPECT_NE(lines.back().find("no space to collide with"), std::string::npos) << lines.back();
    EXPECT_EQ(mEmitter->GetLiveCount(), 1);
    mEmitter->Update();
    EXPECT_EQ(Console::Instance()->Lines().size(), lines.size()) << "said once";
    mObject->Shutdown();
    // The object belongs to no space any more, so the Clear in TearDown cannot reach it and it is
    // freed here.
    delete mObject;
    mObject = nullptr;
}

TEST_F(ParticleEmitterTest, ClonesCarryEverySavedSettingButStayOff)
{
    // The values differ from the emitter's defaults, so a setting the clone forgets to copy shows
    // up as a mismatch.
    EmitterSettings& s = mEmitter->mSettings;
    s.Shape = EmitterShape::RECT;
    s.FillCircle = true;
    s.LineStart = {1, 2};
    s.LineEnd = {3, 4};
    s.RectSize = {5, 6};
    s.EllipseSize = {7, 8};
    s.using_physics = true;
    s.using_collisions = true;
    s.gravity_acceleration = 9.5f;
    s.LifeTime = 4.0f;
    mEmitter->NumberOfParticles = 33;
    mEmitter->Looping = true;
    mEmitter->ActiveSystem = true;
    mEmitter->mStoredPosition = {1, 2, 3};
    IComp* made = mEmitter->CloneComponent();
    // CloneComponent returns the base type; the cast also proves that the clone is a real
    // ParticleEmitter.
    auto* copy = dynamic_cast<ParticleEmitter*>(made);
    ASSERT_NE(copy, nullptr);
    const EmitterSettings& c = copy->mSettings;
    EXPECT_EQ(c.Shape, EmitterShape::RECT);
    EXPECT_TRUE(c.FillCircle);
    EXPECT_EQ(c.LineEnd, glm::vec2(3, 4));
    EXPECT_EQ(c.RectSize, glm::vec2(5, 6));
    EXPECT_EQ(c.EllipseSize, glm::vec2(7, 8));
    EXPECT_TRUE(c.using_physics);
    EXPECT_TRUE(c.using_collisions);
    EXPECT_EQ(c.gravity_acceleration, 9.5f);
    EXPECT_EQ(c.LifeTime, 4.0f);
    EXPECT_EQ(copy->NumberOfParticles, 33);
    EXPECT_TRUE(copy->Looping);
    // The original is switched on, so this shows that the flag is deliberately left out of the
    // copy.
    EXPECT_FALSE(copy->ActiveSystem);
    EXPECT_EQ(copy->mStoredPosition, glm::vec3(1, 2, 3));
    // The lists hold pointers into the original's pool, so they must not be copied. The clone
    // needs its own pools built before it can emit.
    EXPECT_EQ(copy->GetLiveCount() + copy->GetFreeCount(), 0);
    // The clone was never added to an object, so the test has to free it.
    delete made;
}
} // namespace
