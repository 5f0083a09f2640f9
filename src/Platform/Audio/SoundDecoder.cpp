/*
 * Turns the bytes of a sound file into stereo float samples at the mixer's rate. DecodeFile reads
 * the file and passes it to DecodeBytes, which picks the wav or the mp3 path from the first bytes.
 * Both paths check the rate and channel count with SaneFormat and end in ConvertToMixFormat, where
 * an SDL audio stream does the resampling and channel mixing. The decoders put the reason for a
 * failure into why, which DecodeBytes prints before it returns FMOD_ERR_FORMAT.
 */
#include "Platform/Audio/SoundDecoder.h"

#include <SDL.h>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mpg123.h>
#include <mutex>
#include <string>

#include "Engine/Console.h"
#include "Platform/FileSystem.h"

namespace
{
// Bytes 4 to 7 hold the RIFF size and are not compared; the length test comes first so that both
// compares stay inside the string.
bool IsWav(const std::string& bytes)
{
    return bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
}

// An ID3v2 tag or an MPEG audio frame sync at the start.
bool IsMpeg(const std::string& bytes)
{
    if (bytes.size() >= 3 && bytes.compare(0, 3, "ID3") == 0)
        return true;
    // A frame sync is eleven set bits: all of the first byte and the top three of the second. FF
    // FB matches because FB & E0 is E0; FF 1B does not.
    return bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && (uint8_t(bytes[1]) & 0xE0) == 0xE0;
}

// Sample rates and channel counts that a sound file can sensibly hold; anything outside is a
// broken or hostile header, refused before any buffer is sized from it.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr int kMaxChannels = 8;

// Both decoders call this before they convert. Its limits also keep later casts exact: an accepted
// rate fits an int and an accepted channel count fits the uint8_t that SDL takes.
bool SaneFormat(int channels, long rate, std::string& why)
{
    if (rate < kMinRate || rate > kMaxRate)
    {
        why = "sample rate " + std::to_string(rate) + " Hz is outside " + std::to_string(kMinRate) + " to " +
              std::to_string(kMaxRate) + " Hz";
        return false;
    }
    if (channels < 1 || channels > kMaxChannels)
    {
        why = std::to_string(channels) + " channels";
        return false;
    }
    return true;
}

// Reads four bytes, lowest first: 80 BB 00 00 gives 0xBB80, which is 48000. The caller must make
// sure that at + 3 lies inside the string. Going through uint8_t keeps a byte such as 0xBB from
// being sign-extended where char is signed.
uint32_t Le32(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// Walks the RIFF chunks up to "data": the format must come first and be sane, and the data chunk
// must fit in the file. SDL would otherwise size its buffers from whatever the header claims.
bool CheckWavHeader(const std::string& bytes, std::string& why)
{
    bool haveFormat = false;
    // The first chunk starts after "RIFF", the four size bytes and "WAVE".
    size_t at = 12;
    while (at + 8 <= bytes.size())
    {
        const std::string id = bytes.substr(at, 4);
        const uint64_t length = Le32(bytes, at + 4);
        at += 8;
        // The loop condition guarantees that the eight header bytes were there, so this
        // subtraction cannot wrap below zero.
        const uint64_t left = bytes.size() - at;
        if (id == "fmt ")
        {
            // The 16 bytes are the fixed part of the format chunk; with them present, the reads at
            // offsets 2 to 7 below stay in bounds.
            if (length < 16 || length > left)
            {
                why = "the format chunk is cut short";
                return false;
            }
            const int channels = uint8_t(bytes[at + 2]) | uint8_t(bytes[at + 3]) << 8;
            if (!SaneFormat(channels, long(Le32(bytes, at + 4)), why))
                return false;
            haveFormat = true;
        }
        else if (id == "data")
        {
            if (!haveFormat)
            {
                why = "no format chunk before the data";
                return false;
            }
            if (length > left)
            {
                why = "the data chunk claims " + std::to_string(length) + " bytes but the file holds " +
                      std::to_string(left) + " after it";
                return false;
            }
            return true;
        }
        // Chunks are padded to an even length: one of 5 bytes takes 6, one of 6 takes 6. A length
        // that runs past the end of the file just ends the loop, and the file is refused for
        // having no data chunk.
        at += size_t(length + (length & 1));
    }
    why = "no data chunk";
    return false;
}

// Converts interleaved PCM of any SDL format, channel count and rate to the mixer's format.
bool ConvertToMixFormat(SDL_AudioFormat format, int channels, int rate, const void* data, size_t bytes,
                        DecodedSound& out)
{
    // A count of at least one channel also keeps frameBytes, and with it the step of the loop
    // below, from being zero.
    if (channels < 1 || rate <= 0)
        return false;
    // SDL picks its sample converters on first use without a lock: a second thread can see them
    // "chosen" before they are set and refuse a good file. Make that first use happen once.
    static std::once_flag convertersChosen;
    std::call_once(convertersChosen, [] {
        SDL_FreeAudioStream(SDL_NewAudioStream(AUDIO_S16SYS, 1, 44100, AUDIO_F32SYS, 2, DecodedSound::kMixRate));
    });
    SDL_AudioStream* stream =
        SDL_NewAudioStream(format, uint8_t(channels), rate, AUDIO_F32SYS, 2, DecodedSound::kMixRate);
    if (!stream)
        return false;
    // SDL_AudioStreamPut takes an int length: feed large files in pieces.
    const size_t frameBytes = size_t(SDL_AUDIO_BITSIZE(format) / 8) * size_t(channels);
    // A piece is a whole number of frames, so no frame is split between two puts. For 16-bit
    // stereo a frame is 4 bytes and a piece 262144; the last piece is whatever remains.
    const size_t piece = frameBytes * 65536;
    bool ok = true;
    for (size_t at = 0; ok && at < bytes; at += piece)
    {
        const size_t n = std::min(piece, bytes - at);
        ok = SDL_AudioStreamPut(stream, static_cast<const uint8_t*>(data) + at, int(n)) == 0;
    }
    // The stream holds back some input while it resamples; without the flush the end of the sound
    // would be missing.
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    if (ok)
    {
        const int available = SDL_AudioStreamAvailable(stream);
        // SDL counts in bytes here: a stereo float frame is 8 bytes, so 80 available bytes make 20
        // floats or 10 frames.
        out.samples.resize(size_t(available) / sizeof(float));
        const int got = available > 0 ? SDL_AudioStreamGet(stream, out.samples.data(), available) : 0;
        ok = got >= 0;
        // Cuts the buffer to what was really delivered, rounded down to whole stereo frames: 7
        // floats become 6, which is 3 frames.
        out.samples.resize(ok ? size_t(got) / sizeof(float) / 2 * 2 : 0);
        out.frames = out.samples.size() / 2;
        out.nativeRate = rate;
    }
    // Reached on success and on failure alike, so the stream is freed either way.
    SDL_FreeAudioStream(stream);
    return ok;
}

// The header is checked before SDL sees the bytes. SDL then returns the samples in a buffer of its
// own, which is converted and must go back through SDL_FreeWAV.
bool DecodeWav(const std::string& bytes, DecodedSound& out, std::string& why)
{
    if (!CheckWavHeader(bytes, why))
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 tells SDL to close rw itself, even when loading fails, so it is not closed here.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length))
    {
        why = SDL_GetError();
        return false;
    }
    const bool ok = ConvertToMixFormat(spec.format, spec.channels, spec.freq, buffer, length, out);
    SDL_FreeWAV(buffer);
    if (!ok)
        why = "unsupported sample format";
    return ok;
}

