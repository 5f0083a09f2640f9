// Writes the game's generated default data: the fall-back texture and the wav the fall-back
// sound is encoded from. Usage: datagen <data folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stb_image_write.h>
#include <string>
#include <vector>

#include "Platform/FileSystem.h"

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

// A quarter-second 880 Hz blip, 48 kHz mono 16-bit, fading out.
bool WriteBlipWav(const std::string& path)
{
    const uint32_t rate = 48000, frames = rate / 4;
    std::string out(44 + frames * 2, '\0');
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    out.replace(0, 4, "RIFF");
    put(4, 36 + frames * 2, 4);
    out.replace(8, 8, "WAVEfmt ");
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, 1, 2);
    put(24, rate, 4);
    put(28, rate * 2, 4);
    put(32, 2, 2);
    put(34, 16, 2);
    out.replace(36, 4, "data");
    put(40, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i)
    {
        const double fade = 1.0 - double(i) / frames;
        const double v = 8000.0 * fade * std::sin(2.0 * M_PI * 880.0 * i / rate);
        put(44 + 2 * i, uint16_t(int16_t(v)), 2);
    }
    return FileSystem::WriteFileAtomic(path, out);
}
} // namespace

int main(int argc, char** argv)
{
    const std::string data = argc > 1 ? argv[1] : "data";
    FileSystem::CreateDirectories(data + "/Textures");
    FileSystem::CreateDirectories(data + "/Sounds");
    bool ok = WriteDefaultTexture(data + "/Textures/bakugo.png");
    ok = WriteBlipWav(data + "/Sounds/short_sound.wav") && ok;
    std::printf("%s\n", ok ? "written" : "failed");
    return ok ? 0 : 1;
}
