#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class EditorStateMachine;
class GameObject;

// The in-game editor. Only what the object model calls is here; its frame and windows come with
// the editor's work.
class Editor : public IBase, public Singleton<Editor>
{
    VORLUNE_TYPE(Editor, "IBase")
    friend Singleton<Editor>;

public:
    static constexpr const char* kPickedBeforePath = "./data/temp/picked_obj_before.json";

    ~Editor() override;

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
    std::vector<std::string> mStateMachineList;
};
