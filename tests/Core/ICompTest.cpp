/*
 * Checks how components live and die: deletion through each base class, independent copies, keys
 * from the settings, and which collision callbacks a class overrides. A component subscribes to
 * the event dispatcher when it is built and leaves when it is destroyed, so many tests look for
 * its address among the DumpResource subscribers. Some of these checks have no expectation of
 * their own and rely on a memory checker to report a wrong delete.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/DumpResource.h"
#include "Core/EventDispatcher.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Core/Listener.h"
#include "Core/Singleton.h"
#include "Engine/Settings.h"
#include "Physics/Collider.h"
#include "Space/Space.h"

namespace
{
int gDestroyed = 0;

// A component with members of its own, so a wrong delete would leak or double-free under ASan.
struct Tracked : IComp
{
    // 64 characters don't fit in a string's internal buffer, so the payload sits on the heap and a
    // skipped destructor shows as a leak.
    Tracked() : IComp("Tracked"), mPayload(64, 'x') {}
    ~Tracked() override { ++gDestroyed; }
    std::string mPayload;
};

// By address, so it can also be asked after the component is gone.
uintptr_t ListenerAddress(const IComp* component)
{
    // The cast to Listener can shift the pointer, and the dispatcher stores the shifted one. Take
    // this address while the component is alive; afterwards only the number may be used.
    return reinterpret_cast<uintptr_t>(static_cast<const Listener*>(component));
}

bool IsDumpSubscriber(uintptr_t address)
{
    // The temporary event only tells the dispatcher which subscriber list is meant; nothing is
    // dispatched.
    for (Listener* subscriber : EventDispatcher::Instance()->Subscribers(DumpResource()))
        if (reinterpret_cast<uintptr_t>(subscriber) == address)
            return true;
    return false;
}

TEST(IComp, DeletedThroughEitherBaseRunsTheWholeChainOnce)
{
    struct Case
    {
        const char* base;
        void (*destroy)(Tracked*);
    };
    // The pointer given to delete may lie inside the object rather than at its start. Virtual
    // destructors in the bases make each route run ~Tracked once and free the right block.
    const Case cases[] = {
        {"IBase", [](Tracked* t) { delete static_cast<IBase*>(t); }},
        {"Listener", [](Tracked* t) { delete static_cast<Listener*>(t); }},
        {"IComp", [](Tracked* t) { delete static_cast<IComp*>(t); }},
    };
    for (const Case& c : cases)
    {
        gDestroyed = 0;
        auto* component = new Tracked();
        const uintptr_t address = ListenerAddress(component);
        ASSERT_TRUE(IsDumpSubscriber(address));
        c.destroy(component);
        EXPECT_EQ(gDestroyed, 1) << c.base;
        EXPECT_FALSE(IsDumpSubscriber(address)) << c.base;
    }
}

TEST(IComp, GameObjectsAndSpacesAreDeletedThroughTheirListenerPart)
{
    Factory::Instance()->RegisterAll();
    for (const char* typeName : {"GameObject", "Space"})
    {
        // The cast is unchecked, so a name added to this list must create a GameObject or a class
        // derived from it.
        auto* object = static_cast<GameObject*>(Factory::Instance()->Create(typeName));
        object->AddComponent(new Collider());
        delete static_cast<Listener*>(object);
    }
}

TEST(IComp, PlainDefaults)
{
    IComp component;
    nlohmann::json j;
    component.ToJson(j);
    // Unlike a bare IBase, a component starts with its class name as its name. Neither owner nor
    // key is written.
    EXPECT_EQ(j.dump(), R"({"enabled":true,"mUID":4294967295,"name":"IComp"})");
    EXPECT_FALSE(component.Edit());
    EXPECT_EQ(component.mOwner, nullptr);
    EXPECT_EQ(component.mCompKey, 0);
}

namespace
{
struct HearsEnd : IComp
{
    void OnCollisionEnded(GameObject*) override {}
};
// Overrides nothing itself: an override inherited from a class between it and IComp has to count
// too.
struct HearsEndByBirth : HearsEnd
{
};
struct HearsStartAndEnd : HearsEndByBirth
{
    void OnCollisionStarted(GameObject*) override {}
};
// IComp behind another base: its slots in the derived vtable are thunks.
struct Other
{
    virtual ~Other() = default;
    int mOther = 0;
};
struct HearsPersistedBehindAnotherBase : Other, IComp
{
    void OnCollisionPersisted(GameObject*) override {}
};
} // namespace

// The collision callbacks a component's class overrides, found without calling them; the
// contacts skip the others.
TEST(IComp, CollisionCallbacksOverridden)
{
    IComp plain;
    Collider collider;
    HearsEnd end;
    HearsEndByBirth inherited;
    HearsStartAndEnd startAndEnd;
    HearsPersistedBehindAnotherBase behind;
    // Each callback has its own bit, so a class that hears start and end reports kHearsStarted |
    // kHearsEnded, and one that hears none reports 0.
    const std::pair<const IComp*, uint8_t> cases[] = {
        {&plain, 0},
        {&collider, 0},
        {&end, IComp::kHearsEnded},
        {&inherited, IComp::kHearsEnded},
        {&startAndEnd, IComp::kHearsStarted | IComp::kHearsEnded},
        {&behind, IComp::kHearsPersisted},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].first->CollisionCallbacksOverridden(), cases[i].second) << "case " << i;
}

TEST(IComp, PlainCloneIsIndependent)
{
    auto* original = new IComp();
    original->mUID = 5;
    original->mCompKey = 3;
    IComp* copy = original->CloneComponent();
    EXPECT_EQ(copy->mUID, 5u);
    EXPECT_EQ(copy->mCompKey, 3);
    const uintptr_t address = ListenerAddress(copy);
    EXPECT_TRUE(IsDumpSubscriber(address));
    // The copy has its own subscription, so removing the original's must leave it in the list.
    delete original;
    EXPECT_TRUE(IsDumpSubscriber(address));
    DumpResource event;
    EventDispatcher::Instance()->Dispatch(&event); // the copy's handler is its own
    delete copy;
    EXPECT_FALSE(IsDumpSubscriber(address));
}

TEST(IComp, KeysComeFromTheComponentNameInTheSettings)
{
    Settings* settings = Settings::Instance();
    settings->mComponentKeys.clear();
    // The first Tracked takes key 10, and the one in the other object finds that name and reuses
    // it. IComp is a new name and takes 11.
    settings->mNextComponentKey = 10;
    GameObject a, b;
    IComp* first = a.AddComponent(new Tracked());
    IComp* second = b.AddComponent(new Tracked());
    IComp* other = a.AddComponent(new IComp());
    EXPECT_EQ(first->mCompKey, 10);
    EXPECT_EQ(second->mCompKey, 10);
    EXPECT_EQ(other->mCompKey, 11);
    EXPECT_EQ(settings->mComponentKeys.at("Tracked"), 10);
}
} // namespace

namespace
{
// At shutdown the singletons go first; objects that end afterwards must not bring the
// dispatcher back.
TEST(ICompShutdown, ComponentsAndObjectsOutlivingTheDispatcherDoNotRemakeIt)
{
    // Building these makes the dispatcher exist, which the test needs before it can take it away.
    auto* component = new Collider();
    auto* object = new GameObject();
    ASSERT_TRUE(EventDispatcher::Exists());
    DeleteAllSingletons();
    ASSERT_FALSE(EventDispatcher::Exists());
    // The destructors would normally unsubscribe, but asking for the dispatcher through Instance
    // would create a new one. They have to find out first whether it still exists.
    delete component;
    delete object;
    EXPECT_FALSE(EventDispatcher::Exists());
}
} // namespace
