/*
 * Loads a Spine animation through ResourceManager from fixture files in a temporary data
 * directory, then checks the data it holds, what a reload or a bad file does to it, and how its
 * atlas page gets a GL texture. The ".anim" file is the entry point: its lines name a skeleton and
 * an atlas, and the atlas names the page image. The fixture class supplies the GL context, the
 * singletons and the files. Table tests call TearDown and SetUp again for each case, so a case
 * starts with a new manager and newly copied files. The last test goes through the threaded start
 * instead of a direct load.
 */
#include <GL/glew.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "Core/Singleton.h"
#include "Engine/Console.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Engine/TextureImporter.h"
#include "Engine/ThreadPool.h"
#include "Graphics/GLThread.h"
#include "Graphics/SpineData.h"
#include "Graphics/Texture.h"
#include "Platform/FileSystem.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/BoneData.h"
#include "Platform/Spine/SkeletonData.h"
#include "ResourceTestFiles.h"
#include "Support/GLTestContext.h"

namespace
{
// These paths keep their "./data/" form because they are compared as text: as keys for Find and
// PathLists, and inside console messages. TempDataDir takes the same files without the "./".
const std::string kAnim = "./data/Animations/character.anim";
const std::string kPage = "./data/Animations/Character/character.png";
// The two lines of a valid ".anim" file, skeleton first and atlas second. Tests add the newlines
// when they write the file.
const std::string kSkeletonLine = "./data/Animations/Character/character.json";
const std::string kAtlasLine = "./data/Animations/Character/character.atlas";

class SpineImporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mGL.Ok());
        MarkGLThread();
        // With fast load off, the page is decoded and uploaded by the time Load returns, so a test
        // can read the GL texture right away. The concurrent test turns it on again.
        Settings::Instance()->mFastLoad = false;
        // Fetched again in each SetUp: DeleteAllSingletons destroys the manager of the case
        // before, and the old pointer would dangle.
        mManager = ResourceManager::Instance();
        for (const char* ext : {"json", "atlas", "png"})
            mDir.CopyFixture(std::string("spine/character.") + ext, std::string("data/Animations/Character/character.") + ext);
        mDir.CopyFixture("spine/character.anim", "data/Animations/character.anim");
    }
    void TearDown() override { DeleteAllSingletons(); }

    Resource<SpineData>* LoadAnim(const std::string& path = kAnim)
    {
        // The cast gives null when Load fails and also when it answers with a resource of another
        // type.
        return dynamic_cast<Resource<SpineData>*>(mManager->Load(path));
    }
    std::vector<std::string> ConsoleLinesWith(const std::string& text)
    {
        std::vector<std::string> found;
        for (const std::string& line : Console::Instance()->Lines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }
    static GLint TextureParameter(uint32_t texture, GLenum which)
    {
        // Starts at 0, which is neither GL_NEAREST nor GL_LINEAR, so a query that GL rejects shows
        // up as a failed comparison.
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
        glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }
    static float BoneLength(const SpineData& data, const char* bone)
    {
        // A missing skeleton or bone gives -1, which matches no expected length, so the test fails
        // on the comparison instead of dereferencing null.
        const spine::BoneData* found = data.mSkeletonData ? data.mSkeletonData->findBone(bone) : nullptr;
        return found ? found->length : -1.0f;
    }

    // The context and the directory live as long as the fixture object, so they survive a TearDown
    // and SetUp pair inside one test. TearDown also runs before they are destroyed, so the
    // singletons go while the GL context still exists.
    GLTestContext mGL;
    TempDataDir mDir;
    ResourceManager* mManager = nullptr;
};
} // namespace

