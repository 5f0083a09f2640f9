/*
 * Runs LogicSystem::Update over a small fixed world and compares the two passes that
 * mSpacePartitioning chooses between. The probes append to one shared list, so a test changes a
 * flag, a registration or the active map, runs a frame and reads which names were left there. One
 * pass depends on what is registered with the system, the other on each space's map of active
 * objects. System, settings and scene are singletons that outlive a test, which is why both set-up
 * and tear-down reset them.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/LogicComponent.h"
#include "Engine/LogicSystem.h"
#include "Engine/Settings.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
using Visits = std::vector<std::string>;

// Records its updates as "object/component"; can spawn a new registered component once.
class Probe : public LogicComponent
{
public:
    Probe(const char* probeName, Visits& visits) : LogicComponent(probeName), mVisits(visits) {}
    void Update() override
    {
        mVisits.push_back(mOwner->GetName() + "/" + name);
        if (mSpawnInto)
        {
            auto* spawned = new Probe("Spawned", mVisits);
            mSpawnInto->AddComponent(spawned);
            // Initialize() is what registers a component, so this adds to the system's list while
            // its pass is still running.
            spawned->Initialize();
            // Cleared so that the next frame does not spawn a second one; the spawned probe starts
            // with null and spawns nothing.
            mSpawnInto = nullptr;
        }
    }
    Visits& mVisits;
    GameObject* mSpawnInto = nullptr;
};

// Two spaces of the scene with three objects each, two probes an object, all initialised.
class LogicSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogicSystem::Instance()->Clear();
        Settings::Instance()->mSpacePartitioning = false;
        for (int s = 0; s < 2; ++s)
        {
            Space* space = Factory::Instance()->Create<Space>();
            Scene::Instance()->mSpaces.push_back(space);
            for (int o = 0; o < 3; ++o)
            {
                GameObject* object = space->CreateObject("S" + std::to_string(s) + "O" + std::to_string(o));
                // ProbeA lands at index 0 and ProbeB at index 1 of GetComponents(), and the tests
                // rely on these positions. The total is 2 x 3 x 2 = 12 registered probes.
                for (const char* probeName : {"ProbeA", "ProbeB"})
                    static_cast<Probe*>(object->AddComponent(new Probe(probeName, mVisits)))->Initialize();
            }
        }
    }
    void TearDown() override
    {
        // Comes before the spaces are deleted, so the system keeps no pointers to probes that go
        // with them.
        LogicSystem::Instance()->Clear();
        Settings::Instance()->mSpacePartitioning = false;
        for (Space* space : Scene::Instance()->mSpaces)
            delete space;
        Scene::Instance()->mSpaces.clear();
    }

    GameObject* Object(int s, int o) const { return Scene::Instance()->mSpaces[s]->GetObjects()[o]; }
    void ActivateAll()
    {
        // Needed before a partitioned frame, which finds objects through this map. The key is the
        // UID, so a test can erase one object to make it inactive.
        for (Space* space : Scene::Instance()->mSpaces)
            for (GameObject* object : space->GetObjects())
                space->GetActiveObjects()[object->GetUID()] = object;
    }
    // Returns a copy, so the result of one frame survives the next call, which empties the shared
    // list.
    Visits Frame(bool partitioned)
    {
        Settings::Instance()->mSpacePartitioning = partitioned;
        mVisits.clear();
        LogicSystem::Instance()->Update();
        return mVisits;
    }
    static bool Visited(const Visits& visits, const std::string& what)
    {
        return std::find(visits.begin(), visits.end(), what) != visits.end();
    }

    Visits mVisits;
};

TEST_F(LogicSystemTest, BothPassesVisitTheSameComponentsWhenEverythingIsActive)
{
    ActivateAll();
    Visits unpartitioned = Frame(false);
    Visits partitioned = Frame(true);
    // Without the count, two empty lists would also compare equal.
    EXPECT_EQ(unpartitioned.size(), 12u);
    // The passes may walk the components in different orders; only the set of visits has to match.
    std::sort(unpartitioned.begin(), unpartitioned.end());
    std::sort(partitioned.begin(), partitioned.end());
    EXPECT_EQ(unpartitioned, partitioned);
}

struct SkipCase
{
    const char* what;
    bool partitioned;
    bool visitsDisabledObject;
    bool visitsDisabledComponent;
    bool visitsDeletedObject;
    bool visitsInactive;
};

TEST_F(LogicSystemTest, WhatEachPassSkips)
{
    // The rows differ in the last two columns: the partitioned pass still visits an object marked
    // for deletion, while the unpartitioned one still visits an inactive object.
    const std::vector<SkipCase> cases = {
        {"unpartitioned", false, false, false, false, true},
        {"partitioned", true, false, false, true, false},
    };
    ActivateAll();
    Object(0, 0)->enabled = false;                            // S0O0: object disabled
    Object(0, 1)->GetComponents()[0]->enabled = false;        // S0O1/ProbeA: component disabled
    Object(0, 2)->mDeleted = true;                            // S0O2: marked for deletion
    auto* unregistered = static_cast<LogicComponent*>(Object(1, 0)->GetComponents()[0]);
    LogicSystem::Instance()->Unregister(unregistered);        // S1O0/ProbeA: never registered
    Scene::Instance()->mSpaces[1]->GetActiveObjects().erase(Object(1, 1)->GetUID()); // S1O1 inactive
    for (const SkipCase& c : cases)
    {
        const Visits visits = Frame(c.partitioned);
        EXPECT_EQ(Visited(visits, "S0O0/ProbeA"), c.visitsDisabledObject) << c.what;
        EXPECT_EQ(Visited(visits, "S0O1/ProbeA"), c.visitsDisabledComponent) << c.what;
        // Disabling ProbeA must not silence its sibling on the same object.
        EXPECT_TRUE(Visited(visits, "S0O1/ProbeB")) << c.what;
        EXPECT_EQ(Visited(visits, "S0O2/ProbeA"), c.visitsDeletedObject) << c.what;
        // Unregistered: only the partitioned pass finds it.
        EXPECT_EQ(Visited(visits, "S1O0/ProbeA"), c.partitioned) << c.what;
        EXPECT_EQ(Visited(visits, "S1O1/ProbeA"), c.visitsInactive) << c.what;
    }
    // Skipped components stay registered and run again once their object is enabled.
    Object(0, 0)->enabled = true;
    EXPECT_TRUE(Visited(Frame(false), "S0O0/ProbeA"));
}

TEST_F(LogicSystemTest, RegistrationIsOncePerComponent)
{
    LogicSystem* system = LogicSystem::Instance();
    auto* probe = static_cast<LogicComponent*>(Object(0, 0)->GetComponents()[0]);
    ASSERT_EQ(system->mComponents.size(), 12u);
    probe->Initialize();
    // Registering a known component hands the same pointer back and leaves the count at 12.
    EXPECT_EQ(system->Register(probe), probe);
    EXPECT_EQ(system->mComponents.size(), 12u);
    probe->Shutdown();
    EXPECT_FALSE(system->IsRegistered(probe));
    EXPECT_EQ(system->mComponents.size(), 11u);
    // A repeated shutdown and a null pointer both leave the remaining 11 untouched.
    probe->Shutdown();
    system->Unregister(nullptr);
    EXPECT_EQ(system->mComponents.size(), 11u);
    // The rest keep their order.
    EXPECT_EQ(system->mComponents.front(), Object(0, 0)->GetComponents()[1]);
}

TEST_F(LogicSystemTest, AComponentSpawnedDuringThePassWaitsForTheNextFrame)
{
    auto* spawner = static_cast<Probe*>(Object(0, 0)->GetComponents()[0]);
    // The spawner is the first registered probe and the target the last object, so the new
    // component would be easy to reach within the same pass; it must still wait.
    spawner->mSpawnInto = Object(1, 2);
    EXPECT_FALSE(Visited(Frame(false), "S1O2/Spawned"));
    EXPECT_TRUE(Visited(Frame(false), "S1O2/Spawned"));
}
} // namespace
