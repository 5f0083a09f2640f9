#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Core/IBase.h"
#include "Core/Singleton.h"
#include "Editor/Changer.h"

class EditorStateMachine;
class GameObject;
class Space;

// The in-game editor: its ImGui set-up and frame, the picking machine, the class-name lists of its
// combos, the grid and collider outlines and the autosave. Main thread only.
class Editor : public IBase, public Singleton<Editor>
{
    VORLUNE_TYPE(Editor, "IBase")
    friend Singleton<Editor>;

public:
    static constexpr const char* kPickedBeforePath = Changer::kPickedBeforePath;
    static constexpr float kAutosaveInterval = 15.0f;
    // Spaces drawn at this Order or above (menus, HUD) get no grid.
    static constexpr int32_t kGridOrderLimit = 500;
    static constexpr float kGridDepth = -480.0f;
    static constexpr int32_t kGridLineLength = 100000;

    ~Editor() override;

    // The name lists, the combo arrays, the machine's states and, with a window, ImGui with its SDL
    // and OpenGL back ends. Always true.
    bool Initialize();
    // Starts the ImGui frame (drawn by the render manager), the menu bar and console unless
    // launched as game, the picking machine, the editor's windows and grid in editor mode, the
    // collider outlines when asked for.
    void Update();
    // Every frame: adds the frame time; in editor mode saves the level and the collision tables
    // once 15 s have gone by.
    void Autosave();
    // Ends ImGui and its back ends (while the GL context exists) and frees the combo arrays.
    void Shutdown();
    // True between Update's new ImGui frame and the render manager drawing it.
    bool HasFrame() const { return mFrameStarted; }
    // Draws the ImGui frame that Update started, if any.
    void RenderFrame();

    // Writes the object's snapshot (JSON null for none), picks it and keeps it as the selection.
    GameObject* SelectObject(GameObject* object);
    GameObject* GetSelectedObject() const { return mSelected; }
    EditorStateMachine* GetStateMachine() { return mStateMachine.get(); }

    // The grid into the last space drawn below Order 500: GridSize apart, from -500 to 500 sizes,
    // until the space's line batch is full. Nothing for a size of 0 or less.
    void DrawVisualGrid();
    // Every collider's outline: red, blue when its object is disabled.
    void DrawColliders();

    // The state-machine and component classes offered by the "Add State" and "AddComponent" combos.
    void BuildStateMachineList();
    void BuildComponentList();
    const std::vector<std::string>& GetStateMachineList() const { return mStateMachineList; }
    const std::vector<std::string>& GetComponentList() const { return mComponentList; }

    // An object (or space) is about to be freed: the editor and its windows let go of it.
    static void ForgetObject(const GameObject* object);
    static void ForgetSpace(const Space* space);

    // The mouse in world units through the editor camera.
    static glm::vec2 MouseWorldPoint();
    // World units per window pixel in the editor view; 0 for a window without width.
    static float PixelSize();

    float mAutosaveTimer = 0.0f;
    // Where the "Archetypes Menu" adds objects.
    Space* mArchetypeTarget = nullptr;
    bool mShowColliders = false;

private:
    Editor();

    std::unique_ptr<EditorStateMachine> mStateMachine;
    GameObject* mSelected = nullptr;
    bool mImGuiReady = false;
    bool mFrameStarted = false;
    std::vector<std::string> mStateMachineList;
    std::vector<std::string> mComponentList;
};

// Toward zero, held inside the 32-bit range (NaN gives 0): sizes handed to the debug boxes.
int32_t EditorWholeUnits(float value);
// A rectangle of that centre, size (cut to whole units) and turn in the space's debug lines.
void DrawOutline(Space& target, const glm::vec3& centre, const glm::vec2& size, float angle, const glm::vec4& colour);