// Feeds the whole file to mpg123 at once, gathers the decoded floats in pcm at the file's own
// rate, and converts them in one go at the end.
bool DecodeMp3(const std::string& bytes, DecodedSound& out, std::string& why)
{
    static std::once_flag once;
    // mpg123_init sets up the library for the whole process, and decoders may run on several
    // threads, so call_once lets one of them do it while the others wait.
    std::call_once(once, [] { mpg123_init(); });
    int error = MPG123_OK;
    // The deleter frees the handle on every early return below.
    std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> mh(mpg123_new(nullptr, &error), mpg123_delete);
    if (!mh)
    {
        why = mpg123_plain_strerror(error);
        return false;
    }
    // Float output at the file's own rate and channel count; quiet about broken frames.
    mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears the list of accepted output formats, so that only the float formats added in the loop
    // below remain.
    mpg123_format_none(mh.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(mh.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open_feed(mh.get()) != MPG123_OK ||
        mpg123_feed(mh.get(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != MPG123_OK)
    {
        why = mpg123_strerror(mh.get());
        return false;
    }
    std::vector<float> pcm;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    std::vector<unsigned char> chunk(1 << 16);
    for (;;)
    {
        size_t done = 0;
        const int result = mpg123_read(mh.get(), chunk.data(), chunk.size(), &done);
        // mpg123 announces the format before the samples that use it, so rate and channels are set
        // before pcm gets its first floats. A rate of 0 means that no format has been seen yet.
        if (result == MPG123_NEW_FORMAT)
        {
            long newRate = 0;
            int newChannels = 0;
            mpg123_getformat(mh.get(), &newRate, &newChannels, &encoding);
            // A stream that changes its format halfway is not one sound.
            if (rate != 0 && (newRate != rate || newChannels != channels))
            {
                why = "format changes inside the stream";
                return false;
            }
            if (!SaneFormat(newChannels, newRate, why))
                return false;
            rate = newRate;
            channels = newChannels;
        }
        // The output is stored before result is tested for the end, because the last read can
        // return samples together with its end code.
        const size_t floats = done / sizeof(float);
        if (floats > 0)
        {
            const size_t old = pcm.size();
            pcm.resize(old + floats);
            std::memcpy(pcm.data() + old, chunk.data(), floats * sizeof(float));
        }
        // The whole file was fed above, so a request for more input means the end of the stream
        // here, not an error.
        if (result == MPG123_NEED_MORE || result == MPG123_DONE)
            break;
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
        {
            why = mpg123_strerror(mh.get());
            return false;
        }
    }
    if (rate <= 0 || channels <= 0 || pcm.empty())
    {
        why = "no MPEG audio frames";
        return false;
    }
    // Drops an incomplete last frame: with 2 channels, 9 floats become 8.
    pcm.resize(pcm.size() / size_t(channels) * size_t(channels));
    if (!ConvertToMixFormat(AUDIO_F32SYS, channels, int(rate), pcm.data(), pcm.size() * sizeof(float), out))
    {
        why = "unsupported sample format";
        return false;
    }
    return true;
}
} // namespace

FMOD_RESULT SoundDecoder::DecodeFile(const std::string& path, DecodedSound& out)
{
    // Cleared first, so a file that cannot be read leaves an empty sound and not an earlier
    // result.
    out = {};
    std::string bytes;
    if (!FileSystem::ReadFile(path, bytes))
    {
        Console::Instance()->Print("Sound %s could not be opened\n", path.c_str());
        return FMOD_ERR_FILE_NOTFOUND;
    }
    return DecodeBytes(bytes, path, out);
}

FMOD_RESULT SoundDecoder::DecodeBytes(const std::string& bytes, const std::string& path, DecodedSound& out)
{
    out = {};
    std::string why;
    bool ok = false;
    if (IsWav(bytes))
        ok = DecodeWav(bytes, out, why);
    else if (IsMpeg(bytes))
        ok = DecodeMp3(bytes, out, why);
    else
        why = "neither a wav nor an mp3 file";
    // A valid file with no frames counts as a failure, so FMOD_OK always comes with at least one
    // frame.
    if (ok && out.frames == 0)
    {
        ok = false;
        why = "holds no audio";
    }
    if (!ok)
    {
        // A decoder may have filled part of out before failing; the caller gets an empty sound
        // instead.
        out = {};
        Console::Instance()->Print("Sound %s does not decode: %s\n", path.c_str(), why.c_str());
        return FMOD_ERR_FORMAT;
    }
    return FMOD_OK;
}
