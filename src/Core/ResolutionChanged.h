#pragma once
#include <cstdint>

#include "Core/Event.h"

// The window took a new size, in pixels.
class ResolutionChanged : public Event
{
public:
    static constexpr const char* kKindName = "ResolutionChanged";

    ResolutionChanged(int32_t width, int32_t height) : mWidth(width), mHeight(height) {}

    int32_t mWidth;
    int32_t mHeight;
};
