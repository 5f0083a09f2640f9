#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/ICreator.h"
#include "Core/IComp.h"
#include "Engine/MainEngine.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Physics/Collider.h"
#include "Platform/JsonFile.h"
#include "Space/LevelWriter.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/ShippedDataDir.h"

namespace
{
// The text a save writes against the document of the same scene, dumped as a level file is.
std::string DocumentText(const Scene& scene)
{
    nlohmann::json doc = nlohmann::json::object();
    scene.ToJson(doc);
    return JsonFile::Dump(doc);
}

// The shipped data with the engine started in the editor: every component class can be made.
class LevelWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* argv[] = {"Vorlune", "--editor"};
        MainEngine::Instance()->ReadArguments(2, argv);
        ASSERT_TRUE(MainEngine::Instance()->Initialize());
    }
    void TearDown() override { MainEngine::Instance()->Shutdown(); }

    ShippedDataDir mData;
};
} // namespace

// Every shipped level, read and written again: the same bytes as its document gives.
TEST_F(LevelWriterTest, WritesTheShippedLevelsAsTheirDocuments)
{
    Scene* scene = Scene::Instance();
    for (const std::string& level : mData.Levels())
    {
        SCOPED_TRACE(level);
        ASSERT_TRUE(scene->LoadLevel(level));
        EXPECT_EQ(LevelWriter::Write(*scene), DocumentText(*scene));
    }
}

// A level that has what the shipped ones may lack: one object with a component of every class the
// factory makes, children, tags and names outside ASCII or with quotes, numbers at the edges of
// their forms, an empty space and one whose only object is not saved.
TEST_F(LevelWriterTest, WritesAVariedLevelAsItsDocument)
{
    Scene* scene = Scene::Instance();
    scene->Clear();
    scene->AddTag("Ünïcödé \"quoted\"\ttab");
    Space* main = scene->GetOrCreateSpace("Main");
    main->mCustomGridSize = true;
    main->mGridX = 2000;
    main->Order = -3;
    GameObject* all = main->CreateObject("Everything \xE2\x98\x83");
    all->AddTag("Enemy");
    for (const auto& [type, creator] : Factory::Instance()->mCreators)
    {
        std::unique_ptr<IBase> made(creator ? creator->Create() : nullptr);
        auto* component = dynamic_cast<IComp*>(made.get());
        if (!component || all->GetComponentByName(component->GetName()))
            continue;
        made.release();
        all->AddComponent(component);
    }
    ASSERT_GT(all->GetComponents().size(), 10u);
    if (auto* transform = all->GetComponent<TransformComponent>())
    {
        transform->mWorld.mPosition = {1e30f, -0.0f, 1.0f / 3.0f};
        transform->mWorld.mScale = {std::numeric_limits<float>::denorm_min(), 123456789.0f, 1.0f};
        transform->mWorld.mAngle = std::numeric_limits<float>::quiet_NaN();
    }
    if (auto* collider = all->GetComponent<Collider>())
    {
        collider->mTransform.mLocal.mPosition = {-1.5f, 2.25e-7f, 0.0f};
        collider->isignored = true;
        collider->TypeOfObject = -7;
    }
    if (auto* camera = all->GetComponent<CameraComponent>())
        camera->mCamera.mClearColor = {0.1f, 0.2f, 0.3f, std::numeric_limits<float>::infinity()};
    GameObject* child = Factory::Instance()->Create<GameObject>();
    child->SetName("Child");
    main->AppendObject(child);
    all->AddChild(child);
    child->AddComponent(Factory::Instance()->Create<TransformComponent>());
    child->ArchetypeName = "bad\x80utf8";
    main->CreateObject("Bare");
    scene->GetOrCreateSpace("Empty");
    Space* unsaved = scene->GetOrCreateSpace("Unsaved");
    unsaved->CreateObject("Helper")->mSerializable = false;

    EXPECT_EQ(LevelWriter::Write(*scene), DocumentText(*scene));
    scene->Clear();
}
