#include <gtest/gtest.h>
#include <imgui.h>

#include "Core/Factory.h"
#include "Engine/FRC.h"
#include "Graphics/ParticleClustersOwner.h"
#include "Graphics/ParticleEmitter.h"
#include "Support/ImGuiTestContext.h"

namespace
{
// The inspectors in real ImGui frames.
class ParticleInspectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Factory::Instance()->RegisterAll();
        FRC::Instance()->mDeltaTime = 1.0 / 60.0;
    }
    void TearDown() override { ImGui::DestroyContext(mContext); }
    template <class Body>
    static void Frame(Body body)
    {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        body();
        ImGui::End();
        ImGui::Render();
    }
    ImGuiContext* mContext = MakeImGuiContext();
};

TEST_F(ParticleInspectorTest, TheInspectorRunsTheSimulationAndMarksItselfOpen)
{
    ParticleEmitter emitter;
    emitter.NumberOfParticles = 12;
    emitter.mSettings.LifeTime = 1.0e6f;
    emitter.ResetPools();
    emitter.ActiveSystem = true;
    for (int frame = 0; frame < 3; ++frame)
        Frame([&] { EXPECT_FALSE(emitter.Edit()); });
    EXPECT_EQ(emitter.GetLiveCount(), 12) << "in the editor the inspector drives the emitter";
    EXPECT_TRUE(emitter.mInspectorOpen);
    EXPECT_EQ(emitter.NumberOfParticles, 12) << "nothing changed without input";
}

TEST_F(ParticleInspectorTest, ClosedClusterHeadersStopDrawingTheirEmitters)
{
    ParticleClustersOwner owner;
    for (int i = 0; i < 3; ++i)
        owner.AddEmitter()->mInspectorOpen = true;
    Frame([&] { EXPECT_FALSE(owner.Edit()); });
    for (const ParticleEmitter* emitter : owner.GetEmitters())
        EXPECT_FALSE(emitter->mInspectorOpen);
    EXPECT_EQ(owner.GetEmitters().size(), 3u);
}
} // namespace
