/*
 * Keeps an object's collision shape placed in the world and registered with the collision system.
 * Values loaded from JSON or copied from another collider are plain data until Initialize ties
 * them to an owner: it hangs the shape's transform below the owner's, finds the body and only then
 * registers. From there the collision system drives Update, which refreshes the world values that
 * the pair tests and the debug outline read. Edit changes the same fields from the inspector,
 * while Shutdown and the destructor both take the collider out of the system's lists and end its
 * contacts.
 */
#include "Physics/Collider.h"

#include <cmath>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/CollisionGroupUpdated.h"
#include "Core/EventDispatcher.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/DragColumns.h"
#include "Editor/Gizmo.h"
#include "Engine/Console.h"
#include "Engine/InputManager.h"
#include "Engine/Settings.h"
#include "Physics/CollisionSystem.h"
#include "Physics/CollisionTable.h"
#include "Physics/RigidBody.h"
#include "Space/Space.h"

namespace
{
constexpr int kRightMouseButton = 3;

nlohmann::json TransformJson(const TransformData& data)
{
    nlohmann::json j = nlohmann::json::object();
    // Widening a float to double is exact, so a finite value read back as float is the one that
    // was saved.
    j["Position"] = {static_cast<double>(data.mPosition.x), static_cast<double>(data.mPosition.y),
                     static_cast<double>(data.mPosition.z)};
    j["Scale"] = {static_cast<double>(data.mScale.x), static_cast<double>(data.mScale.y)};
    j["Orientation"] = static_cast<double>(data.mAngle);
    return j;
}

// Scale z is neither written nor read; short arrays are left out.
void ReadTransform(const nlohmann::json& j, const char* key, TransformData& data)
{
    // A missing key, or one that holds no object, leaves the caller's values standing, so older or
    // partial data keeps what the collider already has.
    auto it = j.find(key);
    if (it == j.end() || !it->is_object())
        return;
    const nlohmann::json& t = *it;
    if (auto p = t.find("Position"); p != t.end() && p->is_array() && p->size() >= 3)
        data.mPosition = {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>()};
    if (auto s = t.find("Scale"); s != t.end() && s->is_array() && s->size() >= 2)
    {
        data.mScale.x = (*s)[0].get<float>();
        data.mScale.y = (*s)[1].get<float>();
    }
    if (auto o = t.find("Orientation"); o != t.end())
        data.mAngle = o->get<float>();
}

// Works in one direction only: a box whose world angle is not exactly 0 becomes an OBB, and a
// circle is left alone. Turning back to angle 0 does not restore the AABB here.
void TurnedBoxBecomesOriented(Collider& collider)
{
    if (collider.Shape == AABB && collider.mTransform.GetWorldAngle() != 0.0f)
        collider.Shape = OBB;
}
} // namespace

Collider::Collider() : IComp("Collider")
{
    EventDispatcher::Instance()->Subscribe(this, CollisionGroupUpdated());
    mEventHandler.Register<Collider, CollisionGroupUpdated>(this, &Collider::OnCollisionGroupUpdated);
}

Collider::~Collider()
{
    // At exit the collision system can be deleted before the scene's objects.
    if (CollisionSystem::Exists())
        CollisionSystem::Instance()->RemoveCollider(this);
    EventDispatcher::Leave(this, CollisionGroupUpdated());
}

// The shape is stored as its enum number, so renumbering ShapeType would change the meaning of
// saved levels.
void Collider::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["Shape"] = static_cast<int32_t>(Shape);
    j["isignored"] = isignored;
    j["DrawInGame"] = DrawInGame;
    j["local_transform"] = TransformJson(mTransform.mLocal);
    j["world_transform"] = TransformJson(mTransform.mWorld);
    j["TypeOfObject"] = TypeOfObject;
}

