#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Engine/TransformData.h"
#include "Physics/Collider.h"
#include "Physics/LineSegment2D.h"
#include "Physics/Ray.h"
#include "Physics/RayCast.h"

namespace
{
constexpr float kPi = 3.14159265f;

TransformData Box(float x, float y, float w, float h, float angle = 0.0f)
{
    return TransformData({x, y, 0.0f}, {w, h, 1.0f}, angle);
}

// An object with a transform and a collider of the given shape whose own world values are set.
std::unique_ptr<GameObject> MakeTarget(int32_t shape, const TransformData& world)
{
    auto object = std::make_unique<GameObject>();
    object->AddComponent(Factory::Instance()->Create<TransformComponent>());
    auto* collider = Factory::Instance()->Create<Collider>();
    collider->Shape = static_cast<ShapeType>(shape);
    collider->mTransform.mWorld = world;
    object->AddComponent(collider);
    return object;
}
} // namespace

TEST(RayCastTest, PrimitiveCasts)
{
    struct Row
    {
        std::string name;
        float result;
        float expected;
    };
    const glm::vec2 origin(0, 0), east(1, 0);
    const std::vector<Row> rows = {
        {"circle ahead: the near side", RayVsCircle(origin, east, {50, 0}, 10), 40},
        {"from the circle's centre: the exit point", RayVsCircle({50, 0}, east, {50, 0}, 10), 10},
        {"grazing a circle", RayVsCircle({0, 10}, east, {50, 0}, 10), 50},
        {"circle behind", RayVsCircle(origin, east, {-50, 0}, 10), -1},
        {"circle beside", RayVsCircle(origin, east, {50, 20}, 10), -1},
        {"unturned box", RayVsBox(origin, east, Box(50, 0, 20, 20)), 40},
        {"box turned a quarter", RayVsBox(origin, east, Box(50, 0, 20, 10, kPi / 2)), 45},
        {"parallel to and outside a box", RayVsBox(origin, east, Box(50, 30, 20, 20)), -1},
        {"inside a box near the edge behind: that edge's negative distance", RayVsBox({-9.5f, 0}, east, Box(0, 0, 20, 20)),
         -0.5f},
        {"inside a box far from the edge behind: the edge ahead", RayVsBox({-5, 0}, east, Box(0, 0, 20, 20)), 15},
        {"segment across", RayVsSegment(origin, east, LineSegment2D({30, -5}, {30, 5})), 30},
        {"segment behind the start", RayVsSegment(origin, east, LineSegment2D({-30, -5}, {-30, 5})), -30},
        {"segment missed beside its end", RayVsSegment(origin, east, LineSegment2D({30, 1}, {30, 5})), -1},
        {"segment parallel", RayVsSegment(origin, east, LineSegment2D({0, 1}, {30, 1})), -1},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(row.result, row.expected, 1e-3f) << row.name;

    glm::vec2 hit(-7, -7);
    EXPECT_FLOAT_EQ(RayVsCircle(origin, east, {50, 0}, 10, &hit), 40);
    EXPECT_EQ(hit, glm::vec2(40, 0));
    hit = {-7, -7};
    EXPECT_EQ(RayVsCircle(origin, east, {50, 20}, 10, &hit), -1);
    EXPECT_EQ(hit, glm::vec2(-7, -7)); // a miss leaves the point alone
    // The box always writes its point, also for a miss: start + result * direction.
    EXPECT_EQ(RayVsBox(origin, east, Box(50, 30, 20, 20), &hit), -1);
    EXPECT_EQ(hit, glm::vec2(-1, 0));
}

TEST(RayCastTest, CastsAgainstObjects)
{
    Factory::Instance()->RegisterAll();
    GameObject owner;
    auto* transform = Factory::Instance()->Create<TransformComponent>();
    owner.AddComponent(transform);
    Ray ray;
    ray.SetTransform(transform);

    auto far = MakeTarget(2, Box(30, 0, 0, 0)); // a point circle at 30
    auto near = MakeTarget(1, Box(25, 0, 10, 10));
    auto tie = MakeTarget(4, Box(25, 0, 10, 10));
    auto distant = MakeTarget(1, Box(5000, 0, 10, 10));
    auto odd = MakeTarget(8, Box(3, 0, 10, 10)); // no such shape: skipped
    GameObject bare;                              // no collider: skipped

    GameObject* named = nullptr;
    glm::vec2 hit(0);
    EXPECT_FLOAT_EQ(RayCastClosest(&ray, &named, &hit, {&bare, odd.get(), far.get(), near.get(), tie.get()}), 20);
    EXPECT_EQ(named, near.get()); // the second hit ties with the third: the earlier stays
    EXPECT_NEAR(hit.x, 20, 1e-4f);

    EXPECT_EQ(RayCastClosest(&ray, &named, &hit, {&bare, odd.get()}), -1);
    EXPECT_EQ(RayCastClosest(&ray, &named, &hit, {}), -1);
    EXPECT_EQ(RayCastClosest(nullptr, &named, &hit, {near.get()}), -1);
    // mLength (1000) only draws: a collider 5000 away is still hit.
    EXPECT_NEAR(RayCastObject(&ray, nullptr, distant.get()), 4995, 1e-2f);
    EXPECT_NEAR(RayCastClosestFrom({0, 100}, {0, -1}, &named, nullptr, {near.get(), distant.get()}), -1, 0);
    EXPECT_NEAR(RayCastClosestFrom({25, 100}, {0, -1}, &named, nullptr, {near.get(), distant.get()}), 95, 1e-3f);

    // Inside a box within a unit of the edge behind: the box cast gives that negative distance,
    // the object cast a miss.
    transform->SetWorldPosition({20.5f, 0, 0});
    EXPECT_EQ(RayCastObject(&ray, nullptr, near.get()), -1);
    EXPECT_EQ(RayCastObject(&ray, nullptr, odd.get()), -1);
    EXPECT_EQ(RayCastObject(&ray, nullptr, &bare), -1);
    EXPECT_EQ(RayCastObject(&ray, nullptr, nullptr), -1);

    // The origin is added unrotated, the orientation to the transform's angle.
    transform->SetWorldPosition({0, 0, 0});
    transform->SetWorldAngle(kPi / 2);
    ray.SetOrigin({25, -50});
    ray.SetOrientation(0);
    EXPECT_NEAR(RayCastObject(&ray, &hit, near.get()), 45, 1e-3f);
    EXPECT_NEAR(hit.y, -5, 1e-3f);

    // A ray nobody bound misses rather than reading a transform.
    Ray unbound;
    EXPECT_EQ(RayCastObject(&unbound, nullptr, near.get()), -1);
    EXPECT_EQ(RayCastClosest(&unbound, &named, &hit, {near.get()}), -1);
    EXPECT_EQ(unbound.CastBox(Box(50, 0, 20, 20)), -1);
    EXPECT_EQ(unbound.CastCircle({50, 0}, 10), -1);
}
