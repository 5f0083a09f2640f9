// Writes the game's generated default data: the fall-back texture, the particle sprite, the
// shipped levels' sprites and level pieces, the menus' textures and sign boards, the purification prompts' key caps, the wavs the
// sounds are encoded from (the fall-back sound, the dash, the logos sting, the two main-menu tracks,
// the enemy's growls and the three gameplay tracks), and the font text is baked from (DejaVu
// Sans Condensed, from fonts-dejavu-core). Usage: datagen <data folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stb_image_write.h>
#include <string>
#include <vector>

#include "LevelTextures.h"
#include "MenuTextures.h"
#include "Platform/Audio/WavEncoder.h"
#include "Platform/FileSystem.h"
#include "PropTextures.h"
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
// A fifth-of-a-second whoosh for the dash: noise through a low-pass whose cutoff falls, with a
// quick attack and a fast decay (a fixed seed, so every run writes the same file).
bool WriteDashWav(const std::string& path)
{
    const int rate = 48000;
    const size_t count = size_t(rate * 0.2);
    std::vector<int16_t> samples(count);
    uint32_t seed = 12345u;
    double low = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const double noise = double(seed >> 8) / double(1u << 24) * 2.0 - 1.0;
        const double t = double(i) / rate;
        const double cutoff = 0.35 * std::exp(-8.0 * t) + 0.02;
        low += cutoff * (noise - low);
        const double envelope = std::min(1.0, t / 0.015) * std::exp(-14.0 * t);
        samples[i] = int16_t(std::lround(std::clamp(low * envelope * 2.5, -1.0, 1.0) * 20000.0));
    }
    return FileSystem::WriteFileAtomic(path, WavEncoder::Encode(samples, rate, 1));
}

// Condensed: at 48 px all of Latin-1 fits the 512 x 256 atlas.
bool CopyFont(const std::string& path)
{
    std::string bytes;
    return FileSystem::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf", bytes) &&
           FileSystem::WriteFileAtomic(path, bytes);
}

// A note: start and length in beats, pitch in semitones from A4 (440 Hz), loudness 0..1.
struct Note
{
    double start, beats;
    int semitones;
    double loudness;
};

// Soft organ-like notes (fundamental, octave and twelfth) with a short attack and a long release,
// mixed at 48 kHz mono. The tail of each note is faded out inside its own length, so a track
// that is looped starts again without a click.
std::vector<int16_t> Render(const std::vector<Note>& notes, double bpm, double beats)
{
    const int rate = 48000;
    const double beat = 60.0 / bpm;
    std::vector<double> mix(size_t(std::lround(beats * beat * rate)), 0.0);
    for (const Note& note : notes)
    {
        const double hz = 440.0 * std::pow(2.0, note.semitones / 12.0);
        const size_t first = size_t(note.start * beat * rate);
        const size_t count = size_t(note.beats * beat * rate);
        for (size_t i = 0; i < count && first + i < mix.size(); ++i)
        {
            const double t = double(i) / rate;
            const double left = double(count - i) / rate;
            const double envelope = std::min({1.0, t / 0.02, left / 0.25}) * std::exp(-1.5 * t);
            const double phase = 2.0 * M_PI * hz * t;
            mix[first + i] +=
                note.loudness * envelope * (std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase));
        }
    }
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        samples[i] = int16_t(std::lround(std::clamp(mix[i] * 0.45, -1.0, 1.0) * 32767.0));
    return samples;
}

// Eight bars in A minor at 96 bpm: a walking bass and a melody over it; the second track answers
// the first one a fourth higher.
std::vector<Note> MenuTheme(int transpose)
{
    std::vector<Note> notes;
    const int bass[] = {-24, -21, -19, -17, -24, -21, -16, -19};
    for (int bar = 0; bar < 8; ++bar)
        for (int step = 0; step < 2; ++step)
            notes.push_back({bar * 4.0 + step * 2.0, 2.0, bass[bar] + transpose + (step ? 7 : 0), 0.6});
    const int melody[] = {0, 3, 7, 5, 3, 0, -2, 0, 3, 5, 7, 10, 7, 5, 3, 0};
    for (int i = 0; i < 16; ++i)
        notes.push_back({i * 2.0, 1.5, melody[i] + transpose, 0.45});
    return notes;
}

