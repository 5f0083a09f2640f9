/*
 * Draws the transform's handles, finds which one a right press hit, and turns the drag into a new
 * world scale, position or angle. EditGizmo runs these three steps in that order for one frame,
 * passing state through the single Gizmo object: drawing stores the handle positions, picking
 * tests the mouse against them and sets the mode, and dragging reads the mode with the press
 * values. The owner tokens keep two inspectors from driving that shared state in the same frame.
 */
#include "Editor/Gizmo.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_scancode.h>
#include <glm/geometric.hpp>

#include "Editor/Editor.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Physics/ShapeTests.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kRight = 3;

glm::vec2 AxisX(float angle)
{
    return {std::cos(angle), std::sin(angle)};
}

glm::vec2 AxisY(float angle)
{
    return {-std::sin(angle), std::cos(angle)};
}
} // namespace

Gizmo& Gizmo::Get()
{
    static Gizmo gizmo;
    return gizmo;
}

bool Gizmo::TryTake(int owner)
{
    // A second request in one frame is refused, even from the same token. If the transform (0)
    // drove the last frame, the collider (1) is refused until a frame passes in which nobody takes
    // the gizmo.
    if (mCurrentOwner != kOwnerFree || (mPreviousOwner != owner && mPreviousOwner != kOwnerFree))
        return false;
    mCurrentOwner = owner;
    return true;
}

void Gizmo::EndInspectorFrame()
{
    mPreviousOwner = mCurrentOwner;
    mCurrentOwner = kOwnerFree;
}

float Gizmo::HandleUnits(int pixels)
{
    const float size = Editor::PixelSize();
    if (size <= 0.0f)
        return 0.0f;
    // Whole units as the debug boxes take them, and at least one so a close zoom keeps them.
    return std::max(1.0f, std::trunc(static_cast<float>(pixels) * size));
}

// --- the transform's gizmo operations -------------------------------------------------------------

void TransformComponent::DrawGizmo()
{
    Space* first = Scene::Instance()->GetFirstSpace();
    if (!first || Editor::PixelSize() <= 0.0f)
        return;
    Gizmo& gizmo = Gizmo::Get();
    const glm::vec3& c = mWorld.mPosition;
    const float w = mWorld.mScale.x, h = mWorld.mScale.y, angle = mWorld.mAngle;
    const glm::vec2 x = AxisX(angle), y = AxisY(angle);
    const glm::vec2 centre(c);
    // Stored even when no button is down, because the next pick tests the mouse against these
    // points.
    gizmo.mCornerHandle = {centre + x * (w * 0.5f) + y * (h * 0.5f), c.z};
    gizmo.mXHandle = {centre + x * (w * 0.5f), c.z};
    gizmo.mYHandle = {centre + y * (h * 0.5f), c.z};
    gizmo.mRotationHandle = {centre + y * (h * 0.5f + Gizmo::kRotationOffset), c.z};

    const int32_t shortSide = EditorWholeUnits(Gizmo::HandleUnits(Gizmo::kHandleShort));
    const int32_t longSide = EditorWholeUnits(Gizmo::HandleUnits(Gizmo::kHandleLong));
    DrawOutline(*first, c, {w, h}, angle, kRed);
    first->DrawDebugBox(gizmo.mCornerHandle, longSide, longSide, kWhite, angle);
    first->DrawDebugBox(gizmo.mXHandle, shortSide, longSide, kWhite, angle);
    first->DrawDebugBox(gizmo.mYHandle, longSide, shortSide, kWhite, angle);
    first->DrawDebugCircle(gizmo.mRotationHandle, Gizmo::HandleUnits(Gizmo::kRotationRadius), kWhite);
}

