/*
 * Checks the type registry against a hand-written table of every class name, its parent and
 * whether the factory can create it by name. The fixture first makes the records exist, since many
 * classes are registered just by being asked for their type. The tests then compare in both
 * directions: each table row must have a matching record, and records reached by walking the tree
 * must be in the table. Further tests create objects by name and check which record classes
 * without a registration of their own answer with. Adding, renaming or moving a registered class
 * means changing the table too.
 */
#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Audio/AudioManager.h"
#include "Engine/FRC.h"
#include "Engine/IResourceImporter.h"
#include "Engine/InputManager.h"
#include "Engine/LogicSystem.h"
#include "Engine/MainEngine.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/ProfilerSystem.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/ThreadPool.h"
#include "Engine/Window.h"
#include "Engine/Worker.h"
#include "Engine/Archetype.h"
#include "Audio/Sound.h"
#include "Game/UI/DialogSystem.h"
#include "Game/UI/GameMenuManager.h"
#include "Graphics/Camera.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Renderable.h"
#include "Graphics/SpineData.h"
#include "Graphics/Texture.h"
#include "Space/Level.h"
#include "Space/Scene.h"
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
#include "Editor/EditMultipleObjects.h"
#include "Editor/EditSelectedObject.h"
#include "Editor/EditorIdle.h"
#include "Editor/PickMultipleObject.h"
#include "Editor/PickObject.h"
#include "Editor/SelectObjectFromList.h"
#include "Physics/LineSegment2D.h"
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
// One expected registration. The name is the exact registry key, which for templates can be a
// shortened form: Resource<Texture> is listed as "Texture>" under IResource, apart from "Texture"
// under IBase.
struct Row
{
    const char* name;
    const char* parent; // nullptr: registered without a parent
    int creatable; // 1: by this name once RegisterAll has run; 0: never; kOnDemand: after a typed creation
    const char* waiting; // the issue that builds the class, while it does not exist yet; nullptr: built
};
// Marks State and StateMachine, whose creation by name depends on whether a typed creation has
// already happened in this process. The answer would vary with test order, so the creation test
// skips them.
constexpr int kOnDemand = 2;

