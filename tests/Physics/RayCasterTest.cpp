#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/RenderManager.h"
#include "Physics/Ray.h"
#include "Physics/RayCaster.h"
#include "Platform/FileSystem.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Physics/LineScene.h"
#include "Support/GLTestContext.h"
#include "Support/ImGuiTestContext.h"
#include "Support/TempDataDir.h"

namespace
{
nlohmann::json RayJson(const std::string& rayName, float originX, float length)
{
    return {{"name", rayName}, {"mOrigin", {originX, 2.0}}, {"mLength", length}, {"mOrientation", 0.5},
            {"DrawInGame", true}};
}

std::string LastConsoleLine()
{
    const std::vector<std::string> lines = Console::Instance()->Lines();
    return lines.empty() ? std::string() : lines.back();
}
} // namespace

TEST(RayCasterTest, JsonRoundTripAndASecondReadKeepsTheFirstRays)
{
    Factory::Instance()->RegisterAll();
    RayCaster caster;
    nlohmann::json empty;
    caster.ToJson(empty);
    EXPECT_FALSE(empty.contains("rays"));

    nlohmann::json first = {{"name", "RayCaster"}, {"rays", {RayJson("Ground", 1, 300), RayJson("Ledge", 4, 50)}}};
    caster.FromJson(first);
    caster.FromJson({{"rays", {RayJson("Other", 9, 9)}}});
    ASSERT_EQ(caster.mRays.size(), 2u);
    ASSERT_NE(caster.FindRay("Ledge"), nullptr);
    EXPECT_EQ(caster.FindRay("Other"), nullptr);
    EXPECT_EQ(caster.FindRay("Ledge")->mOrigin, glm::vec2(4, 2));
    EXPECT_FLOAT_EQ(caster.FindRay("Ground")->mLength, 300);
    EXPECT_FLOAT_EQ(caster.FindRay("Ground")->mOrientation, 0.5f);
    EXPECT_TRUE(caster.FindRay("Ground")->DrawInGame);

    nlohmann::json written;
    caster.ToJson(written);
    ASSERT_TRUE(written["rays"].is_array());
    ASSERT_EQ(written["rays"].size(), 2u);
    EXPECT_EQ(written["rays"][1]["name"], "Ledge");
    EXPECT_EQ(written["rays"][1]["mOrigin"], nlohmann::json({4.0, 2.0}));
    RayCaster again;
    again.FromJson(written);
    nlohmann::json rewritten;
    again.ToJson(rewritten);
    EXPECT_EQ(rewritten["rays"], written["rays"]);
}

TEST(RayCasterTest, BadRayEntriesAreSkipped)
{
    Factory::Instance()->RegisterAll();
    struct Row
    {
        std::string name;
        nlohmann::json rays;
        std::vector<std::string> kept;
        bool reported;
    };
    const std::vector<Row> rows = {
        {"an entry without a name is skipped", {{{"mLength", 5}}, RayJson("A", 0, 1)}, {"A"}, false},
        {"an entry that is no object", {7, RayJson("A", 0, 1)}, {"A"}, true},
        {"a name that is no text", {{{"name", 12}}, RayJson("B", 0, 1)}, {"B"}, true},
        {"rays that are no list", 5, {}, true},
    };
    for (const Row& row : rows)
    {
        Console::Instance()->Print("-- %s\n", row.name.c_str());
        RayCaster caster;
        caster.FromJson({{"rays", row.rays}});
        std::vector<std::string> kept;
        for (const Ray* ray : caster.mRays)
            kept.push_back(ray->name);
        EXPECT_EQ(kept, row.kept) << row.name;
        EXPECT_EQ(LastConsoleLine().rfind("RayCaster", 0) == 0, row.reported) << row.name << ": " << LastConsoleLine();
    }
}

// Rays follow the caster's owner: AddRay and Initialize bind them, and a copy never keeps the
// source's transform, which goes with the source's object.
TEST(RayCasterTest, ClonesFollowTheirOwnObject)
{
    Factory::Instance()->RegisterAll();
    auto source = std::make_unique<GameObject>();
    auto* sourceTransform = Factory::Instance()->Create<TransformComponent>();
    source->AddComponent(sourceTransform);
    auto* caster = Factory::Instance()->Create<RayCaster>();
    source->AddComponent(caster);
    Ray* ground = caster->AddRay(Factory::Instance()->Create<Ray>());
    ground->SetName("Ground");
    ground->mOrigin = {3, 4};
    EXPECT_EQ(ground->GetTransform(), sourceTransform);
    EXPECT_EQ(caster->AddRay(ground), ground);
    EXPECT_EQ(caster->mRays.size(), 1u);
    EXPECT_EQ(caster->AddRay(nullptr), nullptr);

    std::unique_ptr<IComp> clone(caster->CloneComponent());
    auto* copy = dynamic_cast<RayCaster*>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->mRays.size(), 1u);
    EXPECT_EQ(copy->mRays[0]->name, "Ground");
    EXPECT_EQ(copy->mRays[0]->mOrigin, glm::vec2(3, 4));
    EXPECT_EQ(copy->mRays[0]->GetTransform(), nullptr);
    source.reset(); // the source's transform is freed

    GameObject target;
    auto* targetTransform = Factory::Instance()->Create<TransformComponent>();
    target.AddComponent(targetTransform);
    copy->SetOwner(&target);
    copy->Initialize();
    EXPECT_EQ(copy->mRays[0]->GetTransform(), targetTransform);
    copy->Shutdown();
    EXPECT_TRUE(copy->mRays.empty());
}

