/*
 * Keeps a world and a local set of position, scale and angle in step. World setters store the
 * world value and derive the local one by undoing the parent's, while local setters and the
 * inspector change only the local one, which RecomputeWorld later composes with the parent's
 * world. Parents must therefore be recomputed before their children. A move of the world position
 * lists the transform once with its object's space, directly or through a per-thread list.
 * UpdateGridPlace then stores the truncated position on the object and files it anew if it left
 * its cells.
 */
#include "Engine/TransformComponent.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/Changer.h"
#include "Editor/Gizmo.h"
#include "Engine/InputManager.h"
#include "Physics/Collider.h"
#include "Space/Space.h"

namespace
{
// An axis with scale 0 gives 0: 10 over scale 4 is 2.5, 10 over scale 0 is 0.
glm::vec3 DivideByScale(const glm::vec3& v, const glm::vec3& scale)
{
    return {v.x * SafeInverse(scale.x), v.y * SafeInverse(scale.y), v.z * SafeInverse(scale.z)};
}
} // namespace

void TransformComponent::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    nlohmann::json& world = j["world_transform"];
    world["Position"] = {static_cast<double>(mWorld.mPosition.x), static_cast<double>(mWorld.mPosition.y),
                         static_cast<double>(mWorld.mPosition.z)};
    world["Scale"] = {static_cast<double>(mWorld.mScale.x), static_cast<double>(mWorld.mScale.y)};
    world["Orientation"] = static_cast<double>(mWorld.mAngle);
}

