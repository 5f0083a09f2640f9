/*
 * Drives ResourceManager against real files in a temporary folder and a test GL context, from the
 * resource list on disk to loaded objects and back to a written list. The plain fixture loads on
 * the calling thread; the fast-start fixture turns on mFastLoad, starts the pool and records the
 * progress draws. Paths are keys compared as spelled, so one file can be held twice under two
 * spellings. The singletons are deleted before the manager is fetched, because held paths and
 * counters would otherwise carry over between tests and between the cases of a table.
 */
#include <GL/glew.h>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "Core/Singleton.h"
#include "Engine/Archetype.h"
#include "Engine/Console.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Engine/ThreadPool.h"
#include "Graphics/GLThread.h"
#include "Graphics/Texture.h"
#include "Platform/FileSystem.h"
#include "ResourceTestFiles.h"
#include "Space/Level.h"
#include "Support/GLTestContext.h"

namespace
{
// The files named by tests/fixtures/resources/EditorResources.meta, but the missing one.
void WriteListedFiles(const TempDataDir& dir)
{
    // A fatal gtest assertion needs a function returning void and leaves only this helper, not the
    // test that called it.
    ASSERT_TRUE(WritePng(dir, "data/Textures/a.png", 2, 2, TwoByTwoPixels()));
    dir.Write("data/Sounds/s.wav", "RIFF");
    dir.Write("data/Levels/one.lvl", "{}");
    dir.Write("data/Levels/two.lvl", "{}");
    dir.Write("data/Animations/hero.anim", "hero.json\nhero.atlas\n");
    dir.CopyFixture("resources/Enemy.archetype", "data/Archetypes/Enemy.archetype");
    dir.Write("data/notes.txt", "x");
}

// What the fixture list becomes once loaded and written back: grouped, CRLF and duplicate gone,
// missing and unknown files dropped, and so are the sound (no audio system here) and the animation
// (no atlas), whose imports fail.
const char* kWrittenFixtureList = "./data/Textures/a.png\n"
                                  "data/Textures/a.png\n"
                                  "./data/Levels/one.lvl\n"
                                  "./data/Levels/two.lvl\n"
                                  "./data/Archetypes/Enemy.archetype\n";

class ResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A manager of its own: an earlier test of the process may have left one with its paths.
        DeleteAllSingletons();
        ASSERT_TRUE(mGL.Ok());
        // Marks this thread as the GL thread; the fast-start tests rely on it through IsGLThread
        // and GLThreadViolations.
        MarkGLThread();
        Console::Instance();
        // Plain loading is the starting point; the fast-start fixture switches this on after
        // calling this SetUp.
        Settings::Instance()->mFastLoad = false;
        mManager = ResourceManager::Instance();
    }
    void TearDown() override { DeleteAllSingletons(); }

    // The default level and texture on disk, and the resource list as given (or none).
    void ResetResourceList(bool present, const std::string& list)
    {
        // The default files are there whether or not the list is, so the outcome of a case depends
        // on its list.
        mDir.Write("data/Levels/Default.lvl", "{}");
        ASSERT_TRUE(WritePng(mDir, "data/Textures/bakugo.png", 1, 1, SolidPixels(1, 1, 5, 5, 5)));
        // The temp folder lasts as long as the fixture, so a list left by the case before would be
        // read by the case that wants none.
        FileSystem::RemoveFile("./data/EditorResources.meta");
        if (present)
            mDir.Write("data/EditorResources.meta", list);
    }

    // Lives as long as the fixture, so TearDown deletes the singletons, textures included, while
    // the context still exists.
    GLTestContext mGL;
    TempDataDir mDir;
    // Belongs to the singleton store, not to the fixture; SetUp has to fetch it again after each
    // DeleteAllSingletons.
    ResourceManager* mManager = nullptr;
};
} // namespace

