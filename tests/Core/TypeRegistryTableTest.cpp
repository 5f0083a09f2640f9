#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Audio/AudioListener.h"
#include "Audio/BackgroundMusic.h"
#include "Audio/SoundEmiter.h"
#include "Core/ArchetypeUpdated.h"
#include "Core/CollisionGroupUpdated.h"
#include "Core/DumpResource.h"
#include "Core/EventDispatcher.h"
#include "Core/EventHandler.h"
#include "Core/Factory.h"
#include "Core/FullScreenToggled.h"
#include "Engine/ArchetypeImporter.h"
#include "Engine/LevelImporter.h"
#include "Engine/NotFoundImporter.h"
#include "Engine/SoundImporter.h"
#include "Engine/SpineImporter.h"
#include "Engine/TextureImporter.h"
#include "Engine/Timer.h"
#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Core/MemberFunctionHandler.h"
#include "Core/ResolutionChanged.h"
#include "Editor/Changer.h"
#include "Editor/Editor.h"
#include "Editor/EditorStateMachine.h"
#include "Editor/Menus.h"
#include "Engine/Console.h"
#include "Engine/Settings.h"
#include "Engine/State.h"
#include "Engine/StateMachine.h"
#include "Physics/Collider.h"
#include "Physics/CollisionSystem.h"
#include "Physics/CollisionTable.h"
#include "Physics/PhysicSystem.h"

