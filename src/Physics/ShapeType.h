#pragma once
#include <cstdint>

// Collider shapes. Single bits, so the shapes of a pair OR into one handler index.
enum ShapeType : int32_t
{
    AABB = 1,
    CIRCLE = 2,
    OBB = 4,
};