TEST(ResourceType, ByTheTextAfterTheLastDot)
{
    struct Case
    {
        const char* path;
        int32_t type;
    };
    // The match is case-sensitive and looks only behind the last dot. "./data/a.png.bak" gives
    // "bak", and in "./data/Levels/noext" the only dot is the leading one, so the text behind it
    // is "/data/Levels/noext"; neither is a known type.
    for (const Case& c : std::vector<Case>{{"./data/Textures/a.png", kTextureResource},
                                           {"a.jpg", kTextureResource},
                                           {"./data/Textures/A.PNG", kUnknownResource},
                                           {"./data/Sounds/s.mp3", kSoundResource},
                                           {"s.wav", kSoundResource},
                                           {"./data/Levels/Default.lvl", kLevelResource},
                                           {"./data/Animations/x.anim", kSpineResource},
                                           {"./data/Archetypes/E.archetype", kArchetypeResource},
                                           {"./data/Levels/noext", kUnknownResource},
                                           {"noext", kUnknownResource},
                                           {"", kUnknownResource},
                                           {"./data/a.png.bak", kUnknownResource},
                                           {"data\\Levels\\w.lvl", kLevelResource}})
        EXPECT_EQ(GetResourceType(c.path), c.type) << c.path;
}

TEST_F(ResourceManagerTest, ResourceListRoundTrip)
{
    WriteListedFiles(mDir);
    mDir.CopyFixture("resources/EditorResources.meta", "data/EditorResources.meta");
    // Counts lines, not distinct or existing files: the repeated a.png and the missing file are
    // among the 7, while the animation, the archetype and the notes file are not.
    EXPECT_EQ(mManager->CountMetaEntries(), 7); // a, data/a, a again, missing, s.wav, one, two
    ASSERT_TRUE(mManager->Initialize());
    EXPECT_FALSE(mManager->IsStartingUp());

    // Two spellings of one file are two resources.
    auto* a1 = mManager->GetTexture("./data/Textures/a.png");
    auto* a2 = mManager->GetTexture("data/Textures/a.png");
    ASSERT_NE(a1, nullptr);
    ASSERT_NE(a2, nullptr);
    EXPECT_NE(a1, a2);
    // A texture name other than 0 shows that the image was uploaded as well as decoded.
    EXPECT_NE(a1->Get()->mGLTexture, 0u);
    EXPECT_EQ(mManager->Find("./data/Textures/missing.png"), nullptr);
    EXPECT_NE(dynamic_cast<Resource<Level>*>(mManager->Find("./data/Levels/one.lvl")), nullptr); // CRLF line
    // The carriage return must not stay in the key, or a lookup by the plain path would miss the
    // level.
    EXPECT_EQ(mManager->Find("./data/Levels/one.lvl\r"), nullptr);
    EXPECT_EQ(mManager->Find("./data/notes.txt"), nullptr);
    EXPECT_EQ(mManager->GetTexture("./data/Levels/two.lvl"), nullptr); // not a texture

    auto* arch = dynamic_cast<Resource<Archetype>*>(mManager->Find("./data/Archetypes/Enemy.archetype"));
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(arch->Get()->Prototype().value("ArchetypeName", ""), "Enemy");
    EXPECT_EQ(mManager->ArchetypePaths(), std::vector<std::string>{"./data/Archetypes/Enemy.archetype"});

    ASSERT_TRUE(mManager->SaveMetaFile());
    EXPECT_EQ(mDir.Read("data/EditorResources.meta"), kWrittenFixtureList);
}

