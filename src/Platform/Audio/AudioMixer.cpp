/*
 * Holds sounds and voices in slots and adds the playing voices into a stereo float buffer. The
 * methods that callers use take mLock, while MixVoice and EndVoice rely on it being held already.
 * Slots are reused, so an index comes with a serial that shows whether the slot still holds the
 * same sound or voice. Mix may run without a buffer, which moves the voices on by the same number
 * of frames.
 */
#include "Platform/Audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "Platform/Audio/AudioHandle.h"
#include "Platform/Audio/SoundDecoder.h"

namespace
{
// The centre speaker folded into each side at -3 dB.
constexpr float kCentreFold = 0.70710677f;
} // namespace

void AudioMixer::Reset(int voices)
{
    // Declared before the lock, so they are destroyed after it is released and the old contents
    // are not freed under it.
    std::vector<Voice> oldVoices;
    std::vector<SoundEntry> oldSounds;
    std::lock_guard<std::mutex> lock(mLock);
    oldVoices.swap(mVoices);
    oldSounds.swap(mSounds);
    mFreeSounds.clear();
    mVoices.resize(size_t(std::max(voices, 0)));
}

void AudioMixer::AddSound(std::shared_ptr<const DecodedSound> sound, FMOD_MODE mode, uint32_t& index,
                          uint64_t& serial)
{
    serial = AudioHandle::NextSerial();
    std::lock_guard<std::mutex> lock(mLock);
    if (mFreeSounds.empty())
    {
        index = uint32_t(mSounds.size());
        mSounds.emplace_back();
    }
    else
    {
        index = mFreeSounds.back();
        mFreeSounds.pop_back();
    }
    mSounds[index] = {serial, std::move(sound), mode};
}

FMOD_RESULT AudioMixer::RemoveSound(uint32_t index, uint64_t serial)
{
    // Dropped after the lock is released, so the device callback never waits on a big free.
    std::shared_ptr<const DecodedSound> dropped;
    std::vector<std::shared_ptr<const DecodedSound>> voiceRefs;
    std::lock_guard<std::mutex> lock(mLock);
    // Serial 0 marks an empty slot and must not match one.
    if (index >= mSounds.size() || mSounds[index].serial != serial || serial == 0)
        return FMOD_ERR_INVALID_HANDLE;
    for (Voice& voice : mVoices)
    {
        if (voice.serial != 0 && voice.soundIndex == index && voice.soundSerial == serial)
        {
            voiceRefs.push_back(std::move(voice.sound));
            EndVoice(voice);
        }
    }
    dropped = std::move(mSounds[index].sound);
    mSounds[index] = {};
    mFreeSounds.push_back(index);
    return FMOD_OK;
}

FMOD_RESULT AudioMixer::Play(uint32_t soundIndex, uint64_t soundSerial, bool paused, uint32_t& voiceIndex,
                             uint64_t& serial)
{
    const uint64_t voiceSerial = AudioHandle::NextSerial();
    std::lock_guard<std::mutex> lock(mLock);
    if (soundIndex >= mSounds.size() || mSounds[soundIndex].serial != soundSerial || soundSerial == 0)
        return FMOD_ERR_INVALID_HANDLE;
    auto freeVoice = std::find_if(mVoices.begin(), mVoices.end(), [](const Voice& v) { return v.serial == 0; });
    if (freeVoice == mVoices.end())
        return FMOD_ERR_CHANNEL_ALLOC;
    const SoundEntry& entry = mSounds[soundIndex];
    Voice& voice = *freeVoice;
    voice = {};
    voice.serial = voiceSerial;
    voice.sound = entry.sound;
    voice.soundIndex = soundIndex;
    voice.soundSerial = soundSerial;
    voice.frequency = float(entry.sound->nativeRate);
    // -1 repeats without end and 0 plays once; MixVoice counts a positive number down, so 2 would
    // give three passes.
    voice.loopCount = (entry.mode & FMOD_LOOP_NORMAL) ? -1 : 0;
    voice.paused = paused;
    voiceIndex = uint32_t(freeVoice - mVoices.begin());
    serial = voiceSerial;
    return FMOD_OK;
}

void AudioMixer::EndVoice(Voice& voice)
{
    // Serial 0 both marks the slot free for Play and makes Mix skip it.
    voice.serial = 0;
    voice.sound.reset();
}