namespace
{
struct Row
{
    const char* name;
    const char* parent; // nullptr: registered without a parent
    int creatable; // 1: by this name once RegisterAll has run; 0: never; kOnDemand: after a typed creation
};
constexpr int kOnDemand = 2;

// The whole registry as it stands: every class that exists, its registry name and parent.
const std::vector<Row> kTable = {
    {"IBase", nullptr, 0},
    {"ParticleEmitter", nullptr, 1},
    {"ParticleClustersOwner", nullptr, 1},
    {"MaskRenderable", nullptr, 1},
    // under "IBase"
    {"Archetype", "IBase", 1},
    {"Changer", "IBase", 0},
    {"CollisionSystem", "IBase", 0},
    {"CollisionTable", "IBase", 0},
    {"Console", "IBase", 0},
    {"Editor", "IBase", 0},
    {"Event", "IBase", 0},
    {"EventDispatcher", "IBase", 0},
    {"EventHandler", "IBase", 0},
    {"Factory", "IBase", 0},
    {"GameObject", "IBase", 1},
    {"IComp", "IBase", 1},
    {"Menus", "IBase", 0},
    {"Mesh", "IBase", 1},
    {"PhysicSystem", "IBase", 0},
    {"Settings", "IBase", 0},
    {"Shader", "IBase", 1},
    {"State", "IBase", kOnDemand},
    {"StateMachine", "IBase", kOnDemand},
    {"Texture", "IBase", 1},
    // under "IComp"
    {"AudioListener", "IComp", 1},
    {"BrainComponent", "IComp", 1},
    {"CallBars", "IComp", 1},
    {"CameraComponent", "IComp", 1},
    {"Checkpoint", "IComp", 1},
    {"Collider", "IComp", 1},
    {"DialogComponent", "IComp", 1},
    {"FadeObject", "IComp", 1},
    {"GlowEffect", "IComp", 1},
    {"GoBackToMenu", "IComp", 1},
    {"GoToNext", "IComp", 1},
    {"InGameButtonBar", "IComp", 1},
    {"InGameCheckBox", "IComp", 1},
    {"IntroCamera", "IComp", 1},
    {"Laser", "IComp", 1},
    {"LogicComponent", "IComp", 1},
    {"Renderable", "IComp", 1},
    {"RigidBody", "IComp", 1},
    {"SelectableComp", "IComp", 1},
    {"SoundEmiter", "IComp", 1},
    {"TransformComponent", "IComp", 1},
    // under "LogicComponent"
    {"ArenaManager", "LogicComponent", 1},
    {"BackgroundMusic", "LogicComponent", 1},
    {"BasicTicketer", "LogicComponent", 1},
    {"Breakable", "LogicComponent", 1},
    {"BulletTimer", "LogicComponent", 1},
    {"CameraFollow", "LogicComponent", 1},
    {"CameraTriggerer", "LogicComponent", 1},
    {"ChargerTicketer", "LogicComponent", 1},
    {"Cheats", "LogicComponent", 1},
    {"DialogAnim", "LogicComponent", 1},
    {"DmgParticleComponent", "LogicComponent", 1},
    {"FinalBossManager", "LogicComponent", 1},
    {"FlockComp", "LogicComponent", 1},
    {"GasCloud", "LogicComponent", 1},
    {"GasExplosion", "LogicComponent", 1},
    {"GasTicketer", "LogicComponent", 1},
    {"Health", "LogicComponent", 1},
    {"Hitbox", "LogicComponent", 1},
    {"InteractableComp", "LogicComponent", 1},
    {"ObjectRotator", "LogicComponent", 1},
    {"ParallaxComponent", "LogicComponent", 1},
    {"Path2D", "LogicComponent", 1},
    {"Ray", "LogicComponent", 1},
    {"RayCaster", "LogicComponent", 1},
    {"RespawnHoverboard", "LogicComponent", 1},
    {"ShotReceiver", "LogicComponent", 1},
    {"SplineComp", "LogicComponent", 1},
    {"TriggerArena", "LogicComponent", 1},
    {"TriggerHoverBoard", "LogicComponent", 1},
    {"TutorialDummy", "LogicComponent", 1},
    // under "StateMachine"
    {"BasicEnemyMachine", "StateMachine", 1},
    {"BasicEnemyTicketMachine", "StateMachine", 1},
    {"CameraMachine", "StateMachine", 1},
    {"ChargerEnemyMachine", "StateMachine", 1},
    {"EditorStateMachine", "StateMachine", 0},
    {"FlyingEnemyMachine", "StateMachine", 1},
    {"GasEnemyMachine", "StateMachine", 1},
    {"LifebarMachine", "StateMachine", 1},
    {"MovementMachine", "StateMachine", 1},
    {"PlatformMachine", "StateMachine", 1},
    {"SimpleMovementMachine", "StateMachine", 1},
    {"TurretEnemyMachine", "StateMachine", 1},
    // the others
    {"SkeletonRenderable", "Renderable", 1},
    {"TextRenderable", "Renderable", 1},
    {"Cursor", "MenuComponent", 1},
    {"Property<int>", "Serializable", 1},
    {"Property<float>", "Serializable", 1},
    {"Property<bool>", "Serializable", 1},
    {">", "Serializable", 1},
    {"Space", "GameObject", 1},
    {"DumpResource>", "HandlerFunction", 0},
    {"CollisionGroupUpdated>", "HandlerFunction", 0},
    {"ArchetypeUpdated>", "HandlerFunction", 0},
};

class TypeRegistryTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Factory::Instance()->RegisterAll();
        // Registers the classes that nothing creates by name.
        IBase::StaticType();
        Console::Instance()->GetType();
        Settings::Instance()->GetType();
        Changer::Instance()->GetType();
        CollisionSystem::Instance()->GetType();
        CollisionTable::Instance()->GetType();
        PhysicSystem::Instance()->GetType();
        Editor::Instance()->GetType();
        Menus::Instance()->GetType();
        EventDispatcher::Instance()->GetType();
        Factory::Instance()->GetType();
        Event::StaticType();
        EventHandler::StaticType();
        State::StaticType();
        StateMachine::StaticType();
        EditorStateMachine::StaticType();
        MemberFunctionHandler<IComp, DumpResource>::StaticType();
        MemberFunctionHandler<Collider, CollisionGroupUpdated>::StaticType();
        MemberFunctionHandler<GameObject, ArchetypeUpdated>::StaticType();
    }
};

