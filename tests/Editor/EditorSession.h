#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "Support/EngineFolder.h"

class EditorStateMachine;
class GameObject;
struct ImGuiWindow;
class Space;

// The whole engine started with --editor in a temporary data folder (its start level holds one
// empty "Main" space), on this test's own X server, driven by real X input: the pointer warped
// into the window, buttons and keys through xdotool. One per test process.
class EditorSession : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames at the fixed 60 Hz step.
    void Frames(int count);
    // The pointer to a world point of the editor view (one unit per pixel around the camera);
    // frames run until the input manager sees it there.
    void MoveTo(glm::vec2 world);
    // A button (1 left, 2 middle, 3 right) down or up; frames run until the input manager sees it.
    void Press(int button);
    void Release(int button);
    void Click(int button);
    // A key through xdotool ("ctrl", "Delete"), down or up, seen by the input manager.
    void KeyDown(const std::string& key, int scancode);
    void KeyUp(const std::string& key, int scancode);
    // The window's focus loss as the X server reports it (the server's own never reach a test).
    static void PushFocusLoss();
    // Moves over the window until ImGui hovers the item, then clicks it; false when never hovered.
    bool ClickItem(ImGuiWindow* window, unsigned itemId);

    // An object of "Main" (or the space) with a transform at that centre and size.
    GameObject* MakeObject(const std::string& objectName, glm::vec2 centre, glm::vec2 size, Space* space = nullptr);
    std::string StateName() const;
    EditorStateMachine* Machine() const;

    EngineFolder mFolder{R"({"spaces": [{"name": "Main", "mUID": 1}]})"};
    TempDataDir& mDir = mFolder.Dir();
};
