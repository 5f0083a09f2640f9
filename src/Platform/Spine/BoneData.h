#pragma once
#include <string>

namespace spine
{
// How much of its parent's transform a bone takes on.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

// A bone's setup pose. Angles in degrees, counter-clockwise; lengths in skeleton units after the
// reader's scale.
struct BoneData
{
    int index = 0;
    std::string name;
    BoneData* parent = nullptr;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    TransformMode transformMode = TransformMode::Normal;
};
} // namespace spine