// The complete set of registrations, parent by parent. A row whose class is still to be built is
// checked as soon as its record appears, and listed until then.
const std::vector<Row> kTable = {
    {"IBase", nullptr, 0, nullptr},
    {"ParticleEmitter", nullptr, 1, nullptr},
    {"ParticleClustersOwner", nullptr, 1, nullptr},
    {"MaskRenderable", nullptr, 1, nullptr},
    // under "IBase"
    {"Archetype", "IBase", 1, nullptr},
    {"AudioManager", "IBase", 0, nullptr},
    {"Camera", "IBase", 0, nullptr},
    {"Changer", "IBase", 0, nullptr},
    {"CollisionSystem", "IBase", 0, nullptr},
    {"CollisionTable", "IBase", 0, nullptr},
    {"Console", "IBase", 0, nullptr},
    {"DialogSystem", "IBase", 0, nullptr},
    {"Editor", "IBase", 0, nullptr},
    {"Event", "IBase", 0, nullptr},
    {"EventDispatcher", "IBase", 0, nullptr},
    {"EventHandler", "IBase", 0, nullptr},
    {"FRC", "IBase", 0, nullptr},
    {"Factory", "IBase", 0, nullptr},
    {"GameMenuManager", "IBase", 0, nullptr},
    {"GameObject", "IBase", 1, nullptr},
    {"IComp", "IBase", 1, nullptr},
    {"IResourceImporter", "IBase", 0, nullptr},
    {"InputManager", "IBase", 0, nullptr},
    {"Level", "IBase", 0, nullptr},
    {"LineSegment2D", "IBase", 0, nullptr},
    {"LogicSystem", "IBase", 0, nullptr},
    {"MainEngine", "IBase", 0, nullptr},
    {"Menus", "IBase", 0, nullptr},
    {"Mesh", "IBase", 1, nullptr},
    {"MultithreadedLoader", "IBase", 0, nullptr},
    {"PhysicSystem", "IBase", 0, nullptr},
    {"ProfilerSystem", "IBase", 0, nullptr},
    {"RenderManager", "IBase", 0, nullptr},
    {"ResourceManager", "IBase", 0, nullptr},
    {"Scene", "IBase", 0, nullptr},
    {"Settings", "IBase", 0, nullptr},
    {"Shader", "IBase", 1, nullptr},
    {"SpineData", "IBase", 0, nullptr},
    {"State", "IBase", kOnDemand, nullptr},
    {"StateMachine", "IBase", kOnDemand, nullptr},
    {"Texture", "IBase", 1, nullptr},
    {"ThreadPool", "IBase", 0, nullptr},
    {"Window", "IBase", 0, nullptr},
    {"Worker", "IBase", 0, nullptr},
    // under "IComp"
    {"AudioListener", "IComp", 1, nullptr},
    {"BrainComponent", "IComp", 1, nullptr},
    {"CallBars", "IComp", 1, nullptr},
    {"CameraComponent", "IComp", 1, nullptr},
    {"Checkpoint", "IComp", 1, nullptr},
    {"Collider", "IComp", 1, nullptr},
    {"DialogComponent", "IComp", 1, nullptr},
    {"FadeObject", "IComp", 1, nullptr},
    {"GlowEffect", "IComp", 1, nullptr},
    {"GoBackToMenu", "IComp", 1, nullptr},
    {"GoToNext", "IComp", 1, nullptr},
    {"InGameButtonBar", "IComp", 1, nullptr},
    {"InGameCheckBox", "IComp", 1, nullptr},
    {"IntroCamera", "IComp", 1, nullptr},
    {"Laser", "IComp", 1, nullptr},
    {"LogicComponent", "IComp", 1, nullptr},
    {"Renderable", "IComp", 1, nullptr},
    {"RigidBody", "IComp", 1, nullptr},
    {"SelectableComp", "IComp", 1, nullptr},
    {"SoundEmiter", "IComp", 1, nullptr},
    {"TransformComponent", "IComp", 1, nullptr},
    // under "LogicComponent"
    {"ArenaManager", "LogicComponent", 1, nullptr},
    {"BackgroundMusic", "LogicComponent", 1, nullptr},
    {"BasicTicketer", "LogicComponent", 1, nullptr},
    {"Breakable", "LogicComponent", 1, nullptr},
    {"BulletTimer", "LogicComponent", 1, nullptr},
    {"CameraFollow", "LogicComponent", 1, nullptr},
    {"CameraTriggerer", "LogicComponent", 1, nullptr},
    {"ChargerTicketer", "LogicComponent", 1, nullptr},
    {"Cheats", "LogicComponent", 1, nullptr},
    {"DialogAnim", "LogicComponent", 1, nullptr},
    {"DmgParticleComponent", "LogicComponent", 1, nullptr},
    {"FinalBossManager", "LogicComponent", 1, nullptr},
    {"FlockComp", "LogicComponent", 1, nullptr},
    {"GasCloud", "LogicComponent", 1, nullptr},
    {"GasExplosion", "LogicComponent", 1, nullptr},
    {"GasTicketer", "LogicComponent", 1, nullptr},
    {"Health", "LogicComponent", 1, nullptr},
    {"Hitbox", "LogicComponent", 1, nullptr},
    {"InteractableComp", "LogicComponent", 1, nullptr},
    {"ObjectRotator", "LogicComponent", 1, nullptr},
    {"ParallaxComponent", "LogicComponent", 1, nullptr},
    {"Path2D", "LogicComponent", 1, nullptr},
    {"Ray", "LogicComponent", 1, nullptr},
    {"RayCaster", "LogicComponent", 1, nullptr},
    {"RespawnHoverboard", "LogicComponent", 1, nullptr},
    {"ShotReceiver", "LogicComponent", 1, nullptr},
    {"SplineComp", "LogicComponent", 1, nullptr},
    {"TriggerArena", "LogicComponent", 1, nullptr},
    {"TriggerHoverBoard", "LogicComponent", 1, nullptr},
    {"TutorialDummy", "LogicComponent", 1, nullptr},
    // under "StateMachine"
    {"BasicEnemyMachine", "StateMachine", 1, nullptr},
    {"BasicEnemyTicketMachine", "StateMachine", 1, nullptr},
    {"CameraMachine", "StateMachine", 1, nullptr},
    {"ChargerEnemyMachine", "StateMachine", 1, nullptr},
    {"EditorStateMachine", "StateMachine", 0, nullptr},
    {"FlyingEnemyMachine", "StateMachine", 1, nullptr},
    {"GasEnemyMachine", "StateMachine", 1, nullptr},
    {"LifebarMachine", "StateMachine", 1, nullptr},
    {"MovementMachine", "StateMachine", 1, nullptr},
    {"PlatformMachine", "StateMachine", 1, nullptr},
    {"SimpleMovementMachine", "StateMachine", 1, nullptr},
    {"TurretEnemyMachine", "StateMachine", 1, nullptr},
    // under "State"
    {"EditorIdle", "State", 0, nullptr},
    {"PickObject", "State", 0, nullptr},
    {"PickMultipleObject", "State", 0, nullptr},
    {"SelectObjectFromList", "State", 0, nullptr},
    {"EditSelectedObject", "State", 0, nullptr},
    {"EditMultipleObjects", "State", 0, nullptr},
    // under "Renderable"
    {"SkeletonRenderable", "Renderable", 1, nullptr},
    {"TextRenderable", "Renderable", 1, nullptr},
    // under "MenuComponent"
    {"Cursor", "MenuComponent", 1, nullptr},
    // under "Camera"
    {"EditorCamera", "Camera", 0, nullptr},
    // under "GameObject"
    {"Space", "GameObject", 1, nullptr},
    // under "Serializable"
    {"Property<int>", "Serializable", 1, nullptr},
    {"Property<float>", "Serializable", 1, nullptr},
    {"Property<bool>", "Serializable", 1, nullptr},
    {">", "Serializable", 1, nullptr},
    // under "HandlerFunction"
    {"DumpResource>", "HandlerFunction", 0, nullptr},
    {"CollisionGroupUpdated>", "HandlerFunction", 0, nullptr},
    {"ArchetypeUpdated>", "HandlerFunction", 0, nullptr},
    // under "IResource"
    {"Archetype>", "IResource", 0, nullptr},
    {"Level>", "IResource", 0, nullptr},
    {"Sound>", "IResource", 0, nullptr},
    {"SpineData>", "IResource", 0, nullptr},
    {"Texture>", "IResource", 0, nullptr},
};