TEST_F(SpineImporterTest, ReadsTheSkeletonAndUploadsItsAtlasPage)
{
    Resource<SpineData>* resource = LoadAnim();
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(mManager->Find(kAnim), resource);
    EXPECT_EQ(resource->GetType()->name, "SpineData>");
    const SpineData* data = resource->Get();
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->mScale, 0.01f);
    ASSERT_NE(data->mAtlas, nullptr);
    ASSERT_NE(data->mSkeletonData, nullptr);
    ASSERT_NE(data->mAnimationStateData, nullptr);
    EXPECT_EQ(data->mAnimationStateData->getSkeletonData(), data->mSkeletonData);
    EXPECT_FALSE(data->mSkeletonData->getAnimations().empty());
    EXPECT_FLOAT_EQ(BoneLength(*data, "torso"), 0.4f); // 40 pixels at 0.01

    // The page is the resource manager's texture of the page file, uploaded as the file holds it.
    ASSERT_EQ(data->GetAtlas()->getPages().size(), 1u);
    const spine::AtlasPage& page = *data->GetAtlas()->getPages()[0];
    Resource<Texture>* pageTexture = mManager->GetTexture(kPage);
    ASSERT_NE(pageTexture, nullptr);
    Texture* texture = pageTexture->Get();
    // The renderer object is the Texture itself, not the Resource around it. It is an untyped
    // pointer that users cast back to Texture, so both sides have to agree on this.
    EXPECT_EQ(page.getRendererObject(), texture);
    ASSERT_NE(texture->mGLTexture, 0u);
    EXPECT_EQ(page.width, 128);
    EXPECT_EQ(page.height, 128);
    DecodedImage file = TextureImporter::Decode(kPage);
    ASSERT_NE(file.pixels, nullptr);
    // glGetTexImage writes the whole level without knowing how large this buffer is, so the size
    // has to match the page: 128 x 128 texels of 4 bytes make 65536 bytes.
    std::vector<uint8_t> uploaded(128 * 128 * 4);
    glBindTexture(GL_TEXTURE_2D, texture->mGLTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Reads 65536 bytes from the decoder's raw buffer, so the free has to come after it. Equal
    // bytes also mean that the upload neither flips nor rescales what Decode returned.
    EXPECT_TRUE(std::equal(uploaded.begin(), uploaded.end(), file.pixels));
    TextureImporter::FreePixels(file.pixels);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SpineImporterTest, ReloadReadsIntoANewSpineDataAndKeepsTheOld)
{
    Resource<SpineData>* resource = LoadAnim();
    ASSERT_NE(resource, nullptr);
    const SpineData* first = resource->Get();

    // Loading a path that is already held reads the files again: the resource pointer stays the
    // same, while the SpineData behind it is a new object.
    ASSERT_EQ(LoadAnim(), resource);
    const SpineData* second = resource->Get();
    ASSERT_NE(second, first);
    EXPECT_FLOAT_EQ(second->mScale, 0.01f); // the same scale as the first read
    EXPECT_FLOAT_EQ(BoneLength(*second, "torso"), 0.4f);
    EXPECT_FLOAT_EQ(BoneLength(*first, "torso"), 0.4f); // skeletons built on the old data still work
    EXPECT_EQ(mManager->PathLists().at(kSpineResource), std::vector<std::string>{kAnim});

    // A reload that fails: null, the resource stays held with an empty SpineData.
    mDir.Write("data/Animations/character.anim", kSkeletonLine + "\n");
    // With the atlas line gone the import fails. Holders of the resource keep a valid pointer, but
    // the data from the last good read is no longer behind it, so they have to check its members
    // for null.
    EXPECT_EQ(mManager->Load(kAnim), nullptr);
    EXPECT_EQ(mManager->Find(kAnim), resource);
    ASSERT_NE(resource->Get(), nullptr);
    EXPECT_EQ(resource->Get()->mAtlas, nullptr);
    EXPECT_EQ(resource->Get()->mSkeletonData, nullptr);
    EXPECT_EQ(resource->Get()->mAnimationStateData, nullptr);

    // Unload goes further than a failed reload: the resource object remains, but Get itself now
    // returns null.
    mManager->GetImporter(kSpineResource)->Unload(kAnim);
    EXPECT_EQ(resource->Get(), nullptr);
}