// "Delete" pressed on the first of two open rays: the walk goes on over the second one and the
// first is freed only afterwards (the sanitizer build sees any use of it).
TEST(RayCasterTest, InspectorDeletesARayAfterItsWalk)
{
    Factory::Instance()->RegisterAll();
    ImGuiContext* context = MakeImGuiContext();
    RayCaster caster;
    Ray* first = caster.AddRay(Factory::Instance()->Create<Ray>());
    Ray* second = caster.AddRay(Factory::Instance()->Create<Ray>());
    first->SetName("First");
    second->SetName("Second");

    // Draws a frame; asks for a press of the ray's "Delete", which the next frame takes.
    auto frame = [&](Ray* press) {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        // Large enough that no row of the rays' window is clipped (a clipped button takes no press).
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({800, 600});
        const bool result = caster.Edit();
        ImGui::End();
        ImGui::Begin("RaysMenu");
        for (Ray* ray : caster.mRays)
        {
            ImGui::PushID(ray);
            ImGui::GetStateStorage()->SetInt(ImGui::GetID(ray->name.c_str()), 1); // headers open
            if (ray == press)
                ImGui::ActivateItem(ImGui::GetID("Delete"));
            ImGui::PopID();
        }
        ImGui::End();
        ImGui::Render();
        return result;
    };
    frame(nullptr);
    EXPECT_FALSE(frame(first));
    // The answer is the last open header's: the second ray, unchanged.
    EXPECT_FALSE(frame(nullptr));
    ASSERT_EQ(caster.mRays.size(), 1u);
    EXPECT_EQ(caster.mRays[0], second);
    EXPECT_FALSE(frame(second));
    EXPECT_TRUE(frame(nullptr));
    EXPECT_TRUE(caster.mRays.empty());
    EXPECT_FALSE(frame(nullptr));
    caster.Shutdown();
    ImGui::DestroyContext(context);
}

namespace
{
constexpr int kSize = 256;

// A real GL context with the line shader and the render manager, and one space with a camera at
// the origin, one world unit a pixel.
class RayDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mGL.Ok());
        ASSERT_TRUE(StartLineDrawing(mData));
        mSpace = Factory::Instance()->Create<Space>();
        Scene::Instance()->mSpaces.push_back(mSpace);
        AddOriginCamera(*mSpace);
        mDebugDraw = Settings::Instance()->mDebugDraw;
    }
    void TearDown() override
    {
        Settings::Instance()->mDebugDraw = mDebugDraw;
        mSpace->Shutdown();
        delete mSpace;
        Scene::Instance()->mSpaces.clear();
        RenderManager::Instance()->Shutdown();
    }
    // The cases name pixels of the kSize square around the frame's centre.
    glm::u8vec4 Pixel(int x, int y) const
    {
        auto px = mGL.ReadPixels(x + (kLineFrameWidth - kSize) / 2, y + (kLineFrameHeight - kSize) / 2, 1, 1);
        return {px[0], px[1], px[2], px[3]};
    }

    GLTestContext mGL{kLineFrameWidth, kLineFrameHeight};
    TempDataDir mData;
    Space* mSpace = nullptr;
    bool mDebugDraw = false;
};
} // namespace

// With debug drawing on, the caster's update draws each DrawInGame ray from its world start,
// turned by the transform's angle plus its own, for mLength.
TEST_F(RayDrawTest, DrawsItsRaysInRed)
{
    GameObject* owner = mSpace->CreateObject("Caster");
    auto* transform = Factory::Instance()->Create<TransformComponent>();
    owner->AddComponent(transform);
    transform->SetWorldPosition({-60.5f, 20.5f, 0.0f});
    transform->SetWorldAngle(1.5707964f);
    auto* caster = Factory::Instance()->Create<RayCaster>();
    owner->AddComponent(caster);
    caster->FromJson({{"rays",
                       {{{"name", "Drawn"}, {"mOrigin", {0.0, -40.0}}, {"mLength", 100.0}, {"mOrientation", -1.5707964},
                         {"DrawInGame", true}},
                        {{"name", "Hidden"}, {"mOrigin", {0.0, -80.0}}, {"mLength", 100.0}, {"DrawInGame", false}}}}});
    caster->Initialize();

    Settings::Instance()->mDebugDraw = false;
    caster->Update();
    EXPECT_EQ(mSpace->GetLineVertexCount(), 0);

    Settings::Instance()->mDebugDraw = true;
    caster->Update();
    RenderManager::Instance()->Update(); // the cameras take their owners' transforms
    RenderManager::Instance()->RenderGame();
    // World (x, y) is pixel (128 + x, 128 + y): the line runs from (-60.5, -19.5) to (39.5, -19.5).
    EXPECT_EQ(Pixel(128 - 50, 128 - 20), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Pixel(128 + 30, 128 - 20), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Pixel(128 + 50, 128 - 20), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(Pixel(128 - 50, 128 - 60), glm::u8vec4(0, 0, 0, 255)); // the hidden ray
    EXPECT_EQ(Pixel(128 - 61, 128 + 20), glm::u8vec4(0, 0, 0, 255));
    caster->Shutdown();
}
