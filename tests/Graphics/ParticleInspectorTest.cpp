/*
 * Runs the particle inspectors in real ImGui frames and checks their effect on emitters and on the
 * loaded textures. Two tests wrap the inspector in a window of their own and need no input. The
 * texture test plays the user instead: it works out item ids, lets ClickItem search for them with
 * a simulated mouse, and replaces the file chooser with a small script.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "Core/Factory.h"
#include "Engine/FRC.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Graphics/ParticleClustersOwner.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/Texture.h"
#include "Platform/FileDialog.h"
#include "Support/GLTestContext.h"
#include "Support/ImGuiTestContext.h"
#include "Support/TempDataDir.h"

namespace
{
// The inspectors in real ImGui frames.
class ParticleInspectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Factory::Instance()->RegisterAll();
        // No main loop sets the frame time here, so the simulation gets a fixed step of a
        // sixtieth.
        FRC::Instance()->mDeltaTime = 1.0 / 60.0;
    }
    void TearDown() override { ImGui::DestroyContext(mContext); }
    // The body's widgets land in the "Inspector" window. NewFrame and Render have to stay paired,
    // or the next frame would start with the last one unfinished.
    template <class Body>
    static void Frame(Body body)
    {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        body();
        ImGui::End();
        ImGui::Render();
    }
    // Created while the fixture is constructed, so a context is there before SetUp and the test
    // body, and each test gets a fresh one that TearDown destroys.
    ImGuiContext* mContext = MakeImGuiContext();
};

TEST_F(ParticleInspectorTest, TheInspectorRunsTheSimulationAndMarksItselfOpen)
{
    ParticleEmitter emitter;
    emitter.NumberOfParticles = 12;
    // Far longer than the three frames below, so no particle can expire before the count is
    // checked.
    emitter.mSettings.LifeTime = 1.0e6f;
    // Comes after the count is set, so that the pool holds 12 particles.
    emitter.ResetPools();
    emitter.ActiveSystem = true;
    // Update is not called in this test, so the live particles can only come from Edit.
    for (int frame = 0; frame < 3; ++frame)
        Frame([&] { EXPECT_FALSE(emitter.Edit()); });
    EXPECT_EQ(emitter.GetLiveCount(), 12) << "in the editor the inspector drives the emitter";
    EXPECT_TRUE(emitter.mInspectorOpen);
    EXPECT_EQ(emitter.NumberOfParticles, 12) << "nothing changed without input";
}

TEST_F(ParticleInspectorTest, ClosedClusterHeadersStopDrawingTheirEmitters)
{
    ParticleClustersOwner owner;
    // The flags are set by hand, as if the headers had been open; a single frame with closed
    // headers must clear them.
    for (int i = 0; i < 3; ++i)
        owner.AddEmitter()->mInspectorOpen = true;
    Frame([&] { EXPECT_FALSE(owner.Edit()); });
    for (const ParticleEmitter* emitter : owner.GetEmitters())
        EXPECT_FALSE(emitter->mInspectorOpen);
    EXPECT_EQ(owner.GetEmitters().size(), 3u);
}
// The frames move the mouse over the window until ImGui hovers the item, then click it.
bool ClickItem(ParticleEmitter& emitter, const char* windowName, ImGuiID item)
{
    // No Begin here, because Edit opens a window of its own, unlike in the fixture's Frame.
    const auto frame = [&emitter] {
        ImGui::NewFrame();
        emitter.Edit();
        ImGui::Render();
    };
    // The window must have been drawn once before it can be found by name and has a rectangle.
    frame();
    const ImGuiWindow* window = ImGui::FindWindowByName(windowName);
    if (!window)
        return false;
    ImGuiIO& io = ImGui::GetIO();
    const ImRect rect = window->Rect();
    // The grid visits points 16 apart across and 4 apart down, one frame each, so an item has to
    // be at least that large to be hit for certain. A window of 200 by 100 takes up to 12 * 25 =
    // 300 frames.
    for (float y = rect.Min.y + 2.0f; y < rect.Max.y; y += 4.0f)
        for (float x = rect.Min.x + 10.0f; x < rect.Max.x; x += 16.0f)
        {
            io.MousePos = ImVec2(x, y);
            frame();
            if (ImGui::GetCurrentContext()->HoveredId != item)
                continue;
            // ImGui detects clicks from changes between frames, so press and release need a frame
            // each.
            io.MouseDown[0] = true;
            frame();
            io.MouseDown[0] = false;
            frame();
            // Moved off the window so that the next search does not start with an item hovered.
            io.MousePos = ImVec2(-1, -1);
            frame();
            return true;
        }
    return false;
}

// "Add Texture" under the "Texture" tab's "Add Textures" loads the chosen png or jpg as the data
// folder names it, for every emitter's texture list; the emitter keeps its own texture, and a file
// outside a data folder or not an image is not loaded.
TEST_F(ParticleInspectorTest, AddTextureLoadsTheChosenImageFromTheDataFolder)
{
    // Loading a texture needs a GL context. Being declared first, it is also destroyed last, after
    // the emitter.
    GLTestContext gl;
    ASSERT_TRUE(gl.Ok());
    TempDataDir dir;
    // A stand-in for the system's file chooser that answers what "answer" holds.
    dir.Write("bin/chooser", "#!/bin/sh\ncat \"$(dirname \"$0\")/answer\"\n");
    // The script is run as a program and needs the execute permission. It prints the "answer" file
    // lying beside it, which the loop rewrites for each case.
    chmod((dir.Root() + "/bin/chooser").c_str(), 0755);
    FileDialog::SetChooser(dir.Root() + "/bin/chooser");
    dir.CopyGameFile("data/Textures/particle.png");
    // The same valid image is placed inside and outside the data folder, so only its location can
    // explain why the second case loads nothing.
    const std::string image = dir.Read("data/Textures/particle.png");
    dir.Write("data/Textures/Sparks/spark.png", image);
    dir.Write("elsewhere/Textures/glow.png", image);
    dir.Write("data/Particles/Dust.json", "{}");
    struct Case
    {
        std::string chosen;
        std::string loaded; // empty: nothing is loaded
    };
    const std::vector<Case> cases = {
        {dir.Root() + "/data/Textures/Sparks/spark.png", "./data/Textures/Sparks/spark.png"},
        {dir.Root() + "/elsewhere/Textures/glow.png", ""},
        {dir.Root() + "/data/Particles/Dust.json", ""},
    };
    ParticleEmitter emitter;
    const std::string ownTexture = emitter.GetTexture() ? emitter.GetTexture()->GetPath() : std::string();
    const auto frame = [&emitter] {
        ImGui::NewFrame();
        emitter.Edit();
        ImGui::Render();
    };
    frame();
    ImGuiWindow* window = ImGui::FindWindowByName("Particle System");
    ASSERT_NE(window, nullptr);
    // ImGui ids are hashes seeded by the parent's id: the tab takes the tab bar's id as seed, and
    // the header and button below take the tab's. Renaming a label or nesting the items
    // differently changes these ids.
    const ImGuiID tabBar = window->GetID("Options");
    const ImGuiID tab = ImHashStr("Texture", 0, tabBar);
    // The order matters: the header exists only while its tab is selected, and the button only
    // while the header is open.
    ASSERT_TRUE(ClickItem(emitter, "Particle System", tab)) << "the Texture tab";
    ASSERT_TRUE(ClickItem(emitter, "Particle System", ImHashStr("Add Textures", 0, tab))) << "the Add Textures header";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        // The answer ends in a newline, as a command's output does, and the newline must not
        // become part of the resource path.
        dir.Write("bin/answer", c.chosen + "\n");
        // Taken as a number before the click, since the container itself may grow.
        const size_t before = ResourceManager::Instance()->Resources(kTextureResource).size();
        ASSERT_TRUE(ClickItem(emitter, "Particle System", ImHashStr("Add Texture", 0, tab))) << "the Add Texture button";
        const auto& textures = ResourceManager::Instance()->Resources(kTextureResource);
        if (c.loaded.empty())
        {
            EXPECT_EQ(textures.size(), before);
        }
        else
        {
            // The key has to be the path relative to the data folder, not the absolute one the
            // chooser gave. Asserting it first keeps at() below from throwing.
            ASSERT_EQ(textures.count(c.loaded), 1u);
            const auto* texture = dynamic_cast<Resource<Texture>*>(textures.at(c.loaded));
            ASSERT_NE(texture, nullptr);
            ASSERT_NE(texture->Get(), nullptr);
            EXPECT_GT(texture->Get()->GetWidth(), 0);
        }
        EXPECT_EQ(emitter.GetTexture() ? emitter.GetTexture()->GetPath() : std::string(), ownTexture)
            << "the emitter keeps its own texture";
    }
    // The chooser setting outlives this test while the script belongs to its temporary folder, so
    // another program is set before leaving.
    FileDialog::SetChooser("zenity");
}
} // namespace
