/*
 * Checks the flat shape contact functions, their yes/no counterparts and the collider handlers
 * against tables of worked cases. A contact row keeps one call in a lambda beside the result it
 * should give, and ExpectContact runs the call and compares point, normal and depth. The boolean
 * table instead stores answers computed while it is being built, and the handler table holds heap
 * colliders that its loop frees. Where the centres differ, the expected normal leads from the
 * first shape toward the second.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "Engine/TransformData.h"
#include "Physics/Collider.h"
#include "Physics/ShapeTests.h"

namespace
{
// As a float this is slightly off the true value, so a quarter turn leaves a tiny cosine instead
// of zero. Rows that expect a turned box to touch exactly also check that such an error does not
// turn a touch into a miss.
constexpr float kPi = 3.14159265f;

// The normal has unit length and the depth is 0 for an exact touch. The depth can even be negative
// where float rounding decides the case, as in the far-from-origin row of the box and circle
// table.
struct Expected
{
    glm::vec3 point;
    glm::vec3 normal;
    float depth;
};

// The call is a plain function pointer, so a row's lambda cannot capture anything and has to spell
// out its shapes itself.
struct ContactCase
{
    std::string name;
    // Runs the generator on a fresh contact.
    bool (*run)(CollisionContact&);
    std::optional<Expected> expected; // empty: the shapes do not touch
};

void ExpectContact(const ContactCase& row)
{
    SCOPED_TRACE(row.name);
    CollisionContact c;
    const bool touching = row.run(c);
    // A fatal assertion leaves only this helper, so the caller's loop still runs the remaining
    // rows. It must come before the dereference below: once it has passed and touching is true,
    // the optional is known to hold a value.
    ASSERT_EQ(touching, row.expected.has_value());
    if (!touching)
        return;
    const Expected& e = *row.expected;
    EXPECT_NEAR(c.point.x, e.point.x, 1e-3f);
    EXPECT_NEAR(c.point.y, e.point.y, 1e-3f);
    EXPECT_NEAR(c.point.z, e.point.z, 1e-3f);
    EXPECT_NEAR(c.normal.x, e.normal.x, 1e-5f);
    EXPECT_NEAR(c.normal.y, e.normal.y, 1e-5f);
    // Compared exactly, because the contacts are flat and no rounding should ever reach z.
    EXPECT_EQ(c.normal.z, 0.0f);
    EXPECT_NEAR(c.depth, e.depth, 1e-3f);
    EXPECT_TRUE(std::isfinite(c.normal.x) && std::isfinite(c.normal.y) && std::isfinite(c.depth));
}

// Width and height are full sizes, not half extents, and the angle is in radians.
TransformData Box(float x, float y, float w, float h, float angle = 0.0f)
{
    return TransformData({x, y, 0.0f}, {w, h, 1.0f}, angle);
}
} // namespace

TEST(ShapeTestsTest, CircleContacts)
{
    // Traced for the diagonal row: the centres (0, 0) and (6, 8) are 10 apart and the radii add up
    // to 15, so the depth is 5, the normal is (0.6, 0.8) and the point is 5 along it, at (3, 4).
    // Coincident centres give no direction to normalise, so the row fixes +y: depth 3 + 2 = 5 and
    // the point 3 above the centre.
    const std::vector<ContactCase> rows = {
        {"touching at exactly the sum of the radii: depth 0, normal toward the second",
         [](CollisionContact& c) { return CircleCircleContact({0, 0}, 10, {20, 0}, 10, &c); },
         Expected{{10, 0, 0}, {1, 0, 0}, 0}},
        {"just apart", [](CollisionContact& c) { return CircleCircleContact({0, 0}, 10, {20.001f, 0}, 10, &c); },
         std::nullopt},
        {"overlapping on a diagonal: the point on the first rim",
         [](CollisionContact& c) { return CircleCircleContact({0, 0}, 5, {6, 8}, 10, &c); },
         Expected{{3, 4, 0}, {0.6f, 0.8f, 0}, 5}},
        {"coincident centres push along +y by both radii",
         [](CollisionContact& c) { return CircleCircleContact({4, 4}, 3, {4, 4}, 2, &c); },
         Expected{{4, 7, 0}, {0, 1, 0}, 5}},
    };
    for (const ContactCase& row : rows)
        ExpectContact(row);
    // A null contact asks for the answer alone; it has to agree with the first two rows, which use
    // the same circles.
    EXPECT_TRUE(CircleCircleContact({0, 0}, 10, {20, 0}, 10, nullptr));
    EXPECT_FALSE(CircleCircleContact({0, 0}, 10, {20.001f, 0}, 10, nullptr));
}

TEST(ShapeTestsTest, BoxCircleContacts)
{
    // With the centre inside, the axis with the smaller overlap wins. For (40, 10) in a box of
    // half size 50 the overlaps are 10 and 40, so the normal is +x and the depth 10 + 5 = 15; a
    // tie goes to the vertical. In the far row, floats near 1e8 are 8 apart, so the box's edge at
    // 1e8 + 5 rounds up to the circle's centre. The inside rule then gives an overlap of 5 - 8 =
    // -3 and, with the radius of 1, a depth of -2.
    const std::vector<ContactCase> rows = {
        {"centre inside, nearer the right face: depth overlap + radius, point at the centre",
         [](CollisionContact& c) { return BoxCircleContact({0, 0, 0}, 100, 100, {40, 10, 0}, 5, &c); },
         Expected{{40, 10, 0}, {1, 0, 0}, 15}},
        {"centre inside on the lower left: the normal turns toward the circle",
         [](CollisionContact& c) { return BoxCircleContact({0, 0, 0}, 100, 100, {-10, -45, 0}, 5, &c); },
         Expected{{-10, -45, 0}, {0, -1, 0}, 10}},
        {"equal overlaps on both axes: vertical",
         [](CollisionContact& c) { return BoxCircleContact({0, 0, 0}, 100, 100, {30, 30, 0}, 5, &c); },
         Expected{{30, 30, 0}, {0, 1, 0}, 25}},
        {"centre on the edge counts as inside",
         [](CollisionContact& c) { return BoxCircleContact({0, 0, 0}, 100, 100, {50, 0, 0}, 5, &c); },
         Expected{{50, 0, 0}, {1, 0, 0}, 5}},
        {"outside: from the nearest point on the box",
         [](CollisionContact& c) { return BoxCircleContact({0, 0, 0}, 100, 100, {53, 54, 0}, 5, &c); },
         Expected{{50, 50, 0}, {0.6f, 0.8f, 0}, 0}},
        {"a centre that rounds onto the box's edge far from the origin: the inside rule, no 0/0 normal",
         [](CollisionContact& c) { return BoxCircleContact({1e8f, 0, 0}, 10, 10, {1e8f + 8.0f, 0, 0}, 1, &c); },
         Expected{{1e8f + 8.0f, 0, 0}, {1, 0, 0}, -2}},
        {"outside beyond the radius",
         [](CollisionContact& c) { return BoxCircleContact({0, 0, 0}, 100, 100, {56, 0, 0}, 5, &c); }, std::nullopt},
        {"oriented box turned a quarter: the circle above meets its long side",
         [](CollisionContact& c) { return OrientedBoxCircleContact(Box(0, 0, 20, 100, kPi / 2), {0, 12, 0}, 5, &c); },
         Expected{{0, 10, 0}, {0, 1, 0}, 3}},
        {"oriented box: the point takes the box's z",
         [](CollisionContact& c) {
             // The centres coincide in x and y, so both overlaps are 10: the tie goes to the
             // vertical, a zero offset counts as up, and the depth is 10 + 1. Only z differs, 7
             // against 0, which shows whose z the point takes.
             return OrientedBoxCircleContact(TransformData({10, 0, 7}, {20, 20, 1}, 0), {10, 0, 0}, 1, &c);
         },
         Expected{{10, 0, 7}, {0, 1, 0}, 11}},
        {"oriented box turned 45 degrees misses a circle by its unturned corner",
         [](CollisionContact& c) { return OrientedBoxCircleContact(Box(0, 0, 20, 20, kPi / 4), {12, 12, 0}, 2, &c); },
         std::nullopt},
    };
    for (const ContactCase& row : rows)
        ExpectContact(row);
    EXPECT_TRUE(BoxCircleContact({0, 0, 0}, 100, 100, {53, 54, 0}, 5, nullptr));
    EXPECT_FALSE(OrientedBoxCircleContact(Box(0, 0, 20, 20, kPi / 4), {12, 12, 0}, 2, nullptr));
}

TEST(ShapeTestsTest, BoxBoxContacts)
{
    // Ties go to the horizontal here, unlike in the box and circle test. The point comes from
    // corners of one box inside the other, B's before A's. In the overhang row A's corner (495,
    // -10) lies in the floor and the floor's corner (500, -9) lies in A, and the latter is
    // expected. Two corners give their middle, and none gives the middle of the overlap: in the
    // last row that spans 0 to 10 in x and -5 to 5 in y, hence (5, 0).
    const std::vector<ContactCase> rows = {
        {"equal overlaps on both axes: horizontal normal, B's one corner inside A",
         [](CollisionContact& c) { return BoxBoxContact({0, 0, 0}, {10, 10, 0}, {8, 8, 0}, {10, 10, 0}, c); },
         Expected{{3, 3, 0}, {1, 0, 0}, 2}},
        {"the normal points toward the second box",
         [](CollisionContact& c) { return BoxBoxContact({0, 0, 0}, {10, 10, 0}, {-2, -9, 0}, {10, 10, 0}, c); },
         Expected{{3, -4, 0}, {0, -1, 0}, 1}},
        {"a box sunk into a wide floor: the middle of its bottom edge",
         [](CollisionContact& c) { return BoxBoxContact({0, 0, 0}, {20, 20, 0}, {0, -59, 0}, {1000, 100, 0}, c); },
         Expected{{0, -10, 0}, {0, -1, 0}, 1}},
        {"overhanging the floor's edge: the floor's top corner inside the box wins",
         [](CollisionContact& c) { return BoxBoxContact({505, 0, 0}, {20, 20, 0}, {0, -59, 0}, {1000, 100, 0}, c); },
         Expected{{500, -9, 0}, {0, -1, 0}, 1}},
        {"two corners of B on one vertical edge inside A: the edge's middle",
         [](CollisionContact& c) { return BoxBoxContact({0, 0, 0}, {100, 100, 0}, {55, 0, 0}, {20, 20, 0}, c); },
         Expected{{45, 0, 0}, {1, 0, 0}, 5}},
        {"touching edges count", [](CollisionContact& c) {
             // B's left edge lies exactly on A's right edge at x = 5. Its corner (5, -2) still
             // counts as inside A, so even a depth of 0 yields a point.
             return BoxBoxContact({0, 0, 0}, {10, 10, 0}, {10, 3, 0}, {10, 10, 0}, c);
         },
         Expected{{5, -2, 0}, {1, 0, 0}, 0}},
        {"apart", [](CollisionContact& c) { return BoxBoxContact({0, 0, 0}, {10, 10, 0}, {10.01f, 0, 0}, {10, 10, 0}, c); },
         std::nullopt},
        {"a plus-sign crossing (no corner inside): the middle of the overlap",
         [](CollisionContact& c) { return BoxBoxContact({0, 0, 0}, {100, 10, 0}, {5, 2, 0}, {10, 100, 0}, c); },
         Expected{{5, 0, 0}, {1, 0, 0}, 50}},
    };
    for (const ContactCase& row : rows)
        ExpectContact(row);
}

TEST(ShapeTestsTest, OrientedBoxContacts)
{
    // The corner order is the reverse of the unturned test: A's corners come first, and the
    // fallback is the midpoint of the centres, not of the overlap. The row that is apart needs the
    // turned axis: along x the reaches 7.07 + 5 exceed the distance 9, but along the diagonal 5 +
    // 7.07 falls short of 12.73.
    const std::vector<ContactCase> rows = {
        {"unturned boxes side by side: the first of A's corners inside B",
         [](CollisionContact& c) { return OrientedBoxesContact(Box(0, 0, 10, 10), Box(8, 1, 10, 10), c); },
         Expected{{5, 5, 0}, {1, 0, 0}, 2}},
        {"a diamond's corner dipping into a box: B's corner when none of A's is inside",
         [](CollisionContact& c) {
             // Half the diagonal of the 10 by 10 diamond is 7.071, so its lowest corner sits at 17
             // - 7.071 = 9.929, just under the top of the wide box at 10.
             return OrientedBoxesContact(Box(0, 0, 100, 20), Box(0, 17, 10, 10, kPi / 4), c);
         },
         Expected{{0, 9.929f, 0}, {0, 1, 0}, 0.071f}},
        {"apart along a turned axis",
         [](CollisionContact& c) { return OrientedBoxesContact(Box(0, 0, 10, 10, kPi / 4), Box(9, 9, 10, 10), c); },
         std::nullopt},
        {"a plus-sign crossing: the centres' midpoint, the first of the equal axes kept",
         [](CollisionContact& c) { return OrientedBoxesContact(Box(0, 0, 100, 10), Box(4, 2, 10, 100), c); },
         Expected{{2, 1, 0}, {1, 0, 0}, 51}},
        {"a zero-width box touches nothing",
         [](CollisionContact& c) { return OrientedBoxesContact(Box(0, 0, 0, 10), Box(0, 0, 10, 10), c); }, std::nullopt},
        {"a zero-height second box touches nothing",
         [](CollisionContact& c) { return OrientedBoxesContact(Box(0, 0, 10, 10), Box(1, 1, 10, 0, 0.3f), c); },
         std::nullopt},
    };
    for (const ContactCase& row : rows)
        ExpectContact(row);
}

TEST(ShapeTestsTest, BooleanTestsAreInclusive)
{
    struct Row
    {
        std::string name;
        bool result;
        bool expected;
    };
    // Most rows pair an exact touch with a near miss. The corner row uses a 3-4-5 triangle: the
    // circle at (8, 9) is (3, 4) away from the box's corner (5, 5), exactly its radius of 5, and
    // moving it to 8.1 breaks the contact.
    const std::vector<Row> rows = {
        {"circles touching", CirclesOverlap({0, 0}, 3, {5, 0}, 2), true},
        {"circles apart", CirclesOverlap({0, 0}, 3, {5.01f, 0}, 2), false},
        {"oriented box and circle at the turned edge", OrientedBoxOverlapsCircle({0, 0}, 20, 10, kPi / 2, {10, 0}, 5), true},
        {"oriented box and circle past it", OrientedBoxOverlapsCircle({0, 0}, 20, 10, kPi / 2, {10.1f, 0}, 5), false},
        {"box and circle at the corner distance", BoxOverlapsCircle({0, 0}, 10, 10, {8, 9}, 5), true},
        {"box and circle past the corner", BoxOverlapsCircle({0, 0}, 10, 10, {8.1f, 9}, 5), false},
        {"boxes sharing an edge", BoxesOverlap({0, 0}, 10, 10, {10, 0}, 10, 10), true},
        {"boxes apart", BoxesOverlap({0, 0}, 10, 10, {0, 10.01f}, 10, 10), false},
        {"point on a turned box's edge", IsPointInOrientedBox({0, 10}, {0, 0}, 20, 4, kPi / 2), true},
        {"point past a turned box's short side", IsPointInOrientedBox({3, 0}, {0, 0}, 20, 4, kPi / 2), false},
        {"point on a box's corner", IsPointInBox({0, 0}, {5, -5}, 10, 10), true},
        {"point outside a box", IsPointInBox({0, 0}, {5.01f, 0}, 10, 10), false},
        {"point on a circle", IsPointInCircle({1, 1}, {4, 5}, 5), true},
        {"point outside a circle", IsPointInCircle({1, 1}, {4, 5.01f}, 5), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.result, row.expected) << row.name;
}

// The handlers read the colliders' own world values; a circle given first flips the normal so it
// still points from the first collider toward the second.
TEST(ShapeTestsTest, HandlersFollowTheFirstCollider)
{
    // Writes the world transform directly, so no game object or update is needed. The caller owns
    // the returned collider.
    auto make = [](int32_t shape, float x, float y, float sx, float sy, float angle) {
        auto* collider = new Collider();
        collider->Shape = static_cast<ShapeType>(shape);
        collider->mTransform.mWorld = TransformData({x, y, 0}, {sx, sy, 1}, angle);
        return collider;
    };
    struct Row
    {
        std::string name;
        bool (*handler)(Collider&, Collider&, CollisionContact&);
        Collider* a;
        Collider* b;
        glm::vec3 normal;
    };
    // Shape numbers follow the row names: 1 is a box, 2 a circle, 4 an oriented box. A circle's
    // scale is its radius: at y = 8 with scale 4 it reaches down to 4 and so enters the box, whose
    // top is at 5, while a diameter of 4 would stop at 6.
    const std::vector<Row> rows = {
        {"box then circle", BoxVsCircle, make(1, 0, 0, 10, 10, 0), make(2, 0, 8, 4, 4, 0), {0, 1, 0}},
        {"circle then box", BoxVsCircle, make(2, 0, 8, 4, 4, 0), make(1, 0, 0, 10, 10, 0), {0, -1, 0}},
        {"oriented box then circle", OrientedBoxVsCircle, make(4, 0, 0, 10, 20, kPi / 2), make(2, 8, 0, 4, 4, 0),
         {1, 0, 0}},
        {"circle then oriented box", OrientedBoxVsCircle, make(2, 8, 0, 4, 4, 0), make(4, 0, 0, 10, 20, kPi / 2),
         {-1, 0, 0}},
        {"box then box", BoxVsBox, make(1, 0, 0, 10, 10, 0), make(1, 9, 0, 10, 10, 0), {1, 0, 0}},
        {"circle then circle", CircleVsCircle, make(2, 0, 0, 5, 5, 0), make(2, 0, -9, 5, 5, 0), {0, -1, 0}},
        {"oriented box then box", OrientedBoxVsBox, make(4, 0, 0, 10, 10, kPi), make(1, -9, 0, 10, 10, 0), {-1, 0, 0}},
    };
    for (const Row& row : rows)
    {
        CollisionContact c;
        // The checks here do not abort the test, so the loop always reaches the deletes for the
        // row's two colliders.
        EXPECT_TRUE(row.handler(*row.a, *row.b, c)) << row.name;
        EXPECT_NEAR(c.normal.x, row.normal.x, 1e-5f) << row.name;
        EXPECT_NEAR(c.normal.y, row.normal.y, 1e-5f) << row.name;
        delete row.a;
        delete row.b;
    }
}
