/*
 * Checks which files createSound turns into a playable sound and how it reports those it refuses.
 * The first test writes wavs of several rates and copies in an mp3, then plays each one and
 * measures pitch, level and length in the 48 kHz output. The second feeds missing, truncated and
 * falsified files and expects an error code, a null sound and, for the falsified headers, a
 * console line giving the reason.
 */
#include <cmath>

#include "AudioTestSupport.h"
#include "Engine/Console.h"

namespace
{
using SoundDecoding = AudioFixture;

TEST_F(SoundDecoding, WavAndMp3PlayAtTheirOwnRate)
{
    struct Case
    {
        std::string path;
        double pitch;
        double seconds;
        double rms;
    };
    mDir.Write("data/Sounds/mono48.wav", SineWav(440, 0.5, 48000, 1));
    mDir.Write("data/Sounds/stereo44.wav", SineWav(440, 0.5, 44100, 2));
    mDir.Write("data/Sounds/mono22.wav", SineWav(440, 0.5, 22050, 1));
    mDir.CopyFixture("audio/sine1k_48k.mp3", "data/Sounds/sine1k.mp3");
    // The paths differ in form on purpose: with a leading dot, with backslashes and with neither,
    // each must find its file.
    const std::vector<Case> cases = {
        {"./data/Sounds/mono48.wav", 440, 0.5, 0.5 / M_SQRT2},
        {".\\data\\Sounds\\stereo44.wav", 440, 0.5, 0.5 / M_SQRT2},
        {"data/Sounds/mono22.wav", 440, 0.5, 0.5 / M_SQRT2},
        {"./data/Sounds/sine1k.mp3", 1000, 0.5, 0.5 / M_SQRT2},
    };
    for (const Case& c : cases)
    {
        FMOD::Sound* sound = nullptr;
        ASSERT_EQ(mSystem->createSound(c.path.c_str(), FMOD_LOOP_NORMAL | FMOD_2D, nullptr, &sound), FMOD_OK)
            << c.path;
        FMOD::Channel* channel = Play(sound);
        const std::vector<float> out = Mix(12000);
        // Pitch is read from the left side and level from the right, so a mono file has to reach
        // both.
        EXPECT_NEAR(ZeroCrossingHz(out, 0, 2000), c.pitch, c.pitch * 0.01) << c.path;
        EXPECT_NEAR(Rms(out, 1, 2000), c.rms, c.rms * 0.05) << c.path;
        // One pass lasts as long as the file, whatever its rate.
        channel->setLoopCount(0);
        // The first 12000 frames are 0.25 s, half of the file, so the loop count is set during the
        // first pass and ends playback there. About 12000 more should follow, 24000 / 48000 = 0.5
        // s in all.
        const int frames = 12000 + FramesUntilEnd(channel, 96000, 64);
        EXPECT_NEAR(frames / 48000.0, c.seconds, 0.03) << c.path;
    }
}

TEST_F(SoundDecoding, FilesThatDoNotDecodeGiveNoSound)
{
    struct Case
    {
        std::string name;
        bool exists;
        std::string contents;
        FMOD_RESULT result;
        std::string why = ""; // part of the console line, when given
    };
    const std::string wav = SineWav(440, 0.1);
    // A header that promises no samples.
    const std::string noData = wav.substr(0, 40) + std::string(4, '\0');
    // Little-endian 32-bit field at a byte offset of the canonical 44-byte header.
    auto withField = [&wav](size_t at, uint32_t value) {
        // Works on a copy, so each falsified file differs from the good wav in one field. The
        // lowest byte goes first: 500 is 0x1F4 and is stored as F4 01 00 00.
        std::string out = wav;
        for (int i = 0; i < 4; ++i)
            out[at + i] = char((value >> (8 * i)) & 0xFF);
        return out;
    };
    // The field at 20 covers two 16-bit values, so 0x00400001 keeps format 1 and claims 0x40 = 64
    // channels. The tag-only row passes its length because the string holds zero bytes that would
    // otherwise end it early.
    const std::vector<Case> cases = {
        {"missing.wav", false, "", FMOD_ERR_FILE_NOTFOUND},
        {"empty.wav", true, "", FMOD_ERR_FORMAT},
        {"text.mp3", true, "this is not audio at all\n", FMOD_ERR_FORMAT},
        {"header.wav", true, wav.substr(0, 20), FMOD_ERR_FORMAT},
        {"silent.wav", true, noData, FMOD_ERR_FORMAT},
        {"noise.mp3", true, std::string("\xFF\xFB") + std::string(3000, '\x5A'), FMOD_ERR_FORMAT},
        {"tagonly.mp3", true, std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10), FMOD_ERR_FORMAT},
        // Headers that would make the decoder size its buffers from a lie.
        {"huge.wav", true, withField(40, 0xFFFFFF00u), FMOD_ERR_FORMAT, "the data chunk claims 4294967040 bytes"},
        {"fast.wav", true, withField(24, 1000000000u), FMOD_ERR_FORMAT, "sample rate 1000000000 Hz"},
        {"slow.wav", true, withField(24, 500u), FMOD_ERR_FORMAT, "sample rate 500 Hz"},
        {"channels.wav", true, withField(20, 0x00400001u), FMOD_ERR_FORMAT, "64 channels"},
    };
    for (const Case& c : cases)
    {
        if (c.exists)
            mDir.Write("data/Sounds/" + c.name, c.contents);
        // A non-null start value shows that createSound itself writes null on failure.
        FMOD::Sound* sound = reinterpret_cast<FMOD::Sound*>(1);
        EXPECT_EQ(mSystem->createSound(("./data/Sounds/" + c.name).c_str(), FMOD_DEFAULT, nullptr, &sound), c.result)
            << c.name;
        EXPECT_EQ(sound, nullptr) << c.name;
        if (!c.why.empty())
        {
            const auto lines = Console::Instance()->Lines();
            // Must stop the test when it fails, since back() on an empty list is undefined.
            ASSERT_FALSE(lines.empty());
            EXPECT_NE(lines.back().find(c.why), std::string::npos) << lines.back();
            EXPECT_NE(lines.back().find(c.name), std::string::npos) << lines.back();
        }
    }
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(mSystem->createSound(nullptr, FMOD_DEFAULT, nullptr, &sound), FMOD_ERR_INVALID_PARAM);
    // No x.wav was written, yet the expected error is the parameter one: the missing output
    // pointer counts before the missing file.
    EXPECT_EQ(mSystem->createSound("./data/x.wav", FMOD_DEFAULT, nullptr, nullptr), FMOD_ERR_INVALID_PARAM);
}
} // namespace
