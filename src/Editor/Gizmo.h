#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// The one transform gizmo of the program: what the right button grabbed, where the handles were
// drawn, and which inspector drives it. Its operations are TransformComponent's DrawGizmo,
// PickGizmoHandle, DragGizmo and EditGizmo.
class Gizmo
{
public:
    // Owner tokens: which inspector drives the gizmo in a frame.
    static constexpr int kOwnerTransform = 0;
    static constexpr int kOwnerCollider = 1;
    static constexpr int kOwnerFree = 2;

    enum Mode
    {
        kNone = 0,
        kScaleX = 1,
        kScaleY = 2,
        kScaleBoth = 3,
        kMove = 4,
        kRotate = 5,
    };

    // Handle sizes in window pixels.
    static constexpr int kHandleLong = 10;
    static constexpr int kHandleShort = 5;
    static constexpr int kRotationRadius = 5;
    // World units between the top edge and the rotation handle.
    static constexpr float kRotationOffset = 15.0f;

    static Gizmo& Get();

    // The inspector of that token may drive the gizmo this frame: it is free, and nobody else drove
    // it in the last frame. Taking it marks it as driven by the token.
    bool TryTake(int owner);
    // The object inspector's end of frame: whoever drove the gizmo keeps it in the next frame.
    void EndInspectorFrame();
    // n window pixels in world units of the editor view, never below 1 (0 without a window width).
    static float HandleUnits(int pixels);

    int mMode = kNone;
    glm::vec3 mXHandle{0.0f};
    glm::vec3 mYHandle{0.0f};
    glm::vec3 mCornerHandle{0.0f};
    glm::vec3 mRotationHandle{0.0f};
    // Mouse world point at the press of a scale or rotate drag, and the scale then (x, y, 1).
    glm::vec2 mPressPoint{0.0f};
    glm::vec3 mScaleAtPress{1.0f};
    int mCurrentOwner = kOwnerFree;
    int mPreviousOwner = kOwnerFree;
};
