/*
 * Drives the object factory through its singleton and checks how uids are handed out, which names
 * can be created, and what OnCreate and component copies see. The factory lives on between tests,
 * so a test that checks a uid first sets mNextUID or starts with FreshFactory. Create returns a
 * raw pointer that the caller owns, hence the unique_ptr around the results. Creation by type and
 * creation by name differ in their side effects, and several tests depend on which of the two
 * comes first.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Core/Singleton.h"
#include "Engine/LogicComponent.h"
#include "Engine/Settings.h"
#include "Engine/State.h"
#include "Engine/StateMachine.h"
#include "Game/ArenaManager/ArenaManager.h"
#include "Game/ArenaManager/TriggerArena.h"
#include "Game/Enemies/Breakable.h"
#include "Game/Enemies/TutorialDummy.h"
#include "Game/FinalBoss/FinalBossManager.h"
#include "Game/Camera/GoToNext.h"
#include "Game/Camera/ObjectRotator.h"
#include "Game/Player/RespawnHoverboard.h"
#include "Game/Player/ShotReceiver.h"
#include "Game/Player/TriggerHoverBoard.h"

namespace
{
// Counts OnCreate calls and records what the component looked like at that moment.
struct CreateProbe : IComp
{
    VORLUNE_TYPE(CreateProbe, "IComp")

public:
    void OnCreate() override
    {
        ++mCreates;
        mUidAtCreate = mUID;
        mOwnerAtCreate = mOwner;
        mKeyAtCreate = mCompKey;
    }
    int mCreates = 0;
    uint32_t mUidAtCreate = 0;
    // The starting values of this field and the next differ from what a new component holds (null
    // and 0), so a match in the test proves that OnCreate really wrote them.
    GameObject* mOwnerAtCreate = reinterpret_cast<GameObject*>(1);
    int32_t mKeyAtCreate = -1;
};

struct CountingCreator : ICreator
{
    explicit CountingCreator(int& destroyed) : mDestroyed(destroyed) {}
    ~CountingCreator() override { ++mDestroyed; }
    IBase* Create() override { return new IBase(); }
    // Refers to a counter in the test body, so each creator has to be destroyed before that
    // counter goes out of scope.
    int& mDestroyed;
};

TEST(Factory, UidCounterAndHighestUid)
{
    struct Case
    {
        bool typed;
        uint32_t highestBefore;
        uint32_t highestAfter;
    };
    // With the counter at 42, creation by type raises a highest uid of 41 to 42 and leaves 50
    // alone. Creation by name leaves both as they were, so {false, 41, 41} stays at 41 although
    // uid 42 was handed out.
    const std::vector<Case> cases = {
        {true, 50, 50}, {true, 41, 42}, {false, 50, 50}, {false, 41, 41}, {true, 42, 42},
    };
    Factory* factory = Factory::Instance();
    factory->RegisterAll();
    for (const Case& c : cases)
    {
        // Set again for each case, because one creation moves the counter from 42 to 43.
        factory->mNextUID = 42;
        Settings::Instance()->mHighestUID = c.highestBefore;
        std::unique_ptr<IBase> made(c.typed ? factory->Create<GameObject>() : factory->Create("GameObject"));
        EXPECT_EQ(made->mUID, 42u);
        EXPECT_EQ(factory->mNextUID, 43u);
        EXPECT_EQ(Settings::Instance()->mHighestUID, c.highestAfter) << c.typed << " " << c.highestBefore;
    }
}

TEST(Factory, UnknownNamesUseNoUidAndRegistrationMakesNothing)
{
    Factory* factory = Factory::Instance();
    factory->mNextUID = 7;
    // A failed lookup must return null before it takes a uid; otherwise the counter would have
    // left 7 by the end.
    for (const char* key : {"", "NoSuchClass", "SelectableComponent", "Property<string>"})
        EXPECT_EQ(factory->Create(key), nullptr) << key;
    factory->RegisterAll();
    EXPECT_EQ(factory->mNextUID, 7u);
}

// A fresh factory, as at start-up: the registry deletes the old one.
Factory* FreshFactory()
{
    // Pointers to the old factory, settings or other singletons dangle after this call, so fetch
    // them again afterwards.
    DeleteAllSingletons();
    return Factory::Instance();
}

TEST(Factory, TheFirstObjectEverGetsUidZero)
{
    Factory* factory = FreshFactory();
    std::unique_ptr<GameObject> first(factory->Create<GameObject>());
    EXPECT_EQ(first->mUID, 0u);
}

TEST(Factory, StateClassesAreCreatableByNameOnlyAfterATypedCreation)
{
    // A factory used by earlier tests could already know these classes from a typed creation, and
    // the two null checks below would fail.
    Factory* factory = FreshFactory();
    factory->RegisterAll();
    EXPECT_EQ(factory->Create("State"), nullptr);
    EXPECT_EQ(factory->Create("StateMachine"), nullptr);
    // Creating by type enters the class under its name as a side effect, which is what makes the
    // lookups by name below succeed.
    std::unique_ptr<State> state(factory->Create<State>());
    std::unique_ptr<StateMachine> machine(factory->Create<StateMachine>());
    std::unique_ptr<IBase> byName(factory->Create("State"));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetType()->name, "State");
    std::unique_ptr<IBase> machineByName(factory->Create("StateMachine"));
    EXPECT_NE(machineByName, nullptr);
}

TEST(Factory, ASecondCreatorUnderOneNameReplacesAndDestroysTheFirst)
{
    int destroyed = 0;
    Factory* factory = Factory::Instance();
    factory->Register("CountingKey", new CountingCreator(destroyed));
    factory->Register("CountingKey", new CountingCreator(destroyed));
    EXPECT_EQ(destroyed, 1);
    // Replacing with null also destroys the second creator, so none is left holding a reference to
    // the local counter.
    factory->Register("CountingKey", nullptr); // an entry without a creator creates nothing
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(factory->Create("CountingKey"), nullptr);
}

TEST(Factory, OnCreateRunsOnceAfterTheUidAndBeforeAnOwner)
{
    Factory* factory = Factory::Instance();
    factory->mNextUID = 100;
    // The typed creation has to come first: it makes the name known for the lookup below, and it
    // takes uid 100 so that the second object gets 101.
    std::unique_ptr<CreateProbe> typed(factory->Create<CreateProbe>());
    EXPECT_EQ(typed->mCreates, 1);
    EXPECT_EQ(typed->mUidAtCreate, 100u);
    EXPECT_EQ(typed->mOwnerAtCreate, nullptr);
    EXPECT_EQ(typed->mKeyAtCreate, 0);

    std::unique_ptr<IBase> byName(factory->Create("CreateProbe"));
    auto* probe = dynamic_cast<CreateProbe*>(byName.get());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->mCreates, 1);
    EXPECT_EQ(probe->mUidAtCreate, 101u);
}

// Classes without a copy of their own used to copy into a plain IComp, which the next save
// wrote as "IComp": the level lost them.
TEST(Factory, DefaultComponentCopyKeepsTheClassAndItsSettings)
{
    Factory::Instance()->RegisterAll();
    const std::vector<std::string> classes = {"LogicComponent",    "ArenaManager", "Breakable",
                                              "FinalBossManager",  "GoToNext",     "ObjectRotator",
                                              "RespawnHoverboard", "ShotReceiver", "TriggerArena",
                                              "TriggerHoverBoard", "TutorialDummy", "IComp"};
    for (const std::string& typeName : classes)
    {
        std::unique_ptr<IBase> made(Factory::Instance()->Create(typeName));
        auto* original = dynamic_cast<IComp*>(made.get());
        ASSERT_NE(original, nullptr) << typeName;
        // The values set from here on differ from the defaults, so a field that the copy skips
        // shows up as a mismatch.
        original->mUID = 77;
        original->SetName("Renamed" + typeName);
        original->enabled = false;
        original->mCompKey = 5;
        GameObject owner;
        original->mOwner = &owner;

        std::unique_ptr<IComp> copy(original->CloneComponent());
        EXPECT_EQ(copy->GetType()->name, typeName);
        EXPECT_EQ(copy->mUID, 77u);
        EXPECT_EQ(copy->GetName(), "Renamed" + typeName);
        EXPECT_FALSE(copy->IsEnabled());
        EXPECT_EQ(copy->mCompKey, 5);
        EXPECT_EQ(copy->mOwner, &owner);
        // Locals end in reverse order: copy, then owner, then made. The original outlives its
        // owner, so its pointer is cleared first.
        original->mOwner = nullptr;
    }
}
} // namespace