TEST_F(SpineImporterTest, PageFiltersFollowTheAtlas)
{
    struct Case
    {
        const char* filter; // min, mag as the atlas spells them
        GLint min;
        GLint mag;
    };
    // A mipmap min filter would leave a texture that has just its base level incomplete, and GL
    // would not sample it properly. The last two cases therefore expect plain filters:
    // MipMapNearestNearest ends as GL_NEAREST and MipMapLinearLinear as GL_LINEAR.
    const std::vector<Case> cases = {
        {"Linear,Linear", GL_LINEAR, GL_LINEAR},
        {"Nearest,Nearest", GL_NEAREST, GL_NEAREST},
        {"MipMapNearestNearest,Linear", GL_NEAREST, GL_LINEAR},
        {"MipMapLinearLinear,Nearest", GL_LINEAR, GL_NEAREST}, // no mipmaps: the importer's filter stays
    };
    std::string atlas = ReadFixture("spine/character.atlas");
    // This offset stays right for each case because the replacement works on a copy of the text.
    // Edited in place, the 13 characters of "Linear,Linear" could become the 27 of
    // "MipMapNearestNearest,Linear", and the next replace would cut that in the middle.
    const size_t at = atlas.find("Linear,Linear");
    ASSERT_NE(at, std::string::npos);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.filter);
        // New singletons force a new import of the page. The atlas has to be written after SetUp,
        // which copies the original fixture to the same path.
        TearDown();
        SetUp();
        mDir.Write("data/Animations/Character/character.atlas",
                   std::string(atlas).replace(at, std::strlen("Linear,Linear"), c.filter));
        ASSERT_NE(LoadAnim(), nullptr);
        const uint32_t id = mManager->GetTexture(kPage)->Get()->mGLTexture;
        EXPECT_EQ(TextureParameter(id, GL_TEXTURE_MIN_FILTER), c.min);
        EXPECT_EQ(TextureParameter(id, GL_TEXTURE_MAG_FILTER), c.mag);
    }
}

TEST_F(SpineImporterTest, BadFilesGiveOneMessageAndNoResource)
{
    struct Case
    {
        const char* name;
        const char* anim; // null: no ".anim" file
        std::string problem;
        const char* skeletonFixture = nullptr; // replaces character.json
        const char* atlasFixture = nullptr;    // replaces character.atlas
    };
    // The cases keep pointers into this string through c_str(), so it has to outlive them and stay
    // unchanged.
    const std::string both = kSkeletonLine + "\n" + kAtlasLine + "\n";
    const std::vector<Case> cases = {
        {"no file", nullptr, "cannot be read"},
        {"empty file", "", "skeleton path"},
        {"atlas line missing", "./data/Animations/Character/character.json\n", "atlas path"},
        {"atlas missing", "./data/Animations/Character/character.json\n./data/Animations/Gone.atlas\n",
         "./data/Animations/Gone.atlas"},
        {"skeleton missing", "./data/Animations/Gone.json\n./data/Animations/Character/character.atlas\n", "Gone.json"},
        {"skeleton not JSON", both.c_str(), "", "spine/bad/not_json.json"},
        {"skeleton truncated", both.c_str(), "", "spine/bad/truncated.json"},
        {"skeleton names a missing bone", both.c_str(), "bone", "spine/bad/missing_parent.json"},
        {"atlas malformed", both.c_str(), "xy", nullptr, "spine/bad/bad_xy.atlas"},
    };
    const std::string prefix = "ERROR! Loading skel data Json: " + kAnim + ": ";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.anim)
            mDir.Write("data/Animations/character.anim", c.anim);
        else
            FileSystem::RemoveFile(kAnim);
        if (c.skeletonFixture)
            mDir.CopyFixture(c.skeletonFixture, "data/Animations/Character/character.json");
        if (c.atlasFixture)
            mDir.CopyFixture(c.atlasFixture, "data/Animations/Character/character.atlas");

        EXPECT_EQ(mManager->Load(kAnim), nullptr);
        EXPECT_EQ(mManager->Find(kAnim), nullptr);
        // A failed first load leaves nothing behind, not even an empty path list for the type.
        // This differs from a failed reload, where the resource stays held.
        EXPECT_EQ(mManager->PathLists().count(kSpineResource), 0u);
        const std::vector<std::string> lines = ConsoleLinesWith("ERROR!");
        ASSERT_EQ(lines.size(), 1u);
        // rfind from position 0 tries just the start of the line, which makes it a starts-with
        // test. The problem text is then searched for behind the prefix, so the ".anim" path in
        // the prefix cannot satisfy it.
        EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.problem, prefix.size()), std::string::npos) << lines[0];
    }
}

