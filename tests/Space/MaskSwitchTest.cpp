#include <string>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/ThreadPool.h"
#include "Graphics/GLThread.h"
#include "Graphics/MaskRenderable.h"
#include "Graphics/RenderManager.h"
#include "SceneTestSupport.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/GLTestContext.h"

namespace
{
// GL textures alive among the first names the driver hands out.
int LiveTextures()
{
    int live = 0;
    for (GLuint name = 1; name < 4096; ++name)
        live += glIsTexture(name) ? 1 : 0;
    return live;
}

class MaskSwitchTest : public SceneTestBase, public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mGL.Ok());
        MultithreadedLoader::Instance();
        Factory::Instance()->RegisterAll();
        mDir.Write("data/Archetypes/TavikLoading.archetype", ReadFixture("levels/TavikLoading.archetype"));
        mDir.CopyGameFolder("data/shaders");
        ASSERT_TRUE(RenderManager::Instance()->Initialize());
    }
    void TearDown() override
    {
        RenderManager::Instance()->DeleteRenderTargets();
        mScene->Clear();
        RenderManager::Instance()->Shutdown();
    }

    GLTestContext mGL{1280, 720};
};

TEST_F(MaskSwitchTest, TwentySwitchesLeaveTheLiveTextureCountUnchanged)
{
    ASSERT_TRUE(ThreadPool::Instance()->Start(1));
    nlohmann::json mask = {{"_type", "MaskRenderable"}, {"name", "MaskRenderable"}};
    nlohmann::json object = {{"_type", "GameObject"}, {"name", "Masked"}, {"components", {mask}}};
    const nlohmann::json level = {{"spaces", {{{"name", "Main"}, {"objects", {object, object}}}}}};
    mDir.Write("data/Levels/Masks.lvl", level.dump());
    const std::string path = "./data/Levels/Masks.lvl";
    ASSERT_TRUE(mScene->LoadLevel(path));
    mScene->RequestLevel(path);

    auto masks = [this] { return mScene->GetMainSpace()->GetComponentsByType("MaskRenderable"); };
    ASSERT_EQ(masks().size(), 2u);
    const int before = LiveTextures();
    for (int i = 0; i < 20; ++i)
    {
        mScene->RequestLevel(path);
        mScene->mLevelChangeRequested = true;
        mScene->EndFrame();
        ASSERT_EQ(masks().size(), 2u) << "switch " << i;
        for (IComp* component : masks())
            EXPECT_NE(static_cast<MaskRenderable*>(component)->mFramebuffer, 0u) << "switch " << i;
    }
    EXPECT_EQ(LiveTextures(), before);
    EXPECT_EQ(GLThreadViolations(), mViolationsAtStart);
}
} // namespace
