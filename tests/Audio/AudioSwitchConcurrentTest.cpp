/*
 * Switches between two levels, A and B, while a pool started with four workers is running, and
 * listens after every switch. Each level file holds a music emitter with echo and reverb, and a
 * listener. A switch is requested from the scene and carried out in EndFrame, after which the test
 * looks at the slots and measures the pitch of the mix: 480 Hz belongs to A and 720 Hz to B.
 */
#include <gtest/gtest.h>

#include "Audio/AudioListener.h"
#include "Audio/AudioManager.h"
#include "Audio/SoundEmiter.h"
#include "AudioSceneTest.h"
#include "Core/GameObject.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/ThreadPool.h"
#include "Space/Scene.h"
#include "Support/GLTestContext.h"

namespace
{
class AudioSwitchConcurrent : public AudioSceneTest
{
};
} // namespace

// Real threaded level switches between two music levels: a worker shuts the old emitters down
// and starts the new music while this thread runs the loading screen, and FMOD's update tasks run
// on the other workers throughout. Each new level plays its own track and the pool stays whole.
TEST_F(AudioSwitchConcurrent, MusicLevelsSwitchOnAWorker)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.Ok());
    MultithreadedLoader::Instance();
    ASSERT_TRUE(ThreadPool::Instance()->Start(4));
    mDir.Write("data/Archetypes/TavikLoading.archetype", ReadFixture("levels/TavikLoading.archetype"));
    const std::string a = LoadSine("a.wav", 480.0, 2.0);
    const std::string b = LoadSine("b.wav", 720.0, 2.0);
    auto musicLevel = [&](const std::string& file, const std::string& track) {
        // Echo and reverb make the emitter hold more than its main slot. The 20 frames of a round
        // last 0.33 s, well past the echo delay of 0.05 s, so the next switch has copies to give
        // back as well.
        nlohmann::json emitter = {{"_type", "SoundEmiter"},  {"sound_name", track},  {"CurrentSound", track},
                                  {"volume", 1.0},           {"sound_type", 1},      {"loop_queue", true},
                                  {"reverb_effect", true},   {"reverb_reducer", 0.5}, {"echo_effect", true},
                                  {"time_of_delay", 0.05},   {"echo_reducer", 0.5}};
        return WriteLevel(file, {LevelObject("Music", {TransformEntry(0, 0), emitter, {{"_type", "BackgroundMusic"}}}),
                                 LevelObject("Ears", {TransformEntry(0, 0), {{"_type", "AudioListener"}}})});
    };
    const std::string levels[] = {musicLevel("A.lvl", a), musicLevel("B.lvl", b)};
    ASSERT_TRUE(Scene::Instance()->LoadLevel(levels[0]));

    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE(round);
        // Level 0 is loaded before the loop, so round 0 goes to level 1 and every round really
        // changes the level.
        const std::string& next = levels[(round + 1) % 2];
        Scene::Instance()->RequestLevel(next);
        Scene::Instance()->mLevelChangeRequested = true;
        Scene::Instance()->EndFrame();
        ASSERT_EQ(Scene::Instance()->GetCurrentLevelPath(), next);
        GameObject* music = Scene::Instance()->FindObjectByName("Music");
        ASSERT_NE(music, nullptr);
        auto* emitter = music->GetComponent<SoundEmiter>();
        ASSERT_NE(emitter->GetMainSlot(), nullptr) << "the worker started the new music";
        EXPECT_EQ(AudioListener::AcceptedCount(), 1);
        EXPECT_EQ(mAudio->mUsedSlots.size(), 1u) << "nothing of the old level holds a slot";
        const std::vector<float> out = Frames(20);
        // The 240 Hz between the tracks is far more than the tolerance of 20, so the old level's
        // music still playing would fail here.
        EXPECT_NEAR(ZeroCrossingHz(out, 0, 0, 800 * 8), next == levels[0] ? 480.0 : 720.0, 20.0);
        // A slot moves between the free and the used list; one that is lost or given back twice
        // changes the sum of 100.
        EXPECT_EQ(mAudio->mFreeSlots.size() + mAudio->mUsedSlots.size(), 100u);
    }
}
