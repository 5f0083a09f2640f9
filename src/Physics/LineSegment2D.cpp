/*
 * Works out a segment's unit normal and signed distance at construction; assignment copies them
 * without recomputing. From (0, 2) to (4, 2), n is (0, 4), the normal (0, 1) and the distance 2.
 */
#include "Physics/LineSegment2D.h"

#include <cmath>

LineSegment2D::LineSegment2D(const glm::vec2& start, const glm::vec2& end) : mStart(start), mEnd(end)
{
    const glm::vec2 n(start.y - end.y, end.x - start.x);
    const float length = std::sqrt(n.x * n.x + n.y * n.y);
    mNormal = n / length;
    mDistance = mNormal.x * mStart.x + mNormal.y * mStart.y;
}

LineSegment2D& LineSegment2D::operator=(const LineSegment2D& other)
{
    mUID = other.mUID;
    if (this != &other)
        name = other.name;
    enabled = other.enabled;
    mStart = other.mStart;
    mEnd = other.mEnd;
    mNormal = other.mNormal;
    mDistance = other.mDistance;
    return *this;
}
