#include "LevelTextures.h"

#include <cmath>
#include <cstdint>

#include "Painting.h"
#include "Platform/FileSystem.h"

namespace
{
constexpr Rgba kClear{0, 0, 0, 0};
} // namespace

bool WriteLevelTextures(const std::string& data)
{
    const std::string folder = data + "/Textures/Level/";
    FileSystem::CreateDirectories(folder);
    // A column of stone blocks (1 : 8), drawn in pieces along tall walls.
    bool ok = WritePng(folder + "wall.png", 32, 256, [](float u, float v) {
        const float row = v * 8.0f;
        const bool mortar = std::fmod(row, 1.0f) < 0.06f ||
                            (std::fabs(u - (static_cast<int>(row) % 2 ? 0.3f : 0.7f)) < 0.04f) || u < 0.05f || u > 0.95f;
        return mortar ? Rgba{50, 40, 35, 255} : Rgba{112, 96, 84, 255};
    });
    // The checkpoint (2 : 5): a dark post carrying a lantern whose glass the checkpoint lights.
    ok = WritePng(folder + "checkpoint.png", 32, 80, [](float u, float v) {
        const float dx = std::fabs(u - 0.5f);
        if (v > 0.35f)
            return dx < 0.12f || (v > 0.92f && dx < 0.4f) ? Rgba{60, 60, 75, 255} : kClear;
        if (v < 0.05f || (v > 0.3f && v <= 0.35f))
            return dx < 0.42f ? Rgba{60, 60, 75, 255} : kClear;
        if (dx > 0.36f)
            return kClear;
        const float glow = 1.0f - dx * 2.0f;
        return Rgba{Byte(0.55f + 0.45f * glow), Byte(0.85f + 0.15f * glow), 255, 255};
    }) && ok;
    // The tutorial's barricade post (1 : 10): warning stripes on a dark plank.
    ok = WritePng(folder + "barricade.png", 16, 160, [](float u, float v) {
        if (u < 0.1f || u > 0.9f)
            return Rgba{40, 30, 30, 255};
        return std::fmod(v * 16.0f + u, 2.0f) < 1.0f ? Rgba{240, 170, 40, 255} : Rgba{35, 30, 40, 255};
    }) && ok;
    // The lever's gate (7 : 60): iron bars in a frame.
    ok = WritePng(folder + "gate.png", 14, 120, [](float u, float v) {
        const bool frame = u < 0.14f || u > 0.86f || std::fmod(v * 6.0f, 1.0f) < 0.08f;
        if (frame)
            return Rgba{90, 80, 70, 255};
        return std::fabs(u - 0.5f) < 0.1f ? Rgba{150, 140, 130, 255} : Rgba{30, 25, 30, 255};
    }) && ok;
    // The skull trap (1 : 1): a pale skull with dark eyes.
    ok = WritePng(folder + "skull.png", 64, 64, [](float u, float v) {
        const float dx = (u - 0.5f) * 2.0f, dy = (v - 0.42f) * 2.4f;
        const bool head = dx * dx + dy * dy < 1.0f;
        const bool jaw = v > 0.7f && v < 0.95f && std::fabs(u - 0.5f) < 0.26f;
        if (!head && !jaw)
            return kClear;
        const auto eye = [&](float cx) { return (u - cx) * (u - cx) + (v - 0.45f) * (v - 0.45f) < 0.012f; };
        if (eye(0.33f) || eye(0.67f) || (jaw && std::fmod(u * 12.0f, 1.0f) < 0.15f && v > 0.8f))
            return Rgba{30, 10, 20, 255};
        return Rgba{230, 220, 200, 255};
    }) && ok;
    // A sign's wooden post (1 : 8).
    ok = WritePng(folder + "signpost.png", 16, 128, [](float u, float) {
        const float shade = 0.75f + 0.25f * std::sin(u * 3.14159f);
        return Rgba{Byte(0.42f * shade), Byte(0.28f * shade), Byte(0.16f * shade), 255};
    }) && ok;
    // The hologram's projector (4 : 1): a dark disc rim with a cyan lens.
    ok = WritePng(folder + "projector.png", 64, 16, [](float u, float v) {
        const float dx = (u - 0.5f) * 2.0f, dy = (v - 0.5f) * 2.0f;
        const float r = dx * dx + dy * dy;
        if (r > 1.0f)
            return kClear;
        return r < 0.35f ? Rgba{120, 230, 255, 255} : Rgba{50, 60, 80, 255};
    }) && ok;
    // Crystal hazards: a row of diamonds (8 : 1) for floors and a stack of them (1 : 8) for
    // columns and faces, so long hazards are drawn in few pieces.
    const auto crystals = [](float along, float across) {
        const float d = std::fabs(std::fmod(along * 8.0f, 1.0f) - 0.5f) * 2.0f + std::fabs(across - 0.5f) * 2.0f;
        if (d > 1.0f)
            return kClear;
        const float shine = 1.0f - d * 0.5f;
        return Rgba{Byte(0.3f * shine), Byte(0.9f * shine), Byte(shine), 255};
    };
    ok = WritePng(folder + "crystal_row.png", 256, 32, [&](float u, float v) { return crystals(u, v); }) && ok;
    ok = WritePng(folder + "crystal_column.png", 32, 256, [&](float u, float v) { return crystals(v, u); }) && ok;
    // The final arena's pieces: a floating platform (10 : 1), the spike rising out of it (2 : 1)
    // and a falling rock (1 : 1).
    ok = WritePng(folder + "platform.png", 320, 32, [](float u, float v) {
        if (v < 0.2f)
            return Rgba{150, 120, 200, 255};
        const bool seam = std::fmod(u * 10.0f, 1.0f) < 0.03f || v > 0.9f;
        return seam ? Rgba{40, 30, 60, 255} : Rgba{90, 70, 130, 255};
    }) && ok;
    ok = WritePng(folder + "spike.png", 64, 32, [](float u, float v) {
        const float across = std::fabs(std::fmod(u * 4.0f, 1.0f) - 0.5f) * 2.0f;
        if (1.0f - v < across * 0.9f)
            return kClear;
        return Rgba{Byte(0.85f - 0.4f * v), Byte(0.85f - 0.5f * v), Byte(0.95f - 0.4f * v), 255};
    }) && ok;
    ok = WritePng(folder + "rock.png", 64, 64, [](float u, float v) {
        const float dx = (u - 0.5f) * 2.0f, dy = (v - 0.5f) * 2.0f;
        const float r = std::sqrt(dx * dx + dy * dy), angle = std::atan2(dy, dx);
        if (r > 0.85f + 0.12f * std::sin(angle * 5.0f))
            return kClear;
        const float light = 0.55f - 0.25f * (dx + dy) * 0.5f;
        return Rgba{Byte(light * 0.8f), Byte(light * 0.7f), Byte(light * 0.6f), 255};
    }) && ok;
    // The final arena's tanks (1 : 2): a rounded window, white where the liquid shows.
    ok = WritePng(folder + "tank.png", 32, 64, [](float u, float v) {
        const float dx = (u - 0.5f) * 2.0f;
        const float end = v < 0.25f ? (0.25f - v) * 4.0f : v > 0.75f ? (v - 0.75f) * 4.0f : 0.0f;
        return dx * dx + end * end <= 1.0f ? Rgba{255, 255, 255, 255} : kClear;
    }) && ok;
    // The tutorial's sky: deep blue at the top to a warm horizon.
    ok = WritePng(folder + "tutorial_sky.png", 16, 256, [](float, float v) {
        return Mix(Rgba{20, 40, 100, 255}, Rgba{240, 190, 140, 255}, v * v);
    }) && ok;
    return ok;
}