// Made only as somebody's parent: a record with no parent of its own, never a root.
const std::vector<const char*> kParentsOnly = {"HandlerFunction", "IResource", "MenuComponent", "Serializable"};

// Each test gets a fresh fixture, but the registry belongs to the process and keeps its records
// between tests. Everything in SetUp therefore runs once per test and has to give the same records
// on each repeat.
class TypeRegistryTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fills in the classes the factory creates by name; rows with a creatable value of 1
        // depend on it.
        Factory::Instance()->RegisterAll();
        // Registers the classes that nothing creates by name.
        IBase::StaticType();
        // These go through Instance(), so the singletons themselves exist afterwards. The
        // StaticType calls need no object, which is how abstract bases and systems that must not
        // start here get their records.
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
        // Handlers are recorded by their event and not by the receiving class: the three
        // DumpResource handlers for IComp, Renderable and SoundEmiter share the single row
        // "DumpResource>". The same shortening gives "CollisionGroupUpdated>" and
        // "ArchetypeUpdated>", all under HandlerFunction.
        MemberFunctionHandler<IComp, DumpResource>::StaticType();
        MemberFunctionHandler<Collider, CollisionGroupUpdated>::StaticType();
        MemberFunctionHandler<GameObject, ArchetypeUpdated>::StaticType();
        MemberFunctionHandler<Renderable, DumpResource>::StaticType();
        MemberFunctionHandler<SoundEmiter, DumpResource>::StaticType();
        // The systems, by their records only: none of them is started here.
        AudioManager::StaticType();
        DialogSystem::StaticType();
        FRC::StaticType();
        GameMenuManager::StaticType();
        InputManager::StaticType();
        LogicSystem::StaticType();
        MainEngine::StaticType();
        MultithreadedLoader::StaticType();
        ProfilerSystem::StaticType();
        RenderManager::StaticType();
        ResourceManager::StaticType();
        Scene::StaticType();
        ThreadPool::StaticType();
        Window::StaticType();
        Worker::StaticType();
        IResourceImporter::StaticType();
        Level::StaticType();
        SpineData::StaticType();
        // Five instantiations, five rows under IResource. The trailing ">" keeps "Level>" and
        // "SpineData>" distinct from the records of Level and SpineData themselves, which sit
        // under IBase.
        Resource<Archetype>::StaticType();
        Resource<Level>::StaticType();
        Resource<Sound>::StaticType();
        Resource<SpineData>::StaticType();
        Resource<Texture>::StaticType();
        Camera::StaticType();
        EditorCamera::StaticType();
        LineSegment2D::StaticType();
        EditorIdle::StaticType();
        PickObject::StaticType();
        PickMultipleObject::StaticType();
        SelectObjectFromList::StaticType();
        EditSelectedObject::StaticType();
        EditMultipleObjects::StaticType();
    }
};