TEST_F(TypeRegistryTable, EveryClassHasItsNameAndParent)
{
    for (const Row& row : kTable)
    {
        TypeInfo* info = FindType(row.name);
        ASSERT_NE(info, nullptr) << row.name;
        EXPECT_EQ(info->name, row.name);
        if (row.parent)
        {
            ASSERT_NE(info->parent, nullptr) << row.name;
            EXPECT_EQ(info->parent->name, row.parent) << row.name;
            EXPECT_EQ(info->parent->children.count(row.name), 1u) << row.name;
        }
        else
            EXPECT_EQ(info->parent, nullptr) << row.name;
    }
}

TEST_F(TypeRegistryTable, EveryCreatableNameMakesAnObjectOfThatClass)
{
    size_t creatable = 0;
    for (const Row& row : kTable)
    {
        if (row.creatable == kOnDemand)
            continue; // FactoryTest covers them
        std::unique_ptr<IBase> made(Factory::Instance()->Create(row.name));
        if (!row.creatable)
        {
            EXPECT_EQ(made, nullptr) << row.name;
            continue;
        }
        ++creatable;
        ASSERT_NE(made, nullptr) << row.name;
        EXPECT_EQ(made->GetType()->name, row.name);
        EXPECT_EQ(made->GetType(), FindType(row.name)) << row.name;
        if (auto* component = dynamic_cast<IComp*>(made.get()))
        {
            const std::string expectedName = row.name == std::string("SelectableComp") ? "SelectableComponent" : row.name;
            EXPECT_EQ(component->GetName(), expectedName);
        }
    }
    EXPECT_EQ(creatable, 79u);
}

TEST_F(TypeRegistryTable, EventsAnswerWithTheEventRecord)
{
    const std::vector<std::unique_ptr<Event>> events = [] {
        std::vector<std::unique_ptr<Event>> v;
        v.push_back(std::make_unique<ArchetypeUpdated>());
        v.push_back(std::make_unique<DumpResource>());
        v.push_back(std::make_unique<CollisionGroupUpdated>(3));
        v.push_back(std::make_unique<ResolutionChanged>(640, 480));
        v.push_back(std::make_unique<FullScreenToggled>(true));
        return v;
    }();
    for (const auto& event : events)
        EXPECT_EQ(event->GetType()->name, "Event");
}

// Classes without a type family of their own answer with their base's record.
TEST_F(TypeRegistryTable, UnregisteredClassesAnswerWithTheirBaseRecord)
{
    const std::vector<std::pair<std::unique_ptr<IBase>, const char*>> cases = [] {
        std::vector<std::pair<std::unique_ptr<IBase>, const char*>> v;
        v.emplace_back(std::make_unique<Timer>(), "IBase");
        v.emplace_back(std::make_unique<ArchetypeImporter>(), "IResourceImporter");
        v.emplace_back(std::make_unique<LevelImporter>(), "IResourceImporter");
        v.emplace_back(std::make_unique<NotFoundImporter>(), "IResourceImporter");
        v.emplace_back(std::make_unique<SoundImporter>(), "IResourceImporter");
        v.emplace_back(std::make_unique<SpineImporter>(), "IResourceImporter");
        v.emplace_back(std::make_unique<TextureImporter>(), "IResourceImporter");
        return v;
    }();
    for (const auto& [object, record] : cases)
        EXPECT_EQ(object->GetType()->name, record);
    for (const char* never : {"ArchetypeImporter", "LevelImporter", "NotFoundImporter", "SoundImporter",
                              "SpineImporter", "TextureImporter", "Timer"})
        EXPECT_EQ(FindType(never), nullptr) << never;
}

TEST_F(TypeRegistryTable, NamesThatAreNotFactoryKeys)
{
    for (const char* key : {"SelectableComponent", "", "MenuComponent", "EditorStateMachine", "Property<string>"})
        EXPECT_EQ(Factory::Instance()->Create(key), nullptr) << key;
}
} // namespace
