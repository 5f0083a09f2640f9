#pragma once
#include <string>

#include "Platform/Spine/Color.h"

namespace spine
{
struct BoneData;

enum class BlendMode { Normal, Additive, Multiply, Screen };

// A slot's setup: its bone, colour, the attachment shown in the setup pose (empty: none) and blend.
struct SlotData
{
    int index = 0;
    std::string name;
    BoneData* boneData = nullptr;
    Color color;
    std::string attachmentName;
    BlendMode blendMode = BlendMode::Normal;
};
} // namespace spine