// The rows whose class is built; the waiting ones are listed in the test's output.
std::vector<const Row*> BuiltRows()
{
    // Holds pointers into kTable, which is constant and lives as long as the program, so the
    // result can be kept and walked freely.
    std::vector<const Row*> built;
    // A row is left out when it is marked as waiting and has no record yet; once the record
    // appears it is checked like the others. Each row currently has nullptr there, so the whole
    // table is returned and a missing record fails the tests instead of being printed as waiting.
    for (const Row& row : kTable)
        if (!row.waiting || FindType(row.name))
            built.push_back(&row);
        else
            std::printf("waiting for %s: \"%s\" under %s\n", row.waiting, row.name, row.parent ? row.parent : "none");
    return built;
}

TEST_F(TypeRegistryTable, EveryClassHasItsNameAndParent)
{
    // Taken once for the parent-only check at the end, where being a root and having no parent are
    // told apart.
    const std::vector<TypeInfo*> roots = RootTypes();
    for (const Row* row : BuiltRows())
    {
        TypeInfo* info = FindType(row->name);
        // Stops the test at the first missing record, since the following lines dereference it.
        // The value mismatches below use EXPECT, so one run reports them for many rows.
        ASSERT_NE(info, nullptr) << row->name;
        EXPECT_EQ(info->name, row->name);
        if (row->parent)
        {
            ASSERT_NE(info->parent, nullptr) << row->name;
            EXPECT_EQ(info->parent->name, row->parent) << row->name;
            // The link has to hold both ways: the record points to its parent, and the parent
            // lists it among its children under the same name.
            EXPECT_EQ(info->parent->children.count(row->name), 1u) << row->name;
        }
        else
            EXPECT_EQ(info->parent, nullptr) << row->name;
    }
    // These four names come into being when a child names them as parent. Each must exist, have at
    // least one child and have no parent, yet still be absent from RootTypes. A null parent
    // pointer is therefore not enough to call a record a root.
    for (const char* parentOnly : kParentsOnly)
    {
        TypeInfo* info = FindType(parentOnly);
        ASSERT_NE(info, nullptr) << parentOnly;
        EXPECT_EQ(info->parent, nullptr) << parentOnly;
        EXPECT_FALSE(info->children.empty()) << parentOnly;
        EXPECT_EQ(std::count(roots.begin(), roots.end(), info), 0) << parentOnly;
    }
}

