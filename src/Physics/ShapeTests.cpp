/*
 * Decides whether two placed shapes touch and works out where, how deep and in which direction.
 * Collider handlers fetch the cached world records and pass them to small adapters, which turn a
 * record into sizes or radii and put the box before the circle; ShapesContact enters at those same
 * adapters with bare records. The adapters call the contact generators, where the geometry is
 * done. The oriented box against circle case reuses the axis-aligned one in the box's own frame,
 * and the oriented box pair uses the point test to choose its contact point. The boolean tests at
 * the end give a plain yes or no. Nothing is kept between calls, so the functions can run in any
 * order.
 */
#include "Physics/ShapeTests.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Engine/TransformData.h"
#include "Physics/Collider.h"

namespace
{
// Each shape is its own bit, so the OR of two shapes names the pair whatever their order: box with
// circle is 1 | 2 = 3, and two boxes stay 1 | 1 = 1.
constexpr int32_t kShapeBox = 1;
constexpr int32_t kShapeCircle = 2;
constexpr int32_t kShapeOrientedBox = 4;

// Keeps the cosine and sine of one angle, so that several vectors can be turned both ways without
// computing them again.
struct Rotation
{
    explicit Rotation(float angle) : c(std::cos(angle)), s(std::sin(angle)) {}
    // Counter-clockwise by the angle.
    glm::vec2 operator()(float x, float y) const { return {x * c - y * s, x * s + y * c}; }
    // Clockwise by the angle: back into the box's own frame.
    glm::vec2 Inverse(float x, float y) const { return {x * c + y * s, -x * s + y * c}; }
    float c, s;
};

// Reads the world values as they were last cached and recalculates nothing, so they must be
// current before a handler runs.
const TransformData& World(const Collider& collider)
{
    return collider.mTransform.mWorld;
}

// The record the oriented-box tests take: world position, world scale (z 1) and angle.
TransformData BoxRecord(const TransformData& w)
{
    return TransformData(w.mPosition, {w.mScale.x, w.mScale.y, 1.0f}, w.mAngle);
}

// The corner order of the box contact: (left, top), (right, top), (left, bottom), (right, bottom).
void AxisCorners(const glm::vec3& pos, const glm::vec3& size, glm::vec3 (&out)[4])
{
    const float left = pos.x - size.x / 2.0f, right = pos.x + size.x / 2.0f;
    const float top = pos.y + size.y / 2.0f, bottom = pos.y - size.y / 2.0f;
    out[0] = {left, top, 0.0f};
    out[1] = {right, top, 0.0f};
    out[2] = {left, bottom, 0.0f};
    out[3] = {right, bottom, 0.0f};
}

// Edges count as inside. A negative size makes the right-hand side negative, so no corner passes.
bool CornerInside(const glm::vec3& corner, const glm::vec3& pos, const glm::vec3& size)
{
    return std::fabs(pos.x - corner.x) <= size.x / 2.0f && std::fabs(pos.y - corner.y) <= size.y / 2.0f;
}

// The corner search of the box contact over the corners of one box inside the other: the last one
// found, or the middle of the edge when exactly two share an x or a y. False when none is inside.
bool CornerPoint(const glm::vec3 (&corners)[4], const glm::vec3& pos, const glm::vec3& size, glm::vec3& point)
{
    glm::vec3 found[4];
    int count = 0;
    for (const glm::vec3& corner : corners)
        if (CornerInside(corner, pos, size))
            found[count++] = corner;
    if (count == 0)
        return false;
    // This is the answer for one corner, and also for four: a box wholly inside the other reports
    // its (right, bottom) corner.
    point = found[count - 1];
    if (count == 2)
    {
        // Exact float comparison works here because AxisCorners copies the same left, right, top
        // and bottom values into the corners that share them. With a 2x2 box at (0, 0) and a 1x1
        // box at (1.5, 0), the corners (1, 0.5) and (1, -0.5) are found and the point becomes (1,
        // 0).
        if (found[0].x == found[1].x)
            point = {found[0].x, (found[0].y + found[1].y) / 2.0f, 0.0f};
        else if (found[0].y == found[1].y)
            point = {(found[0].x + found[1].x) / 2.0f, found[0].y, 0.0f};
    }
    return true;
}

// An oriented box's corners in the order (-hx, hy), (hx, hy), (-hx, -hy), (hx, -hy), at its z.
void OrientedCorners(const TransformData& box, const Rotation& r, glm::vec3 (&out)[4])
{
    const float hx = box.mScale.x / 2.0f, hy = box.mScale.y / 2.0f;
    const float signs[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        // Turn about the box's centre first, then move to its position; the other order would
        // swing the corner around the world origin.
        const glm::vec2 v = r(signs[i][0] * hx, signs[i][1] * hy);
        out[i] = {box.mPosition.x + v.x, box.mPosition.y + v.y, box.mPosition.z};
    }
}

// Unit vector along v; false for a vector of no usable length (a box side of zero size).
bool Normalise(const glm::vec2& v, glm::vec2& out)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Written as a negated comparison so that a NaN length is refused too. Dividing by zero or
    // infinity would otherwise put useless axes into the separation test.
    if (!(length > 0.0f) || !std::isfinite(length))
        return false;
    out = {v.x / length, v.y / length};
    return true;
}

