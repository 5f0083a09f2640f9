/*
 * Paints the breakables' pictures procedurally and stores them as PNG files. WritePropTextures
 * hands each painter to WritePng, which calls it once per pixel centre and rounds the float colour
 * to bytes. Painters return at the first shape that matches, so the order of their tests is the
 * layering. Outlines are measured in px and py, which keeps their width in pixels.
 */
#include "PropTextures.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <stb_image_write.h>
#include <vector>

#include "Platform/FileSystem.h"

namespace
{
struct Rgba
{
    float r, g, b, a;
};

Rgba Mix(Rgba x, Rgba y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

uint8_t Byte(float v)
{
    return static_cast<uint8_t>(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f + 0.5f);
}

// Pixel (x, y) from the top-left corner by colour(u, v, px, py): u, v the pixel centre in 0..1,
// px, py the pixel's size in u and v.
bool WritePng(const std::string& path, int width, int height, const std::function<Rgba(float, float, float, float)>& colour)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    const float px = 1.0f / static_cast<float>(width), py = 1.0f / static_cast<float>(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const Rgba c = colour((static_cast<float>(x) + 0.5f) * px, (static_cast<float>(y) + 0.5f) * py, px, py);
            uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * 4)];
            p[0] = Byte(c.r);
            p[1] = Byte(c.g);
            p[2] = Byte(c.b);
            p[3] = Byte(c.a);
        }
    // The PNG is encoded into memory first, so when encoding fails WriteFileAtomic is not called
    // and the target path is left alone.
    std::string bytes;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    return stbi_write_png_to_func(append, &bytes, width, height, 4, pixels.data(), width * 4) &&
           FileSystem::WriteFileAtomic(path, bytes);
}

// Wood grain: light and dark streaks along u, a few knots.
Rgba Wood(float u, float v, Rgba light, Rgba dark)
{
    // The v term gives about 11 streaks over a span of 1 (70 / 6.28), and the two u terms bend
    // them. Callers swap or scale the arguments to turn or tighten the grain.
    const float grain = 0.5f + 0.5f * std::sin(v * 70.0f + std::sin(u * 9.0f) * 2.5f + std::sin(u * 23.0f) * 0.6f);
    return Mix(light, dark, grain * 0.45f);
}

const Rgba kPlankLight{0.78f, 0.56f, 0.32f, 1.0f}, kPlankDark{0.52f, 0.33f, 0.17f, 1.0f},
    kFrame{0.45f, 0.28f, 0.14f, 1.0f}, kNail{0.75f, 0.75f, 0.72f, 1.0f}, kLine{0.22f, 0.13f, 0.07f, 1.0f},
    kClear{0.0f, 0.0f, 0.0f, 0.0f};

// A crate: a frame round the edge, a diagonal brace, planks between and a nail at each corner.
Rgba Crate(float u, float v, float px, float py)
{
    const float edge = 0.12f;
    const bool outline = u < px * 2 || u > 1 - px * 2 || v < py * 2 || v > 1 - py * 2;
    if (outline)
        return kLine;
    const bool frame = u < edge || u > 1 - edge || v < edge || v > 1 - edge;
    const float brace = std::fabs(u - v);
    // Nails are tested before the frame, which would otherwise cover them. Dividing by px and py
    // measures the distance in pixels.
    for (float cu : {edge * 0.5f, 1 - edge * 0.5f})
        for (float cv : {edge * 0.5f, 1 - edge * 0.5f})
            if (std::hypot((u - cu) / px, (v - cv) / py) < 2.2f)
                return kNail;
    if (frame)
    {
        const bool seam = std::fabs(u - edge) < px || std::fabs(u - (1 - edge)) < px || std::fabs(v - edge) < py ||
                          std::fabs(v - (1 - edge)) < py;
        return seam ? kLine : Wood(v, u, kFrame, kPlankDark);
    }
    if (brace < 0.09f)
        return brace > 0.09f - px * 1.5f ? kLine : Wood(u + v, u - v, kFrame, kPlankDark);
    // Planks across, with dark gaps between them.
    const float plank = std::fmod((v - edge) / (1 - 2 * edge) * 4.0f, 1.0f);
    // Four planks share the 0.76 between the frame's sides: v = 0.5 gives 0.38 / 0.76 * 4 = 2,
    // fraction 0, so a gap starts there.
    if (plank < 0.06f)
        return kLine;
    return Wood(u, v * 3.0f, kPlankLight, kPlankDark);
}

// A barrel standing up: bulging staves, two iron hoops, shaded round.
Rgba Barrel(float u, float v, float px, float py)
{
    // Half the barrel's width, from 0.42 at the ends to 0.48 in the middle; dividing by it makes x
    // run from -1 to 1 at every height.
    const float bulge = 0.42f + 0.06f * std::sin(v * 3.14159f);
    const float x = (u - 0.5f) / bulge;
    if (std::fabs(x) > 1.0f || v < py || v > 1 - py)
        return kClear;
    if (std::fabs(x) > 1.0f - px * 2 / bulge || v < py * 3 || v > 1 - py * 3)
        return kLine;
    // The height of a unit circle over x: full brightness on the centre line, falling to 0.55 at
    // the sides.
    const float shade = 0.55f + 0.45f * std::sqrt(std::fmax(0.0f, 1.0f - x * x));
    for (float hoop : {0.2f, 0.8f})
        if (std::fabs(v - hoop) < 0.05f)
        {
            const Rgba iron{0.35f * shade, 0.36f * shade, 0.4f * shade, 1.0f};
            return std::fabs(v - hoop) > 0.05f - py ? kLine : iron;
        }
    // x + 1 spans 0..2, so the factor 3.5 makes seven staves.
    const float stave = std::fmod((x + 1.0f) * 3.5f, 1.0f);
    if (stave < 0.07f)
        return kLine;
    const Rgba wood = Wood(v, x, {0.72f, 0.44f, 0.22f, 1.0f}, {0.48f, 0.27f, 0.12f, 1.0f});
    return {wood.r * shade, wood.g * shade, wood.b * shade, 1.0f};
}

// The same barrel lying on its side.
Rgba BarrelSide(float u, float v, float px, float py)
{
    // The pixel sizes swap together with the axes; otherwise outlines would get the wrong
    // thickness on a picture that isn't square.
    return Barrel(v, u, py, px);
}

// A broken plank: wood with a splintered end.
Rgba Plank(float u, float v, float px, float py)
{
    // The end wavers between 0.65 and 0.95 of the width, in about three waves over the height.
    const float tip = 0.8f + 0.15f * std::sin(v * 19.0f);
    if (u > tip)
        return kClear;
    if (u < px * 2 || v < py * 2 || v > 1 - py * 2 || u > tip - px * 2)
        return kLine;
    return Wood(u, v, kPlankLight, kPlankDark);
}
} // namespace

bool WritePropTextures(const std::string& data)
{
    const std::string folder = data + "/Textures/Props/";
    // The chain stops at the first failure, so the pictures after it are not written.
    return FileSystem::CreateDirectories(folder) && WritePng(folder + "crate.png", 64, 64, Crate) &&
           WritePng(folder + "barrel.png", 64, 64, Barrel) && WritePng(folder + "barrel_side.png", 64, 45, BarrelSide) &&
           WritePng(folder + "plank.png", 48, 16, Plank);
}
