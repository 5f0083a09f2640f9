#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Support/AudioSignal.h"
#include "Support/TempDataDir.h"

// Entries of a level file: an object with its components, a transform at (x, y).
nlohmann::json LevelObject(const std::string& name, nlohmann::json components);
nlohmann::json TransformEntry(float x, float y);

class AudioManager;
class AudioListener;
class GameObject;
class SoundEmiter;
class Space;

// A running audio manager on SDL's dummy driver, a scene with a "Main" space, and sounds written
// as real files into a temporary data folder and loaded through the resource manager. Frames are
// stepped by hand: the manager's update, then 1/60 s of the mix through the layer's test seam.
class AudioSceneTest : public ::testing::Test
{
protected:
    static constexpr int kFrameSamples = 800; // 1/60 s at 48 kHz
    static constexpr double kSineRms = 0.5 / 1.4142135623730951; // a sine of amplitude 0.5

    void SetUp() override;
    void TearDown() override;
    // The test's frames pull the mix (Frame, Frames); false leaves SDL's device pulling it.
    virtual bool MixedByFrames() const { return true; }

    // Writes a mono 48 kHz sine of amplitude 0.5 as data/Sounds/<file> and loads it; the path the
    // game names it by.
    std::string LoadSine(const std::string& file, double frequency, double seconds);
    // An object with a transform at position and an emitter of the path, in the first space, its
    // components initialised.
    SoundEmiter* AddEmitter(const std::string& objectName, const std::string& path, float volume,
                            glm::vec3 position = {0, 0, 0});
    AudioListener* AddListener(const std::string& objectName, glm::vec3 position, float minRange, float maxRange);

    // One game frame of audio: the manager's update, then the frame's mix.
    std::vector<float> Frame(int samples = kFrameSamples);
    // count frames, their mixes one after the other.
    std::vector<float> Frames(int count);
    // Frames until the emitter holds nothing and its queue has moved on; false past limit.
    bool RunUntilIdle(SoundEmiter* emitter, int limit);
    // Presses and releases a key through SDL's event queue around one frame.
    void PressDuringFrame(int scancode);
    // Writes data/Levels/<file> with one space "Main" holding the objects; its path.
    std::string WriteLevel(const std::string& file, nlohmann::json objects) const;

    TempDataDir mDir;
    AudioManager* mAudio = nullptr;
    Space* mSpace = nullptr;
};
