/*
 * Plays the game's own data from a copy in the temporary folder. One test loads two levels and
 * checks that their emitters hold the right queue, find the tracks among the loaded resources and
 * can be heard in the mix. The other lets SDL's device pull the samples and waits for a short
 * sound to end. The two fixtures differ only in who pulls the mix.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Audio/AudioManager.h"
#include "Audio/ChannelSlot.h"
#include "Audio/Sound.h"
#include "Audio/SoundEmiter.h"
#include "AudioSceneTest.h"
#include "Core/GameObject.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Space/Scene.h"

namespace fs = std::filesystem;

namespace
{
// The game's own data folder: its levels start their sounds from the resource list.
class ShippedAudioTest : public AudioSceneTest
{
protected:
    void SetUp() override
    {
        AudioSceneTest::SetUp();
        // The copy comes after the base SetUp, and before LoadMetaFile, which needs the data in
        // place.
        fs::copy(VORLUNE_SOURCE_DIR "/data", mDir.Root() + "/data",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ResourceManager::Instance()->LoadMetaFile();
    }
};

// The same data, with SDL's dummy driver pulling the mix at its own pace.
class ShippedAudioOnTheDevice : public ShippedAudioTest
{
protected:
    // SetUp asks this through the virtual call, which works because gtest calls SetUp after the
    // object is fully constructed.
    bool MixedByFrames() const override { return false; }
};
} // namespace

TEST_F(ShippedAudioTest, ShippedLevelsStartTheirSounds)
{
    struct Case
    {
        const char* level;
        const char* object;
        size_t tracks;
        bool loops;
    };
    const std::vector<Case> cases = {
        {"./data/Levels/MainMenu.lvl", "Music", 2, true},
        {"./data/Levels/Logos.lvl", "LogosSting", 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(Scene::Instance()->LoadLevel(c.level));
        Scene::Instance()->InitializeSpaces();
        GameObject* object = Scene::Instance()->FindObjectByName(c.object);
        ASSERT_NE(object, nullptr);
        auto* emitter = object->GetComponent<SoundEmiter>();
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->mQueue.size(), c.tracks);
        EXPECT_EQ(emitter->loop_queue, c.loops);
        for (const std::string& track : emitter->mQueue)
        {
            EXPECT_NE(FindResource<Sound>(track), nullptr) << track << " is in the resource list";
        }
        ASSERT_NE(emitter->GetMainSlot(), nullptr);
        // 30 frames are half a second; the low bound asks only for audible sound, whatever the
        // track contains.
        EXPECT_GT(Rms(Frames(30), 0), 0.05) << "heard";
    }
}

TEST_F(ShippedAudioOnTheDevice, SoundPlaysAndEndsOnTheDummyDevice)
{
    // No test seam here: SDL's dummy driver pulls the mix at its own pace.
    SoundEmiter* emitter = AddEmitter("Speaker", "./data/Sounds/short_sound.mp3", 1.0f);
    emitter->Play();
    ChannelSlot* slot = emitter->GetMainSlot();
    ASSERT_NE(slot, nullptr);
    // The deadline keeps a sound that never ends from hanging the run; the check on the main slot
    // fails then instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    mAudio->Update();
    // No update runs while waiting, so the ended slot is not reclaimed under the loop that polls
    // it; the Update after the loop does that.
    while (slot->IsPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    mAudio->Update();
    EXPECT_EQ(emitter->GetMainSlot(), nullptr) << "the quarter-second blip ended and its slot came back";
    EXPECT_EQ(mAudio->mFreeSlots.size(), 100u);
}
