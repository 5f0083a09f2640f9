/*
 * Checks how listeners, emitters and background music behave when levels are loaded, started,
 * saved and replaced, often by measuring the sound that comes out. Switch() loads a level file and
 * starts its spaces; the cases then find objects by name, mix frames and measure loudness or
 * pitch. The count of accepted listeners and the pool of channel slots outlive a level, so some
 * cases load repeatedly to show that each load gives back what the last one took. A parameterised
 * suite at the end covers a space's lookup of listener owners without any sound.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Audio/AudioListener.h"
#include "Audio/AudioManager.h"
#include "Audio/BackgroundMusic.h"
#include "Audio/ChannelSlot.h"
#include "Audio/SoundEmiter.h"
#include "AudioSceneTest.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/LogicSystem.h"
#include "Platform/JsonFile.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
nlohmann::json ListenerEntry(float minRange, float maxRange)
{
    return {{"_type", "AudioListener"}, {"min_range", minRange}, {"max_range", maxRange}};
}

// Levels written as real files and switched as the scene does it: the old spaces shut down, the
// new ones read and started.
class AudioLevelTest : public AudioSceneTest
{
protected:
    // Loading and starting are two steps: LoadLevel reads the file, InitializeSpaces starts what
    // it holds. mSpace has to be fetched again after the load, as the space it pointed to belonged
    // to the level before. When the load fails, nothing is started and mSpace stays as it was.
    bool Switch(const std::string& path)
    {
        if (!Scene::Instance()->LoadLevel(path))
            return false;
        mSpace = Scene::Instance()->GetFirstSpace();
        Scene::Instance()->InitializeSpaces();
        return true;
    }
    template <class T>
    T* Find(const std::string& objectName) const
    {
        GameObject* object = Scene::Instance()->FindObjectByName(objectName);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Which track plays, frame by frame, by its pitch.
    std::vector<std::string> Tracks(SoundEmiter* emitter, int frames)
    {
        // Holds changes of track, not frames: a frame adds to it only when its track differs from
        // the last one noted. Frames heard as A, A, silence, B, B give {A, B}.
        std::vector<std::string> order;
        for (int i = 0; i < frames; ++i)
        {
            const std::vector<float> out = Frame();
            if (!emitter->GetMainSlot())
                continue;
            const double hz = ZeroCrossingHz(out, 0);
            // The limits lie around the pitches the music case uses: 480 Hz falls between 300 and
            // 600 and is A, 720 Hz is above 600 and is B. Anything lower, silence included, names
            // no track.
            const std::string track = hz > 600 ? "B" : hz > 300 ? "A" : "";
            if (!track.empty() && (order.empty() || order.back() != track))
                order.push_back(track);
        }
        return order;
    }
};
} // namespace

// Goes from two listeners to one and back to two. Acceptance is counted across levels, so a
// listener that kept its place after its level was shut down would shut out the one in the next
// level.
TEST_F(AudioLevelTest, FirstListenerWinsUntilItIsShutDown)
{
    const std::string tone = LoadSine("tone.wav", 480.0, 2.0);
    nlohmann::json emitter = {{"_type", "SoundEmiter"}, {"sound_name", tone}, {"CurrentSound", tone},
                              {"volume", 1.0},          {"positional", true}};
    const std::string two = WriteLevel("Two.lvl", {LevelObject("Near", {TransformEntry(0, 0), ListenerEntry(1000, 2000)}),
                                                   LevelObject("Far", {TransformEntry(0, 0), ListenerEntry(0, 0)}),
                                                   LevelObject("Speaker", {TransformEntry(300, 0), emitter})});
    const std::string one = WriteLevel("One.lvl", {LevelObject("Only", {TransformEntry(0, 0), ListenerEntry(100, 500)}),
                                                   LevelObject("Speaker", {TransformEntry(300, 0), emitter})});
    struct Step
    {
        const char* what;
        std::string level;
        const char* kept;
        const char* removed;
        double right; // level heard on the right of an emitter 300 to the right
    };
    // The speaker is 300 away. With ranges 1000 and 2000 that is inside the minimum, so the full
    // level is heard; with 100 and 500 it is halfway out: (500 - 300) / (500 - 100) = 0.5.
    const std::vector<Step> steps = {
        {"two listeners: the first stays", two, "Near", "Far", 1.0},
        {"then a level with one", one, "Only", nullptr, 0.5},
        {"and two again", two, "Near", "Far", 1.0},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(Switch(step.level));
        EXPECT_EQ(AudioListener::AcceptedCount(), 1);
        ASSERT_NE(Find<AudioListener>(step.kept), nullptr);
        if (step.removed)
        {
            EXPECT_EQ(Find<AudioListener>(step.removed), nullptr);
        }
        EXPECT_EQ(mSpace->GetObjectsWithAudioListener().size(), 1u);
        SoundEmiter* speaker = Find<SoundEmiter>("Speaker");
        speaker->Play();
        const std::vector<float> out = Frame();
        // Dividing by the RMS of a full sine turns the measurement into a fraction of full volume.
        // Channel 1 is the right side and channel 0 the left, which must stay silent.
        EXPECT_NEAR(Rms(out, 1) / kSineRms, step.right, 0.01);
        EXPECT_NEAR(Rms(out, 0), 0.0, 1e-4);
    }
    Scene::Instance()->Clear();
    EXPECT_EQ(AudioListener::AcceptedCount(), 0);
}

TEST_F(AudioLevelTest, ListenerKeepsItsRangesInJsonButNotInAClone)
{
    // Both values are exact in binary floating point, so the float members and the doubles in the
    // JSON can be compared without a tolerance.
    AudioListener* listener = AddListener("Ears", {0, 0, 0}, 120.5f, 640.25f);
    nlohmann::json saved;
    listener->ToJson(saved);
    EXPECT_EQ(saved["min_range"], 120.5);
    EXPECT_EQ(saved["max_range"], 640.25);
    EXPECT_TRUE(saved.contains("mUID") && saved.contains("name") && saved.contains("enabled"));
    AudioListener back;
    back.FromJson(saved);
    EXPECT_EQ(back.min_range, 120.5f);
    EXPECT_EQ(back.max_range, 640.25f);
    back.FromJson({{"min_range", 3.0}});
    EXPECT_EQ(back.max_range, 640.25f) << "an absent key keeps the value";

    // The clone belongs to the caller, so the unique_ptr frees it. Its ranges are 0 while the
    // source has 120.5 and 640.25: a cloned listener needs its ranges set again.
    std::unique_ptr<IComp> clone(listener->CloneComponent());
    auto* copy = dynamic_cast<AudioListener*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->min_range, 0.0f);
    EXPECT_EQ(copy->max_range, 0.0f);
}

TEST_F(AudioLevelTest, BackgroundMusicLoopsItsQueueByItself)
{
    // Each track lasts 0.2 s, so A, B, A, B fills 0.8 s. The 48 frames below must reach into the
    // fourth track and end before a fifth is heard; a change to the track length or the frame
    // count has to keep to that.
    const std::string a = LoadSine("a.wav", 480.0, 0.2);
    const std::string b = LoadSine("b.wav", 720.0, 0.2);
    nlohmann::json music = {{"_type", "SoundEmiter"}, {"sound_name", a},  {"CurrentSound", a},
                            {"volume", 0.8},          {"sound_type", 1}, {"loop_queue", true},
                            {"queue_sounds", {a, b}}};
    const std::string level =
        WriteLevel("Music.lvl", {LevelObject("Music", {TransformEntry(0, 0), music, {{"_type", "BackgroundMusic"}}}),
                                 LevelObject("Quiet", {TransformEntry(0, 0), {{"_type", "BackgroundMusic"}}})});
    ASSERT_TRUE(Switch(level));
    SoundEmiter* emitter = Find<SoundEmiter>("Music");
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(emitter->mQueueActive);
    ASSERT_NE(emitter->GetMainSlot(), nullptr) << "playing from the start of the game";
    EXPECT_EQ(Tracks(emitter, 48), (std::vector<std::string>{"A", "B", "A", "B"}));
    EXPECT_NE(Find<BackgroundMusic>("Quiet"), nullptr) << "without an emitter it only joins the logic";

    // Saved, it writes nothing of its own; loaded, it has the factory's name, flag and a new uid.
    nlohmann::json saved;
    Find<BackgroundMusic>("Music")->ToJson(saved);
    // A json that nothing was written to is null, and empty() is true for null as well as for an
    // empty object.
    EXPECT_TRUE(saved.empty());
    nlohmann::json scene;
    Scene::Instance()->ToJson(scene);
    const nlohmann::json& written = scene["spaces"][0]["objects"][0]["components"];
    const auto entry = std::find_if(written.begin(), written.end(),
                                    [](const nlohmann::json& c) { return c["_type"] == "BackgroundMusic"; });
    ASSERT_NE(entry, written.end());
    EXPECT_EQ(*entry, (nlohmann::json{{"_type", "BackgroundMusic"}}));
    auto* loaded = Find<BackgroundMusic>("Quiet");
    EXPECT_EQ(loaded->GetName(), "BackgroundMusic");
    EXPECT_TRUE(loaded->IsEnabled());
    EXPECT_NE(loaded->mUID, Find<BackgroundMusic>("Music")->mUID);
}

// A started level holds at least three of the 100 slots, so a switch that lost them all would
// empty the pool within 34 loads. Checking after each load catches even a single lost slot.
TEST_F(AudioLevelTest, LevelChangesWithPlayingEmittersLeaveThePoolWhole)
{
    const std::string tone = LoadSine("tone.wav", 480.0, 2.0);
    nlohmann::json busy = {{"_type", "SoundEmiter"},   {"sound_name", tone}, {"CurrentSound", tone},
                           {"volume", 1.0},            {"echo_effect", true}, {"time_of_delay", 0.02},
                           {"echo_reducer", 0.1},      {"reverb_effect", true}, {"reverb_reducer", 0.5}};
    const std::string level = WriteLevel("Busy.lvl", {LevelObject("Music", {TransformEntry(0, 0), busy, {{"_type", "BackgroundMusic"}}}),
                                                      LevelObject("Ears", {TransformEntry(0, 0), ListenerEntry(10, 20)})});
    for (int load = 0; load < 200; ++load)
    {
        ASSERT_TRUE(Scene::Instance()->LoadLevel(level)) << load;
        // Checked between loading and starting: the old level has been shut down and the new one
        // has not played yet, so every slot must be free.
        ASSERT_EQ(mAudio->mFreeSlots.size(), 100u) << "after load " << load;
        ASSERT_TRUE(mAudio->mUsedSlots.empty());
        Scene::Instance()->InitializeSpaces();
        Frames(12);
        ASSERT_GE(mAudio->mUsedSlots.size(), 3u) << "main, reverb and echo play";
    }
}

// The good level is loaded once and has to survive all five bad ones, so a load must not give up
// the old spaces before the new file has proved readable.
TEST_F(AudioLevelTest, WrongTypesInAnEmitterLeaveTheSceneAsItWas)
{
    const std::string good = WriteLevel("Good.lvl", {LevelObject("Stays", {TransformEntry(0, 0)})});
    ASSERT_TRUE(Switch(good));
    struct Case
    {
        const char* key;
        nlohmann::json value;
    };
    for (const Case& c : std::vector<Case>{{"volume", "loud"},
                                           {"sound_name", 3},
                                           {"positional", 1.5},
                                           {"queue_sounds", "a.wav"},
                                           {"CurrentSound", false}})
    {
        SCOPED_TRACE(c.key);
        const std::string bad =
            WriteLevel("Bad.lvl", {LevelObject("Speaker", {{{"_type", "SoundEmiter"}, {c.key, c.value}}})});
        const size_t linesBefore = Console::Instance()->Lines().size();
        EXPECT_FALSE(Scene::Instance()->LoadLevel(bad));
        const std::vector<std::string> lines = Console::Instance()->Lines();
        // Stops the case unless exactly one line was added, which also makes lines.back() valid
        // and sure to be the new one.
        ASSERT_EQ(lines.size(), linesBefore + 1);
        EXPECT_NE(lines.back().find("Bad.lvl"), std::string::npos);
        EXPECT_NE(Scene::Instance()->FindObjectByName("Stays"), nullptr);
    }
}

TEST_F(AudioLevelTest, AcceptedListenerStaysWhenPlayStartsAgain)
{
    // Play started a second time without a new level (the editor's play, a restart) initialises
    // every component again: the accepted listener is already counted and keeps its place.
    AudioListener* listener = AddListener("Ears", {0, 0, 0}, 10, 20);
    GameObject* owner = listener->GetOwner();
    listener->Initialize();
    EXPECT_EQ(owner->GetComponent<AudioListener>(), listener);
    EXPECT_EQ(AudioListener::AcceptedCount(), 1);

    AudioListener* late = AddListener("Late", {0, 0, 0}, 10, 20);
    (void)late; // removed from its object by its own Initialize
    EXPECT_EQ(mSpace->GetObjectsWithAudioListener(), std::vector<GameObject*>{owner});
    EXPECT_EQ(AudioListener::AcceptedCount(), 1);
}

namespace
{
// How the objects of the case are made; the space's listener objects are then "found".
struct ListenerOwnersCase
{
    const char* name;
    std::vector<std::string> found;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes, so it has to stay in the same namespace as the struct.
void PrintTo(const ListenerOwnersCase& c, std::ostream* os)
{
    *os << c.name;
}

class ListenerOwnersTest : public AudioSceneTest, public ::testing::WithParamInterface<ListenerOwnersCase>
{
protected:
    // A listener added without its Initialize, as a level read but not yet started holds it.
    GameObject* WithListener(Space* space, const std::string& objectName)
    {
        GameObject* object = space->CreateObject(objectName);
        // Without Initialize the rule of one accepted listener does not run, so several objects
        // can hold a listener at the same time.
        object->AddComponent(Factory::Instance()->Create<AudioListener>());
        return object;
    }
    static std::vector<std::string> Names(const std::vector<GameObject*>& objects)
    {
        std::vector<std::string> names;
        for (const GameObject* object : objects)
            names.push_back(object->GetName());
        return names;
    }
};
} // namespace

// The space's objects that own a listener, in the space's object order, whatever order the
// listeners were made in; objects that gave theirs up, or that left the space, are not among them.
TEST_P(ListenerOwnersTest, AreTheSpacesObjectsWithAListenerInObjectOrder)
{
    // The name chooses the set-up below. A new case needs its own branch: without one just Plain
    // is made, and a case that expects no owners would pass without testing anything.
    const std::string name = GetParam().name;
    Space* other = Scene::Instance()->GetOrCreateSpace("Other");
    mSpace->CreateObject("Plain");
    if (name == "made out of order")
    {
        // First is created first but gets its listener second, so the expected {First, Second}
        // tells object order from the order of the listeners.
        GameObject* first = mSpace->CreateObject("First");
        WithListener(mSpace, "Second");
        first->AddComponent(Factory::Instance()->Create<AudioListener>());
    }
    else if (name == "one removed")
    {
        WithListener(mSpace, "Kept");
        GameObject* gone = WithListener(mSpace, "Gave");
        gone->RemoveComponent(gone->GetComponent<AudioListener>());
    }
    else if (name == "in another space")
    {
        WithListener(other, "Elsewhere");
        WithListener(mSpace, "Here");
    }
    else if (name == "object left the space")
    {
        GameObject* moved = WithListener(mSpace, "Moved");
        mSpace->RemoveObject(moved);
        other->AddObject(moved);
    }
    EXPECT_EQ(Names(mSpace->GetObjectsWithAudioListener()), GetParam().found);
    // Comes after the check: a removed listener still waits for deletion during the lookup and
    // must already be left out.
    mSpace->DeletePendingComponents();
}

INSTANTIATE_TEST_SUITE_P(Cases, ListenerOwnersTest,
                         ::testing::Values(ListenerOwnersCase{"made out of order", {"First", "Second"}},
                                           ListenerOwnersCase{"one removed", {"Kept"}},
                                           ListenerOwnersCase{"in another space", {"Here"}},
                                           ListenerOwnersCase{"object left the space", {}}),
                         [](const ::testing::TestParamInfo<ListenerOwnersCase>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so the blanks are replaced: "one removed" becomes "one_removed".
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });
