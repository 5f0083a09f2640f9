#include "SpriteTextures.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <stb_image_write.h>
#include <vector>

namespace
{
struct Rgba
{
    uint8_t r, g, b, a;
};

// Pixel (x, y) from the top-left corner by colour(u, v), u and v the pixel centre in 0..1.
bool WritePng(const std::string& path, int width, int height, const std::function<Rgba(float, float)>& colour)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const Rgba c = colour((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                  (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
            uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * 4)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

uint8_t Byte(float v)
{
    return static_cast<uint8_t>(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f + 0.5f);
}
} // namespace

bool WriteSpriteTextures(const std::string& data)
{
    const std::string folder = data + "/Textures/";
    // Stone blocks with dark mortar lines, a grassy top row.
    bool ok = WritePng(folder + "ground.png", 128, 32, [](float u, float v) {
        const bool mortar = std::fmod(u * 8.0f + (v > 0.5f ? 0.5f : 0.0f), 1.0f) < 0.06f || std::fabs(v - 0.5f) < 0.03f;
        if (v < 0.15f)
            return Rgba{70, 150, 60, 255};
        return mortar ? Rgba{50, 40, 35, 255} : Rgba{120, 100, 85, 255};
    });
    // A cyan diamond, transparent around it.
    ok = WritePng(folder + "crystal.png", 32, 48, [](float u, float v) {
        const float d = std::fabs(u - 0.5f) * 2.0f + std::fabs(v - 0.5f) * 2.0f;
        if (d > 1.0f)
            return Rgba{0, 0, 0, 0};
        const float shine = 1.0f - d * 0.5f;
        return Rgba{Byte(0.3f * shine), Byte(0.9f * shine), Byte(shine), 255};
    }) && ok;
    // A white ellipse whose alpha fades to the rim.
    ok = WritePng(folder + "cloud.png", 64, 32, [](float u, float v) {
        const float dx = (u - 0.5f) * 2.0f, dy = (v - 0.5f) * 2.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        return Rgba{255, 255, 255, Byte(r >= 1.0f ? 0.0f : (1.0f - r) * 1.5f)};
    }) && ok;
    // A white disc: what a mask shows of its filler.
    ok = WritePng(folder + "porthole.png", 64, 64, [](float u, float v) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        return dx * dx + dy * dy <= 0.25f ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 0};
    }) && ok;
    // Diagonal orange and purple stripes.
    ok = WritePng(folder + "stripes.png", 64, 64, [](float u, float v) {
        return std::fmod((u + v) * 4.0f, 1.0f) < 0.5f ? Rgba{240, 140, 40, 255} : Rgba{110, 50, 160, 255};
    }) && ok;
    return ok;
}