TEST_F(ResourceManagerTest, ResourceListEdgeCases)
{
    struct Case
    {
        const char* name;
        std::string list;     // null text: no file at all
        // Decides whether the list file exists; the text alone can't, since an absent list and an
        // empty one both have "" here.
        bool present;
        std::string written; // the list written back
        // Whether standard output must carry the line about the meta file that could not be
        // opened.
        bool missingMessage;
    };
    // The NUL case passes its length because a plain character pointer would end at the first NUL.
    // The 28 bytes are "./data/Levels/" (14), D, NUL, "efault.lvl" (10), the line feed and the
    // last NUL.
    const std::vector<Case> cases = {
        {"missing list loads the defaults", "", false,
         "./data/Textures/bakugo.png\n./data/Levels/Default.lvl\n", true},
        {"empty list", "", true, "", false},
        {"NUL bytes ignored", std::string("./data/Levels/D\0efault.lvl\n\0", 28), true, "./data/Levels/Default.lvl\n", false},
        {"last line without a line feed", "./data/Levels/Default.lvl", true, "./data/Levels/Default.lvl\n", false},
        {"groups in type order", "./data/Levels/Default.lvl\n./data/Textures/bakugo.png\n", true,
         "./data/Textures/bakugo.png\n./data/Levels/Default.lvl\n", false},
        {"listed level deleted since", "./data/Levels/Gone.lvl\n./data/Levels/Default.lvl\n", true,
         "./data/Levels/Default.lvl\n", false},
        {"listed level unreadable", "./data/Levels/Locked.lvl\n./data/Levels/Default.lvl\n", true,
         "./data/Levels/Default.lvl\n", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fixture's hooks are run by hand to give each case a new manager. The temp folder is
        // not renewed, which is why the list is reset right after.
        TearDown();
        SetUp();
        ResetResourceList(c.present, c.list);
        if (c.list.find("Locked") != std::string::npos)
        {
            if (::geteuid() == 0)
                continue; // root opens every file
            // With mode 0 the file exists but can't be opened, unlike Gone.lvl, which isn't there
            // at all; both must drop out of the written list.
            mDir.Write("data/Levels/Locked.lvl", "{}");
            ::chmod("data/Levels/Locked.lvl", 0);
        }
        // The manager's message goes to standard output only, not to the console.
        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(mManager->Initialize());
        // Ends the capture, so the output of the steps below is not part of the text searched.
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("Could not open the meta file\n") != std::string::npos, c.missingMessage) << out;
        auto lines = Console::Instance()->Lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Could not open the meta file\n"), 0);
        ASSERT_TRUE(mManager->WriteMetaFile("./data/EditorResources.meta"));
        EXPECT_EQ(mDir.Read("data/EditorResources.meta"), c.written);
    }
}

TEST_F(ResourceManagerTest, LoadingAHeldPathReloadsTheSameResource)
{
    mDir.Write("data/Levels/L.lvl", "{}");
    mDir.Write("data/Archetypes/E.archetype", R"({"name": "First"})");
    IResource* level = mManager->Load("./data/Levels/L.lvl");
    IResource* arch = mManager->Load("./data/Archetypes/E.archetype");
    ASSERT_NE(level, nullptr);
    ASSERT_NE(arch, nullptr);
    // Kept to show that a reload fills the same Prototype object: the address stays while the name
    // turns from First to Second, so a pointer taken before the reload still reads current data.
    const nlohmann::json* prototype = &static_cast<Resource<Archetype>*>(arch)->Get()->Prototype();

    mDir.Write("data/Archetypes/E.archetype", R"({"name": "Second"})");
    EXPECT_EQ(mManager->Load("./data/Levels/L.lvl"), level);
    EXPECT_EQ(mManager->Load("./data/Archetypes/E.archetype"), arch);
    EXPECT_EQ(&static_cast<Resource<Archetype>*>(arch)->Get()->Prototype(), prototype);
    EXPECT_EQ(prototype->value("name", ""), "Second");
    // A reload must not list its path again, or the written meta file would repeat the line.
    EXPECT_EQ(mManager->PathLists().at(kLevelResource).size(), 1u);
    EXPECT_EQ(mManager->ArchetypePaths().size(), 1u);
    EXPECT_EQ(mManager->Load("./data/Textures/X.PNG"), nullptr);
    // Asking for a file of unknown type must not even leave an empty group in the path lists.
    EXPECT_EQ(mManager->PathLists().count(kUnknownResource), 0u);
}

TEST_F(ResourceManagerTest, FailedImportsGiveTheirTypesDefault)
{
    // Level: a new unregistered default each time.
    IResource* l1 = mManager->Load("./data/Levels/nope.lvl");
    IResource* l2 = mManager->Load("./data/Levels/nope2.lvl");
    ASSERT_NE(l1, nullptr);
    ASSERT_NE(l2, nullptr);
    // The default is not shared: two failed paths give two objects, and both carry the default
    // level's path instead of the one asked for. This test writes no Default.lvl, so the answer
    // doesn't depend on that file.
    EXPECT_NE(l1, l2);
    EXPECT_EQ(l1->GetPath(), ResourceManager::kDefaultLevel);
    EXPECT_EQ(static_cast<Resource<Level>*>(l1)->Get()->mPath, ResourceManager::kDefaultLevel);
    EXPECT_EQ(mManager->Find("./data/Levels/nope.lvl"), nullptr);
    // Neither the failed path nor the default is registered, so a later save of the list would not
    // pick up a level nobody listed.
    EXPECT_EQ(mManager->Find(ResourceManager::kDefaultLevel), nullptr);
    EXPECT_EQ(mManager->PathLists().count(kLevelResource), 0u);

    // Archetype: never fails, an empty prototype stands in.
    IResource* arch = mManager->Load("./data/Archetypes/None.archetype");
    ASSERT_NE(arch, nullptr);
    EXPECT_TRUE(static_cast<Resource<Archetype>*>(arch)->Get()->Prototype().is_null());

    // A broken archetype file: one console line, empty prototype, still held.
    mDir.Write("data/Archetypes/Bad.archetype", "{ nope");
    auto* bad = dynamic_cast<Resource<Archetype>*>(mManager->Load("./data/Archetypes/Bad.archetype"));
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(bad->Get()->Prototype().is_null());
}

