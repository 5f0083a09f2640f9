/*
 * Gives the audio tests a small running world and the clock that drives it. SetUp rebuilds the
 * singletons, opens the audio manager and creates the space into which AddEmitter and AddListener
 * later put objects; a sound has to go through LoadSine, or be loaded another way, before an
 * emitter can play it. Frame is one tick: the manager updates first, then the samples of that tick
 * are pulled, and Frames and RunUntilIdle are loops over it. TearDown empties the scene while the
 * singletons still exist and deletes them afterwards.
 */
#include "AudioSceneTest.h"

#include <SDL2/SDL.h>

#include "Audio/AudioListener.h"
#include "Audio/AudioManager.h"
#include "Audio/ChannelSlot.h"
#include "Audio/SoundEmiter.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Singleton.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Physics/PhysicSystem.h"
#include "Platform/Audio/Fmod.h"
#include "Platform/Audio/WavEncoder.h"
#include "Platform/JsonFile.h"
#include "Space/Scene.h"
#include "Space/Space.h"

nlohmann::json LevelObject(const std::string& name, nlohmann::json components)
{
    return {{"_type", "GameObject"}, {"name", name}, {"components", std::move(components)}};
}

nlohmann::json TransformEntry(float x, float y)
{
    // In this JSON library a two-element list that starts with a string becomes a key and its
    // value, while {x, y, 0.0} stays an array of three numbers.
    return {{"_type", "TransformComponent"},
            {"world_transform", {{"Position", {x, y, 0.0}}, {"Scale", {1.0, 1.0}}, {"Orientation", 0.0}}}};
}

std::string AudioSceneTest::WriteLevel(const std::string& file, nlohmann::json objects) const
{
    // The additional brace pair around the space makes "spaces" an array with one object in it;
    // without it the space itself would be the value.
    nlohmann::json level = {{"spaces", {{{"name", "Main"}, {"mUID", 1}, {"objects", std::move(objects)}}}}};
    mDir.Write("data/Levels/" + file, JsonFile::Dump(level));
    return "./data/Levels/" + file;
}

void AudioSceneTest::SetUp()
{
    DeleteAllSingletons();
    Console::Instance();
    Factory::Instance()->RegisterAll();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    Settings::Instance()->mFastLoad = false;
    Settings::Instance()->mPaused = false;
    mAudio = AudioManager::Instance();
    ASSERT_TRUE(mAudio->Initialize());
    // The test's frames are the only clock from here on: an empty manual mix stops the device's
    // callback, which would otherwise play on through a slow level load before the first frame.
    float none[2] = {};
    if (MixedByFrames())
        ASSERT_EQ(mAudio->GetSystem()->mixOutputForTest(none, 0), FMOD_OK);
    // Matches Frame's default of 800 samples, 800 / 48000 = 1/60 s, so delays counted in game time
    // and sound measured in samples advance together.
    FRC::Instance()->mDeltaTime = 1.0 / 60.0;
    mSpace = Scene::Instance()->GetOrCreateSpace("Main");
}

void AudioSceneTest::TearDown()
{
    // Shuts every component down, so the listener count is back at 0 for the next test.
    Scene::Instance()->Clear();
    PhysicSystem::Instance()->mSlowMotion = false;
    DeleteAllSingletons();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

std::string AudioSceneTest::LoadSine(const std::string& file, double frequency, double seconds)
{
    const std::string path = "./data/Sounds/" + file;
    mDir.Write("data/Sounds/" + file, WavEncoder::Sine(frequency, seconds, 48000, 1, 0.5));
    // ASSERT would need a function returning void, so a failed load is recorded here and the path
    // is still handed back.
    EXPECT_NE(ResourceManager::Instance()->Load(path), nullptr) << path;
    return path;
}

SoundEmiter* AudioSceneTest::AddEmitter(const std::string& objectName, const std::string& path, float volume,
                                        glm::vec3 position)
{
    GameObject* object = mSpace->CreateObject(objectName);
    auto* transform = Factory::Instance()->Create<TransformComponent>();
    transform->SetWorldPosition(position);
    object->AddComponent(transform);
    auto* emitter = Factory::Instance()->Create<SoundEmiter>();
    emitter->SetSound(path);
    emitter->volume = volume;
    emitter->mDistanceGain = volume;
    object->AddComponent(emitter);
    // Initialize waits until the object holds both the transform and the emitter, since a
    // positional emitter reads its place from that transform.
    emitter->Initialize();
    return emitter;
}

AudioListener* AudioSceneTest::AddListener(const std::string& objectName, glm::vec3 position, float minRange,
                                           float maxRange)
{
    GameObject* object = mSpace->CreateObject(objectName);
    auto* transform = Factory::Instance()->Create<TransformComponent>();
    transform->SetWorldPosition(position);
    object->AddComponent(transform);
    auto* listener = Factory::Instance()->Create<AudioListener>();
    listener->min_range = minRange;
    listener->max_range = maxRange;
    object->AddComponent(listener);
    listener->Initialize();
    return listener;
}

std::vector<float> AudioSceneTest::Frame(int samples)
{
    // The update goes before the mix so that levels, echoes and queue steps it decides are already
    // heard in this frame's samples.
    mAudio->Update();
    // The mix is interleaved stereo: 800 samples take 1600 floats, left before right.
    std::vector<float> out(2 * size_t(samples));
    EXPECT_EQ(mAudio->GetSystem()->mixOutputForTest(out.data(), samples), FMOD_OK);
    return out;
}

std::vector<float> AudioSceneTest::Frames(int count)
{
    std::vector<float> all;
    for (int i = 0; i < count; ++i)
    {
        const std::vector<float> one = Frame();
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

bool AudioSceneTest::RunUntilIdle(SoundEmiter* emitter, int limit)
{
    for (int i = 0; i < limit; ++i)
    {
        // The test comes before each frame, so an idle emitter costs no frame, and with a limit of
        // 20 the last look happens after 19 frames.
        if (!emitter->GetMainSlot() && !emitter->mReverbSlot && emitter->mEchoCopies.empty())
            return true;
        Frame();
    }
    return false;
}

// One call is one audio update and no mixing, so playback does not move on and a short sound
// cannot end between two key presses.
void AudioSceneTest::PressDuringFrame(int scancode)
{
    InputManager* input = InputManager::Instance();
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
        SDL_PushEvent(&event);
        input->Update();
        // The audio sees the key between the input's Update and EndFrame; the release pass skips
        // this, so a press is handled once.
        if (type == SDL_KEYDOWN)
            mAudio->Update();
        input->EndFrame();
    }
}
