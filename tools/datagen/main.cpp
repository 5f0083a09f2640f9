// Writes the game's generated default data: the fall-back texture, the particle sprite, the wav the
// fall-back sound is encoded from and the shipped levels' sprites. Usage: datagen <data folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stb_image_write.h>
#include <string>
#include <vector>

#include "Platform/Audio/WavEncoder.h"
#include "Platform/FileSystem.h"
#include "SpriteTextures.h"

namespace
{
// A magenta and dark checker: unmistakable where a texture failed to load.
bool WriteDefaultTexture(const std::string& path)
{
    const int size = 64, cell = 8;
    std::vector<uint8_t> pixels(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const bool on = ((x / cell) + (y / cell)) % 2 == 0;
            uint8_t* p = &pixels[(y * size + x) * 4];
            p[0] = on ? 255 : 40;
            p[1] = on ? 0 : 40;
            p[2] = on ? 255 : 40;
            p[3] = 255;
        }
    return stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4) != 0;
}

// A soft white dot, opaque in the middle and fading to nothing at the rim: the particles' sprite.
bool WriteParticleTexture(const std::string& path)
{
    const int size = 32;
    std::vector<uint8_t> pixels(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float t = r >= 1.0f ? 0.0f : 1.0f - r;
            const float alpha = t * t * (3.0f - 2.0f * t); // smooth towards the rim
            uint8_t* p = &pixels[(y * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(alpha * 255.0f + 0.5f);
        }
    return stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4) != 0;
}

// A quarter-second 880 Hz blip, 48 kHz mono 16-bit, fading out.
bool WriteBlipWav(const std::string& path)
{
    return FileSystem::WriteFileAtomic(path, WavEncoder::Sine(880.0, 0.25, 48000, 1, 8000.0 / 32767.0, true));
}
} // namespace

int main(int argc, char** argv)
{
    const std::string data = argc > 1 ? argv[1] : "data";
    FileSystem::CreateDirectories(data + "/Textures");
    FileSystem::CreateDirectories(data + "/Sounds");
    bool ok = WriteDefaultTexture(data + "/Textures/bakugo.png");
    ok = WriteParticleTexture(data + "/Textures/particle.png") && ok;
    ok = WriteBlipWav(data + "/Sounds/short_sound.wav") && ok;
    ok = WriteSpriteTextures(data) && ok;
    std::printf("%s\n", ok ? "written" : "failed");
    return ok ? 0 : 1;
}