void TransformComponent::PickGizmoHandle()
{
    Gizmo& gizmo = Gizmo::Get();
    const InputManager* input = InputManager::Instance();
    // The mode ends on the release edge only. A release that came in a frame nobody drove the
    // gizmo leaves the mode set: the next press is then ignored and its release ends the mode.
    if (input->IsMouseReleased(kRight))
    {
        gizmo.mMode = Gizmo::kNone;
        return;
    }
    if (!input->IsMousePressed(kRight) || gizmo.mMode != Gizmo::kNone || Editor::PixelSize() <= 0.0f)
        return;
    const glm::vec2 p = Editor::MouseWorldPoint();
    const float angle = mWorld.mAngle;
    const float shortSide = Gizmo::HandleUnits(Gizmo::kHandleShort);
    const float longSide = Gizmo::HandleUnits(Gizmo::kHandleLong);
    // The first hit wins. The scale handles are centred on the box's edge and overlap its inside,
    // so they are tested before the body; otherwise a press there would move the object. Left Ctrl
    // starts a move from anywhere.
    if (glm::distance(p, glm::vec2(gizmo.mRotationHandle)) <= Gizmo::HandleUnits(Gizmo::kRotationRadius))
        gizmo.mMode = Gizmo::kRotate;
    else if (IsPointInOrientedBox(p, gizmo.mXHandle, shortSide, longSide, angle))
        gizmo.mMode = Gizmo::kScaleX;
    else if (IsPointInOrientedBox(p, gizmo.mYHandle, longSide, shortSide, angle))
        gizmo.mMode = Gizmo::kScaleY;
    else if (IsPointInOrientedBox(p, gizmo.mCornerHandle, longSide, longSide, angle))
        gizmo.mMode = Gizmo::kScaleBoth;
    else if (IsPointInOrientedBox(p, mWorld.mPosition, mWorld.mScale.x, mWorld.mScale.y, angle) ||
             input->IsKeyHeld(SDL_SCANCODE_LCTRL))
        gizmo.mMode = Gizmo::kMove;
    // A move needs no press values, since the drag puts the object's position at the mouse point.
    if (gizmo.mMode == Gizmo::kNone || gizmo.mMode == Gizmo::kMove)
        return;
    gizmo.mPressPoint = p;
    if (gizmo.mMode != Gizmo::kRotate)
        gizmo.mScaleAtPress = {GetComputedWorldScale().x, GetComputedWorldScale().y, 1.0f};
}

bool TransformComponent::DragGizmo()
{
    Gizmo& gizmo = Gizmo::Get();
    if (!InputManager::Instance()->IsMouseHeld(kRight) || gizmo.mMode == Gizmo::kNone)
        return false;
    const glm::vec2 p = Editor::MouseWorldPoint();
    const glm::vec2 d = p - gizmo.mPressPoint;
    const glm::vec3& atPress = gizmo.mScaleAtPress;
    switch (gizmo.mMode)
    {
    // Scales are computed from the press values, so repeated frames don't add up. The handle lies
    // half a width from the centre, hence the factor 2: a width of 40 dragged 5 units along the
    // axis becomes 50.
    case Gizmo::kScaleX:
        SetWorldScale({atPress.x + 2.0f * glm::dot(d, AxisX(mWorld.mAngle)), atPress.y});
        break;
    case Gizmo::kScaleY:
        SetWorldScale({atPress.x, atPress.y + 2.0f * glm::dot(d, AxisY(mWorld.mAngle))});
        break;
    case Gizmo::kScaleBoth:
    {
        // Vertical mouse travel drives both sides and keeps their proportion: from 40 by 20, a dy
        // of 5 gives a ratio of 2 and a result of 60 by 30. A zero height skips the division.
        const float dy = p.y - gizmo.mPressPoint.y;
        const float ratio = atPress.y != 0.0f ? atPress.x / atPress.y : atPress.x;
        SetWorldScale({atPress.x + 2.0f * dy * ratio, atPress.y + 2.0f * dy});
        break;
    }
    case Gizmo::kMove:
        SetWorldPosition({p.x, p.y, mWorld.mPosition.z});
        break;
    case Gizmo::kRotate:
        SetWorldAngle(std::atan2(p.y - mWorld.mPosition.y, p.x - mWorld.mPosition.x));
        break;
    default:
        return false;
    }
    return true;
}

bool TransformComponent::EditGizmo()
{
    DrawGizmo();
    PickGizmoHandle();
    return DragGizmo();
}