void Collider::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    if (!j.is_object())
        return;
    // Read into copies first: a value of the wrong type throws to the level reader and leaves the
    // collider as it was, not half read.
    int32_t shape = Shape, group = TypeOfObject;
    bool ignored = isignored, drawInGame = DrawInGame;
    TransformData local = mTransform.mLocal, world = mTransform.mWorld;
    if (auto it = j.find("Shape"); it != j.end())
        shape = it->get<int32_t>();
    if (auto it = j.find("isignored"); it != j.end())
        ignored = it->get<bool>();
    if (auto it = j.find("DrawInGame"); it != j.end())
        drawInGame = it->get<bool>();
    ReadTransform(j, "local_transform", local);
    ReadTransform(j, "world_transform", world);
    if (auto it = j.find("TypeOfObject"); it != j.end())
        group = it->get<int32_t>();
    // The number is not checked. One that names no known shape is kept, but the collision system
    // then marks the collider as not live and skips it in pair tests.
    Shape = static_cast<ShapeType>(shape);
    TypeOfObject = group;
    isignored = ignored;
    DrawInGame = drawInGame;
    mTransform.mLocal = local;
    mTransform.mWorld = world;
}

void Collider::Initialize()
{
    if (!mOwner)
        return;
    if (auto* ownerTransform = mOwner->GetComponent<TransformComponent>())
    {
        mTransform.SetParentPointer(ownerTransform);
        // The world angle read from the file, before the first refresh.
        TurnedBoxBecomesOriented(*this);
    }
    // Must be set before AddCollider, which ignores a collider without a body and uses the body's
    // inverse mass to choose between the dynamic and static lists.
    mRigidBody = mOwner->GetComponent<RigidBody>();
    if (mRigidBody)
    {
        CollisionSystem::Instance()->AddCollider(this);
        return;
    }
    Console::Instance()->Print("Owner does not have rigidbody\n");
    // Last: without a space the owner deletes the collider at once.
    mOwner->RemoveComponent(this);
}

// With debug drawing off, the partitioned pass may call this from a worker thread, so it may write
// only to this collider and its object. The refresh comes first because the shape check and the
// outline both read the world values it produces.
void Collider::Update()
{
    mTransform.RefreshWorldTransform();
    TurnedBoxBecomesOriented(*this);
    if (Settings::Instance()->mDebugDraw)
        DrawDebug();
}

void Collider::Shutdown()
{
    // The destructor repeats this removal, so a collider destroyed without a shutdown still leaves
    // the lists.
    if (CollisionSystem::Exists())
        CollisionSystem::Instance()->RemoveCollider(this);
}

// The parent and body pointers are left out because they belong to the other collider's owner.
void Collider::CopyFrom(const Collider& other)
{
    name = other.name;
    enabled = other.enabled;
    isignored = other.isignored;
    Shape = other.Shape;
    mTransform.mLocal = other.mTransform.mLocal;
    TypeOfObject = other.TypeOfObject;
}

IComp* Collider::CloneComponent() const
{
    Collider* copy = Factory::Instance()->Create<Collider>();
    copy->CopyFrom(*this);
    return copy;
}

void Collider::OnCollisionGroupUpdated(CollisionGroupUpdated* event)
{
    // Relies on the table having dropped the group before the event arrives, as begin() could
    // otherwise return the deleted id. With groups 2 and 5 left, a collider of deleted group 4
    // moves to 2.
    const auto& groups = CollisionTable::Instance()->mGroupNames;
    // With no group left there is nothing better than the number held.
    if (event->mGroupId == TypeOfObject && !groups.empty())
        TypeOfObject = groups.begin()->first;
}

void Collider::DrawDebug()
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    if (!space)
        return;
    const glm::vec4 colour = mOwner->IsEnabled() ? glm::vec4(1.0f, 0.0f, 0.0f, 1.0f) : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    const TransformData& world = mTransform.GetWorld();
    // Everything that is not a box is drawn as a circle, an unknown shape number included.
    if (Shape != AABB && Shape != OBB)
    {
        space->DrawDebugCircle(world.mPosition, world.mScale.x, colour);
        return;
    }
    const float hx = world.mScale.x / 2.0f, hy = world.mScale.y / 2.0f;
    const float c = std::cos(world.mAngle), s = std::sin(world.mAngle);
    const glm::vec2 centre(world.mPosition.x, world.mPosition.y);
    // Listed in order around the box, so that neighbours share a side; another order would draw
    // diagonals. A 4 by 2 box has offsets of 2 and 1, and a quarter turn takes (2, 1) to (-1, 2).
    const glm::vec2 offsets[4] = {{hx, hy}, {-hx, hy}, {-hx, -hy}, {hx, -hy}};
    glm::vec2 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = centre + glm::vec2(c * offsets[i].x - s * offsets[i].y, s * offsets[i].x + c * offsets[i].y);
    // The remainder closes the outline: after corner 3 comes corner 0.
    for (int i = 0; i < 4; ++i)
        space->DrawDebugLine2D(corners[i], corners[(i + 1) % 4], colour);
}

