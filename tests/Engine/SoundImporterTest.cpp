/*
 * Loads sounds through ResourceManager into a real FMOD system and checks what the resource, the
 * manager's path lists and AudioManager's names, map and count hold afterwards. The mix is pulled
 * by hand, so a test can measure whether a sound is heard. Failure has three forms: a first load
 * answers with an unregistered default, a reload answers null while the resource stays held, and
 * the fast start keeps the path with an empty record. AudioManager must be initialized before a
 * sound can be created.
 */
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "Audio/AudioManager.h"
#include "Audio/Sound.h"
#include "Core/Singleton.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Engine/SoundImporter.h"
#include "Engine/ThreadPool.h"
#include "Platform/Audio/Fmod.h"
#include "Platform/FileSystem.h"
#include "SoundTestFiles.h"
#include "Support/TempDataDir.h"

namespace
{
class SoundImporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fresh singletons: an earlier test of the process may have left some behind.
        DeleteAllSingletons();
        Settings::Instance()->mFastLoad = false;
        // Only fetched here; the tests call Initialize themselves, because one case has to run
        // without audio.
        mAudio = AudioManager::Instance();
        mManager = ResourceManager::Instance();
    }
    void TearDown() override { DeleteAllSingletons(); }

    Resource<Sound>* LoadSound(const std::string& path) { return dynamic_cast<Resource<Sound>*>(mManager->Load(path)); }
    // Starts the record's sound and tells whether the next 20 ms of the mix carry it.
    bool Heard(const Sound* record)
    {
        FMOD::Channel* channel = nullptr;
        if (!record)
            return false;
        MixByHand(mAudio->GetSystem());
        if (mAudio->GetSystem()->playSound(record->mSound, nullptr, false, &channel) != FMOD_OK)
            return false;
        // 960 samples are the 20 ms at 48000 samples a second. The peak has to pass 0.2, so a
        // channel that starts but stays silent does not count as heard.
        const bool heard = MixPeak(mAudio->GetSystem(), 960) > 0.2f;
        // A channel left running would leak into the next measurement.
        channel->stop();
        return heard;
    }
    bool NameRegistered(const std::string& path) const
    {
        const auto& names = mAudio->mSoundNames;
        // Exactly one entry is wanted: a path that is missing and a path registered twice both
        // fail.
        return std::count(names.begin(), names.end(), path) == 1;
    }
    void WriteDefaultSound() const { mDir.Write(ResourceManager::kDefaultSound, SquareWav(0.1)); }

    TempDataDir mDir;
    AudioManager* mAudio = nullptr;
    ResourceManager* mManager = nullptr;
};
} // namespace

TEST_F(SoundImporterTest, CreatesPlayableSoundsFromWavAndMp3)
{
    ASSERT_TRUE(mAudio->Initialize());
    struct Case
    {
        std::string path;
        std::string file; // below the temp root
        bool mp3;
    };
    // The backslash path is opened as data/Sounds/Menu/click.wav, but the key, the record's path
    // and the registered name keep the backslashes.
    const std::vector<Case> cases = {
        {"./data/Sounds/beep.wav", "data/Sounds/beep.wav", false},
        {"data\\Sounds\\Menu\\click.wav", "data/Sounds/Menu/click.wav", false}, // kept as spelled
        {"./data/Sounds/sine.mp3", "data/Sounds/sine.mp3", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        if (c.mp3)
            mDir.CopyFixture("audio/sine1k_48k.mp3", c.file);
        else
            mDir.Write(c.file, SquareWav(0.2));
        Resource<Sound>* resource = LoadSound(c.path);
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(mManager->Find(c.path), resource);
        EXPECT_EQ(resource->GetType()->name, "Sound>");
        ASSERT_NE(resource->Get(), nullptr);
        EXPECT_NE(resource->Get()->mSound, nullptr);
        EXPECT_EQ(resource->Get()->mPath, c.path);
        EXPECT_TRUE(NameRegistered(c.path));
        EXPECT_TRUE(Heard(resource->Get()));
    }
    const auto& listed = mManager->PathLists().at(kSoundResource);
    EXPECT_EQ(listed.size(), cases.size());
}

TEST_F(SoundImporterTest, FailedImportsAnswerWithAFreshUnregisteredDefault)
{
    struct Case
    {
        const char* name;
        bool audio;
        bool defaultFile;
        const char* contents; // null: no file
        bool defaultAnswer;   // else null
    };
    // Without audio the answer is null even though both the file and the default are good, since
    // the default could not be created either.
    const std::vector<Case> cases = {
        {"no audio system", false, true, "wav", false},
        {"not a sound", true, true, "RIFF but nothing more", true},
        {"no such file", true, true, nullptr, true},
        {"the default is missing too", true, false, "junk", false},
    };
    const std::string path = "./data/Sounds/bad.wav";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.audio)
        {
            ASSERT_TRUE(mAudio->Initialize());
        }
        // The temp folder outlives the case, so files of the case before would turn "no such file"
        // or "the default is missing too" into something else.
        FileSystem::RemoveFile(ResourceManager::kDefaultSound);
        FileSystem::RemoveFile(path);
        if (c.defaultFile)
            WriteDefaultSound();
        // The text "wav" stands for a real square wave; other contents are written as they are.
        if (c.contents)
            mDir.Write("data/Sounds/bad.wav", std::string(c.contents) == "wav" ? SquareWav(0.1) : c.contents);

        // A failed path is not held, so the second call has to try again and gives a default of
        // its own instead of the first one.
        IResource* first = mManager->Load(path);
        IResource* second = mManager->Load(path);
        EXPECT_EQ(mManager->Find(path), nullptr);
        EXPECT_EQ(mManager->PathLists().count(kSoundResource), 0u);
        EXPECT_TRUE(NameRegistered(path)); // named even though no sound came of it
        if (!c.defaultAnswer)
        {
            EXPECT_EQ(first, nullptr);
            EXPECT_EQ(second, nullptr);
            continue;
        }
        auto* fallback = dynamic_cast<Resource<Sound>*>(first);
        ASSERT_NE(fallback, nullptr);
        EXPECT_NE(first, second);
        EXPECT_EQ(fallback->GetPath(), ResourceManager::kDefaultSound);
        EXPECT_EQ(mManager->Find(ResourceManager::kDefaultSound), nullptr);
        EXPECT_TRUE(Heard(fallback->Get()));
    }
}