void TransformComponent::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    if (!j.is_object())
        return;
    auto world = j.find("world_transform");
    if (world == j.end() || !world->is_object())
        return;
    if (auto it = world->find("Position"); it != world->end() && it->is_array() && it->size() >= 3)
    {
        const glm::vec3 p((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
        // Local and world get the same numbers, which is right only without a parent. SetParent
        // derives the local ones afterwards; SetParentPointer does not.
        mLocal.mPosition = mWorld.mPosition = p;
        NoteMoved();
    }
    if (auto it = world->find("Scale"); it != world->end() && it->is_array() && it->size() >= 2)
    {
        mLocal.mScale.x = mWorld.mScale.x = (*it)[0].get<float>();
        mLocal.mScale.y = mWorld.mScale.y = (*it)[1].get<float>();
    }
    if (auto it = world->find("Orientation"); it != world->end())
        mLocal.mAngle = mWorld.mAngle = it->get<float>();
}

TransformComponent::~TransformComponent()
{
    // The space's list holds a plain pointer to this transform, which would dangle after
    // destruction.
    if (mListedAsMovedIn)
        mListedAsMovedIn->ForgetMovedTransform(this);
}

namespace
{
// One per thread, so threads can collect moves side by side without sharing a list. Null means
// moves go straight to the space.
thread_local std::vector<TransformComponent*>* tMovesInto = nullptr;
} // namespace

void TransformComponent::NoteMovesInto(std::vector<TransformComponent*>* list)
{
    tMovesInto = list;
}

// Each entry in the range needs a non-null mListedAsMovedIn, which NoteFirstMove sets before it
// adds to the list.
void TransformComponent::HandOverMoves(const std::vector<TransformComponent*>& moved, size_t begin, size_t end)
{
    // Each transform's space is read from the transform: asked for a few ahead.
    constexpr size_t kAhead = 8;
    for (size_t i = begin; i < end; ++i)
    {
        // Tested against end, so the look-ahead stays inside the range: for 0 to 20 the last
        // prefetch happens at i = 11.
        if (i + kAhead < end)
            __builtin_prefetch(&moved[i + kAhead]->mListedAsMovedIn);
        moved[i]->mListedAsMovedIn->NoteMovedTransform(moved[i]);
    }
}

void TransformComponent::NoteFirstMove()
{
    // Nothing is marked without a space, so a later move tries again once the object is in one.
    if (!mOwner || !mOwner->GetSpace())
        return;
    mListedAsMovedIn = mOwner->GetSpace();
    if (tMovesInto)
        tMovesInto->push_back(this);
    else
        mListedAsMovedIn->NoteMovedTransform(this);
}

void TransformComponent::SetWorldPosition(const glm::vec3& position)
{
    mWorld.mPosition = position;
    NoteMoved();
    if (!mParent)
    {
        mLocal.mPosition = position;
        return;
    }
    // With the parent at x 10, scale 2 and no turn, world x 16 becomes local (16 - 10) / 2 = 3.
    // The z is carried over as given, not made relative to the parent.
    const glm::vec4 local = mParent->mWorld.GetInverseMatrix() * glm::vec4(position, 1.0f);
    mLocal.mPosition = {local.x, local.y, position.z};
}

void TransformComponent::SetWorldScale(const glm::vec2& scale)
{
    if (scale.x >= 0.0f)
        mWorld.mScale.x = scale.x;
    if (scale.y >= 0.0f)
        mWorld.mScale.y = scale.y;
    mWorld.mScale.z = 1.0f;
    // Divides the whole stored scale, including an axis that was just skipped: (-1, 6) on a world
    // scale of (4, 4) under a parent of scale 2 gives world (4, 6) and local (2, 3).
    mLocal.mScale = mParent ? DivideByScale(mWorld.mScale, mParent->mWorld.mScale) : mWorld.mScale;
    mLocal.mScale.z = 1.0f;
}

void TransformComponent::SetWorldAngle(float angle)
{
    mWorld.mAngle = angle;
    mLocal.mAngle = mParent ? angle - mParent->mWorld.mAngle : angle;
}

// Works from the local scale, so it already shows local edits that the stored world scale lacks
// until the next recompute.
glm::vec3 TransformComponent::GetComputedWorldScale() const
{
    if (!mParent)
        return {mLocal.mScale.x, mLocal.mScale.y, 1.0f};
    return {mLocal.mScale.x * mParent->mWorld.mScale.x, mLocal.mScale.y * mParent->mWorld.mScale.y, 1.0f};
}

float TransformComponent::GetComputedWorldAngle() const
{
    return mParent ? mParent->mWorld.mAngle + mLocal.mAngle : mLocal.mAngle;
}

// Converts length only: the offset runs along the parent's own axes, and its angle is not undone.
// Under a parent of scale 2, an offset of 10 is stored as 5.
void TransformComponent::SetLocalPosition(const glm::vec3& offset)
{
    mLocal.mPosition = mParent ? DivideByScale(offset, mParent->mWorld.mScale) : offset;
}

glm::vec3 TransformComponent::GetScaledLocalPosition() const
{
    if (!mParent)
        return mLocal.mPosition;
    return {mLocal.mPosition.x * mParent->mWorld.mScale.x, mLocal.mPosition.y * mParent->mWorld.mScale.y,
            mLocal.mPosition.z};
}

void TransformComponent::SetLocalScaleFromWorld(const glm::vec2& scale)
{
    const glm::vec3 parentScale = mParent ? mParent->mWorld.mScale : glm::vec3(1.0f);
    if (scale.x >= 0.0f)
        mLocal.mScale.x = scale.x * SafeInverse(parentScale.x);
    if (scale.y >= 0.0f)
        mLocal.mScale.y = scale.y * SafeInverse(parentScale.y);
    mLocal.mScale.z = 1.0f;
}

void TransformComponent::SetParent(TransformComponent* parent)
{
    // Must come first, because the setters below derive the local values from the new parent.
    mParent = parent;
    SetWorldPosition(glm::vec3(mWorld.mPosition));
    SetWorldScale({mWorld.mScale.x, mWorld.mScale.y});
    mLocal.mAngle = parent ? mWorld.mAngle - parent->mWorld.mAngle : mWorld.mAngle;
}

void TransformComponent::RecomputeWorld()
{
    // Taken before the overwrite, since only a changed position is reported; a new scale or angle
    // alone does not list the transform. Under a parent the composed z is 0, so a nonzero old z
    // also counts as a move.
    const glm::vec3 before = mWorld.mPosition;
    mWorld = mParent ? TransformData::Compose(mParent->mWorld, mLocal) : mLocal;
    if (mWorld.mPosition != before)
        NoteMoved();
}

void TransformComponent::RefreshWorldTransform()
{
    RecomputeWorld();
    if (!mOwner)
        return;
    if (auto* collider = mOwner->GetComponent<Collider>())
    {
        TransformComponent& own = collider->mTransform;
        // A collider transform without a parent is attached here on first refresh; one that has a
        // parent keeps it. It is recomputed after this transform because it composes with the
        // world values just made.
        if (!own.mParent)
            own.mParent = this;
        own.RecomputeWorld();
    }
}

void TransformComponent::Initialize()
{
    if (!mOwner)
        return;
    mOwner->mGridX = static_cast<int32_t>(mWorld.mPosition.x);
    mOwner->mGridY = static_cast<int32_t>(mWorld.mPosition.y);
    int32_t extentX = static_cast<int32_t>(mWorld.mScale.x);
    int32_t extentY = static_cast<int32_t>(mWorld.mScale.y);
    if (auto* collider = mOwner->GetComponent<Collider>())
    {
        TransformComponent& own = collider->mTransform;
        // Needed before the comparisons: it attaches the collider's transform if necessary and
        // brings its world values up to date.
        RefreshWorldTransform();
        // Each axis takes the larger extent on its own. With widths 50 and 81.5, extentX is 81 and
        // the half width 40, as both the cast and the division drop the fraction.
        if (own.mWorld.mScale.x > mWorld.mScale.x)
            extentX = static_cast<int32_t>(own.mWorld.mScale.x);
        if (own.mWorld.mScale.y > mWorld.mScale.y)
            extentY = static_cast<int32_t>(own.mWorld.mScale.y);
        if (own.mWorld.mPosition.x != mWorld.mPosition.x || own.mWorld.mPosition.y != mWorld.mPosition.y)
        {
            mOwner->mColliderOffset = true;
            mOwner->mColliderCenterX = static_cast<int32_t>(own.mWorld.mPosition.x);
            mOwner->mColliderCenterY = static_cast<int32_t>(own.mWorld.mPosition.y);
        }
    }
    mOwner->mHalfWidth = extentX / 2;
    mOwner->mHalfHeight = extentY / 2;
}

void TransformComponent::Update()
{
    UpdateGridPlace();
}

bool TransformComponent::UpdateGridPlace()
{
    return TakeGridPlace(FindGridPlace());
}

TransformComponent::GridPlace TransformComponent::FindGridPlace() const
{
    // With partitioning on in its space, an object that left its grid cells is put in again.
    GridPlace place;
    place.mOwner = mOwner;
    // An object without cells has not been filed in the grid, so there is nothing to move; the
    // result keeps mPlaced false.
    if (!mOwner || mOwner->IsDeleted() || mOwner->mPartitionCells.empty())
        return place;
    const Space* space = mOwner->GetSpace();
    if (!space || !space->mSpacePartitioningEnabled)
        return place;
    place.mPlaced = true;
    // The cast truncates toward zero (-3.7 becomes -3), and the cell test uses these whole
    // numbers, not the exact position.
    place.mX = static_cast<int32_t>(mWorld.mPosition.x);
    place.mY = static_cast<int32_t>(mWorld.mPosition.y);
    place.mOutside = mOwner->IsOutsideItsCells(place.mX, place.mY);
    return place;
}

bool TransformComponent::TakeGridPlace(const GridPlace& place)
{
    // The owner as found: a shared walk takes places without reading the transforms again.
    if (!place.mPlaced)
        return false;
    GameObject* owner = place.mOwner;
    owner->mGridX = place.mX;
    owner->mGridY = place.mY;
    if (place.mOutside)
    {
        // Old cells are left before the insertion, so the object is not filed in both places. The
        // space is non-null here because FindGridPlace sets mPlaced only after finding one; the
        // owner must stay in it between the two steps.
        owner->LeavePartitionCells();
        owner->GetSpace()->InsertIntoGrid(owner);
    }
    return true;
}

void TransformComponent::CopyFrom(const TransformComponent& other)
{
    // Going through the setters derives the local values against this transform's own parent, not
    // the other's.
    SetWorldScale({other.mWorld.mScale.x, other.mWorld.mScale.y});
    SetWorldAngle(other.mWorld.mAngle);
}

IComp* TransformComponent::CloneComponent() const
{
    TransformComponent* copy = Factory::Instance()->Create<TransformComponent>();
    copy->CopyFrom(*this);
    return copy;
}

// Edits local values only, so the world ones follow at the next refresh. Gives true in the frame a
// field is released after a change; gizmo drags are not part of that result.
bool TransformComponent::Edit()
{
    bool ended = false;

    ImGui::TextUnformatted("Position");
    // The X and Y labels appear again under Scale; the pushed ID keeps the two sets of fields
    // apart for ImGui.
    ImGui::PushID("Position");
    ImGui::Columns(3, "Position", false);
    glm::vec3 position = GetScaledLocalPosition();
    const char* axes[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i)
    {
        ImGui::DragFloat(axes[i], &position[i], 1.0f, 0.0f, 0.0f, "%.3f");
        ended |= ImGui::IsItemDeactivatedAfterEdit();
        ImGui::NextColumn();
    }
    SetLocalPosition(position);
    ImGui::Columns(1);
    ImGui::PopID();

    ImGui::TextUnformatted("Scale");
    ImGui::PushID("Scale");
    ImGui::Columns(2, "Scale", false);
    glm::vec3 scale = GetComputedWorldScale();
    for (int i = 0; i < 2; ++i)
    {
        // The range limits dragging, but a typed value can pass it; the setter below then ignores
        // a negative one.
        ImGui::DragFloat(axes[i], &scale[i], 1.0f, 0.0f, 100000.0f, "%.3f");
        ended |= ImGui::IsItemDeactivatedAfterEdit();
        ImGui::NextColumn();
    }
    SetLocalScaleFromWorld({scale.x, scale.y});
    ImGui::Columns(1);
    ImGui::PopID();

    ImGui::SliderFloat("Rotation", &mLocal.mAngle, -3.1415f, 3.1415f, "%.3f");
    ended |= ImGui::IsItemDeactivatedAfterEdit();

    if (Gizmo::Get().TryTake(Gizmo::kOwnerTransform))
        mGizmoChanged |= EditGizmo();
    // The flag gathers changes over all frames of a drag, so the whole drag is recorded once, on
    // release, and a press that changed nothing is not recorded.
    if (mGizmoChanged && InputManager::Instance()->IsMouseReleased(3))
    {
        Changer::Instance()->Record(mOwner, kObjectEdited);
        mGizmoChanged = false;
    }
    return ended;
}
