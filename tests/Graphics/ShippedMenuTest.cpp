/*
 * Loads the shipped main menu level, draws two frames and counts lit pixels in three boxes of the
 * window. The shaders, animations, levels and font are put into a temporary data folder first,
 * because the renderer and the level read them from there.
 */
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "Core/Factory.h"
#include "Engine/ResourceManager.h"
#include "Graphics/FontAtlas.h"
#include "Graphics/RenderManager.h"
#include "Graphics/SkeletonRenderable.h"
#include "Platform/FileSystem.h"
#include "Space/Scene.h"
#include "Support/GLTestContext.h"
#include "Support/TempDataDir.h"

// The shipped main menu shows its title in the baked font and the default character.
TEST(ShippedMainMenu, ShowsItsTitleAndItsRider)
{
    GLTestContext gl(1280, 720);
    ASSERT_TRUE(gl.Ok());
    TempDataDir data;
    for (const char* folder : {"data/shaders", "data/Animations", "data/Levels"})
        data.CopyGameFolder(folder);
    std::string font;
    // The font is the system's own copy, so the test needs it installed at this path.
    ASSERT_TRUE(FileSystem::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf", font));
    data.Write(FontAtlas::kFontPath, font);
    Factory::Instance()->RegisterAll();
    ASSERT_TRUE(RenderManager::Instance()->Initialize());
    ASSERT_NE(ResourceManager::Instance()->Load(SkeletonRenderable::kDefaultSpineData), nullptr);
    Scene* scene = Scene::Instance();
    ASSERT_TRUE(scene->LoadLevel("./data/Levels/MainMenu.lvl"));
    scene->InitializeSpaces();
    glViewport(0, 0, 1280, 720);
    for (int frame = 0; frame < 2; ++frame)
    {
        RenderManager::Instance()->Update();
        RenderManager::Instance()->RenderGame();
    }

    // Lit pixels in a window box (pixels from the lower left corner).
    auto lit = [&gl](int x, int y, int w, int h) {
        const std::vector<uint8_t> px = gl.ReadPixels(x, y, w, h);
        // A pixel counts when its red, green or blue is not zero; alpha is left out, so opaque
        // black is dark.
        int count = 0;
        for (size_t i = 0; i < px.size(); i += 4)
            count += (px[i] | px[i + 1] | px[i + 2]) != 0 ? 1 : 0;
        return count;
    };
    // The boxes are placed from the window's centre, (640, 360): the title's runs from (540, 550)
    // to (760, 620).
    EXPECT_GT(lit(640 - 100, 360 + 190, 220, 70), 500) << "the title";
    EXPECT_GT(lit(640 - 90, 360 - 140, 180, 240), 2000) << "the rider on the board";
    EXPECT_EQ(lit(0, 0, 200, 200), 0) << "nothing else";
    scene->Clear();
    RenderManager::Instance()->Shutdown();
}