// Nothing is registered that the table does not list.
TEST_F(TypeRegistryTable, TheTableIsTheCompleteSet)
{
    // Parent-only names count as listed although they have no row of their own.
    std::set<std::string> listed(kParentsOnly.begin(), kParentsOnly.end());
    for (const Row& row : kTable)
        listed.insert(row.name);
    // The walk starts from the roots and from each listed record. Roots alone would not reach
    // branches such as Cursor, whose parent MenuComponent is not a root.
    std::vector<TypeInfo*> pending = RootTypes();
    std::set<const TypeInfo*> seen;
    for (const Row& row : kTable)
        if (TypeInfo* info = FindType(row.name))
            pending.push_back(info);
    while (!pending.empty())
    {
        TypeInfo* info = pending.back();
        pending.pop_back();
        // Records are pushed more than once: Camera arrives both as a table row and as a child of
        // IBase. The set is keyed by address, so each record is judged and expanded a single time,
        // which also ends the loop.
        if (!seen.insert(info).second)
            continue;
        // Other tests of this program register records of their own.
        if (info->name.rfind("Test", 0) != 0 && info->name != "CreateProbe")
            EXPECT_EQ(listed.count(info->name), 1u) << "not in the table: " << info->name;
        // Children are followed even when the record itself was exempted by name, so something
        // registered below a test record is still checked.
        for (const auto& [childName, child] : info->children)
            pending.push_back(child);
    }
}

// Tries the factory with the name of each built row. Rows marked 0 must give null, and rows marked
// 1 must give an object whose own type is the row's record, not that of a base class.
TEST_F(TypeRegistryTable, EveryCreatableNameMakesAnObjectOfThatClass)
{
    size_t creatable = 0;
    for (const Row* built : BuiltRows())
    {
        const Row& row = *built;
        if (row.creatable == kOnDemand)
            continue; // FactoryTest covers them
        // The caller owns what Create returns; the smart pointer frees it at the end of each pass,
        // and a null result is harmless.
        std::unique_ptr<IBase> made(Factory::Instance()->Create(row.name));
        if (!row.creatable)
        {
            EXPECT_EQ(made, nullptr) << row.name;
            continue;
        }
        ++creatable;
        ASSERT_NE(made, nullptr) << row.name;
        EXPECT_EQ(made->GetType()->name, row.name);
        // Comparing addresses goes further than the name check above: the object has to answer
        // with the very record the registry holds, not a second one with the same name.
        EXPECT_EQ(made->GetType(), FindType(row.name)) << row.name;
        // The cast picks out the components among the created objects; a null result just means
        // this row is something else, such as Mesh or Shader.
        if (auto* component = dynamic_cast<IComp*>(made.get()))
        {
            // A new component is named after its registry key, with one exception: the key
            // SelectableComp gives an object named SelectableComponent. The std::string makes this
            // a comparison of text; two plain literals would be compared by address.
            const std::string expectedName = row.name == std::string("SelectableComp") ? "SelectableComponent" : row.name;
            EXPECT_EQ(component->GetName(), expectedName);
        }
    }
    // Guards against rows being dropped or switched to 0 unnoticed. By parent: 3 without one, 6
    // under IBase, 21 under IComp, 30 under LogicComponent, 11 under StateMachine, 2 under
    // Renderable, 1 under MenuComponent, 1 under GameObject and 4 under Serializable make 79.
    // Change it together with the table.
    EXPECT_EQ(creatable, 79u);
}

// Concrete events have no record of their own, so GetType cannot tell one kind of event from
// another. A separate registration for one of them would fail here and would also need a row in
// the table.
TEST_F(TypeRegistryTable, EventsAnswerWithTheEventRecord)
{
    // Built inside a lambda because unique_ptr cannot be copied out of an initializer list; this
    // way the finished vector can still be const.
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
    // Pairs an object with the record it should answer with. Timer derives its answer from IBase
    // directly, while the six importers get theirs from IResourceImporter.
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
    // Runs after GetType has been called on an object of each class, so it also shows that asking
    // did not register them under their own names.
    for (const char* never : {"ArchetypeImporter", "LevelImporter", "NotFoundImporter", "SoundImporter",
                              "SpineImporter", "TextureImporter", "Timer"})
        EXPECT_EQ(FindType(never), nullptr) << never;
}

// Near misses that must yield null. SelectableComponent is what the component calls itself, but
// its key is SelectableComp; MenuComponent exists just as a parent; EditorStateMachine has a
// record but no creation by name; and the text property answers to ">" and not to a spelled-out
// template name.
TEST_F(TypeRegistryTable, NamesThatAreNotFactoryKeys)
{
    for (const char* key : {"SelectableComponent", "", "MenuComponent", "EditorStateMachine", "Property<string>"})
        EXPECT_EQ(Factory::Instance()->Create(key), nullptr) << key;
}
} // namespace