// Projects d onto u in the plane; z plays no part, so boxes at different z still meet.
float Dot(const glm::vec3& d, const glm::vec2& u)
{
    return d.x * u.x + d.y * u.y;
}
} // namespace

// --- handlers --------------------------------------------------------------------------------

namespace
{
// The handlers' computations on world records.
bool BoxBoxOf(const TransformData& wa, const TransformData& wb, CollisionContact& c)
{
    // Both angles are ignored here: the boxes are taken as axis-aligned at their full scale.
    return BoxBoxContact(wa.mPosition, {wa.mScale.x, wa.mScale.y, 0.0f}, wb.mPosition, {wb.mScale.x, wb.mScale.y, 0.0f},
                         c);
}

bool CircleCircleOf(const TransformData& wa, const TransformData& wb, CollisionContact& c)
{
    // For a circle, scale x is the radius, not the diameter, and scale y is not read. A box's
    // scale is its full size, so equal scales do not mean equal extents.
    return CircleCircleContact({wa.mPosition.x, wa.mPosition.y}, wa.mScale.x, {wb.mPosition.x, wb.mPosition.y},
                               wb.mScale.x, &c);
}

bool BoxCircleOf(bool boxFirst, const TransformData& wa, const TransformData& wb, CollisionContact& c)
{
    const TransformData& box = boxFirst ? wa : wb;
    const TransformData& circle = boxFirst ? wb : wa;
    if (!BoxCircleContact(box.mPosition, box.mScale.x, box.mScale.y, circle.mPosition, circle.mScale.x, &c))
        return false;
    // The generator's normal runs from box to circle. When the circle is the first shape it must
    // be reversed to keep the rule that normals point from the first shape to the second.
    if (!boxFirst)
        c.normal = -c.normal;
    return true;
}

bool OrientedBoxesOf(const TransformData& wa, const TransformData& wb, CollisionContact& c)
{
    // A plain box paired with an oriented one comes through here as well, and is then tested with
    // its own angle.
    return OrientedBoxesContact(BoxRecord(wa), BoxRecord(wb), c);
}

bool OrientedBoxCircleOf(bool boxFirst, const TransformData& wa, const TransformData& wb, CollisionContact& c)
{
    const TransformData& box = boxFirst ? wa : wb;
    const TransformData& circle = boxFirst ? wb : wa;
    if (!OrientedBoxCircleContact(BoxRecord(box), {circle.mPosition.x, circle.mPosition.y, 0.0f}, circle.mScale.x,
                                  &c))
        return false;
    // Same reversal as in BoxCircleOf: the generator always starts from the box.
    if (!boxFirst)
        c.normal = -c.normal;
    return true;
}
} // namespace

bool BoxVsBox(Collider& a, Collider& b, CollisionContact& c)
{
    return BoxBoxOf(World(a), World(b), c);
}

bool CircleVsCircle(Collider& a, Collider& b, CollisionContact& c)
{
    return CircleCircleOf(World(a), World(b), c);
}