TEST_F(SoundImporterTest, ReloadLeavesThePlayingSoundAloneAndUnloadReleasesIt)
{
    ASSERT_TRUE(mAudio->Initialize());
    const std::string path = "./data/Sounds/loop.wav";
    mDir.Write("data/Sounds/loop.wav", SquareWav(0.05));
    Resource<Sound>* resource = LoadSound(path);
    ASSERT_NE(resource, nullptr);
    // The reload gives the resource a new record, but this old one must stay alive: its sound is
    // still playing and its mSound is read again below.
    Sound* before = resource->Get();
    FMOD::Channel* playing = nullptr;
    ASSERT_EQ(mAudio->GetSystem()->playSound(before->mSound, nullptr, false, &playing), FMOD_OK);

    EXPECT_EQ(LoadSound(path), resource);
    ASSERT_NE(resource->Get(), before);
    EXPECT_NE(resource->Get()->mSound, before->mSound);
    // 4800 samples are 100 ms, twice the length of the 0.05 s file, so a sound that did not loop
    // would have ended by now.
    MixPeak(mAudio->GetSystem(), 4800); // the old sound loops on
    bool isPlaying = false;
    EXPECT_EQ(playing->isPlaying(&isPlaying), FMOD_OK);
    EXPECT_TRUE(isPlaying);
    // The reload must not register the name a second time.
    EXPECT_EQ(mAudio->mSoundNames, std::vector<std::string>{path});

    // A reload of a file that no longer decodes: null, the resource stays held without a record.
    mDir.Write("data/Sounds/loop.wav", "broken");
    EXPECT_EQ(mManager->Load(path), nullptr);
    EXPECT_EQ(mManager->Find(path), resource);
    EXPECT_EQ(resource->Get(), nullptr);

    mDir.Write("data/Sounds/loop.wav", SquareWav(0.05));
    // The held resource takes a record again once its file decodes, so pointers to the resource
    // survive the failed reload.
    ASSERT_EQ(LoadSound(path), resource);
    // The handle is copied out first, because Unload clears the record it would be read from.
    FMOD::Sound* sound = resource->Get()->mSound;
    mManager->GetImporter(kSoundResource)->Unload(path);
    EXPECT_EQ(resource->Get(), nullptr);
    EXPECT_EQ(sound->release(), FMOD_ERR_INVALID_HANDLE); // already released
}

// The fast start creates every listed sound on the pool's workers at once.
class SoundImporterConcurrent : public SoundImporterTest
{
};