TEST_F(ResourceManagerTest, FastLoadWithoutWorkersLoadsAtOnce)
{
    Settings::Instance()->mFastLoad = true;
    ResetResourceList(true, "./data/Textures/bakugo.png\n./data/Levels/Default.lvl\n");
    ASSERT_TRUE(mManager->Initialize()); // the pool was never started: no wait without end
    auto* tex = mManager->GetTexture(ResourceManager::kDefaultTexture);
    ASSERT_NE(tex, nullptr);
    EXPECT_NE(tex->Get()->mGLTexture, 0u);
    // Nothing was posted as a startup job; the texture checked above was already uploaded when
    // Initialize returned.
    EXPECT_EQ(ThreadPool::Instance()->mLoadTotal, 0);
}

TEST_F(ResourceManagerTest, AMetaFileThatCannotBeWrittenIsLeftAlone)
{
    mDir.Write("data/EditorResources.meta", "./data/Levels/Keep.lvl\n");
    mDir.Write("data/Levels/L.lvl", "{}");
    // Gives the manager a list that differs from the file on disk, so an unwanted write to the
    // real meta file would show below.
    mManager->Load("./data/Levels/L.lvl");
    // The target folder does not exist, so the file can't be opened for writing.
    EXPECT_FALSE(mManager->WriteMetaFile("./data/NoSuchFolder/EditorResources.meta"));
    EXPECT_EQ(mDir.Read("data/EditorResources.meta"), "./data/Levels/Keep.lvl\n");
}

// The fast start: decoding on the pool behind the progress bar, GL work on this thread.
class FastStartConcurrent : public ResourceManagerTest
{
protected:
    void SetUp() override
    {
        // Has to run first: it deletes the singletons, and the loader and pool set up below would
        // go with them.
        ResourceManagerTest::SetUp();
        Settings::Instance()->mFastLoad = true;
        // Table tests call SetUp again on the same fixture, so widths from the case before have to
        // go.
        mWidths.clear();
        MultithreadedLoader::Instance();
        ASSERT_TRUE(ThreadPool::Instance()->Start());
        // The callback keeps a pointer to the fixture, so the pool must not outlive it; TearDown
        // deletes the pool first.
        ThreadPool::Instance()->SetProgressDrawer([this](int32_t loaded, int32_t total) {
            if (!IsGLThread())
                mDrewOffMain = true;
            mWidths.push_back(ThreadPool::ProgressBarWidth(loaded, total));
        });
    }

    // Atomic because the draw it reports would be setting it from a worker thread.
    std::atomic<bool> mDrewOffMain{false};
    // One bar width per draw, in call order. It has no lock, since the draws are expected on the
    // main thread alone.
    std::vector<int> mWidths;
};

