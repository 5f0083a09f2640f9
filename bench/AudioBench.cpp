#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

#include "Audio/AudioListener.h"
#include "Audio/AudioManager.h"
#include "Audio/SoundEmiter.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Singleton.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Engine/ThreadPool.h"
#include "Engine/TransformComponent.h"
#include "Platform/Audio/WavEncoder.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/TempDataDir.h"

namespace
{
template <class T>
T* Attach(GameObject* object)
{
    T* component = Factory::Instance()->Create<T>();
    object->AddComponent(component);
    return component;
}

// The audio system started on SDL's dummy device (its update on the pool) with a looping sound
// loaded, and the "Main" space holding "Ears", the listener: full gain up to minRange, silent from
// 2000 units.
Space* StartListening(TempDataDir& dir, float minRange)
{
    Console::Instance();
    Settings::Instance()->mFastLoad = false;
    ThreadPool::Instance()->Start(2);
    AudioManager::Instance()->Initialize();
    FRC::Instance()->mDeltaTime = 1.0 / 60.0;
    dir.Write("data/Sounds/loop.wav", WavEncoder::Sine(440.0, 60.0, 48000, 1, 0.01));
    ResourceManager::Instance()->Load("./data/Sounds/loop.wav");
    Space* space = Scene::Instance()->GetOrCreateSpace("Main");
    GameObject* ears = space->CreateObject("Ears");
    Attach<TransformComponent>(ears);
    auto* listener = Attach<AudioListener>(ears);
    listener->min_range = minRange;
    listener->max_range = 2000.0f;
    listener->Initialize();
    return space;
}

// The audio manager's frame with state.range(0) positional emitters around one listener, each
// with echo and reverb, on the real system (SDL's dummy device, FMOD's update on the pool).
// "frame_percent" is the share of a 60 Hz frame that one update takes.
void UpdateEmitters(benchmark::State& state)
{
    TempDataDir dir;
    Space* space = StartListening(dir, 100.0f);
    AudioManager* audio = AudioManager::Instance();
    for (int i = 0; i < state.range(0); ++i)
    {
        GameObject* object = space->CreateObject("Speaker");
        Attach<TransformComponent>(object)->SetWorldPosition({float(i * 37 % 1500) - 750.0f, float(i * 53 % 900) - 450.0f, 0});
        auto* emitter = Attach<SoundEmiter>(object);
        emitter->SetSound("./data/Sounds/loop.wav");
        emitter->volume = 0.5f;
        emitter->positional = true;
        emitter->echo_effect = emitter->reverb_effect = true;
        emitter->time_of_delay = 0.1f;
        emitter->echo_reducer = 0.5f;
        emitter->reverb_reducer = 0.5f;
        emitter->Initialize();
        emitter->Play();
    }

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        audio->Update();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["frame_percent"] = 100.0 * seconds / double(state.iterations()) * 60.0;

    Scene::Instance()->Clear();
    DeleteAllSingletons();
}
BENCHMARK(UpdateEmitters)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same frame with ten emitters round the listener in a first space that also holds
// state.range(0) objects without sound (a big level). "ratio" is its time against the frame of
// the same space before those objects were added, measured in the same run.
void UpdateAmongObjects(benchmark::State& state)
{
    TempDataDir dir;
    Space* space = StartListening(dir, 0.0f);
    AudioManager* audio = AudioManager::Instance();
    for (int i = 0; i < 10; ++i)
    {
        GameObject* object = space->CreateObject("Speaker");
        Attach<TransformComponent>(object)->SetWorldPosition({float(i * 100), 0, 0});
        auto* emitter = Attach<SoundEmiter>(object);
        emitter->SetSound("./data/Sounds/loop.wav");
        emitter->positional = true;
        emitter->Initialize();
        emitter->Play();
    }
    constexpr int kFrames = 50;
    auto timeFrames = [audio] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i)
            audio->Update();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    timeFrames(); // the first frames start the voices
    const double bare = timeFrames();
    for (int64_t i = 0; i < state.range(0); ++i)
        Attach<TransformComponent>(space->CreateObject("Prop"));
    double ours = 0.0;
    for (auto _ : state)
        ours += timeFrames();
    state.counters["bare_frame_us"] = 1e6 * bare / kFrames;
    state.counters["frame_us"] = 1e6 * ours / (kFrames * static_cast<double>(state.iterations()));
    state.counters["ratio"] = (ours / static_cast<double>(state.iterations())) / bare;
    Scene::Instance()->Clear();
    DeleteAllSingletons();
}
BENCHMARK(UpdateAmongObjects)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace
