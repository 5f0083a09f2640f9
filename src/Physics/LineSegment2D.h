#pragma once
#include <glm/vec2.hpp>

#include "Core/IBase.h"

// A segment between two points with its unit normal and the line's signed distance from the
// origin, as the box casts use it.
class LineSegment2D : public IBase
{
    VORLUNE_TYPE(LineSegment2D, "IBase")

public:
    LineSegment2D() = default;
    LineSegment2D(const glm::vec2& start, const glm::vec2& end);
    LineSegment2D(const LineSegment2D& other) = default;
    // Takes the other's uid, flag and (between two objects) name, then its geometry.
    LineSegment2D& operator=(const LineSegment2D& other);

    glm::vec2 mStart{0.0f, 0.0f};
    glm::vec2 mEnd{0.0f, 0.0f};
    glm::vec2 mNormal{0.0f, 0.0f}; // (start.y - end.y, end.x - start.x), normalised
    float mDistance = 0.0f;        // mNormal . mStart
};