bool BoxVsCircle(Collider& a, Collider& b, CollisionContact& c)
{
    // Only the first collider's shape is looked at; the second is taken to be the other kind, so
    // the handler must be called for a box and circle pair only.
    return BoxCircleOf(static_cast<int32_t>(a.Shape) == kShapeBox, World(a), World(b), c);
}

bool OrientedBoxVsBox(Collider& a, Collider& b, CollisionContact& c)
{
    return OrientedBoxesOf(World(a), World(b), c);
}

bool OrientedBoxVsCircle(Collider& a, Collider& b, CollisionContact& c)
{
    return OrientedBoxCircleOf(static_cast<int32_t>(a.Shape) == kShapeOrientedBox, World(a), World(b), c);
}

bool ShapesContact(int32_t shapeA, const TransformData& wa, int32_t shapeB, const TransformData& wb,
                   CollisionContact& c)
{
    // The OR loses which side holds which shape, so the mixed cases compare shapeA again to find
    // the box. An oriented box with a circle is 4 | 2 = 6 in either order.
    switch (shapeA | shapeB)
    {
    case kShapeBox:
        return BoxBoxOf(wa, wb, c);
    case kShapeCircle:
        return CircleCircleOf(wa, wb, c);
    case kShapeBox | kShapeCircle:
        return BoxCircleOf(shapeA == kShapeBox, wa, wb, c);
    case kShapeOrientedBox:
    case kShapeOrientedBox | kShapeBox:
        return OrientedBoxesOf(wa, wb, c);
    case kShapeOrientedBox | kShapeCircle:
        return OrientedBoxCircleOf(shapeA == kShapeOrientedBox, wa, wb, c);
    default:
        return false;
    }
}

// --- contact generators -------------------------------------------------------------------------

bool CircleCircleContact(const glm::vec2& centreA, float rA, const glm::vec2& centreB, float rB, CollisionContact* c)
{
    const float s = rA + rB;
    const float ex = centreA.x - centreB.x, ey = centreA.y - centreB.y;
    // Compares squares, so pairs that are apart never pay for a square root. The strict comparison
    // lets circles that just touch go on, with a depth of 0.
    if (ey * ey + ex * ex > s * s)
        return false;
    if (!c)
        return true;
    const float dx = centreB.x - centreA.x, dy = centreB.y - centreA.y;
    const float dist = std::sqrt(dy * dy + dx * dx);
    c->depth = s - dist;
    // Coincident centres give no direction: push along +y rather than with a NaN normal.
    c->normal = dist == 0.0f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(dx / dist, dy / dist, 0.0f);
    // The point lies on A's rim toward B. Radii of 2 at (0, 0) and (3, 0) give distance 3, depth 4
    // - 3 = 1, normal (1, 0) and point (2, 0).
    c->point = {centreA.x + rA * c->normal.x, centreA.y + rA * c->normal.y, 0.0f};
    return true;
}

bool BoxCircleContact(const glm::vec3& boxCentre, float width, float height, const glm::vec3& circleCentre,
                      float radius, CollisionContact* c)
{
    const glm::vec3& b = boxCentre;
    const glm::vec3& q = circleCentre;
    const float hw = width / 2.0f, hh = height / 2.0f;
    // Clamping the circle's centre to the box's extents gives the box point nearest to it; for a
    // centre inside the box that is the centre itself.
    const float nx = std::min(std::max(b.x - hw, q.x), b.x + hw);
    const float ny = std::min(std::max(b.y - hh, q.y), b.y + hh);
    if ((nx - q.x) * (nx - q.x) + (ny - q.y) * (ny - q.y) > radius * radius)
        return false;
    if (!c)
        return true;
    const float vx = q.x - nx, vy = q.y - ny;
    const float dist = std::sqrt(vx * vx + vy * vy);
    const bool inside = std::fabs(b.x - q.x) <= hw && std::fabs(b.y - q.y) <= hh;
    // A centre that rounds onto the nearest point has no outward direction: the inside rule gives one.
    if (inside || dist == 0.0f)
    {
        // Distances from the centre to the nearest vertical and horizontal side. The smaller one
        // is the shortest way out, and a tie goes to y.
        const float ox = hw - std::fabs(q.x - b.x), oy = hh - std::fabs(q.y - b.y);
        float overlap;
        if (ox < oy)
        {
            c->normal = {1.0f, 0.0f, 0.0f};
            overlap = ox;
        }
        else
        {
            c->normal = {0.0f, 1.0f, 0.0f};
            overlap = oy;
        }
        // The circle has to travel to the side and then by its whole radius to be clear. In a 4x2
        // box at the origin, a circle of radius 1 at (1.5, 0) has ox 0.5 and oy 1, so it leaves
        // along +x with depth 1.5.
        c->depth = overlap + radius;
        const glm::vec3 d = q - b;
        // Turns the normal toward the side the centre is on; a centre exactly on the box's keeps
        // the positive axis.
        if (c->normal.x * d.x + c->normal.y * d.y + c->normal.z * d.z < 0.0f)
            c->normal = -c->normal;
        c->point = q;
        return true;
    }
    // Outside case: a 4x2 box at the origin and a circle of radius 1.5 at (3, 0) have nearest
    // point (2, 0) and distance 1, so the depth is 0.5 and the normal (1, 0).
    c->depth = radius - dist;
    c->normal = {vx / dist, vy / dist, 0.0f};
    c->point = {nx, ny, 0.0f};
    return true;
}

