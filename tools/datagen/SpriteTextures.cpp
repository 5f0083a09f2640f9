#include "SpriteTextures.h"

#include <cmath>
#include <cstdint>

#include "Painting.h"
#include "Platform/FileSystem.h"

// The intro's pictures: two studio emblems, the circuit screen, its light and the game's logo.
// The emblems' centres are solid, so a glance at the middle of the screen tells them apart.
bool WriteLogoTextures(const std::string& folder)
{
    // A red shield with a gold rim.
    bool ok = WritePng(folder + "keldmark.png", 128, 64, [](float u, float v) {
        const float dx = std::fabs(u - 0.5f) * 2.0f, dy = std::fabs(v - 0.5f) * 2.0f;
        const float d = std::fmax(dx, dy);
        if (d > 1.0f - 1.0f / 64.0f)
            return Rgba{0, 0, 0, 0};
        return d > 0.8f ? Rgba{230, 180, 40, 255} : Rgba{200, 30, 30, 255};
    });
    // A green disc in a pale ring.
    ok = WritePng(folder + "tamberlin.png", 128, 64, [](float u, float v) {
        const float dx = (u - 0.5f) * 4.0f, dy = (v - 0.5f) * 2.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r > 1.0f)
            return Rgba{0, 0, 0, 0};
        return r > 0.75f ? Rgba{210, 240, 210, 255} : Rgba{30, 170, 60, 255};
    }) && ok;
    // Dark blue board with bright traces.
    ok = WritePng(folder + "circuit.png", 128, 72, [](float u, float v) {
        const bool trace = std::fmod(u * 12.0f, 1.0f) < 0.08f || std::fmod(v * 7.0f + (u > 0.5f ? 0.3f : 0.0f), 1.0f) < 0.08f;
        return trace ? Rgba{80, 200, 255, 255} : Rgba{10, 20, 50, 255};
    }) && ok;
    // A soft white glow.
    ok = WritePng(folder + "light.png", 64, 64, [](float u, float v) {
        const float dx = (u - 0.5f) * 2.0f, dy = (v - 0.5f) * 2.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        return Rgba{255, 250, 230, Byte(r >= 1.0f ? 0.0f : (1.0f - r) * (1.0f - r))};
    }) && ok;
    // A violet V in a gold ring.
    ok = WritePng(folder + "logo.png", 64, 64, [](float u, float v) {
        const float dx = (u - 0.5f) * 2.0f, dy = (v - 0.5f) * 2.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r > 1.0f)
            return Rgba{0, 0, 0, 0};
        if (r > 0.85f)
            return Rgba{240, 190, 60, 255};
        const float arm = std::fabs(std::fabs(dx) - (0.6f - v * 0.6f));
        return arm < 0.12f && v > 0.2f && v < 0.8f ? Rgba{170, 90, 240, 255} : Rgba{25, 15, 40, 255};
    }) && ok;
    return ok;
}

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
    ok = WriteLogoTextures(folder) && ok;
    return ok;
}

namespace
{
// A repeatable 0..1 value per integer (the backdrops look the same at every generation).
float Hash01(int n)
{
    uint32_t h = static_cast<uint32_t>(n) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// A vertical gradient from the top colour to the bottom one.
bool WriteSky(const std::string& path, Rgba top, Rgba bottom)
{
    return WritePng(path, 16, 256, [=](float, float v) { return Mix(top, bottom, v); });
}

// Blocks of random heights standing on the bottom edge, transparent above; lit windows when asked.
bool WriteBuildings(const std::string& path, int width, int blocks, float minHeight, Rgba colour, bool windows)
{
    return WritePng(path, width, 256, [=](float u, float v) {
        const int block = static_cast<int>(u * static_cast<float>(blocks));
        const float height = minHeight + (1.0f - minHeight) * Hash01(block + blocks);
        const float up = 1.0f - v;
        if (up > height)
            return Rgba{0, 0, 0, 0};
        const float within = u * static_cast<float>(blocks) - static_cast<float>(block);
        if (windows && within > 0.15f && within < 0.85f)
        {
            const int column = static_cast<int>(within * 6.0f), row = static_cast<int>(up * 48.0f);
            const bool pane = std::fmod(within * 6.0f, 1.0f) < 0.55f && std::fmod(up * 48.0f, 1.0f) < 0.5f;
            if (pane && Hash01(block * 977 + column * 31 + row) > 0.6f)
                return Rgba{250, 220, 120, 255};
        }
        return colour;
    });
}

// Pointed tree tops (or round hills) of random heights on the bottom edge, transparent above.
bool WriteTrees(const std::string& path, int width, int trees, float minHeight, Rgba colour, bool pointed)
{
    return WritePng(path, width, 256, [=](float u, float v) {
        const float at = u * static_cast<float>(trees);
        const int tree = static_cast<int>(at);
        const float height = minHeight + (1.0f - minHeight) * Hash01(tree + 7 * trees);
        const float across = std::fabs(at - static_cast<float>(tree) - 0.5f) * 2.0f;
        const float edge = pointed ? height * (1.0f - across) : height * std::sqrt(std::fmax(0.0f, 1.0f - across * across));
        const float up = 1.0f - v;
        const bool trunk = pointed && across < 0.12f && up < minHeight * 0.5f;
        return up <= edge || trunk || up < 0.08f ? colour : Rgba{0, 0, 0, 0};
    });
}
} // namespace

bool WriteBackdropTextures(const std::string& data)
{
    const std::string folder = data + "/Textures/Backdrops/";
    FileSystem::CreateDirectories(folder);
    // 256 high at the proportions the levels draw them at: far 6000 x 900, near 14000 x 900.
    constexpr int kFarWidth = 1707, kNearWidth = 3982;
    // The city at dusk: a violet-to-orange sky, pale far towers, dark near ones with lit windows.
    bool ok = WriteSky(folder + "city_sky.png", {40, 30, 90, 255}, {250, 150, 90, 255});
    ok = WriteBuildings(folder + "city_far.png", kFarWidth, 67, 0.3f, {120, 100, 150, 255}, false) && ok;
    ok = WriteBuildings(folder + "city_near.png", kNearWidth, 117, 0.2f, {35, 30, 55, 255}, true) && ok;
    // Concrete roof slabs.
    ok = WritePng(folder + "roof.png", 128, 32, [](float u, float v) {
        const bool seam = std::fmod(u * 4.0f, 1.0f) < 0.03f;
        if (v < 0.12f)
            return Rgba{150, 150, 160, 255};
        return seam ? Rgba{60, 60, 70, 255} : Rgba{100, 100, 112, 255};
    }) && ok;
    // The forest: a teal sky over misty hills, dark pines in front.
    ok = WriteSky(folder + "forest_sky.png", {40, 110, 120, 255}, {230, 235, 190, 255}) && ok;
    ok = WriteTrees(folder + "forest_far.png", kFarWidth, 20, 0.3f, {90, 140, 120, 255}, false) && ok;
    ok = WriteTrees(folder + "forest_near.png", kNearWidth, 136, 0.35f, {20, 60, 40, 255}, true) && ok;
    return ok;
}
