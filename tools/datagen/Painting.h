#pragma once
#include <cstdint>
#include <functional>
#include <string>

// What the texture painters share: a colour, and a picture painted pixel by pixel into a PNG.
struct Rgba
{
    uint8_t r, g, b, a;
};

// Pixel (x, y) from the top-left corner by colour(u, v), u and v the pixel centre in 0..1.
bool WritePng(const std::string& path, int width, int height, const std::function<Rgba(float, float)>& colour);
// 0..1 to a channel, clamped and rounded.
uint8_t Byte(float v);
// From a at t = 0 to b at t = 1, channel by channel.
Rgba Mix(Rgba a, Rgba b, float t);