void AudioMixer::Mix(float* out, int frames)
{
    if (frames <= 0)
        return;
    // Voices add to the buffer, so it has to start at zero; the rest stays silent after a voice
    // ends midway.
    if (out)
        std::fill(out, out + 2 * size_t(frames), 0.0f);
    {
        std::lock_guard<std::mutex> lock(mLock);
        for (Voice& voice : mVoices)
            if (voice.serial != 0 && !voice.paused)
                MixVoice(voice, out, frames);
    }
    // Limited after all voices are summed: three at 0.5 make 1.5, which becomes 1.0.
    if (out)
        for (size_t i = 0; i < 2 * size_t(frames); ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::MixVoice(Voice& voice, float* out, int frames)
{
    const DecodedSound& sound = *voice.sound;
    const float* pcm = sound.samples.data();
    const size_t count = sound.frames;
    const double length = double(count);
    // A frequency equal to nativeRate gives 1.0, one stored frame per output frame, so the samples
    // are expected to be at the mixing rate already. Half that frequency gives 0.5 and sounds an
    // octave lower.
    const double step = double(voice.frequency) / double(sound.nativeRate);

    // Each output takes its front level plus the folded centre (of the mono sum); when the two
    // together pass full scale they are scaled down so a full-scale source cannot clip.
    auto sideGains = [&](float front, float& direct, float& centre) {
        // Front 1 and centre 1 give 1 and 0.707, a sum of 1.707, scaled to 0.586 and 0.414. The
        // volume is applied after that, so the scaling does not cancel it.
        direct = front;
        centre = voice.centre * kCentreFold;
        const float sum = std::fabs(direct) + std::fabs(centre);
        if (sum > 1.0f)
        {
            direct /= sum;
            centre /= sum;
        }
        direct *= voice.volume;
        centre *= voice.volume;
    };
    float left = 0, leftCentre = 0, right = 0, rightCentre = 0;
    sideGains(voice.frontLeft, left, leftCentre);
    sideGains(voice.frontRight, right, rightCentre);

    int i = 0;
    while (i < frames)
    {
        // A run of frames whose two interpolation points both lie inside the sound needs no wrap
        // or end checks; that is nearly every frame, so it gets its own tight loops.
        const double safeSpan = (length - 1.0 - voice.position) / step;
        // With length 100, position 97 and step 0.5 the span is 4: positions 97 to 98.5 are mixed
        // in this run, the last one reading frames 98 and 99. At position 99 the span is 0 and the
        // single-frame path below takes over.
        const int run = safeSpan >= 1.0 ? int(std::min<double>(frames - i, std::floor(safeSpan))) : 0;
        if (run > 0)
        {
            double pos = voice.position;
            if (out)
            {
                float* o = out + 2 * size_t(i);
                // At a whole position with step 1, interpolation would change nothing, so the
                // samples are used as they are.
                if (step == 1.0 && pos == std::floor(pos))
                {
                    const float* p = pcm + 2 * size_t(pos);
                    for (int k = 0; k < run; ++k)
                    {
                        const float l = p[2 * k], r = p[2 * k + 1];
                        const float mono = 0.5f * (l + r);
                        o[2 * k] += left * l + leftCentre * mono;
                        o[2 * k + 1] += right * r + rightCentre * mono;
                    }
                    pos += double(run);
                }
                else
                {
                    // 32.32 fixed point inside the run: no float-to-index conversion per frame.
                    const double startFrac = pos - std::floor(pos);
                    const size_t base = size_t(pos);
                    // Step 1.5 becomes 6442450944: the upper 32 bits hold whole frames, the lower
                    // 32 the fraction. Both conversions round down, so the index does not run past
                    // the span worked out above.
                    const uint64_t fixedStep = uint64_t(step * 4294967296.0);
                    uint64_t fixedPos = uint64_t(startFrac * 4294967296.0);
                    for (int k = 0; k < run; ++k)
                    {
                        const size_t i0 = base + size_t(fixedPos >> 32);
                        const float t = float(uint32_t(fixedPos)) * (1.0f / 4294967296.0f);
                        const float* p = pcm + 2 * i0;
                        const float l = p[0] + (p[2] - p[0]) * t;
                        const float r = p[1] + (p[3] - p[1]) * t;
                        const float mono = 0.5f * (l + r);
                        o[2 * k] += left * l + leftCentre * mono;
                        o[2 * k + 1] += right * r + rightCentre * mono;
                        fixedPos += fixedStep;
                    }
                    // Advanced in double rather than from fixedPos, so the rounding of one run is
                    // not carried into the next.
                    pos += step * double(run);
                }
            }
            else
            {
                pos += step * double(run);
            }
            voice.position = pos;
            i += run;
            continue;
        }

        if (out)
        {
            const size_t i0 = std::min(size_t(voice.position), count - 1);
            // The last frame has no successor: a voice that will loop blends toward frame 0, a
            // finishing one holds the last frame.
            size_t i1 = i0 + 1;
            if (i1 >= count)
                i1 = voice.loopCount != 0 ? 0 : i0;
            const float t = float(voice.position - double(i0));
            const float l = pcm[2 * i0] + (pcm[2 * i1] - pcm[2 * i0]) * t;
            const float r = pcm[2 * i0 + 1] + (pcm[2 * i1 + 1] - pcm[2 * i0 + 1]) * t;
            const float mono = 0.5f * (l + r);
            out[2 * i] += left * l + leftCentre * mono;
            out[2 * i + 1] += right * r + rightCentre * mono;
        }
        voice.position += step;
        ++i;
        if (voice.position >= length)
        {
            if (voice.loopCount == 0)
            {
                // May free the sound that pcm points into, so the function returns at once.
                EndVoice(voice);
                return;
            }
            if (voice.loopCount > 0)
                --voice.loopCount;
            // Keeps the overshoot so the loop stays in time: 100.5 with length 100 goes on at 0.5.
            // The remainder also covers a step longer than the whole sound.
            voice.position = std::fmod(voice.position, length);
        }
    }
}
