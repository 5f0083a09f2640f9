/*
 * Checks who is called, in which order and how often when an event is dispatched, above all while
 * listeners come and go during the dispatch. Probes write their labels to a shared log, which is
 * then compared with the expected calls. The dispatcher is one instance shared by the tests, so
 * listeners have to be taken out before they are freed. Other tests cover the handler that routes
 * an event to a member function, and components and objects that subscribe by themselves.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/ArchetypeUpdated.h"
#include "Core/CollisionGroupUpdated.h"
#include "Core/DumpResource.h"
#include "Core/EventDispatcher.h"
#include "Core/EventHandler.h"
#include "Core/Factory.h"
#include "Core/FullScreenToggled.h"
#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Core/Listener.h"

namespace
{
// A derived kind: subscribers of its base must not receive it.
class SpecialDump : public DumpResource
{
};

// Records its calls in a shared log and runs an optional action on each.
struct Probe : Listener
{
    Probe(std::string label, std::vector<std::string>& log) : mLabel(std::move(label)), mLog(log) {}
    void OnEvent(Event*) override
    {
        // Logged before the action runs, so a probe that unsubscribes itself still shows up for
        // that call.
        mLog.push_back(mLabel);
        if (mAction)
            mAction();
    }
    std::string mLabel;
    std::vector<std::string>& mLog;
    std::function<void()> mAction;
};

class EventDispatcherTest : public ::testing::Test
{
protected:
    // Takes out the probes for the kind of mSample alone; a test that subscribes to another kind
    // has to undo that itself. Probes that are not subscribed do no harm here.
    void TearDown() override
    {
        for (auto& probe : mProbes)
            mDispatcher->Unsubscribe(probe.get(), mSample);
    }
    Probe* Make(const std::string& label)
    {
        mProbes.push_back(std::make_unique<Probe>(label, mLog));
        // The pointer stays valid when the vector grows, because the probe itself lives on the
        // heap.
        return mProbes.back().get();
    }
    void Dispatch()
    {
        // A different object from mSample on purpose: subscriptions go by the kind of event, not
        // by the instance.
        CollisionGroupUpdated event(1);
        mDispatcher->Dispatch(&event);
    }

    EventDispatcher* mDispatcher = EventDispatcher::Instance();
    CollisionGroupUpdated mSample;
    // Declared before mProbes and so destroyed after them, as each probe holds a reference to it.
    std::vector<std::string> mLog;
    std::vector<std::unique_ptr<Probe>> mProbes;
};

TEST_F(EventDispatcherTest, SubscriptionOrderAndItsRules)
{
    Probe* a = Make("A");
    Probe* b = Make("B");
    mDispatcher->Subscribe(a, mSample);
    mDispatcher->Subscribe(b, mSample);
    mDispatcher->Subscribe(a, mSample); // twice: one entry
    mDispatcher->Subscribe(nullptr, mSample);
    Dispatch();
    EXPECT_EQ(mLog, (std::vector<std::string>{"A", "B"}));

    mLog.clear();
    mDispatcher->Unsubscribe(a, mSample);
    mDispatcher->Unsubscribe(a, mSample);             // not there any more
    mDispatcher->Unsubscribe(a, FullScreenToggled(true)); // a kind nobody subscribed to
    // Joining again puts A at the end, behind B; it does not get its old place back.
    mDispatcher->Subscribe(a, mSample);
    Dispatch();
    EXPECT_EQ(mLog, (std::vector<std::string>{"B", "A"}));
}

TEST_F(EventDispatcherTest, ChangesDuringADispatchNeitherSkipNorRepeat)
{
    struct Case
    {
        const char* what;
        // Installs actions on probes p[0..4] (all subscribed in order before the dispatch).
        std::function<void(std::vector<Probe*>&, EventDispatcher*, const Event&, Probe* late)> setup;
        std::vector<std::string> expected;
    };
    // A listener that leaves before its turn is not called, as 3 in the third case, while one that
    // leaves after its turn changes nothing. One that joins waits for the next dispatch. In the
    // last case 3 and 4 are gone before their turn, and 2 comes back as a newcomer, so it is not
    // called twice. The actions hold copies of the probe list and pointers, and refer to mSample,
    // which lives as long as the fixture.
    const std::vector<Case> cases = {
        {"one unsubscribes itself",
         [](auto& p, auto* d, const Event& s, Probe*) { p[1]->mAction = [=, &s] { d->Unsubscribe(p[1], s); }; },
         {"0", "1", "2", "3", "4"}},
        {"one unsubscribes an earlier one",
         [](auto& p, auto* d, const Event& s, Probe*) { p[2]->mAction = [=, &s] { d->Unsubscribe(p[0], s); }; },
         {"0", "1", "2", "3", "4"}},
        {"one unsubscribes a later one",
         [](auto& p, auto* d, const Event& s, Probe*) { p[1]->mAction = [=, &s] { d->Unsubscribe(p[3], s); }; },
         {"0", "1", "2", "4"}},
        {"one subscribes a newcomer, called from the next dispatch on",
         [](auto& p, auto* d, const Event& s, Probe* late) { p[0]->mAction = [=, &s] { d->Subscribe(late, s); }; },
         {"0", "1", "2", "3", "4"}},
        {"one unsubscribes everybody, then re-subscribes itself",
         [](auto& p, auto* d, const Event& s, Probe*) {
             p[2]->mAction = [=, &s] {
                 for (Probe* x : p)
                     d->Unsubscribe(x, s);
                 d->Subscribe(p[2], s);
             };
         },
         {"0", "1", "2"}},
    };
    for (const Case& c : cases)
    {
        // Has to come before the clear, because it walks mProbes. The other way round the
        // dispatcher would keep pointers to freed probes.
        TearDown();
        mProbes.clear();
        mLog.clear();
        std::vector<Probe*> probes;
        for (int i = 0; i < 5; ++i)
        {
            probes.push_back(Make(std::to_string(i)));
            mDispatcher->Subscribe(probes.back(), mSample);
        }
        // Made but not subscribed. It is in mProbes all the same, so the next TearDown takes it
        // out if a case has let it in.
        Probe* late = Make("late");
        c.setup(probes, mDispatcher, mSample, late);
        Dispatch();
        EXPECT_EQ(mLog, c.expected) << c.what;
    }
}

// Enough leaving listeners that the dispatcher packs its storage: order and membership survive,
// also when the leaving happens in the middle of a walk.
TEST_F(EventDispatcherTest, ManyLeavingListenersKeepTheOrderOfTheRest)
{
    std::vector<Probe*> probes;
    for (int i = 0; i < 100; ++i)
    {
        probes.push_back(Make(std::to_string(i)));
        mDispatcher->Subscribe(probes.back(), mSample);
    }
    // Probe 10 makes every odd-numbered probe leave, the ones before it included.
    probes[10]->mAction = [&] {
        for (int i = 1; i < 100; i += 2)
            mDispatcher->Unsubscribe(probes[i], mSample);
    };
    Dispatch();
    std::vector<std::string> expected;
    // Probes 0 to 10 have been called by the time the odd ones leave, so 1 to 9 are in the log.
    // After that the even ones from 12 to 98 remain: 11 + 44 = 55 calls.
    for (int i = 0; i <= 10; ++i)
        expected.push_back(std::to_string(i));
    for (int i = 12; i < 100; i += 2)
        expected.push_back(std::to_string(i));
    EXPECT_EQ(mLog, expected);

    // Otherwise probe 10 would take probe 1 out again in the second dispatch, before its turn at
    // the end.
    probes[10]->mAction = nullptr;
    mDispatcher->Subscribe(probes[1], mSample); // back in, now last
    std::vector<Listener*> order;
    for (int i = 0; i < 100; i += 2)
        order.push_back(probes[i]);
    order.push_back(probes[1]);
    EXPECT_EQ(mDispatcher->Subscribers(mSample), order);
    mLog.clear();
    Dispatch();
    // The 50 even probes and probe 1.
    EXPECT_EQ(mLog.size(), 51u);
    EXPECT_EQ(mLog.back(), "1");
}

TEST_F(EventDispatcherTest, AnEventReachesOnlyItsOwnClass)
{
    Probe* a = Make("A");
    DumpResource dumpSample;
    mDispatcher->Subscribe(a, dumpSample);
    SpecialDump special;
    mDispatcher->Dispatch(&special);
    EXPECT_TRUE(mLog.empty());
    // TearDown covers just the kind of mSample, so without this line the dispatcher would keep a
    // pointer to a freed probe.
    mDispatcher->Unsubscribe(a, dumpSample);
}

// Handler rules: one per kind, the first stays, virtual calls reach the override.
struct Receiver
{
    virtual ~Receiver() = default;
    virtual void First(CollisionGroupUpdated* e) { mSeen.push_back("first " + std::to_string(e->mGroupId)); }
    void Second(CollisionGroupUpdated*) { mSeen.push_back("second"); }
    std::vector<std::string> mSeen;
};
struct DerivedReceiver : Receiver
{
    void First(CollisionGroupUpdated*) override { mSeen.push_back("override"); }
};

TEST(EventHandler, FirstRegistrationStaysAndCallsAreVirtual)
{
    DerivedReceiver receiver;
    EventHandler handler;
    // The pointer names the base's First, and the call still lands in the override, as it does for
    // any virtual member function pointer.
    handler.Register<Receiver, CollisionGroupUpdated>(&receiver, &Receiver::First);
    // Refused, because this kind already has a handler; the count stays 1 and "second" never
    // appears in the log.
    handler.Register<Receiver, CollisionGroupUpdated>(&receiver, &Receiver::Second);
    EXPECT_EQ(handler.HandlerCount(), 1u);
    CollisionGroupUpdated event(7);
    handler.HandleEvent(&event);
    DumpResource unhandled;
    // A kind without a handler is passed over quietly.
    handler.HandleEvent(&unhandled);
    EXPECT_EQ(receiver.mSeen, (std::vector<std::string>{"override"}));
}

TEST(EventHandler, HandlerRegistryNamesFollowTheEventKind)
{
    EXPECT_EQ((MemberFunctionHandler<Receiver, CollisionGroupUpdated>::StaticTypeName()), "CollisionGroupUpdated>");
    // The class that receives the event plays no part in the id: IComp and Receiver give the same
    // one for DumpResource.
    EXPECT_EQ((MemberFunctionHandler<IComp, DumpResource>::StaticType()),
              (MemberFunctionHandler<Receiver, DumpResource>::StaticType()));
}

// A component's DumpResource handler, registered by the base, reaches its own class's override.
struct DumpCounter : IComp
{
    void OnDumpResource(DumpResource*) override { ++mDumps; }
    int mDumps = 0;
};

TEST(EventHandler, ComponentDumpHandlerReachesTheOverrideUntilDestroyed)
{
    // Made with plain new because the test has to destroy it halfway through.
    auto* component = new DumpCounter();
    DumpResource event;
    EventDispatcher::Instance()->Dispatch(&event);
    EXPECT_EQ(component->mDumps, 1);
    // Taken while the component is alive, and as a Listener, since that base may lie at another
    // address than the component itself. Kept as a number, so no pointer to a destroyed object is
    // read later.
    const auto address = reinterpret_cast<uintptr_t>(static_cast<Listener*>(component));
    delete component;
    for (Listener* subscriber : EventDispatcher::Instance()->Subscribers(DumpResource()))
        EXPECT_NE(reinterpret_cast<uintptr_t>(subscriber), address);
}

// Re-instancing an archetype with children builds new objects during the very dispatch.
TEST(EventDispatcherArchetype, ADispatchThatCreatesObjectsCallsEveryEarlierObjectOnce)
{
    // Has to come first, as the factory creates the part by its type below.
    Factory::Instance()->RegisterAll();
    // A prototype and its parts do not answer the event; copies of the parts do, from birth.
    GameObject prototype;
    prototype.SetArchetypeName("Crate");
    // Must follow SetArchetypeName, because giving the name is what subscribes an object; the
    // instances below do nothing else to be reached.
    prototype.UnsubscribeFromArchetype();
    GameObject* part = prototype.AddChild(Factory::Instance()->Create<GameObject>());
    part->SetArchetypeName("Crate");
    part->UnsubscribeFromArchetype();

    std::vector<std::unique_ptr<GameObject>> instances;
    for (int i = 0; i < 4; ++i)
    {
        instances.push_back(std::make_unique<GameObject>());
        instances.back()->SetArchetypeName("Crate");
    }
    // Each of the four instances is rebuilt from the prototype and gets one child. Those children
    // subscribe while the dispatch is still running and must not be called in it.
    ArchetypeUpdated event(&prototype);
    EventDispatcher::Instance()->Dispatch(&event);
    for (const auto& instance : instances)
        ASSERT_EQ(instance->GetChildren().size(), 1u); // each re-made once, not twice

    std::unique_ptr<GameObject> unsubscribed = std::make_unique<GameObject>();
    // An archetype name that is not valid leaves the object unsubscribed after loading.
    unsubscribed->FromJson(nlohmann::json::parse(R"({"ArchetypeName": "NotValidArchetype"})"));
    EXPECT_FALSE(unsubscribed->IsSubscribedToArchetype());

    // The test frees the children itself, while their parents are still there to list them.
    for (const auto& instance : instances)
        for (GameObject* child : instance->GetChildren())
            delete child;
    for (GameObject* child : prototype.GetChildren())
        delete child;
}
} // namespace
