/*
 * Builds the editor's state machine without a window and steps it by hand. One test pins the list
 * of states and the idle start; the other sends the machine into states that lack their object,
 * list or camera and expects it back in idle. Both share the Editor, Settings and Scene
 * singletons, which the teardown clears and deletes.
 */
#include <gtest/gtest.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Singleton.h"
#include "Editor/Editor.h"
#include "Editor/EditorStateMachine.h"
#include "Engine/Settings.h"
#include "Engine/State.h"
#include "Space/Scene.h"
#include "Support/TempDataDir.h"

namespace
{
// The machine as the editor builds it, without a window (no ImGui frame).
class EditorStateMachineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Factory::Instance()->RegisterAll();
        ASSERT_TRUE(Editor::Instance()->Initialize());
        // Kept because the cases below overwrite the setting.
        mInEditor = Settings::Instance()->mInEditor;
    }
    void TearDown() override
    {
        Settings::Instance()->mInEditor = mInEditor;
        Scene::Instance()->Clear();
        // The next test starts on a machine and a scene of its own.
        DeleteAllSingletons();
    }
    EditorStateMachine* Machine() { return Editor::Instance()->GetStateMachine(); }

    TempDataDir mDir;
    bool mInEditor = false;
};

TEST_F(EditorStateMachineTest, SixStatesWithIdleCurrentFromTheStart)
{
    std::vector<std::string> names;
    for (const State* state : Machine()->GetStates())
        names.push_back(state->GetName());
    // Compares the order as well as the names.
    EXPECT_EQ(names, (std::vector<std::string>{"EditorIdle", "PickObject", "PickMultipleObject", "EditMultipleObjects",
                                               "SelectObjectFromList", "EditSelectedObject"}));
    EXPECT_EQ(Machine()->GetCurrentStateName(), "EditorIdle");
    EXPECT_EQ(Machine()->GetInitialState(), Machine()->GetCurrentState());
    EXPECT_EQ(Machine()->GetNextState(), nullptr);
    EXPECT_EQ(Machine()->GetName(), "EditorStateMachine");
    EXPECT_EQ(Machine()->GetOwner(), nullptr);
}

// States that find nothing left to work on go back to idle instead of reading freed objects or
// an absent camera.
TEST_F(EditorStateMachineTest, StatesWithNothingToWorkOnReturnToIdle)
{
    struct Case
    {
        const char* what;
        const char* state;
        bool inEditor;
    };
    const std::vector<Case> cases = {
        {"a pick in game mode without a \"Camera\"", "PickObject", false},
        {"a pick over nothing", "PickObject", true},
        {"a list whose candidates are gone", "SelectObjectFromList", true},
        {"no picked object", "EditSelectedObject", true},
        {"an empty multi-pick list", "EditMultipleObjects", true},
    };
    // The space exists but holds no objects, so a pick has a scene to search and nothing to find.
    Scene::Instance()->GetOrCreateSpace("Main");
    for (const Case& c : cases)
    {
        // Set for each case, so that the game mode of the first does not carry over to the editor
        // cases.
        Settings::Instance()->mInEditor = c.inEditor;
        Machine()->ChangeStateByName(c.state);
        Machine()->Update();
        // The first Update must have entered the state. Without this stop, a machine that never
        // left idle would pass the check after the second Update, which is the one that has to
        // bring it back.
        ASSERT_EQ(Machine()->GetCurrentStateName(), c.state) << c.what;
        Machine()->Update();
        EXPECT_EQ(Machine()->GetCurrentStateName(), "EditorIdle") << c.what;
        EXPECT_TRUE(Machine()->mCandidates.empty()) << c.what;
    }
}
} // namespace