TEST_F(FastStartConcurrent, DecodesOnThePoolAndUploadsOnTheMainThread)
{
    WriteListedFiles(mDir);
    mDir.Write("data/Textures/broken.png", "not an image");
    std::string list = ReadFixture("resources/EditorResources.meta") + "./data/Textures/broken.png\n";
    for (int i = 0; i < 20; ++i)
    {
        const std::string path = "data/Textures/t" + std::to_string(i) + ".png";
        // The red value is the loop index, which lets the pixel check below tell the 20 textures
        // apart.
        ASSERT_TRUE(WritePng(mDir, path, 3, 2, SolidPixels(3, 2, static_cast<uint8_t>(i), 7, 9)));
        list += "./" + path + "\n";
    }
    mDir.Write("data/EditorResources.meta", list);
    // The count is compared before and after, so only GL calls made on a wrong thread during
    // Initialize fail the test.
    const uint32_t violations = GLThreadViolations();

    ASSERT_TRUE(mManager->Initialize());

    ThreadPool* pool = ThreadPool::Instance();
    // a.png twice (two spellings), broken.png, 20 textures, two levels; the duplicate reloads.
    EXPECT_EQ(pool->mLoadTotal, 25);
    EXPECT_EQ(pool->mLoadedCount, 25);
    EXPECT_EQ(MultithreadedLoader::Instance()->PendingJobs(), 0);
    EXPECT_FALSE(mDrewOffMain);
    // Jobs finish in no fixed order, but the bar must never shrink from one draw to the next.
    EXPECT_TRUE(std::is_sorted(mWidths.begin(), mWidths.end()));
    EXPECT_EQ(GLThreadViolations(), violations);
    EXPECT_FALSE(mManager->IsFastStart());

    for (int i = 0; i < 20; ++i)
    {
        auto* res = mManager->GetTexture("./data/Textures/t" + std::to_string(i) + ".png");
        ASSERT_NE(res, nullptr);
        Texture* tex = res->Get();
        ASSERT_NE(tex->mGLTexture, 0u);
        EXPECT_EQ(tex->mWidth, 3);
        // Room for 3 * 2 pixels of 4 bytes, 24 in total.
        std::vector<uint8_t> px(3 * 2 * 4);
        glBindTexture(GL_TEXTURE_2D, tex->mGLTexture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // Byte 20 is the red value of the sixth and last pixel (5 * 4). It equals i only if this
        // texture got its own decoded image and not that of another job.
        EXPECT_EQ(px[20], i);
    }
    // A listed image that does not decode stays held, empty, and listed.
    auto* broken = mManager->GetTexture("./data/Textures/broken.png");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->Get()->mGLTexture, 0u);
    EXPECT_NE(mManager->GetTexture("data/Textures/a.png")->Get()->mGLTexture, 0u);
    EXPECT_NE(mManager->Find("./data/Levels/one.lvl"), nullptr);

    ASSERT_TRUE(mManager->SaveMetaFile());
    const std::string written = mDir.Read("data/EditorResources.meta");
    EXPECT_NE(written.find("./data/Textures/broken.png\n"), std::string::npos);
    // A listed file that doesn't exist is dropped, while broken.png, which exists but does not
    // decode, keeps its line.
    EXPECT_EQ(written.find("missing"), std::string::npos);
}

TEST_F(FastStartConcurrent, TheWaitCountsTheJobsReallyPosted)
{
    struct Case
    {
        const char* name;
        bool listPresent;
        std::string list;
        // Jobs expected on the pool, which can be fewer than the lines: Default.lvl listed twice
        // posts 1, and two deleted files plus a file of unknown type post 0.
        int32_t jobs;
    };
    // The sound line posts no job because this fixture never initializes the audio system; with
    // audio running, listed sounds do become startup jobs.
    const std::vector<Case> cases = {
        {"missing list: the default level and texture", false, "", 2},
        {"empty list: no bar", true, "", 0},
        {"only sounds, animations and archetypes", true, "./data/Sounds/s.wav\n./data/Animations/hero.anim\n", 0},
        {"a path repeated by hand", true, "./data/Levels/Default.lvl\n./data/Levels/Default.lvl\n", 1},
        {"deleted files and an unknown type", true, "./data/Levels/Gone.lvl\n./data/Textures/Gone.png\n./data/notes.txt\n", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // These resolve to the fast-start hooks, so the pool and its two counters start anew;
        // counts left over would add to the next case.
        TearDown();
        SetUp();
        WriteListedFiles(mDir);
        ResetResourceList(c.listPresent, c.list);
        ASSERT_TRUE(mManager->Initialize());
        EXPECT_EQ(ThreadPool::Instance()->mLoadTotal, c.jobs);
        EXPECT_EQ(ThreadPool::Instance()->mLoadedCount, c.jobs);
        // Without jobs the progress bar must not be drawn even once.
        if (c.jobs == 0)
        {
            EXPECT_TRUE(mWidths.empty());
        }
        // A missing list loads the defaults through the pool too, so the default texture must end
        // up uploaded and not only registered.
        if (!c.listPresent)
        {
            ASSERT_NE(mManager->GetTexture(ResourceManager::kDefaultTexture), nullptr);
            EXPECT_NE(mManager->GetTexture(ResourceManager::kDefaultTexture)->Get()->mGLTexture, 0u);
        }
    }
}
