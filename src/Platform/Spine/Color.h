/*
 * Holds one RGBA colour that starts opaque white and is overwritten as a whole.
 */
#pragma once

namespace spine
{
// RGBA, each 0..1.
struct Color
{
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    void set(float red, float green, float blue, float alpha)
    {
        r = red;
        g = green;
        b = blue;
        a = alpha;
    }
};
} // namespace spine
