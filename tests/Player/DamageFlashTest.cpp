#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Game/Player/DmgParticleComponent.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/Renderable.h"
#include "Support/PlayerRig.h"

namespace
{
// A gas cloud far from the player: its contacts are sent by the test.
void AddGasCloud(nlohmann::json& level)
{
    nlohmann::json transform = {{"_type", "TransformComponent"}, {"name", "TransformComponent"}, {"enabled", true},
                                {"mUID", 701},
                                {"world_transform", {{"Position", {5000.0, 0.0, 0.0}}, {"Scale", {10.0, 10.0}}, {"Orientation", 0.0}}}};
    level["spaces"][0]["objects"].push_back({{"_type", "GameObject"}, {"name", "GasCloud"}, {"enabled", true},
                                             {"mUID", 700}, {"spaceId", 1}, {"ArchetypeName", ""}, {"deleted", false},
                                             {"tags", nlohmann::json::array()}, {"components", {transform}}});
}

Renderable* FlashDrawable()
{
    return dynamic_cast<Renderable*>(PlayerRig::Player()->GetComponentByName("Renderable"));
}

struct Frame
{
    glm::vec4 colour;
    bool single;
    bool continuous;
};

// Frames of the flash, read after each step; before runs ahead of every step.
std::vector<Frame> Record(PlayerRig& rig, int frames, const std::function<void()>& before = {})
{
    std::vector<Frame> seen;
    DmgParticleComponent* flash = PlayerRig::Machine()->mDamageFlash;
    for (int i = 0; i < frames; ++i)
    {
        if (before)
            before();
        rig.Step(1);
        seen.push_back({FlashDrawable()->GetColor(), flash->mSingle, flash->mContinuous});
    }
    return seen;
}

// Frames the single flash ran, up to and with the frame it ended.
int SingleLength(const std::vector<Frame>& frames)
{
    for (size_t i = 0; i < frames.size(); ++i)
        if (!frames[i].single)
            return static_cast<int>(i) + 1;
    return static_cast<int>(frames.size());
}
} // namespace

// At start the player's plain drawable is clear and registered with the machine; a hit rises by
// 0.05 a frame to full, falls back, and ends at exactly 0 with the step +0.05 again.
TEST(DamageFlashTest, HitFlashFrames)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    MovementMachine* machine = PlayerRig::Machine();
    DmgParticleComponent* flash = machine->mDamageFlash;
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->mRenderable, FlashDrawable());
    EXPECT_EQ(FlashDrawable()->GetColor(), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));

    flash->Trigger(DmgParticleComponent::kHit);
    const std::vector<Frame> frames = Record(rig, 50);
    EXPECT_NEAR(frames[0].colour.a, 0.05f, 1e-5f);
    int rising = 0;
    while (rising + 1 < static_cast<int>(frames.size()) && frames[rising + 1].colour.a > frames[rising].colour.a)
        ++rising;
    EXPECT_NEAR(rising + 1, 20, 1) << "rising frames";
    EXPECT_GE(frames[rising].colour.a, 1.0f - 1e-5f);
    const int length = SingleLength(frames);
    EXPECT_NEAR(length, 40, 2);
    EXPECT_LE(frames[length - 1].colour.a, 1e-5f) << "the last written alpha is the final step's";
    EXPECT_GT(frames[length - 1].colour.a, -0.05f - 1e-5f);
    for (const Frame& frame : frames)
        EXPECT_EQ(glm::vec3(frame.colour), glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(flash->mColor.a, 0.0f);
    EXPECT_FLOAT_EQ(flash->mAlphaStep, 0.05f);
}

// Gas: green only, pulsing while the contact lasts; once it ends, white and clear again; a hit
// right after a pulse that ended falling runs its whole flash. The flashes exclude each other.
TEST(DamageFlashTest, GasPulseAndAHitRightAfter)
{
    PlayerRig rig(AddGasCloud);
    ASSERT_TRUE(rig.Started());
    MovementMachine* machine = PlayerRig::Machine();
    DmgParticleComponent* flash = machine->mDamageFlash;
    GameObject* gas = SteppedEngine::Find("GasCloud");
    ASSERT_NE(gas, nullptr);
    rig.Step(2);

    machine->OnCollisionStarted(gas);
    EXPECT_TRUE(flash->mContinuous);
    EXPECT_TRUE(machine->mGasFlashOn);
    // 30 frames: up to full and falling again.
    const std::vector<Frame> pulse = Record(rig, 30, [&] { machine->OnCollisionPersisted(gas); });
    for (const Frame& frame : pulse)
    {
        EXPECT_TRUE(frame.continuous);
        EXPECT_FLOAT_EQ(frame.colour.r, 0.0f);
        EXPECT_FLOAT_EQ(frame.colour.g, 1.0f);
        EXPECT_FLOAT_EQ(frame.colour.b, 0.0f);
    }
    EXPECT_LT(pulse.back().colour.a, pulse[25].colour.a) << "falling";
    EXPECT_LT(flash->mAlphaStep, 0.0f);

    // A hit during the pulse starts no single flash.
    flash->Trigger(DmgParticleComponent::kHit);
    EXPECT_FALSE(flash->mSingle);

    // The contact ends: at the next update the pulse stops.
    const std::vector<Frame> after = Record(rig, 1);
    EXPECT_FALSE(after[0].continuous);
    EXPECT_FALSE(machine->mGasFlashOn);
    EXPECT_EQ(after[0].colour, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));

    flash->Trigger(DmgParticleComponent::kHit);
    const std::vector<Frame> hit = Record(rig, 50);
    EXPECT_NEAR(hit[0].colour.a, 0.05f, 1e-5f) << "rises from clear";
    EXPECT_NEAR(SingleLength(hit), 40, 2);

    // Gas during a hit flash starts no pulse; a later contact does.
    flash->Trigger(DmgParticleComponent::kHit);
    machine->OnCollisionStarted(gas);
    EXPECT_FALSE(flash->mContinuous);
    Record(rig, 45);
    EXPECT_FALSE(flash->mSingle);
    machine->OnCollisionStarted(gas);
    EXPECT_TRUE(flash->mContinuous);
}

// Leaving play (the component's Shutdown, the machine's) unhooks the two from each other; a new
// start hooks them again. The component saves nothing and clones to the defaults.
TEST(DamageFlashTest, RegistrationAndNoJson)
{
    PlayerRig rig;
    ASSERT_TRUE(rig.Started());
    MovementMachine* machine = PlayerRig::Machine();
    DmgParticleComponent* flash = machine->mDamageFlash;
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->mMachine, machine);
    flash->Shutdown();
    EXPECT_EQ(machine->mDamageFlash, nullptr);
    EXPECT_EQ(flash->mMachine, nullptr);
    rig.Step(2); // the machine goes on without it
    flash->Initialize();
    EXPECT_EQ(machine->mDamageFlash, flash);

    flash->Trigger(7);
    EXPECT_FALSE(flash->mSingle || flash->mContinuous) << "an unknown mode";
    nlohmann::json j = nlohmann::json::object();
    flash->ToJson(j);
    EXPECT_TRUE(j.empty());
    flash->mAlphaStep = -0.05f;
    IComp* clone = flash->CloneComponent();
    auto* copy = dynamic_cast<DmgParticleComponent*>(clone);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->mAlphaStep, 0.05f);
    EXPECT_EQ(copy->mMachine, nullptr);
    delete clone;
    flash->mAlphaStep = 0.05f;

    machine->Shutdown();
    EXPECT_EQ(flash->mMachine, nullptr);
}
