/*
 * Writes small PNG files, loads them through ResourceManager and reads the resulting GL textures
 * back to check pixels, sizes and reuse. A first import creates a Texture record and a reload
 * fills that same record, while a failed first import is answered with the default texture if that
 * one decodes. The fixture class renews the singletons around each test and marks the current
 * thread as the GL thread. The last test calls the upload from another thread, where it has to be
 * refused.
 */
#include <GL/glew.h>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "Core/Singleton.h"
#include "Engine/Console.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Engine/TextureImporter.h"
#include "Graphics/GLThread.h"
#include "Graphics/Texture.h"
#include "ResourceTestFiles.h"
#include "Support/GLTestContext.h"

namespace
{
// Returns the rows in GL order, bottom row first. The buffer is sized from the record, so mWidth
// and mHeight have to match the uploaded level, or glGetTexImage would write past its end.
std::vector<uint8_t> TexturePixels(const Texture& t)
{
    std::vector<uint8_t> px(static_cast<size_t>(t.mWidth) * t.mHeight * 4);
    glBindTexture(GL_TEXTURE_2D, t.mGLTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return px;
}

std::vector<uint8_t> Texel(const std::vector<uint8_t>& px, int w, int x, int y)
{
    // Four bytes per texel, rows stored one after another. In a 4 x 3 image, texel (3, 2) starts
    // at (2 * 4 + 3) * 4 = 44 and takes the last 4 of the 48 bytes.
    const size_t at = (static_cast<size_t>(y) * w + x) * 4;
    return {px.begin() + at, px.begin() + at + 4};
}

class TextureImporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fresh singletons: an earlier test of the process may have left some behind.
        DeleteAllSingletons();
        ASSERT_TRUE(mGL.Ok());
        MarkGLThread();
        Settings::Instance()->mFastLoad = false;
        mManager = ResourceManager::Instance();
    }
    void TearDown() override { DeleteAllSingletons(); }

    Resource<Texture>* LoadTexture(const std::string& path)
    {
        return dynamic_cast<Resource<Texture>*>(mManager->Load(path));
    }
    size_t ConsoleLinesWith(const std::string& text)
    {
        // Kept in a local so that begin and end come from the same container.
        auto lines = Console::Instance()->Lines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
    }

    GLTestContext mGL;
    TempDataDir mDir;
    ResourceManager* mManager = nullptr;
};
} // namespace

TEST_F(TextureImporterTest, DecodesAndUploadsBottomRowFirst)
{
    ASSERT_TRUE(WritePng(mDir, "data/Textures/a.png", 2, 2, TwoByTwoPixels()));
    Resource<Texture>* res = LoadTexture("./data/Textures/a.png");
    ASSERT_NE(res, nullptr);
    Texture* tex = res->Get();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->mWidth, 2);
    EXPECT_EQ(tex->mHeight, 2);
    EXPECT_NE(tex->mGLTexture, 0u);
    // The record keeps no copy of the pixels once they are in GL, so a test has to read them back
    // from the texture.
    EXPECT_EQ(tex->mPixels, nullptr);
    EXPECT_EQ(res->GetPath(), "./data/Textures/a.png");
    EXPECT_EQ(res->GetType()->name, "Texture>");

    auto px = TexturePixels(*tex);
    EXPECT_EQ(Texel(px, 2, 0, 0), (std::vector<uint8_t>{0, 0, 255, 255}));     // file's bottom-left
    EXPECT_EQ(Texel(px, 2, 1, 0), (std::vector<uint8_t>{255, 255, 255, 255})); // bottom-right
    EXPECT_EQ(Texel(px, 2, 0, 1), (std::vector<uint8_t>{255, 0, 0, 255}));     // top-left
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureImporterTest, ReloadFillsTheSameRecordInPlace)
{
    ASSERT_TRUE(WritePng(mDir, "data/Textures/a.png", 2, 2, TwoByTwoPixels()));
    Resource<Texture>* res = LoadTexture("./data/Textures/a.png");
    ASSERT_NE(res, nullptr);
    Texture* before = res->Get();
    const uint32_t glId = before->mGLTexture;

    // The new file has another size, so the texture storage has to be replaced while its GL name
    // stays. Code that holds the record or the id sees the new image without being told.
    ASSERT_TRUE(WritePng(mDir, "data/Textures/a.png", 4, 3, SolidPixels(4, 3, 10, 20, 30)));
    EXPECT_EQ(LoadTexture("./data/Textures/a.png"), res);
    EXPECT_EQ(res->Get(), before);
    EXPECT_EQ(before->mGLTexture, glId);
    EXPECT_EQ(before->mWidth, 4);
    EXPECT_EQ(before->mHeight, 3);
    // The top-right texel of the 4 x 3 image exists only if the new size reached GL too.
    EXPECT_EQ(Texel(TexturePixels(*before), 4, 3, 2), (std::vector<uint8_t>{10, 20, 30, 255}));

    // A file that no longer decodes leaves the record drawing what it had.
    mDir.Write("data/Textures/a.png", "not a png");
    EXPECT_EQ(mManager->Load("./data/Textures/a.png"), nullptr);
    EXPECT_EQ(mManager->Find("./data/Textures/a.png"), res);
    EXPECT_EQ(res->Get(), before);
    EXPECT_EQ(before->mWidth, 4);
    EXPECT_EQ(mManager->PathLists().at(kTextureResource).size(), 1u);
}

