/*
 * Runs a StateMachine whose states write each hook call into a shared log, and compares that log
 * with the expected order. ChangeState merely notes a request, and the next Update carries it out:
 * exit the old state, enter the new one, then update it. The tests also cover time counting, which
 * states a machine accepts, collision forwarding, shutdown and cloning. The log belongs to the
 * fixture and so outlives the machines inside the test bodies, whose states still write to it
 * while they are being deleted.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/State.h"
#include "Engine/StateMachine.h"

namespace
{
using Log = std::vector<std::string>;

// Records every hook as "Name.Hook"; can ask for a switch from Enter.
class RecordingState : public State
{
public:
    // The log is kept by reference and the requested name as a bare pointer, so both have to
    // outlive the state. The names used here are string literals.
    RecordingState(const char* stateName, Log& log, const char* requestOnEnter = nullptr)
        : State(stateName), mLog(log), mRequestOnEnter(requestOnEnter)
    {
    }
    ~RecordingState() override { mLog.push_back(name + ".Deleted"); }

    void Enter() override
    {
        mLog.push_back(name + ".Enter");
        // mMachine is used without a check, so a state with a request has to belong to a machine
        // before it is entered. The call happens in the middle of an Update, and the switch waits
        // for the one after it.
        if (mRequestOnEnter)
            mMachine->ChangeState(mRequestOnEnter);
    }
    void Update() override { mLog.push_back(name + ".Update"); }
    void Exit() override { mLog.push_back(name + ".Exit"); }
    void Shutdown() override { mLog.push_back(name + ".Shutdown"); }
    void OnCollisionStarted(GameObject*) override { mLog.push_back(name + ".Started"); }
    void OnCollisionPersisted(GameObject*) override { mLog.push_back(name + ".Persisted"); }
    void OnCollisionEnded(GameObject*) override { mLog.push_back(name + ".Ended"); }

    Log& mLog;
    const char* mRequestOnEnter;
};

// A concrete machine as gameplay builds one: starts in "Idle" without entering it.
class TestMachine : public StateMachine
{
public:
    explicit TestMachine(Log& log) : StateMachine("TestMachine")
    {
        auto* idle = new RecordingState("Idle", log);
        // Set directly, without a request, so no Idle.Enter is logged and the first Update runs
        // Idle.Update alone.
        mInitialState = mCurrentState = idle;
        // The machine takes ownership of the states it accepts and deletes them itself. Their
        // order here is also the order of the shutdown and delete entries in the log.
        AddState(idle);
        AddState(new RecordingState("Run", log));
        AddState(new RecordingState("Bounce", log, "Idle"));
    }
};

class StateMachineTest : public ::testing::Test
{
protected:
    // Fixes the frame time, so one Update adds exactly 1/60 s to the current state's timer.
    void SetUp() override { FRC::Instance()->mDeltaTime = kFrame; }

    static constexpr double kFrame = 1.0 / 60.0;
    Log mLog;
};

struct Frame
{
    std::vector<const char*> requests; // asked for before the update, in order
    Log expected;                      // hooks run by the update
    const char* current;               // current state afterwards
};

TEST_F(StateMachineTest, SwitchesByNameAtTheNextUpdate)
{
    // The rows form one continuous run on a single machine: each starts in the state the row
    // before left, so they cannot be reordered or removed one by one. The last row has no request
    // of its own and switches because of the one Bounce made in Enter.
    const std::vector<Frame> frames = {
        {{}, {"Idle.Update"}, "Idle"},
        {{"Run"}, {"Idle.Exit", "Run.Enter", "Run.Update"}, "Run"},
        // The current state's own name: no exit, no enter.
        {{"Run"}, {"Run.Update"}, "Run"},
        // Of two requests only the last counts, and an unknown name cancels.
        {{"Idle", "NoSuchState"}, {"Run.Update"}, "Run"},
        {{"Bounce", "Idle"}, {"Run.Exit", "Idle.Enter", "Idle.Update"}, "Idle"},
        // A request made in Enter waits for the following update.
        {{"Bounce"}, {"Idle.Exit", "Bounce.Enter", "Bounce.Update"}, "Bounce"},
        {{}, {"Bounce.Exit", "Idle.Enter", "Idle.Update"}, "Idle"},
    };
    TestMachine machine(mLog);
    for (size_t i = 0; i < frames.size(); ++i)
    {
        for (const char* request : frames[i].requests)
            machine.ChangeState(request);
        // Cleared after the requests, so the comparison sees just the hooks that Update ran.
        mLog.clear();
        machine.Update();
        EXPECT_EQ(mLog, frames[i].expected) << "frame " << i;
        EXPECT_EQ(machine.GetCurrentStateName(), frames[i].current) << "frame " << i;
    }
    mLog.clear();
}

TEST_F(StateMachineTest, TimeInStateKeepsCountingAcrossReentry)
{
    TestMachine machine(mLog);
    State* idle = machine.FindState("Idle");
    machine.Update();
    machine.Update();
    // Two updates in Idle make 2/60 s.
    EXPECT_FLOAT_EQ(idle->GetTimeInState(), static_cast<float>(2 * kFrame));
    machine.ChangeState("Run");
    machine.Update();
    machine.ChangeState("Idle");
    machine.Update();
    // Entering does not reset the timer; Initialize does.
    EXPECT_FLOAT_EQ(idle->GetTimeInState(), static_cast<float>(3 * kFrame));
    // The switch comes before the time is counted, so the frame that enters Run goes to Run and
    // not to Idle. Idle therefore has three of the four updates, 3/60 = 0.05 s, and Run has one.
    EXPECT_FLOAT_EQ(machine.FindState("Run")->GetTimeInState(), static_cast<float>(kFrame));
    machine.Initialize();
    EXPECT_FLOAT_EQ(idle->GetTimeInState(), 0.0f);
}

TEST_F(StateMachineTest, StatesAreUniqueByNameAndOnlyHeldOnesAreTaken)
{
    TestMachine machine(mLog);
    GameObject owner;
    machine.mOwner = &owner;
    // The machine refuses a second "Run" and does not take ownership of it, so the unique_ptr has
    // to delete it. The null machine pointer shows that it was turned away before being linked.
    auto duplicate = std::make_unique<State>("Run");
    machine.AddState(duplicate.get());
    EXPECT_EQ(machine.GetStates().size(), 3u);
    EXPECT_EQ(duplicate->GetMachine(), nullptr);
    machine.AddState(nullptr);
    EXPECT_EQ(machine.GetStates().size(), 3u);

    EXPECT_EQ(machine.FindState(static_cast<const char*>(nullptr)), nullptr);
    // Names are compared with case, so "run" does not find "Run".
    EXPECT_EQ(machine.FindState("run"), nullptr);
    // This state has the name of a held one but is a different object. It is refused, so a name
    // match is not enough for SetNextState.
    machine.SetNextState(duplicate.get());
    EXPECT_EQ(machine.GetNextState(), nullptr);
    machine.SetNextState(machine.FindState("Run"));
    EXPECT_EQ(machine.GetNextState(), machine.FindState("Run"));

    // Initialize passes the machine's owner on to its states, so mOwner has to be set before this
    // call.
    machine.Initialize();
    for (State* state : machine.GetStates())
    {
        EXPECT_EQ(state->GetOwner(), &owner);
        EXPECT_EQ(state->GetMachine(), &machine);
    }
    EXPECT_EQ(State(nullptr).GetName(), "unnamed");
    mLog.clear();
}

TEST_F(StateMachineTest, CollisionsReachOnlyTheCurrentState)
{
    TestMachine machine(mLog);
    GameObject other;
    machine.OnCollisionStarted(&other);
    machine.OnCollisionPersisted(&other);
    machine.OnCollisionEnded(&other);
    EXPECT_EQ(mLog, (Log{"Idle.Started", "Idle.Persisted", "Idle.Ended"}));

    // Adding a state does not make it current. With no current state, collisions and updates reach
    // nothing, and the state's name reads as empty.
    StateMachine empty;
    empty.AddState(new RecordingState("Idle", mLog));
    mLog.clear();
    empty.OnCollisionStarted(&other);
    empty.Update();
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(empty.GetCurrentStateName(), "");
    mLog.clear();
}

TEST_F(StateMachineTest, ShutdownAndDestructionShutEveryStateDownBeforeDeleting)
{
    // Shutdown runs over all the states before the first delete, so a state's Shutdown can still
    // reach its siblings.
    const Log expected = {"Idle.Shutdown", "Run.Shutdown", "Bounce.Shutdown",
                          "Idle.Deleted",  "Run.Deleted",  "Bounce.Deleted"};
    {
        TestMachine machine(mLog);
        machine.Shutdown();
        EXPECT_EQ(mLog, expected);
        EXPECT_TRUE(machine.GetStates().empty());
        EXPECT_EQ(machine.GetCurrentState(), nullptr);
        EXPECT_EQ(machine.GetInitialState(), nullptr);
        mLog.clear();
    }
    // The destructor has run by now and logged nothing, so an explicit Shutdown is not repeated.
    EXPECT_TRUE(mLog.empty());
    {
        TestMachine machine(mLog);
    }
    EXPECT_EQ(mLog, expected);
    mLog.clear();
    {
        TestMachine machine(mLog);
        // DeleteStates skips the Shutdown hooks. The log is checked inside the block, before the
        // destructor runs.
        machine.DeleteStates();
        EXPECT_EQ(mLog, (Log{"Idle.Deleted", "Run.Deleted", "Bounce.Deleted"}));
    }
    mLog.clear();
}

TEST_F(StateMachineTest, ACloneHoldsPlainStatesThatWaitForARequest)
{
    TestMachine machine(mLog);
    machine.Update();
    // The caller owns the clone. Its states are plain State objects rather than RecordingState, so
    // they write nothing to the log.
    std::unique_ptr<StateMachine> copy(machine.CloneMachine());
    ASSERT_EQ(copy->GetStates().size(), 3u);
    EXPECT_EQ(copy->GetType(), StateMachine::StaticType());
    EXPECT_EQ(copy->GetName(), "TestMachine");
    EXPECT_EQ(copy->GetStates()[0]->GetType(), State::StaticType());
    EXPECT_EQ(copy->GetStates()[0]->GetName(), "Idle");
    // The time already counted is copied: one update of the original gives 1/60 s.
    EXPECT_FLOAT_EQ(copy->GetStates()[0]->GetTimeInState(), static_cast<float>(kFrame));
    EXPECT_EQ(copy->GetCurrentState(), nullptr);

    copy->Update();
    EXPECT_EQ(copy->GetCurrentState(), nullptr);
    copy->ChangeState("Run");
    copy->Update();
    EXPECT_EQ(copy->GetCurrentStateName(), "Run");
    // Run had no time in the original, and the clone's earlier Update without a current state
    // added none, so this is its first 1/60 s.
    EXPECT_FLOAT_EQ(copy->FindState("Run")->GetTimeInState(), static_cast<float>(kFrame));
    mLog.clear();
}
} // namespace
