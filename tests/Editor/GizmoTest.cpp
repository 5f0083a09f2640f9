#include <cmath>

#include <SDL2/SDL_scancode.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "Core/GameObject.h"
#include "Editor/Changer.h"
#include "Editor/Editor.h"
#include "Editor/EditorSession.h"
#include "Editor/EditorStateMachine.h"
#include "Editor/Gizmo.h"
#include "Engine/TransformComponent.h"
#include "Support/ExpectNear.h"

namespace
{
// The picked object's inspector with its transform open, so the transform drives the gizmo.
class GizmoTest : public EditorSession
{
protected:
    void Inspect(GameObject* object)
    {
        Editor::Instance()->SelectObject(object);
        Machine()->ChangeStateByName("EditSelectedObject");
        Frames(2);
        ImGuiWindow* inspector = ImGui::FindWindowByName("Game Object Inspector");
        ASSERT_NE(inspector, nullptr);
        inspector->StateStorage.SetInt(inspector->GetID("TransformComponent"), 1);
        Frames(2);
    }
    // A right-button drag from one world point by a delta, the left Ctrl held when asked.
    void Drag(glm::vec2 from, glm::vec2 delta, bool ctrl)
    {
        MoveTo(from);
        if (ctrl)
            KeyDown("ctrl", SDL_SCANCODE_LCTRL);
        Press(3);
        Frames(3);
        MoveTo(from + delta);
        Frames(2);
        Release(3);
        if (ctrl)
            KeyUp("ctrl", SDL_SCANCODE_LCTRL);
        Frames(2);
    }
};

TEST_F(GizmoTest, HandlesScaleAlongTheirAxesAndTheBodyMoves)
{
    struct Case
    {
        const char* what;
        glm::vec3 Gizmo::*handle; // null: start at from
        glm::vec2 from;
        glm::vec2 delta;
        bool ctrl;
        glm::vec2 scale;
        glm::vec2 position;
    };
    const std::vector<Case> cases = {
        {"x handle out along the axis widens by twice", &Gizmo::mXHandle, {}, {10, 0}, false, {120, 50}, {0, 0}},
        {"x handle straight up changes nothing", &Gizmo::mXHandle, {}, {0, 20}, false, {100, 50}, {0, 0}},
        {"y handle up", &Gizmo::mYHandle, {}, {0, 10}, false, {100, 70}, {0, 0}},
        {"the corner keeps the ratio", &Gizmo::mCornerHandle, {}, {0, 10}, false, {140, 70}, {0, 0}},
        {"the body follows the mouse", nullptr, {10, 5}, {30, 0}, false, {100, 50}, {40, 5}},
        {"Ctrl moves from a press outside", nullptr, {300, 200}, {10, 0}, true, {100, 50}, {310, 200}},
    };
    GameObject* box = MakeObject("Box", {0, 0}, {100, 50});
    auto* transform = box->GetComponent<TransformComponent>();
    Inspect(box);
    Changer* journal = Changer::Instance();
    for (const Case& c : cases)
    {
        transform->SetWorldPosition({0, 0, 0});
        transform->SetWorldScale({100, 50});
        Frames(2);
        const int32_t recordsBefore = journal->mCount;
        const glm::vec2 from = c.handle ? glm::vec2(Gizmo::Get().*c.handle) : c.from;
        Drag(from, c.delta, c.ctrl);
        ExpectNear(glm::vec2(transform->GetWorldScale()), c.scale, c.what, 1e-3f);
        ExpectNear(glm::vec2(transform->GetWorldPosition()), c.position, c.what, 1e-3f);
        EXPECT_EQ(journal->mCount, recordsBefore + 1) << c.what << ": the release journals the drag";
        EXPECT_TRUE(mDir.Exists("data/temp/" + std::to_string(box->GetUID()) + "_" + std::to_string(recordsBefore) +
                                ".json"))
            << c.what;
        EXPECT_EQ(Gizmo::Get().mMode, Gizmo::kNone) << c.what;
    }
}

TEST_F(GizmoTest, RotatingUnderATurnedParentStoresTheLocalAngle)
{
    GameObject* parent = MakeObject("Parent", {0, 0}, {1, 1});
    parent->GetComponent<TransformComponent>()->SetWorldAngle(0.5f);
    GameObject* child = MakeObject("Child", {0, 0}, {100, 50});
    parent->AddChild(child);
    auto* transform = child->GetComponent<TransformComponent>();
    Inspect(child);
    const glm::vec2 handle(Gizmo::Get().mRotationHandle);
    const glm::vec2 target = 100.0f * glm::vec2(std::cos(1.0f), std::sin(1.0f));
    Drag(handle, target - handle, false);
    // The pointer lands on whole pixels: the angle is within a hundredth of a radian.
    EXPECT_NEAR(transform->GetWorldAngle(), 1.0f, 0.01f);
    EXPECT_NEAR(transform->GetLocal().mAngle, transform->GetWorldAngle() - 0.5f, 1e-5f);
}

// A mode left set while the button is up (its release came in a frame no inspector drove the
// gizmo) stays until a call sees a release: the next press grabs no handle, and its release ends
// the mode, so the press after it grabs again.
TEST_F(GizmoTest, AModeLeftSetEndsOnTheNextRelease)
{
    GameObject* box = MakeObject("Box", {0, 0}, {100, 50});
    auto* transform = box->GetComponent<TransformComponent>();
    Inspect(box);
    Gizmo::Get().mMode = Gizmo::kRotate;
    Frames(2);
    EXPECT_EQ(Gizmo::Get().mMode, Gizmo::kRotate) << "no release edge, no reset";

    Drag(glm::vec2(Gizmo::Get().mXHandle), {10, 0}, false);
    ExpectNear(glm::vec2(transform->GetWorldScale()), {100, 50}, "the press grabbed no handle", 1e-3f);
    EXPECT_EQ(Gizmo::Get().mMode, Gizmo::kNone) << "the release ends the mode";

    transform->SetWorldAngle(0.0f);
    Frames(2);
    Drag(glm::vec2(Gizmo::Get().mXHandle), {10, 0}, false);
    ExpectNear(glm::vec2(transform->GetWorldScale()), {120, 50}, "scaled by the x handle", 1e-3f);
    ExpectNear(glm::vec2(transform->GetWorldPosition()), {0, 0}, "not moved", 1e-3f);
}
} // namespace