// Sixteen bars for a gameplay level: a bass on the roots of the chords, the chords on the off-beats
// and a melody drawn from the scale, so each track loops seamlessly at its end.
std::vector<Note> LevelTheme(const std::vector<int>& roots, const std::vector<int>& scale, int transpose, double drive)
{
    std::vector<Note> notes;
    for (int bar = 0; bar < 16; ++bar)
    {
        const int root = roots[size_t(bar) % roots.size()] + transpose;
        for (int beat = 0; beat < 4; ++beat)
            notes.push_back({bar * 4.0 + beat, 0.9, root - 24 + (beat % 2 ? 12 : 0), 0.5 * drive});
        for (int beat : {1, 3})
            for (int interval : {0, 3, 7})
                notes.push_back({bar * 4.0 + beat + 0.5, 0.45, root + interval - 12, 0.16});
        for (int step = 0; step < 4; ++step)
        {
            const size_t degree = size_t((bar * 3 + step * (step + 1)) % int(scale.size()));
            notes.push_back({bar * 4.0 + step, step == 3 ? 0.9 : 0.7, root + scale[degree], 0.32});
        }
    }
    return notes;
}

bool WriteTrack(const std::string& path, const std::vector<Note>& notes, double bpm, double beats)
{
    return FileSystem::WriteFileAtomic(path, WavEncoder::Encode(Render(notes, bpm, beats), 48000, 1));
}
} // namespace

int main(int argc, char** argv)
{
    const std::string data = argc > 1 ? argv[1] : "data";
    FileSystem::CreateDirectories(data + "/Textures");
    FileSystem::CreateDirectories(data + "/Sounds");
    FileSystem::CreateDirectories(data + "/Fonts");
    bool ok = WriteDefaultTexture(data + "/Textures/bakugo.png");
    ok = WriteParticleTexture(data + "/Textures/particle.png") && ok;
    ok = WriteMenuTextures(data) && ok;
    ok = WritePromptTextures(data) && ok;
    ok = WriteSignTextures(data) && ok;
    ok = WriteLevelTextures(data) && ok;
    ok = WriteBlipWav(data + "/Sounds/short_sound.wav") && ok;
    ok = WriteDashWav(data + "/Sounds/dash.wav") && ok;
    ok = WriteSpriteTextures(data) && ok;
    ok = WriteBackdropTextures(data) && ok;
    ok = WritePropTextures(data) && ok;
    ok = WriteTrack(data + "/Sounds/menu_theme_a.wav", MenuTheme(0), 96.0, 32.0) && ok;
    ok = WriteTrack(data + "/Sounds/menu_theme_b.wav", MenuTheme(5), 96.0, 32.0) && ok;
    // A rising arpeggio for the logos.
    ok = WriteTrack(data + "/Sounds/logos_sting.wav",
                    {{0, 3, -12, 0.5}, {0.5, 2.5, -5, 0.45}, {1, 2, 0, 0.45}, {1.5, 1.5, 4, 0.4}, {2, 1, 7, 0.4}},
                    120.0, 3.5) &&
         ok;
    // The basic enemy's growls: a low rumble when it notices the player, a shorter, higher one as
    // it attacks.
    ok = WriteTrack(data + "/Sounds/detection_grrr.wav", {{0, 0.6, -33, 0.8}, {0.2, 0.8, -34, 0.7}, {0.5, 0.7, -32, 0.6}},
                    150.0, 1.5) &&
         ok;
    ok = WriteTrack(data + "/Sounds/attack_grrr.wav", {{0, 0.4, -29, 0.8}, {0.15, 0.5, -27, 0.8}}, 180.0, 0.75) && ok;
    // The turret's shot: a bright two-note snap; the gas toad's spit: a low, wavering puff.
    ok = WriteTrack(data + "/Sounds/torreta.wav", {{0, 0.25, 7, 0.7}, {0.1, 0.3, 0, 0.6}}, 240.0, 1.0) && ok;
    ok = WriteTrack(data + "/Sounds/gas.wav", {{0, 0.8, -24, 0.6}, {0.2, 0.8, -23, 0.5}}, 120.0, 2.0) && ok;
    // The gameplay levels' music: the tutorial and the city, the forest, the hoverboard and the
    // final arena.
    const std::vector<int> minor = {0, 2, 3, 5, 7, 8, 10, 12};
    ok = WriteTrack(data + "/Sounds/level_city.wav", LevelTheme({0, -4, -7, -2}, minor, 0, 1.0), 112.0, 64.0) && ok;
    ok = WriteTrack(data + "/Sounds/level_forest.wav", LevelTheme({0, 5, -2, 3}, {0, 2, 3, 5, 7, 9, 10, 12}, -3, 0.8),
                    92.0, 64.0) &&
         ok;
    ok = WriteTrack(data + "/Sounds/level_final.wav", LevelTheme({0, 1, -4, -5}, minor, 2, 1.3), 140.0, 64.0) && ok;
    ok = CopyFont(data + "/Fonts/edo.ttf") && ok;
    std::printf("%s\n", ok ? "written" : "failed");
    return ok ? 0 : 1;
}
