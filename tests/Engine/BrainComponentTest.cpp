/*
 * Takes a brain, the component that holds an object's state machines, through reading, writing,
 * running, copying and editing. Machines named in JSON are made through the factory and handed to
 * the brain, which refuses a second one of the same name. Once initialized, the brain is
 * registered with the logic system, whose update reaches the current state of each machine until
 * shutdown. The inspector tests draw the brain in real ImGui frames without a window on screen,
 * the last one with mouse input.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/Editor.h"
#include "Engine/BrainComponent.h"
#include "Engine/FRC.h"
#include "Engine/LogicSystem.h"
#include "Engine/State.h"
#include "Engine/StateMachine.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Enemies/GasEnemyMachine.h"

namespace
{
// Lists the machines in the brain's order, so one comparison checks type, name, order and count.
// The first part comes from GetType(): the test's own CountingMachine declares no type, so one
// named "Second" reads "StateMachine:Second".
std::vector<std::string> MachineNames(const BrainComponent& brain)
{
    std::vector<std::string> names;
    for (const StateMachine* machine : brain.GetMachines())
        names.push_back(machine->GetType()->name + ":" + machine->GetName());
    return names;
}

class BrainComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Factory::Instance()->RegisterAll();
        // The logic system is shared by the tests of the process, so it is cleared at both ends: a
        // brain must not stay registered beyond its own test.
        LogicSystem::Instance()->Clear();
        // A fixed step of 1/60 s, so nothing here depends on the real clock.
        FRC::Instance()->mDeltaTime = 1.0 / 60.0;
    }
    void TearDown() override { LogicSystem::Instance()->Clear(); }
};

struct ReadCase
{
    const char* what;
    const char* json;
    // Expected result in the form MachineNames gives, in order.
    std::vector<std::string> machines;
};

TEST_F(BrainComponentTest, ReadsTheMachinesItCanMakeOnceEach)
{
    // Entries that give no machine are skipped without ending the read, so the CameraMachine after
    // them is still made. In the object form the text has "b" before "a", but the JSON library
    // keeps keys sorted, so the GasEnemyMachine under "a" comes first.
    const std::vector<ReadCase> cases = {
        {"duplicate refused", R"({"states": [{"name": "CameraMachine"}, {"name": "CameraMachine"}]})",
         {"CameraMachine:CameraMachine"}},
        {"order kept", R"({"states": [{"name": "GasEnemyMachine"}, {"name": "CameraMachine"}]})",
         {"GasEnemyMachine:GasEnemyMachine", "CameraMachine:CameraMachine"}},
        {"unknown, not a machine, nameless, not an object",
         R"({"states": [{"name": "Nope"}, {"name": "TransformComponent"}, {"mUID": 3}, 7, {"name": "CameraMachine"}]})",
         {"CameraMachine:CameraMachine"}},
        {"name not a string", R"({"states": [{"name": 5}, {"name": "CameraMachine"}]})", {"CameraMachine:CameraMachine"}},
        {"object form by key order", R"({"states": {"b": {"name": "CameraMachine"}, "a": {"name": "GasEnemyMachine"}}})",
         {"GasEnemyMachine:GasEnemyMachine", "CameraMachine:CameraMachine"}},
        // An object's member values are the elements: here a string, which names nothing.
        {"one bare object", R"({"states": {"name": "CameraMachine"}})", {}},
        {"null", R"({"states": null})", {}},
        {"absent", R"({"name": "Other", "mUID": 99})", {}},
    };
    for (const ReadCase& c : cases)
    {
        std::unique_ptr<BrainComponent> brain(Factory::Instance()->Create<BrainComponent>());
        // Taken before the read, since the "absent" row offers another mUID and name that must
        // both be ignored.
        const uint32_t uid = brain->GetUID();
        brain->FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(MachineNames(*brain), c.machines) << c.what;
        // Only "states" is read.
        EXPECT_EQ(brain->GetUID(), uid) << c.what;
        EXPECT_EQ(brain->GetName(), "BrainComponent") << c.what;
        for (const StateMachine* machine : brain->GetMachines())
            EXPECT_EQ(machine->GetBrain(), brain.get()) << c.what;
    }
}

TEST_F(BrainComponentTest, WrittenAndReadBackUnderANewUid)
{
    GameObject owner;
    auto* brain = static_cast<BrainComponent*>(owner.AddComponent(Factory::Instance()->Create<BrainComponent>()));
    nlohmann::json empty;
    brain->ToJson(empty);
    // A brain without machines writes no key at all, not an empty list; reading such JSON gives an
    // empty brain again.
    EXPECT_FALSE(empty.contains("states"));

    ASSERT_NE(brain->AddMachine(Factory::Instance()->Create<GasEnemyMachine>()), nullptr);
    ASSERT_NE(brain->AddMachine(Factory::Instance()->Create<CameraMachine>()), nullptr);
    // A refused machine is not taken over by the brain, so the test keeps ownership and passes
    // only the plain pointer.
    std::unique_ptr<StateMachine> second(Factory::Instance()->Create<CameraMachine>());
    EXPECT_EQ(brain->AddMachine(second.get()), nullptr);
    EXPECT_EQ(brain->GetMachines()[0]->GetOwner(), &owner);

    nlohmann::json written;
    brain->ToJson(written);
    ASSERT_TRUE(written["states"].is_array());
    ASSERT_EQ(written["states"].size(), 2u);
    // Each entry is the machine's own JSON, which starts from the base keys.
    for (size_t i = 0; i < written["states"].size(); ++i)
    {
        const nlohmann::json& machine = written["states"][i];
        for (const char* key : {"enabled", "mUID", "name"})
            EXPECT_TRUE(machine.contains(key)) << key;
        // Entry i is compared with machine i, which also proves that the order is kept.
        nlohmann::json own;
        brain->GetMachines()[i]->ToJson(own);
        EXPECT_EQ(machine, own);
    }

    std::unique_ptr<BrainComponent> read(Factory::Instance()->Create<BrainComponent>());
    // Dumped and parsed again, so the data passes through text as it would in a file.
    read->FromJson(nlohmann::json::parse(written.dump()));
    EXPECT_EQ(MachineNames(*read), MachineNames(*brain));
    EXPECT_NE(read->GetUID(), brain->GetUID());
}

// A machine whose states count their calls, as concrete machines are built.
class CountingState : public State
{
public:
    using State::State;
    void Update() override { ++mUpdates; }
    void OnCollisionStarted(GameObject*) override { ++mCollisions; }
    int mUpdates = 0;
    int mCollisions = 0;
};

class CountingMachine : public StateMachine
{
public:
    explicit CountingMachine(const char* machineName) : StateMachine(machineName)
    {
        auto* idle = new CountingState("Idle");
        // The current state is set here and not left to Initialize, so Idle() can be used as soon
        // as the machine exists.
        mInitialState = mCurrentState = idle;
        AddState(idle);
    }
    // The cast holds only because a CountingState is the one state this machine ever gets.
    CountingState* Idle() const { return static_cast<CountingState*>(mCurrentState); }
};

TEST_F(BrainComponentTest, PlayRunsTheMachinesAndShutdownEmptiesTheBrain)
{
    GameObject owner;
    auto* brain = static_cast<BrainComponent*>(owner.AddComponent(Factory::Instance()->Create<BrainComponent>()));
    auto* first = static_cast<CountingMachine*>(brain->AddMachine(new CountingMachine("First")));
    auto* second = static_cast<CountingMachine*>(brain->AddMachine(new CountingMachine("Second")));
    // A time other than zero, so that the reset by Initialize can be seen: 5 becomes 0.
    first->Idle()->mTimeInState = 5.0f;

    brain->Initialize();
    EXPECT_TRUE(LogicSystem::Instance()->IsRegistered(brain));
    EXPECT_EQ(first->Idle()->GetOwner(), &owner);
    EXPECT_FLOAT_EQ(first->Idle()->GetTimeInState(), 0.0f);
    EXPECT_EQ(brain->FindMachine("Second"), second);
    // The cast gives the null the type of a name; a null name finds no machine.
    EXPECT_EQ(brain->FindMachine(static_cast<const char*>(nullptr)), nullptr);

    LogicSystem::Instance()->Update();
    // The owner serves as the other object of the collision, since CountingState ignores its
    // argument.
    brain->OnCollisionStarted(&owner);
    EXPECT_EQ(first->Idle()->mUpdates, 1);
    EXPECT_EQ(second->Idle()->mUpdates, 1);
    EXPECT_EQ(second->Idle()->mCollisions, 1);

    // A machine of another brain is not removed.
    BrainComponent otherBrain;
    brain->RemoveMachine(nullptr);
    // The first machine belongs to the other brain, so this call, like the null one before it,
    // must leave both machines in place.
    otherBrain.RemoveMachine(first);
    EXPECT_EQ(brain->GetMachines().size(), 2u);
    // Nothing below uses the first machine after its removal; only the brain's list is read.
    brain->RemoveMachine(first);
    EXPECT_EQ(MachineNames(*brain), (std::vector<std::string>{"StateMachine:Second"}));

    brain->Shutdown();
    EXPECT_TRUE(brain->GetMachines().empty());
    EXPECT_FALSE(LogicSystem::Instance()->IsRegistered(brain));
    // Starting again after a shutdown brings no machine back: the brain stays empty until machines
    // are added or read.
    brain->Initialize();
    EXPECT_TRUE(brain->GetMachines().empty());
}

TEST_F(BrainComponentTest, ACopyHoldsPlainMachinesThatOnlyARequestStarts)
{
    GameObject owner;
    auto* brain = static_cast<BrainComponent*>(owner.AddComponent(Factory::Instance()->Create<BrainComponent>()));
    brain->AddMachine(new CountingMachine("First"));
    brain->AddMachine(new CountingMachine("Second"));
    // The clone points to the same owner but was never added to it, so the test has to free it.
    std::unique_ptr<IComp> made(brain->CloneComponent());
    auto* copy = dynamic_cast<BrainComponent*>(made.get());
    ASSERT_NE(copy, nullptr);
    // Unlike a brain read from JSON, a clone keeps the UID of its source.
    EXPECT_EQ(copy->GetUID(), brain->GetUID());
    EXPECT_EQ(copy->GetOwner(), &owner);
    ASSERT_EQ(MachineNames(*copy), (std::vector<std::string>{"StateMachine:First", "StateMachine:Second"}));
    StateMachine* plain = copy->GetMachines()[0];
    EXPECT_EQ(plain->GetBrain(), copy);
    copy->Update();
    // This is what tells a plain machine from a CountingMachine, as both read "StateMachine" in
    // the names above: a CountingMachine has a current state from its constructor, while the copy
    // has none even after an update.
    EXPECT_EQ(plain->GetCurrentState(), nullptr);
    // "Idle" can be asked for by name, so the copy has the state even though nothing had entered
    // it.
    plain->ChangeState("Idle");
    copy->Update();
    EXPECT_EQ(plain->GetCurrentStateName(), "Idle");

    // Copying again replaces the machines instead of adding to them.
    copy->CopyMachinesFrom(brain);
    // Two, not four: the second copy starts by dropping what the first one brought.
    EXPECT_EQ(copy->GetMachines().size(), 2u);
}

// The inspector in a real ImGui frame: the combo offers the editor's list and the remove list
// names the held machines; nothing changes without a click.
TEST_F(BrainComponentTest, InspectorDrawsWithoutChangingAnything)
{
    Editor::Instance()->BuildStateMachineList();
    // The count and the two ends pin the list's content and order, so a machine added to the
    // editor's list changes the numbers here.
    ASSERT_EQ(Editor::Instance()->GetStateMachineList().size(), 11u);
    EXPECT_EQ(Editor::Instance()->GetStateMachineList().front(), "MovementMachine");
    EXPECT_EQ(Editor::Instance()->GetStateMachineList().back(), "CameraMachine");

    ImGuiContext* context = ImGui::CreateContext();
    ImGui::GetIO().DisplaySize = ImVec2(640, 480);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // There is no render backend to do it, so asking for the pixels is what builds the font atlas
    // that NewFrame expects.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    BrainComponent brain;
    brain.AddMachine(Factory::Instance()->Create<CameraMachine>());
    // Two frames, because ImGui settles a new window's layout in the first one.
    for (int frame = 0; frame < 2; ++frame)
    {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        // Edit draws into the current window, so it must run between Begin and End; false means
        // nothing was changed.
        EXPECT_FALSE(brain.Edit());
        ImGui::End();
        ImGui::Render();
    }
    EXPECT_EQ(brain.GetMachines().size(), 1u);
    ImGui::DestroyContext(context);
}

// Removing through the inspector with real mouse input: the "RemoveState" node is opened first by
// a stand-in frame with the same ids, which also tells where the machine's row lies.
TEST_F(BrainComponentTest, InspectorRemovesTheMachineClickedInTheRemoveList)
{
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(640, 480);
    // No settings file is read or written, so no earlier run can influence the layout.
    io.IniFilename = nullptr;
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    auto begin = [] {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 400));
        ImGui::Begin("Inspector", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
    };
    auto end = [] {
        ImGui::End();
        ImGui::Render();
    };

    Editor::Instance()->BuildStateMachineList();
    BrainComponent brain;
    brain.AddMachine(Factory::Instance()->Create<CameraMachine>());
    brain.AddMachine(Factory::Instance()->Create<GasEnemyMachine>());

    begin();
    // Drawn only to take up the room of the inspector's combo above the node. It stays closed, so
    // there is no EndCombo to call.
    ImGui::BeginCombo("Add State", "x");
    // ImGui remembers an open node by its id, so the node of the same name that Edit draws later
    // is open too.
    ImGui::SetNextItemOpen(true);
    ASSERT_TRUE(ImGui::TreeNode("RemoveState"));
    ImGui::Selectable("CameraMachine");
    ImGui::Selectable("GasEnemyMachine");
    // The rectangle is that of the last item drawn, the GasEnemyMachine row.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImGui::TreePop();
    end();

    // The middle of the row: edges at 60 and 80 would give 70.
    const ImVec2 row((min.x + max.x) / 2, (min.y + max.y) / 2);
    bool changed = false;
    // Frames 0 and 1 only hover, since ImGui finds the hovered window from the layout of the frame
    // before; frame 2 presses the button and frame 3 releases it, which completes the click.
    for (int frame = 0; frame < 4; ++frame)
    {
        io.MousePos = row;
        io.MouseDown[0] = frame == 2;
        begin();
        // Collected over the frames, as only the one in which the click takes effect reports a
        // change. Edit runs in each frame, because |= does not skip its right side.
        changed |= brain.Edit();
        end();
    }
    EXPECT_TRUE(changed);
    // The second row was clicked, so the first machine must be the one left.
    EXPECT_EQ(MachineNames(brain), (std::vector<std::string>{"CameraMachine:CameraMachine"}));
    ImGui::DestroyContext(context);
}
} // namespace
