/*
 * Runs level switches and the loading screen on a scene with a GL context and checks what they
 * leave behind. Level text comes from one JSON builder, is written through mDir and is loaded by
 * Switch; LiveBuffers then gives a count to hold against a baseline. The loading screen test puts
 * a thread in the loader's place, which shares two atomics with the scene. Both tests end by
 * comparing GLThreadViolations with mViolationsAtStart.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/Menus.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/ThreadPool.h"
#include "Engine/TransformComponent.h"
#include "Graphics/GLThread.h"
#include "Graphics/Mesh.h"
#include "Graphics/RenderManager.h"
#include "Graphics/SkeletonRenderable.h"
#include "Graphics/SpineData.h"
#include "Graphics/TextRenderable.h"
#include "Platform/FileSystem.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/TrackEntry.h"
#include "SceneTestSupport.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/GLTestContext.h"

namespace
{
// A level whose "Main" space holds a figure with a skeleton and a label, both made on the worker.
std::string FigureLevel(const std::string& levelName)
{
    using Json = nlohmann::json;
    // Uids are unique across the level: 1 for the level, 2 for the space, 10 for the figure and 11
    // to 13 for its components. The figure's spaceId repeats the uid of Main.
    Json transform = {{"_type", "TransformComponent"}, {"enabled", true}, {"mUID", 11}, {"name", "TransformComponent"},
                      {"world_transform", {{"Orientation", 0.0}, {"Position", {0.0, 0.0, 0.0}}, {"Scale", {1.0, 1.0}}}}};
    Json skeleton = {{"_type", "SkeletonRenderable"}, {"enabled", true}, {"mUID", 12}, {"name", "SkeletonRenderable"},
                     {"mSpineData", SkeletonRenderable::kDefaultSpineData}};
    Json text = {{"_type", "TextRenderable"}, {"enabled", true}, {"mUID", 13}, {"name", "TextRenderable"}, {"Text", "Kaixo"}};
    Json figure = {{"ArchetypeName", ""}, {"_type", "GameObject"}, {"components", {transform, skeleton, text}},
                   {"deleted", false}, {"enabled", true}, {"mUID", 10}, {"name", "Figure"}, {"spaceId", 2}};
    Json main = {{"Order", 0}, {"enabled", true}, {"mCustomGridSize", false}, {"mGridX", 1500}, {"mGridY", 840},
                 {"mSpacePartitioningEnabled", false}, {"mUID", 2}, {"name", "Main"}, {"objects", {figure}}};
    return Json{{"mUID", 1}, {"name", levelName}, {"spaces", {main}}}.dump(4);
}

// The game's shaders, default character and font, a started render manager and a pool with workers.
class SwitchDrawablesTest : public SceneTestBase, public ::testing::Test
{
protected:
    // The steps build on each other: shaders are copied before the render manager initialises, and
    // animations before the skeleton data is loaded. A failed ASSERT leaves SetUp, and gtest then
    // skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(mGL.Ok());
        MultithreadedLoader::Instance();
        Factory::Instance()->RegisterAll();
        mDir.CopyGameFolder("data/shaders");
        mDir.CopyGameFolder("data/Animations");
        std::string font;
        ASSERT_TRUE(FileSystem::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf", font));
        // The system's DejaVu font is stored under the name edo.ttf, so the test needs that font
        // installed.
        mDir.Write("data/Fonts/edo.ttf", font);
        mDir.CopyGameFolder("data/Archetypes");
        ASSERT_TRUE(RenderManager::Instance()->Initialize());
        ASSERT_NE(ResourceManager::Instance()->Load(SkeletonRenderable::kDefaultSpineData), nullptr);
        ASSERT_TRUE(ThreadPool::Instance()->Start(2));
    }

    // Raises the change flag by hand so that EndFrame carries out the switch within this call; the
    // test looks up the new level's figure straight afterwards.
    void Switch(const std::string& path)
    {
        mScene->RequestLevel(path);
        mScene->mLevelChangeRequested = true;
        mScene->EndFrame();
    }

    GLTestContext mGL{1280, 720};
};

// Needs the context current on the calling thread. Names that were generated but never bound do
// not count, and names from 20000 up are not looked at, so the result serves for comparison.
int LiveBuffers()
{
    int live = 0;
    for (GLuint name = 1; name < 20000; ++name)
        live += glIsBuffer(name) ? 1 : 0;
    return live;
}
} // namespace

// Skeleton and text meshes of levels built on the worker come after the load, and the old level's
// go with it: twenty switches leave as many GL buffers as one.
TEST_F(SwitchDrawablesTest, SwitchesGiveMeshesAfterTheLoadAndLeakNone)
{
    mDir.Write("data/Levels/A.lvl", FigureLevel("A"));
    mDir.Write("data/Levels/B.lvl", FigureLevel("B"));
    Switch("./data/Levels/A.lvl");
    const int afterOne = LiveBuffers();
    for (int i = 0; i < 20; ++i)
    {
        // Starts with B because A is loaded, and i = 19 ends on A, the level the baseline was
        // counted in.
        Switch(i % 2 == 0 ? "./data/Levels/B.lvl" : "./data/Levels/A.lvl");
        GameObject* figure = mScene->FindObjectByName("Figure");
        ASSERT_NE(figure, nullptr);
        auto* skeleton = figure->GetComponent<SkeletonRenderable>();
        auto* text = figure->GetComponent<TextRenderable>();
        ASSERT_NE(skeleton->mMesh, nullptr) << i;
        EXPECT_EQ(skeleton->mMesh->mVertices.size(), 2048u);
        ASSERT_NE(text->mMesh, nullptr) << i;
        // Kaixo has five letters at six vertices each: 5 * 6 = 30.
        EXPECT_EQ(text->mMesh->mVertices.size(), 30u) << "five letters";
        ASSERT_NE(skeleton->mSkeleton, nullptr);
    }
    EXPECT_EQ(LiveBuffers(), afterOne);
    EXPECT_TRUE(mScene->mMeshesToDelete.empty());
    EXPECT_TRUE(mScene->mTextAwaitingMesh.empty());
    EXPECT_TRUE(Menus::Instance()->mDeferredRenderables.empty());
    EXPECT_EQ(GLThreadViolations(), mViolationsAtStart);
}

// The loading figure plays its hover animation, advanced by a fixed 0.008 s each loading frame.
TEST_F(SwitchDrawablesTest, TheLoadingFigurePlaysItsHoverAnimationInFixedSteps)
{
    // Static so that the lambda, which captures nothing, can use it; cleared because it outlives a
    // run of the test.
    static std::vector<std::pair<std::string, float>> seen;
    seen.clear();
    mScene->mLoadingObject = Factory::Instance()->Create<GameObject>();
    GameObject* figure = mScene->mLoadingObject;
    figure->AddComponent(Factory::Instance()->Create<TransformComponent>());
    auto* skeleton = Factory::Instance()->Create<SkeletonRenderable>();
    figure->AddComponent(skeleton);
    skeleton->Initialize();
    skeleton->mTimeScale = 0.5f;
    skeleton->mPostAnimation = [](SkeletonRenderable* self) {
        const spine::TrackEntry* entry = self->mAnimationState->getCurrent(0);
        seen.emplace_back(self->GetCurrentAnimationName(), entry ? entry->getTrackTime() : -1.0f);
    };

    // The loader "finishes" once three loading frames are drawn.
    mScene->mLoaderFinished = false;
    mScene->mLoadingFrames = 0;
    // RunLoadingScreen has to bring mLoadingFrames to 3, or this thread spins for ever and never
    // raises the finished flag. Both values are reset before the thread starts.
    std::thread loader([this] {
        while (mScene->mLoadingFrames.load() < 3)
            std::this_thread::yield();
        mScene->mLoaderFinished.store(true, std::memory_order_release);
    });
    mScene->RunLoadingScreen();
    loader.join();

    ASSERT_GE(seen.size(), 3u);
    // Time has already advanced at the first callback: i = 0 expects 0.004 and i = 2 expects
    // 0.012.
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ(seen[i].first, Scene::kLoadingAnimation);
        EXPECT_NEAR(seen[i].second, 0.004f * static_cast<float>(i + 1), 1e-5f) << "0.008 s times the time scale";
    }
    EXPECT_EQ(GLThreadViolations(), mViolationsAtStart);
}