bool OrientedBoxCircleContact(const TransformData& box, const glm::vec3& circleCentre, float radius,
                              CollisionContact* c)
{
    const Rotation r(box.mAngle);
    // Undoing the box's turn on the offset between the centres makes the box axis-aligned at the
    // origin. For a box at (5, 0) turned 90 degrees, a circle at (5, 3) has offset (0, 3), which
    // becomes (3, 0).
    const glm::vec2 l = r.Inverse(circleCentre.x - box.mPosition.x, circleCentre.y - box.mPosition.y);
    if (!BoxCircleContact({0.0f, 0.0f, 0.0f}, box.mScale.x, box.mScale.y, {l.x, l.y, 0.0f}, radius, c))
        return false;
    if (!c)
        return true;
    // The normal is a direction, so it is only turned back, while the point is turned and then
    // moved by the box's position. The depth needs no change because a rotation keeps lengths.
    const glm::vec2 n = r(c->normal.x, c->normal.y);
    c->normal = {n.x, n.y, c->normal.z};
    const glm::vec2 p = r(c->point.x, c->point.y);
    c->point = {p.x + box.mPosition.x, p.y + box.mPosition.y, box.mPosition.z + c->point.z};
    return true;
}

bool BoxBoxContact(const glm::vec3& posA, const glm::vec3& sizeA, const glm::vec3& posB, const glm::vec3& sizeB,
                   CollisionContact& c)
{
    const float dx = posB.x - posA.x, dy = posB.y - posA.y;
    const float reachX = (sizeA.x + sizeB.x) / 2.0f, reachY = (sizeA.y + sizeB.y) / 2.0f;
    // Overlap along each axis, negative when there is a gap. The axis with less overlap becomes
    // the normal: 2x2 boxes at (0, 0) and (1.5, 0.5) overlap by 0.5 in x and 1.5 in y, giving
    // depth 0.5 along x.
    const float ox = reachX - std::fabs(dx), oy = reachY - std::fabs(dy);
    if (ox <= oy)
    {
        c.depth = ox;
        c.normal = {1.0f, 0.0f, 0.0f};
    }
    else
    {
        c.depth = oy;
        c.normal = {0.0f, 1.0f, 0.0f};
    }
    if (dx * c.normal.x + dy * c.normal.y < 0.0f)
        c.normal = -c.normal;

    // Depth and normal are already written at this point even for boxes that are apart, so the
    // contact means something only when the result is true.
    const bool touching = std::fabs(dx) <= reachX && std::fabs(dy) <= reachY;
    glm::vec3 cornersA[4], cornersB[4];
    AxisCorners(posA, sizeA, cornersA);
    AxisCorners(posB, sizeB, cornersB);
    // B's corners inside A are tried first, then A's inside B. The order of the operands matters:
    // each search writes the point when it succeeds and so stops the later ones.
    if (!CornerPoint(cornersB, posA, sizeA, c.point) && !CornerPoint(cornersA, posB, sizeB, c.point) && touching)
    {
        // Crossing boxes (no corner inside the other): the middle of the overlap rectangle.
        const float left = std::max(posA.x - sizeA.x / 2.0f, posB.x - sizeB.x / 2.0f);
        // A 4x1 box at (0, 0) crossed by a 1x4 box at (1, 0) overlaps from x 0.5 to 1.5 and y -0.5
        // to 0.5, so the point is (1, 0).
        const float right = std::min(posA.x + sizeA.x / 2.0f, posB.x + sizeB.x / 2.0f);
        const float bottom = std::max(posA.y - sizeA.y / 2.0f, posB.y - sizeB.y / 2.0f);
        const float top = std::min(posA.y + sizeA.y / 2.0f, posB.y + sizeB.y / 2.0f);
        c.point = {(left + right) / 2.0f, (bottom + top) / 2.0f, 0.0f};
    }
    return touching;
}