bool Collider::Edit()
{
    bool edited = false;
    ImGui::PushID("Collider");

    edited |= ImGui::Checkbox("IsIgnored", &isignored);

    const char* shapeNames[] = {"AABB", "CIRCLE", "OBB"};
    // Shape values are combined as bits to pick a pair test, so they are not list positions and
    // need this table, kept in the same order as the names.
    const ShapeType shapeValues[] = {AABB, CIRCLE, OBB};
    // An unknown shape gives -1: the preview is empty and no row is marked, but a known shape can
    // still be picked.
    const int shown = Shape == AABB ? 0 : Shape == CIRCLE ? 1 : Shape == OBB ? 2 : -1;
    if (ImGui::BeginCombo("Shape", shown < 0 ? "" : shapeNames[shown]))
    {
        for (int i = 0; i < 3; ++i)
            if (ImGui::Selectable(shapeNames[i], i == shown))
            {
                Shape = shapeValues[i];
                edited = true;
            }
        ImGui::EndCombo();
    }

    // Shown in world units under the parent's scale, stored back as local values every frame.
    glm::vec3 position = mTransform.GetScaledLocalPosition();
    edited |= DragColumns("Position", &position.x, 3, 0.0f, 0.0f, &edited);
    mTransform.SetLocalPosition(position);
    ImGui::Separator();

    glm::vec3 scale = mTransform.GetComputedWorldScale();
    // Two columns only: x and y are edited, and z is not passed on.
    edited |= DragColumns("Scale", &scale.x, 2, 0.0f, 100000.0f, &edited);
    mTransform.SetLocalScaleFromWorld({scale.x, scale.y});
    ImGui::Separator();

    const auto& groups = CollisionTable::Instance()->mGroupNames;
    auto current = groups.find(TypeOfObject);
    if (ImGui::BeginCombo("Type of object", current == groups.end() ? "" : current->second.c_str()))
    {
        for (const auto& [id, groupName] : groups)
        {
            // Keeps the rows apart for ImGui even when two groups have the same name.
            ImGui::PushID(id);
            if (ImGui::Selectable(groupName.c_str(), id == TypeOfObject))
            {
                TypeOfObject = id;
                edited = true;
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }

    const TransformComponent* parent = mTransform.GetParent();
    const float parentAngle = parent ? parent->GetWorldAngle() : 0.0f;
    // The slider shows the angle with the parent's added, and the parent's share is taken off
    // again before storing. With a parent at 1.0 and a local angle of 0.5 it shows 1.5; dragging
    // to 2.0 stores 1.0.
    float rotation = mTransform.GetLocal().mAngle + parentAngle;
    edited |= ImGui::SliderFloat("Rotation", &rotation, 0.0f, 6.28f, "%.3f");
    // Refers to the last item submitted, so it has to follow the slider directly.
    edited |= ImGui::IsItemDeactivatedAfterEdit();
    mTransform.SetLocalAngle(rotation - parentAngle);

    // The inspector is the one place an OBB turns back into an AABB.
    if (Shape == AABB && mTransform.GetWorldAngle() != 0.0f)
        Shape = OBB;
    else if (Shape == OBB && mTransform.GetWorldAngle() == 0.0f)
        Shape = AABB;

    // The flag gathers gizmo changes over many frames, since a drag outlasts one call. The release
    // is tested even in frames where the gizmo is not taken, and only then is the drag reported as
    // an edit, once for the whole move.
    if (Gizmo::Get().TryTake(Gizmo::kOwnerCollider))
        mGizmoDragging |= mTransform.EditGizmo();
    if (mGizmoDragging && InputManager::Instance()->IsMouseReleased(kRightMouseButton))
    {
        mGizmoDragging = false;
        edited = true;
    }

    ImGui::PopID();
    return edited;
}
