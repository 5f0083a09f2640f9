#pragma once
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Physics/CollisionContact.h"

class Collider;
struct TransformData;

// The narrow phase: pure single-precision tests on shapes. Touching counts as overlapping. A
// generator that answers true has written the contact's point, normal and depth; one given a null
// contact only answers the test. Boxes are centre and full size; oriented boxes a TransformData
// (scale x wide, scale y high, turned by the angle).

// Handlers of the collision system's table, on the colliders' own cached world values.
bool BoxVsBox(Collider& a, Collider& b, CollisionContact& c);
bool CircleVsCircle(Collider& a, Collider& b, CollisionContact& c);
bool BoxVsCircle(Collider& a, Collider& b, CollisionContact& c);
bool OrientedBoxVsBox(Collider& a, Collider& b, CollisionContact& c);
bool OrientedBoxVsCircle(Collider& a, Collider& b, CollisionContact& c);
// The test of the handler for shapeA | shapeB on two world records (a collider's own transform's
// world values), as the handlers run it; false for a pair of shapes without a handler.
bool ShapesContact(int32_t shapeA, const TransformData& a, int32_t shapeB, const TransformData& b,
                   CollisionContact& c);

// Contact generators. The normal points from the first shape toward the second.
bool BoxBoxContact(const glm::vec3& posA, const glm::vec3& sizeA, const glm::vec3& posB, const glm::vec3& sizeB,
                   CollisionContact& c);
bool BoxCircleContact(const glm::vec3& boxCentre, float width, float height, const glm::vec3& circleCentre,
                      float radius, CollisionContact* c);
bool OrientedBoxCircleContact(const TransformData& box, const glm::vec3& circleCentre, float radius,
                              CollisionContact* c);
bool OrientedBoxesContact(const TransformData& a, const TransformData& b, CollisionContact& c);
bool CircleCircleContact(const glm::vec2& centreA, float rA, const glm::vec2& centreB, float rB, CollisionContact* c);

// Boolean overlap tests (inclusive bounds).
bool CirclesOverlap(const glm::vec2& centreA, float rA, const glm::vec2& centreB, float rB);
bool OrientedBoxOverlapsCircle(const glm::vec2& boxCentre, float width, float height, float angle,
                               const glm::vec2& circleCentre, float radius);
bool BoxOverlapsCircle(const glm::vec2& boxCentre, float width, float height, const glm::vec2& circleCentre,
                       float radius);
bool BoxesOverlap(const glm::vec2& centreA, float widthA, float heightA, const glm::vec2& centreB, float widthB,
                  float heightB);
bool IsPointInOrientedBox(const glm::vec2& point, const glm::vec2& boxCentre, float width, float height, float angle);
bool IsPointInBox(const glm::vec2& boxCentre, const glm::vec2& point, float width, float height);
bool IsPointInCircle(const glm::vec2& centre, const glm::vec2& point, float radius);
