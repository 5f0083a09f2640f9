/*
 * Computes where a ray meets circles, segments, rotated boxes and the colliders of objects. The
 * object casts get a world ray, pick the box or circle test by the collider's shape and accept
 * only distances above 0. The box test is built from four segment tests, which can answer with a
 * negative distance for a crossing behind the start.
 */
#include "Physics/RayCast.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "Core/GameObject.h"
#include "Engine/TransformData.h"
#include "Physics/Collider.h"
#include "Physics/LineSegment2D.h"
#include "Physics/Ray.h"

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

float Dot(const glm::vec2& a, const glm::vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

// The cast against one collider by its shape. False for a shape that is no box or circle.
bool CastCollider(const glm::vec2& start, const glm::vec2& direction, const Collider& collider, glm::vec2* hit,
                  float& result)
{
    // The collider's world values are used. A box takes scale x and y as full width and height,
    // while a circle takes scale x whole as its radius.
    const TransformData& w = collider.mTransform.mWorld;
    switch (static_cast<int32_t>(collider.Shape))
    {
    case 1:
    case 4:
        result = RayVsBox(start, direction, w, hit);
        return true;
    case 2:
        result = RayVsCircle(start, direction, {w.mPosition.x, w.mPosition.y}, w.mScale.x, hit);
        return true;
    default:
        return false;
    }
}
} // namespace

// Solves A*t*t + B*t + C = 0 for the points at the radius from the centre. From (0, 0) along (1,
// 0) with centre (5, 0) and radius 2: A = 1, B = -10, C = 21, D = 16, the roots are 3 and 7, and 3
// is returned. Started at the centre, the roots are -2 and 2, and 2 is returned.
float RayVsCircle(const glm::vec2& start, const glm::vec2& direction, const glm::vec2& centre, float radius,
                  glm::vec2* hit)
{
    const glm::vec2& o = start;
    const glm::vec2& d = direction;
    const glm::vec2& c = centre;
    const float B = -2.0f * d.x * (c.x - o.x) - 2.0f * (c.y - o.y) * d.y;
    const float A = d.x * d.x + d.y * d.y;
    const float C = (c.y - o.y) * (c.y - o.y) + (c.x - o.x) * (c.x - o.x) - radius * radius;
    const float D = B * B - 4.0f * A * C;
    // Negated so that a NaN also counts as a miss.
    if (!(D >= 0.0f))
        return -1.0f;
    float t;
    if (D == 0.0f)
    {
        // One touching point: both roots fall together at -B / 2A.
        t = (-0.5f / A) * B;
        if (!(t >= 0.0f))
            return -1.0f;
    }
    else
    {
        const float root = std::sqrt(D);
        const float t1 = (-B - root) * (0.5f / A);
        const float t2 = (root - B) * (0.5f / A);
        if (t1 >= 0.0f)
            t = t2 >= 0.0f && t2 < t1 ? t2 : t1;
        else if (t2 >= 0.0f)
            t = t2;
        else
            return -1.0f;
    }
    if (hit)
        *hit = o + t * d;
    return t;
}

float RayVsSegment(const glm::vec2& start, const glm::vec2& direction, const LineSegment2D& segment, glm::vec2* hit)
{
    const glm::vec2& n = segment.mNormal;
    const float k = Dot(n, direction);
    // A ray parallel to the segment misses, even when it runs along it.
    if (k == 0.0f || std::isnan(k))
        return -1.0f;
    // The normal is in both numerator and divisor, so its length and sign cancel out.
    const float t = (Dot(n, segment.mStart) - Dot(n, start)) / k;
    const glm::vec2 p = start + t * direction;
    const glm::vec2 along = segment.mEnd - segment.mStart;
    // The crossing must lie on the inner side of both end points, which themselves count. For a
    // segment from (5, -1) to (5, 1) and a crossing at (5, 0), both products are 2.
    if (Dot(p - segment.mStart, along) >= 0.0f && Dot(segment.mEnd - p, along) >= 0.0f)
    {
        if (hit)
            *hit = p;
        return t;
    }
    return -1.0f;
}

float RayVsBox(const glm::vec2& start, const glm::vec2& direction, const TransformData& box, glm::vec2* hit)
{
    const float c = std::cos(box.mAngle), s = std::sin(box.mAngle);
    const float hw = box.mScale.x * 0.5f, hh = box.mScale.y * 0.5f;
    const glm::vec2 centre(box.mPosition.x, box.mPosition.y);
    auto corner = [&](float x, float y) { return centre + glm::vec2(x * c - y * s, x * s + y * c); };
    const glm::vec2 a = corner(hw, hh), b = corner(-hw, hh), cc = corner(-hw, -hh), d = corner(hw, -hh);
    const LineSegment2D edges[4] = {{a, b}, {b, cc}, {cc, d}, {d, a}};
    float t[4];
    bool any = false;
    for (int i = 0; i < 4; ++i)
    {
        // Each edge hit overwrites the point, so it is computed again below from the chosen
        // distance.
        t[i] = RayVsSegment(start, direction, edges[i], hit);
        any |= t[i] > -1.0f;
    }
    float result = t[0];
    if (any)
    {
        result = kInfinity;
        // A 2 by 2 box at (5, 0), unrotated, seen from (0, 0) along (1, 0), gives -1, 4, -1 and 6;
        // the result is 4.
        for (float ti : t)
            if (ti > -1.0f && ti < result)
                result = ti;
    }
    if (hit)
        *hit = start + result * direction;
    return result;
}

// hit may be written even when the answer is -1, so read it only after checking the distance.
float RayCastObject(const Ray* ray, glm::vec2* hit, GameObject* object)
{
    glm::vec2 start, direction;
    if (!ray || !object || !ray->GetWorldRay(start, direction))
        return -1.0f;
    const Collider* collider = object->GetComponent<Collider>();
    float result = -1.0f;
    if (!collider || !CastCollider(start, direction, *collider, hit, result))
        return -1.0f;
    return result > 0.0f && result < kInfinity ? result : -1.0f;
}

float RayCastClosestFrom(const glm::vec2& start, const glm::vec2& direction, GameObject** hitObject, glm::vec2* hit,
                         const std::vector<GameObject*>& objects)
{
    float best = kInfinity;
    for (GameObject* object : objects)
    {
        const Collider* collider = object ? object->GetComponent<Collider>() : nullptr;
        // A local point, so that a farther or rejected collider does not overwrite the caller's
        // hit.
        glm::vec2 point(0.0f);
        float result = -1.0f;
        if (!collider || !CastCollider(start, direction, *collider, &point, result))
            continue;
        // Starting from infinity, the strict comparison lets only a nearer hit replace the best
        // one. Without any hit, hitObject and hit stay as the caller left them.
        if (!(result > 0.0f) || !(result < best))
            continue;
        best = result;
        if (hitObject)
            *hitObject = object;
        if (hit)
            *hit = point;
    }
    return best < kInfinity ? best : -1.0f;
}

float RayCastClosest(const Ray* ray, GameObject** hitObject, glm::vec2* hit, const std::vector<GameObject*>& objects)
{
    glm::vec2 start, direction;
    if (objects.empty() || !ray || !ray->GetWorldRay(start, direction))
        return -1.0f;
    return RayCastClosestFrom(start, direction, hitObject, hit, objects);
}