TEST_F(SoundImporterConcurrent, FastStartCreatesEverySoundOnThePool)
{
    Settings::Instance()->mFastLoad = true;
    MultithreadedLoader::Instance();
    ASSERT_TRUE(mAudio->Initialize());
    ASSERT_TRUE(ThreadPool::Instance()->Start(4));
    // Draws nothing, because this fixture has no GL context to draw with.
    ThreadPool::Instance()->SetProgressDrawer([](int32_t, int32_t) {});

    std::vector<std::string> good;
    std::string list;
    for (int i = 0; i < 16; ++i)
    {
        const bool mp3 = i % 4 == 0;
        const std::string file = "data/Sounds/s" + std::to_string(i) + (mp3 ? ".mp3" : ".wav");
        // Four of the 16 files are mp3 (i = 0, 4, 8, 12). The others are waves from 0.06 s (i = 1)
        // to 0.2 s (i = 15), so the workers get both formats and uneven amounts of work.
        if (mp3)
            mDir.CopyFixture("audio/sine1k_48k.mp3", file);
        else
            mDir.Write(file, SquareWav(0.05 + 0.01 * i));
        good.push_back("./" + file);
        list += "./" + file + "\n";
    }
    mDir.Write("data/Sounds/broken.wav", "RIFFnothing");
    list += "./data/Sounds/broken.wav\n" + good[3] + "\n"; // a repeated line reloads at once
    mDir.Write("data/EditorResources.meta", list);

    ASSERT_TRUE(mManager->Initialize());
    ThreadPool* pool = ThreadPool::Instance();
    // The 16 good files and broken.wav make 17 jobs; the repeated line for good[3] is not posted
    // again.
    EXPECT_EQ(pool->mLoadTotal, 17);
    EXPECT_EQ(pool->mLoadedCount, 17);
    EXPECT_EQ(MultithreadedLoader::Instance()->PendingJobs(), 0);

    for (const std::string& path : good)
    {
        SCOPED_TRACE(path);
        auto* resource = dynamic_cast<Resource<Sound>*>(mManager->Find(path));
        ASSERT_NE(resource, nullptr);
        ASSERT_NE(resource->Get(), nullptr);
        EXPECT_NE(resource->Get()->mSound, nullptr);
        EXPECT_EQ(resource->Get()->mPath, path);
        EXPECT_TRUE(NameRegistered(path));
    }
    EXPECT_TRUE(Heard(dynamic_cast<Resource<Sound>*>(mManager->Find(good[5]))->Get()));
    // A listed file that does not decode stays held and listed, with an empty record.
    auto* broken = dynamic_cast<Resource<Sound>*>(mManager->Find("./data/Sounds/broken.wav"));
    ASSERT_NE(broken, nullptr);
    ASSERT_NE(broken->Get(), nullptr);
    EXPECT_EQ(broken->Get()->mSound, nullptr);
    // The broken file is listed, the repeated path only once: 16 + 1 = 17.
    EXPECT_EQ(mManager->PathLists().at(kSoundResource).size(), 17u);
}

TEST_F(SoundImporterTest, KeepsTheAudioManagersSoundMapAndCount)
{
    ASSERT_TRUE(mAudio->Initialize());
    mDir.Write("data/Sounds/a.wav", SquareWav(0.1));
    mDir.Write("data/Sounds/b.wav", SquareWav(0.1));
    mDir.Write("data/Sounds/bad.wav", "RIFF but nothing more");
    Resource<Sound>* a = LoadSound("./data/Sounds/a.wav");
    Resource<Sound>* b = LoadSound("./data/Sounds/b.wav");
    ASSERT_TRUE(a && b);
    // Goes straight to the importer, since the manager's Load would try the default sound after
    // the failure and blur the count checked next.
    EXPECT_EQ(mManager->GetImporter(kSoundResource)->Import("./data/Sounds/bad.wav"), nullptr);
    EXPECT_EQ(mAudio->mSoundCount.load(), 2) << "a failed creation is not counted";
    // The map must point at the very records the resources hold, not at copies.
    EXPECT_EQ(mAudio->GetSounds(), (std::map<std::string, Sound*>{{"./data/Sounds/a.wav", a->Get()},
                                                                 {"./data/Sounds/b.wav", b->Get()}}));

    LoadSound("./data/Sounds/a.wav"); // a reload makes a new sound; the old one plays on
    // The count follows the sounds still existing, not the paths: two for a.wav, the old and the
    // new, and one for b.wav. The map keeps one entry per path and now points at the new record.
    EXPECT_EQ(mAudio->mSoundCount.load(), 3);
    EXPECT_EQ(mAudio->GetSounds().at("./data/Sounds/a.wav"), a->Get());

    mManager->GetImporter(kSoundResource)->Unload("./data/Sounds/b.wav");
    // Unloading b.wav takes the count from 3 to 2; what remains are the two sounds made from
    // a.wav.
    EXPECT_EQ(mAudio->mSoundCount.load(), 2);
    EXPECT_EQ(mAudio->GetSounds().count("./data/Sounds/b.wav"), 0u);
}
