#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "Engine/Window.h"
#include "Platform/FileSystem.h"
#include "Platform/Random.h"
#include "Support/ShippedExtras.h"
#include "Support/SteppedEngine.h"

// The shipped levels' frames, byte for byte, against frames kept from an earlier build: a change
// of the renderer that is meant to draw the same image is checked with it. Set
// VORLUNE_FRAME_REFERENCES to a folder; with VORLUNE_CAPTURE_FRAMES=1 the frames are written there
// (run that on the build to compare against), otherwise they are compared with what is there.
namespace
{
std::string ReadFrame()
{
    const int width = Window::Instance()->GetWidth(), height = Window::Instance()->GetHeight();
    std::string pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, '\0');
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// "n pixels differ, the first at (x, y)", or "" when the frames are the same.
std::string Difference(const std::string& expected, const std::string& actual, int width)
{
    if (expected.size() != actual.size())
        return "the frames differ in size";
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < expected.size(); i += 4)
        if (expected.compare(i, 4, actual, i, 4) != 0 && differing++ == 0)
            first = i / 4;
    if (differing == 0)
        return "";
    std::ostringstream out;
    out << differing << " pixels differ, the first at (" << first % static_cast<size_t>(width) << ", "
        << first / static_cast<size_t>(width) << ")";
    return out.str();
}

class ShippedFramesTest : public ::testing::TestWithParam<const char*>
{
};
} // namespace

// The level's first frames and one a second in, with the random numbers started alike.
TEST_P(ShippedFramesTest, DrawsTheSameFramesAsTheReference)
{
    const char* folder = std::getenv("VORLUNE_FRAME_REFERENCES");
    if (!folder || !*folder)
        GTEST_SKIP() << "VORLUNE_FRAME_REFERENCES names no folder of reference frames";
    const char* captureFlag = std::getenv("VORLUNE_CAPTURE_FRAMES");
    const bool capture = captureFlag && std::string(captureFlag) == "1";
    const std::string level = GetParam();
    SteppedEngine engine(level + ".lvl", ShippedExtras::GameFile("data/Levels/" + level + ".lvl"),
                         ShippedExtras::Resources());
    ASSERT_TRUE(engine.Started());
    Random::Seed(7);
    const int width = Window::Instance()->GetWidth();
    int stepped = 0;
    for (const int frame : {1, 2, 60})
    {
        engine.Step(frame - stepped);
        stepped = frame;
        const std::string pixels = ReadFrame();
        const std::string path = std::string(folder) + "/" + level + "_" + std::to_string(frame) + ".rgba";
        if (capture)
        {
            ASSERT_TRUE(FileSystem::WriteFileAtomic(path, pixels)) << path;
            continue;
        }
        std::string reference;
        ASSERT_TRUE(FileSystem::ReadFile(path, reference)) << "no reference frame " << path;
        const std::string difference = Difference(reference, pixels, width);
        EXPECT_EQ(difference, "") << level << " frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedFramesTest,
                         ::testing::Values("Logos", "MainMenu", "Tutorial", "Default", "CityLevel", "ForestLevel",
                                           "HoverBoardLevel", "FinalArena", "Credits", "GameOverMenu"));
