/*
 * Samples a colour callback once per pixel into an RGBA buffer that stb encodes; Mix works in
 * floats and returns to 8 bits through Byte.
 */
#include "Painting.h"

#include <cmath>
#include <stb_image_write.h>
#include <vector>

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
    // Adding 0.5 before the truncation rounds to nearest, so 0.5 gives 128; a NaN comes out as 0,
    // since fmax returns its other operand.
    return static_cast<uint8_t>(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f + 0.5f);
}

Rgba Mix(Rgba a, Rgba b, float t)
{
    // Byte takes 0..1, hence the division by 255.
    auto m = [t](uint8_t x, uint8_t y) {
        return Byte((static_cast<float>(x) * (1.0f - t) + static_cast<float>(y) * t) / 255.0f);
    };
    return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}
