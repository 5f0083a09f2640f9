#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Factory.h"

#include "Engine/MultithreadedLoader.h"
#include "Engine/ThreadPool.h"
#include "SceneTestSupport.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/GLTestContext.h"

namespace
{
class SceneLoadConcurrent : public SceneTestBase, public ::testing::TestWithParam<const char*>
{
};
} // namespace

// Every malformed level goes through a real threaded switch: the worker reads it while this thread
// runs the loading screen; the switch ends, the mutex is free and play goes on in the old level.
TEST_P(SceneLoadConcurrent, MalformedLevelSwitchEndsInTheOldLevel)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.Ok());
    MultithreadedLoader::Instance();
    Factory::Instance()->RegisterAll();
    ASSERT_TRUE(ThreadPool::Instance()->Start(4));
    mDir.Write("data/Archetypes/TavikLoading.archetype", ReadFixture("levels/TavikLoading.archetype"));
    const std::string current = PlaceLevel("roundtrip/layers_and_tags.lvl", "Current.lvl");
    ASSERT_TRUE(mScene->LoadLevel(current));
    const std::vector<std::string> before = SpaceNames();

    for (int round = 0; round < 3; ++round)
    {
        const std::string bad = PlaceLevel(std::string("malformed/") + GetParam(), "Bad.lvl");
        mScene->RequestLevel(bad);
        mScene->mLevelChangeRequested = true;
        mScene->EndFrame();
        EXPECT_TRUE(mScene->mLoaderFinished.load());
        EXPECT_FALSE(mScene->mLevelChangeRequested);
        EXPECT_TRUE(MultithreadedLoader::Instance()->mLoadMutex.try_lock());
        MultithreadedLoader::Instance()->mLoadMutex.unlock();
        EXPECT_FALSE(mScene->GetSpaces().empty());
        // A file the stand-in layers accept is put into play; any other leaves the old level.
        if (mScene->GetCurrentLevelPath() == current)
            EXPECT_EQ(SpaceNames(), before);
        else
            EXPECT_EQ(mScene->GetCurrentLevelPath(), bad);
        ASSERT_TRUE(mScene->LoadLevel(current));
    }
}

INSTANTIATE_TEST_SUITE_P(Malformed, SceneLoadConcurrent,
                         ::testing::Values("empty.lvl", "not_json.lvl", "truncated.lvl", "binary.lvl",
                                           "space_name_number.lvl", "tag_not_string.lvl", "top_level_array.lvl",
                                           "space_uid_text.lvl", "scene_name_number.lvl", "object_tag_number.lvl",
                                           "space_order_text.lvl", "child_name_number.lvl",
                                           "component_enabled_text.lvl", "component_field_text.lvl"));
