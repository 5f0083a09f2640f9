#pragma once
#include <cstdint>

// One baked glyph: its box in pixels relative to the pen on the baseline (y up), where it lies in
// the atlas image (v = 1 at the image's top row) and how far it moves the pen.
struct GlyphInfo
{
    int32_t mCode = 0;
    float mLeft = 0.0f;
    float mBottom = 0.0f;
    float mRight = 0.0f;
    float mTop = 0.0f;
    float mULeft = 0.0f;
    float mVBottom = 0.0f;
    float mURight = 0.0f;
    float mVTop = 0.0f;
    float mAdvance = 0.0f;
};