// Separating axis test: two rectangles are apart exactly when their projections leave a gap along
// a side direction of one of them, so two axes from each box are enough.
bool OrientedBoxesContact(const TransformData& a, const TransformData& b, CollisionContact& c)
{
    const Rotation ra(a.mAngle), rb(b.mAngle);
    const float hxA = a.mScale.x / 2.0f, hyA = a.mScale.y / 2.0f;
    const float hxB = b.mScale.x / 2.0f, hyB = b.mScale.y / 2.0f;
    // Half-side vectors in world space, A's two and then B's. They supply both the axes to test
    // and the extents projected onto them.
    const glm::vec2 half[4] = {ra(hxA, 0.0f), ra(0.0f, hyA), rb(hxB, 0.0f), rb(0.0f, hyB)};
    glm::vec2 axes[4];
    // A side of zero size has no axis: such a box touches nothing.
    for (int i = 0; i < 4; ++i)
        if (!Normalise(half[i], axes[i]))
            return false;

    const glm::vec3 d = b.mPosition - a.mPosition;
    int kept = 0;
    float keptSep = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        const glm::vec2& u = axes[i];
        // Distance between the centres along the axis, less the reach of both boxes on it. Two
        // unturned 2x2 boxes 1.5 apart in x give 1.5 - (1 + 0 + 1 + 0) = -0.5 on x and 0 - 2 = -2
        // on y.
        const float sep = std::fabs(Dot(d, u)) - (std::fabs(half[0].x * u.x + half[0].y * u.y) +
                                                  std::fabs(half[1].x * u.x + half[1].y * u.y) +
                                                  std::fabs(half[2].x * u.x + half[2].y * u.y) +
                                                  std::fabs(half[3].x * u.x + half[3].y * u.y));
        // One gap settles it, and the contact is still untouched. A separation of exactly 0 is
        // touching and carries on.
        if (sep > 0.0f)
            return false;
        // Keeps the separation closest to zero, the axis of least overlap. The first axis must be
        // taken unconditionally, since keptSep starts at 0 and no value that gets here is greater.
        // On a tie the earlier axis stays, so A's win over B's.
        if (i == 0 || sep > keptSep)
        {
            kept = i;
            keptSep = sep;
        }
    }
    c.normal = {axes[kept].x, axes[kept].y, 0.0f};
    c.depth = std::fabs(keptSep);
    // An axis may point either way along its side, so it is turned to run from a to b.
    if (Dot(d, axes[kept]) < 0.0f)
        c.normal = -c.normal;

    glm::vec3 cornersA[4], cornersB[4];
    OrientedCorners(a, ra, cornersA);
    OrientedCorners(b, rb, cornersB);
    // The first of a's corners found inside b is used, and b's corners are tried only when there
    // is none. With several corners inside, the order of OrientedCorners therefore decides the
    // point.
    for (const glm::vec3& corner : cornersA)
        if (IsPointInOrientedBox({corner.x, corner.y}, {b.mPosition.x, b.mPosition.y}, b.mScale.x, b.mScale.y, b.mAngle))
        {
            c.point = corner;
            return true;
        }
    for (const glm::vec3& corner : cornersB)
        if (IsPointInOrientedBox({corner.x, corner.y}, {a.mPosition.x, a.mPosition.y}, a.mScale.x, a.mScale.y, a.mAngle))
        {
            c.point = corner;
            return true;
        }
    // Crossing boxes (no corner inside the other) still overlap: meet at the centres' midpoint.
    c.point = (a.mPosition + b.mPosition) / 2.0f;
    return true;
}

