#include "Physics/RigidBody.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/DragColumns.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"

namespace
{
nlohmann::json Pair(float x, float y)
{
    return nlohmann::json::array({static_cast<double>(x), static_cast<double>(y)});
}

// Arrays shorter than two elements are left out, as the files have always been read.
void ReadPair(const nlohmann::json& j, const char* key, float& x, float& y)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() < 2)
        return;
    x = (*it)[0].get<float>();
    y = (*it)[1].get<float>();
}
} // namespace

RigidBody::RigidBody() : IComp("RigidBody") {}

RigidBody::~RigidBody() = default;

void RigidBody::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["InvMass"] = static_cast<double>(InvMass);
    j["drag"] = static_cast<double>(drag);
    j["Velocity"] = Pair(Velocity.x, Velocity.y);
    j["gravity"] = Pair(gravity.x, gravity.y);
    j["Acceleration"] = Pair(Acceleration.x, Acceleration.y);
    j["PrevPosition"] = Pair(PrevPosition.x, PrevPosition.y);
    j["SumForces"] = Pair(SumForces.x, SumForces.y);
    j["RotationLock"] = RotationLock;
}

void RigidBody::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    if (!j.is_object())
        return;
    // Read into copies first: a value of the wrong type throws to the level reader and leaves the
    // body as it was, not half read.
    float invMass = InvMass, dragFactor = drag;
    glm::vec2 velocity = Velocity, grav = gravity, acceleration = Acceleration, sumForces = SumForces;
    glm::vec3 prevPosition = PrevPosition;
    bool rotationLock = RotationLock;
    if (auto it = j.find("InvMass"); it != j.end())
        invMass = it->get<float>();
    if (auto it = j.find("drag"); it != j.end())
        dragFactor = it->get<float>();
    ReadPair(j, "Velocity", velocity.x, velocity.y);
    ReadPair(j, "gravity", grav.x, grav.y);
    ReadPair(j, "Acceleration", acceleration.x, acceleration.y);
    ReadPair(j, "PrevPosition", prevPosition.x, prevPosition.y);
    ReadPair(j, "SumForces", sumForces.x, sumForces.y);
    if (auto it = j.find("RotationLock"); it != j.end())
        rotationLock = it->get<bool>();
    InvMass = invMass;
    drag = dragFactor;
    Velocity = velocity;
    gravity = grav;
    Acceleration = acceleration;
    PrevPosition = prevPosition;
    SumForces = sumForces;
    RotationLock = rotationLock;
}

void RigidBody::Initialize()
{
    if (!mOwner)
        return;
    mTransform = mOwner->GetComponent<TransformComponent>();
    if (mTransform)
        mPrevAngle = mTransform->GetWorldAngle();
}

void RigidBody::Update()
{
    // A body whose object has no transform has nothing to move.
    if (!mTransform)
        return;
    if (InvMass != 0.0f)
    {
        // Multiplied back by InvMass in Integrate: gravity accelerates every dynamic body alike.
        const float mass = 1.0f / InvMass;
        Acceleration.y += gravity.y * mass;
        Acceleration.x += gravity.x * mass;
    }
    Integrate(static_cast<float>(FRC::Instance()->GetDeltaTime()));
}

void RigidBody::IntegrateWithoutGravity(float dt)
{
    if (mTransform)
        Integrate(dt);
}

void RigidBody::Integrate(float dt)
{
    // A static body keeps whatever its accumulators hold.
    if (InvMass == 0.0f)
        return;
    Velocity += Acceleration * InvMass * dt;
    Velocity *= drag;

    const glm::vec3 start = mTransform->GetWorldPosition();
    PrevPosition = start;
    // Semi-implicit: the position moves by the velocity this step has already changed.
    mTransform->SetWorldPosition({PrevPosition.x + dt * Velocity.x, PrevPosition.y + dt * Velocity.y, PrevPosition.z});

    mAngularVelocity = (mAngularVelocity + dt * mTorque) * drag;
    if (!RotationLock)
    {
        // Always from the body's own last angle, so an angle others wrote is replaced.
        const float angle = mPrevAngle + dt * mAngularVelocity;
        mTransform->SetWorldAngle(angle);
        mPrevAngle = mTransform->GetWorldAngle();
    }
    Acceleration = {0.0f, 0.0f};
    mTorque = 0.0f;
}

IComp* RigidBody::CloneComponent() const
{
    RigidBody* copy = Factory::Instance()->Create<RigidBody>();
    copy->name = name;
    copy->enabled = enabled;
    copy->InvMass = InvMass;
    copy->Velocity = Velocity;
    copy->drag = drag;
    copy->gravity = gravity;
    copy->Acceleration = Acceleration;
    copy->PrevPosition = PrevPosition;
    copy->SumForces = SumForces;
    copy->RotationLock = RotationLock;
    return copy;
}

bool RigidBody::Edit()
{
    if (!ImGui::TreeNode("RigidBody"))
        return false;
    bool ended = false;

    ImGui::TextUnformatted("InvMass");
    ImGui::DragFloat("InvMass", &InvMass, 1.0f, 0.0f, 1000.0f, "%.3f");
    ended |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::TextUnformatted("Drag");
    ImGui::SliderFloat("Drag", &drag, 0.0f, 1.0f, "%.3f");
    ended |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::TextUnformatted("Angular Velocity");
    ImGui::DragFloat("##AngularVelocity", &mAngularVelocity, 1.0f, 0.0f, 0.0f, "%.3f");
    ended |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::TextUnformatted("Torque");
    ImGui::DragFloat("##Torque", &mTorque, 1.0f, 0.0f, 0.0f, "%.3f");
    ended |= ImGui::IsItemDeactivatedAfterEdit();

    ended |= DragColumns("Velocity", &Velocity.x, 2, 0.0f, 0.0f);
    ImGui::Separator();
    ended |= DragColumns("Gravity", &gravity.x, 2, 0.0f, 0.0f);
    ImGui::Separator();

    ImGui::PushID("Rotation Locked");
    ImGui::Checkbox("Rotation Locked", &RotationLock); // a toggle is not an ended edit
    ImGui::PopID();
    ImGui::Separator();

    ImGui::TreePop();
    return ended;
}