TEST_F(TextureImporterTest, FailedImportsAnswerWithTheDefault)
{
    struct Case
    {
        const char* name;
        bool defaultDecodes;
    };
    for (const Case& c : std::vector<Case>{{"default decodes", true}, {"default broken", false}})
    {
        SCOPED_TRACE(c.name);
        // Resources, path lists and console lines all start empty again, which the counts below
        // depend on.
        TearDown();
        SetUp();
        if (c.defaultDecodes)
            ASSERT_TRUE(WritePng(mDir, "data/Textures/bakugo.png", 1, 1, SolidPixels(1, 1, 1, 2, 3)));
        else
            mDir.Write("data/Textures/bakugo.png", "garbage");
        mDir.Write("data/Textures/bad.png", "garbage");

        // One file exists but does not decode, the other was never written. Both failures have to
        // lead to the same answer.
        IResource* first = mManager->Load("./data/Textures/bad.png");
        IResource* second = mManager->Load("./data/Textures/missing.jpg");
        EXPECT_EQ(mManager->Find("./data/Textures/bad.png"), nullptr);
        EXPECT_EQ(mManager->Find("./data/Textures/missing.jpg"), nullptr);
        if (c.defaultDecodes)
        {
            ASSERT_NE(first, nullptr);
            // Both requests share the one resource held under the default's own path. The failed
            // paths are not registered, so Find on them gives null.
            EXPECT_EQ(first, second);
            EXPECT_EQ(first, mManager->Find(ResourceManager::kDefaultTexture));
            EXPECT_EQ(mManager->PathLists().at(kTextureResource), std::vector<std::string>{ResourceManager::kDefaultTexture});
        }
        else
        {
            // No endless retry of the default: one line per failed request, nothing held.
            EXPECT_EQ(first, nullptr);
            EXPECT_EQ(second, nullptr);
            EXPECT_EQ(ConsoleLinesWith("default texture"), 2u);
            EXPECT_EQ(mManager->PathLists().count(kTextureResource), 0u);
        }
    }
}

TEST_F(TextureImporterTest, UploadOffTheGLThreadIsRefused)
{
    // Created on this thread before the worker starts, so the worker cannot be the first to ask
    // for it.
    Console::Instance();
    Texture tex;
    auto px = SolidPixels(1, 1, 9, 9, 9);
    // The count can include violations from earlier tests in the process, so the test looks at the
    // difference.
    const uint32_t before = GLThreadViolations();
    // Starts as true so that the later check proves Upload returned false, and not that the worker
    // never stored a result.
    std::atomic<bool> uploaded{true};
    std::thread worker([&] {
        EXPECT_FALSE(IsGLThread());
        uploaded = TextureImporter::Upload(tex, {px.data(), 1, 1});
    });
    // The worker uses tex and px by reference, and tex is not atomic. The join has to come before
    // tex is read here and before either goes out of scope.
    worker.join();
    EXPECT_FALSE(uploaded);
    EXPECT_EQ(tex.mGLTexture, 0u);
    EXPECT_EQ(GLThreadViolations(), before + 1);
    // The mark belongs to the thread that made it, and the refused call did not move it.
    EXPECT_TRUE(IsGLThread());
}