// --- boolean tests ----------------------------------------------------------------------------------

bool CirclesOverlap(const glm::vec2& centreA, float rA, const glm::vec2& centreB, float rB)
{
    const float dx = centreB.x - centreA.x, dy = centreB.y - centreA.y;
    // The same inclusive condition as in CircleCircleContact, without the contact.
    return (rA + rB) * (rA + rB) >= dx * dx + dy * dy;
}

bool OrientedBoxOverlapsCircle(const glm::vec2& boxCentre, float width, float height, float angle,
                               const glm::vec2& circleCentre, float radius)
{
    const glm::vec2 l = Rotation(angle).Inverse(circleCentre.x - boxCentre.x, circleCentre.y - boxCentre.y);
    // min/max rather than clamp: a negative size from a file must not be undefined behaviour.
    const float cx = std::min(std::max(l.x, -width / 2.0f), width / 2.0f) - l.x;
    const float cy = std::min(std::max(l.y, -height / 2.0f), height / 2.0f) - l.y;
    // cx and cy lead from the circle's centre to the nearest box point. The box's frame is only
    // turned, not scaled, so the length compares directly with the radius.
    return cx * cx + cy * cy <= radius * radius;
}

bool BoxOverlapsCircle(const glm::vec2& boxCentre, float width, float height, const glm::vec2& circleCentre,
                       float radius)
{
    const float nx = std::min(std::max(boxCentre.x - width / 2.0f, circleCentre.x), boxCentre.x + width / 2.0f);
    const float ny = std::min(std::max(boxCentre.y - height / 2.0f, circleCentre.y), boxCentre.y + height / 2.0f);
    const float dx = nx - circleCentre.x, dy = ny - circleCentre.y;
    return dx * dx + dy * dy <= radius * radius;
}

bool BoxesOverlap(const glm::vec2& centreA, float widthA, float heightA, const glm::vec2& centreB, float widthB,
                  float heightB)
{
    // Centres may be at most half the summed sizes apart on both axes; a gap on either one is
    // enough to separate the boxes.
    return std::fabs(centreB.x - centreA.x) <= (widthA + widthB) / 2.0f &&
           std::fabs(centreB.y - centreA.y) <= (heightA + heightB) / 2.0f;
}

bool IsPointInOrientedBox(const glm::vec2& point, const glm::vec2& boxCentre, float width, float height, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // The offset runs from the point to the centre, the reverse of the usual direction; the
    // squares at the end make the sign irrelevant.
    const float dx = boxCentre.x - point.x, dy = boxCentre.y - point.y;
    // Close to 1; dividing by it takes out the small scaling that rounded sine and cosine values
    // bring in.
    const float norm = s * s + c * c;
    const float px = (dx * c + dy * s) / norm;
    const float py = (-dx * s + dy * c) / norm;
    const float hw = width / 2.0f, hh = height / 2.0f;
    // For a 4x2 box at the origin turned 90 degrees, the point (0, 1.5) gives px -1.5 and py about
    // 0: 2.25 <= 4 and 0 <= 1, so it is inside, though it would be outside the unturned box.
    return px * px <= hw * hw && py * py <= hh * hh;
}

// Takes the centre before the point, the opposite of IsPointInOrientedBox.
bool IsPointInBox(const glm::vec2& boxCentre, const glm::vec2& point, float width, float height)
{
    return std::fabs(point.x - boxCentre.x) <= width / 2.0f && std::fabs(point.y - boxCentre.y) <= height / 2.0f;
}

bool IsPointInCircle(const glm::vec2& centre, const glm::vec2& point, float radius)
{
    const float dx = point.x - centre.x, dy = point.y - centre.y;
    // Squared distances avoid the square root, and a point on the rim counts as inside.
    return radius * radius >= dx * dx + dy * dy;
}
