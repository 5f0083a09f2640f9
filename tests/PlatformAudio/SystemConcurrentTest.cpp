/*
 * Exercises the audio system from several threads: eight create sounds together, then a worker
 * keeps calling update() while the main thread drives channels and releases the system. The first
 * test uses a fixture's shared system, writes results into preallocated slots and checks them on
 * the main thread after the join. The second starts its own system for two driver names and
 * coordinates the threads through atomics.
 */
#include <atomic>
#include <thread>

#include "AudioTestSupport.h"

namespace
{
using SystemConcurrent = AudioFixture;

TEST_F(SystemConcurrent, EightThreadsCreateSoundsAtOnce)
{
    constexpr int kThreads = 8;
    // Even rounds open the thread's own wav and odd rounds the shared mp3, so 16 of the 32
    // creations hit the same file.
    constexpr int kPerThread = 4;
    for (int t = 0; t < kThreads; ++t)
        mDir.Write("data/Sounds/s" + std::to_string(t) + ".wav", SineWav(200 + 50 * t, 0.2));
    mDir.CopyFixture("audio/sine1k_48k.mp3", "data/Sounds/m.mp3");

    std::vector<FMOD::Sound*> sounds(kThreads * kPerThread, nullptr);
    // Starts as an error so that a slot no thread filled fails the FMOD_OK check.
    std::vector<FMOD_RESULT> results(sounds.size(), FMOD_ERR_INVALID_PARAM);
    // Holds the threads back until the last one has been started, so that their calls overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i)
            {
                const std::string path = i % 2 ? "./data/Sounds/m.mp3" : "./data/Sounds/s" + std::to_string(t) + ".wav";
                // Thread 2 in round 3 writes slot 11. The ranges don't overlap and the vectors are
                // not resized, so the writes need no lock.
                const size_t at = size_t(t * kPerThread + i);
                results[at] = mSystem->createSound(path.c_str(), FMOD_LOOP_NORMAL | FMOD_2D, nullptr, &sounds[at]);
            }
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();

    for (size_t i = 0; i < sounds.size(); ++i)
    {
        ASSERT_EQ(results[i], FMOD_OK) << i;
        FMOD::Channel* channel = Play(sounds[i]);
        bool playing = false;
        EXPECT_EQ(channel->isPlaying(&playing), FMOD_OK);
        EXPECT_TRUE(playing);
    }
    EXPECT_GT(Rms(Mix(4800), 0), 0.0);
    for (FMOD::Sound* sound : sounds)
        EXPECT_EQ(sound->release(), FMOD_OK);
}

// The game's frame: update on a worker, channel calls on the main thread, then release while the
// worker keeps calling.
TEST(SystemConcurrentDevice, UpdateOnAWorkerWhileChannelsChangeAndRelease)
{
    // Both ways of driving the mixer are covered: a device thread pulling it, and update() doing
    // so itself.
    for (const char* driver : {"dummy", "no-such-driver"})
    {
        ScopedEnv env("SDL_AUDIODRIVER", driver);
        TempDataDir dir;
        dir.Write("data/a.wav", SineWav(440, 0.05));
        const auto [system, sound] = StartWithSound("./data/a.wav", FMOD_LOOP_NORMAL | FMOD_2D);
        ASSERT_TRUE(system && sound) << driver;

        std::atomic<bool> stop{false};
        std::atomic<int> failedAfterRelease{0};
        std::atomic<bool> released{false};
        std::thread worker([&] {
            while (!stop)
            {
                const FMOD_RESULT result = system->update();
                // Counts only results seen once release() has returned; an invalid handle seen
                // before that flag is set is passed over.
                if (released && result == FMOD_ERR_INVALID_HANDLE)
                    ++failedAfterRelease;
                std::this_thread::yield();
            }
        });
        std::vector<FMOD::Channel*> channels;
        for (int i = 0; i < 2000; ++i)
        {
            FMOD::Channel* channel = nullptr;
            if (system->playSound(sound, nullptr, false, &channel) == FMOD_OK)
                channels.push_back(channel);
            // Results are not checked here, because a round that sets the loop count to 0 can let
            // the 0.05 s sound end and its channel with it.
            for (FMOD::Channel* c : channels)
            {
                bool playing = false;
                c->isPlaying(&playing);
                c->setVolume(float(i % 10) / 10.0f);
                c->setFrequency(i % 2 ? 36000.0f : 48000.0f);
                c->setMixLevelsOutput(1, 0, 0, 0, 0, 0, 0, 0);
                c->setPaused(i % 3 == 0);
                c->setLoopCount(i % 4 == 0 ? 0 : -1);
            }
            if (channels.size() > 20)
            {
                channels.front()->stop();
                channels.erase(channels.begin());
            }
        }
        EXPECT_EQ(system->release(), FMOD_OK);
        released = true;
        // Leaves only when the worker has called update() on the released system and got the
        // invalid handle back; stopping it sooner could skip that case.
        while (failedAfterRelease == 0)
            std::this_thread::yield();
        stop = true;
        worker.join();
        bool playing = true;
        EXPECT_EQ(channels.back()->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    }
}
} // namespace
