#pragma once
#include <vector>

#include <glm/vec2.hpp>

class GameObject;
class LineSegment2D;
class Ray;
struct TransformData;

// Ray casts: the distance along a unit direction to the hit, in world units, or -1.0 for a miss.
// A given hit point is written as each function says.

// The nearest hit at or beyond the start; from inside, the exit point.
float RayVsCircle(const glm::vec2& start, const glm::vec2& direction, const glm::vec2& centre, float radius,
                  glm::vec2* hit = nullptr);
// The line's crossing when it lies between the end points; may be behind the start (negative).
float RayVsSegment(const glm::vec2& start, const glm::vec2& direction, const LineSegment2D& segment,
                   glm::vec2* hit = nullptr);
// The box is centre (position x, y), width (scale x), height (scale y) and angle. The nearest edge
// above -1; the first edge's answer when none is. The hit point is always written.
float RayVsBox(const glm::vec2& start, const glm::vec2& direction, const TransformData& box,
               glm::vec2* hit = nullptr);

// Against the object's collider by its shape; only hits ahead of the start (above 0) count.
float RayCastObject(const Ray* ray, glm::vec2* hit, GameObject* object);
// The nearest hit over the objects' colliders; ties keep the earlier object. Names the object hit.
float RayCastClosest(const Ray* ray, GameObject** hitObject, glm::vec2* hit, const std::vector<GameObject*>& objects);
float RayCastClosestFrom(const glm::vec2& start, const glm::vec2& direction, GameObject** hitObject, glm::vec2* hit,
                         const std::vector<GameObject*>& objects);
