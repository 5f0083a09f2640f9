#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class EditorStateMachine;
class GameObject;

// The in-game editor: its ImGui set-up and frame, selection and lists. Its windows come with the
// editor's own work.
class Editor : public IBase, public Singleton<Editor>
{
    VORLUNE_TYPE(Editor, "IBase")
    friend Singleton<Editor>;

public:
    static constexpr const char* kPickedBeforePath = "./data/temp/picked_obj_before.json";

    ~Editor() override;

    // ImGui with its SDL and OpenGL back ends on the window's context, the editor's lists; true.
    bool Initialize();
    // Starts the ImGui frame (drawn by the render manager), runs the editor's machine.
    void Update();
    // Ends ImGui and its back ends; runs while the GL context still exists.
    void Shutdown();
    // True between Update's new ImGui frame and the render manager drawing it.
    bool HasFrame() const { return mFrameStarted; }
    // Draws the ImGui frame that Update started, if any.
    void RenderFrame();

    // Writes the object's JSON to kPickedBeforePath, picks it and keeps it as the selection.
    void SelectObject(GameObject* object);
    EditorStateMachine* GetStateMachine() { return mStateMachine.get(); }
    GameObject* GetSelectedObject() const { return mSelected; }
    // The state-machine classes the brain inspector's "Add State" offers, from their registry records.
    void BuildStateMachineList();
    const std::vector<std::string>& GetStateMachineList() const { return mStateMachineList; }

private:
    Editor();

    std::unique_ptr<EditorStateMachine> mStateMachine;
    GameObject* mSelected = nullptr;
    bool mImGuiReady = false;
    bool mFrameStarted = false;
    std::vector<std::string> mStateMachineList;
};