TEST_F(SpineImporterTest, MissingPageTextureFallsBackOrIsReported)
{
    struct Case
    {
        const char* name;
        bool defaultTexture;
        bool pageTexture; // else the page keeps no texture
    };
    const std::vector<Case> cases = {
        {"default texture stands in", true, true},
        {"no texture at all", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        FileSystem::RemoveFile(kPage);
        FileSystem::RemoveFile(ResourceManager::kDefaultTexture);
        if (c.defaultTexture)
        {
            ASSERT_TRUE(WritePng(mDir, "data/Textures/bakugo.png", 4, 4, SolidPixels(4, 4, 9, 9, 9)));
        }
        Resource<SpineData>* resource = LoadAnim();
        ASSERT_NE(resource, nullptr);
        const spine::AtlasPage& page = *resource->Get()->GetAtlas()->getPages()[0];
        EXPECT_EQ(page.width, 128); // the atlas's own size: the regions still map onto the stand-in
        EXPECT_EQ(page.getRendererObject() != nullptr, c.pageTexture);
        if (c.pageTexture)
        {
            EXPECT_EQ(page.getRendererObject(), mManager->GetTexture(ResourceManager::kDefaultTexture)->Get());
        }
        EXPECT_EQ(ConsoleLinesWith("ERROR! Couldn't load Spine atlas page " + kPage).size(), c.pageTexture ? 0u : 1u);
    }
}

// In the fast start the page images decode on the pool: the pages get their GL textures after the wait.
class SpineImporterConcurrent : public SpineImporterTest
{
};

TEST_F(SpineImporterConcurrent, FastStartPagesGetTheirTexturesAfterTheWait)
{
    // Undoes the setting from SetUp. The loader and the running pool have to be in place before
    // Initialize, which hands them the decoding work.
    Settings::Instance()->mFastLoad = true;
    MultithreadedLoader::Instance();
    ASSERT_TRUE(ThreadPool::Instance()->Start(2));
    // Replaces the progress display with one that draws nothing.
    ThreadPool::Instance()->SetProgressDrawer([](int32_t, int32_t) {});
    // Lists the animation for Initialize, so the test itself never calls Load for it.
    mDir.Write("data/EditorResources.meta", kAnim + "\n");

    ASSERT_TRUE(mManager->Initialize());
    EXPECT_EQ(ThreadPool::Instance()->mLoadedCount, 1); // the page image
    // Find only looks the resource up. Load would read the files a second time and hide what the
    // fast start produced.
    auto* resource = dynamic_cast<Resource<SpineData>*>(mManager->Find(kAnim));
    ASSERT_NE(resource, nullptr);
    const spine::AtlasPage& page = *resource->Get()->GetAtlas()->getPages()[0];
    auto* texture = static_cast<Texture*>(page.getRendererObject());
    ASSERT_EQ(texture, mManager->GetTexture(kPage)->Get());
    EXPECT_NE(texture->mGLTexture, 0u);
    EXPECT_EQ(texture->mWidth, 128);
    EXPECT_EQ(page.width, 128);
}
