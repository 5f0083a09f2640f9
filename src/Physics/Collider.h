#pragma once
#include <cstdint>

#include "Core/IComp.h"
#include "Engine/TransformComponent.h"
#include "Physics/ShapeType.h"

class CollisionGroupUpdated;
class RigidBody;

// Collision shape of an object: a box (world scale x wide, y high, turned by the world angle) or a
// circle (radius world scale x), placed by a transform of its own hung below the object's (that
// transform has no owner and is not in the object's list), in one collision group. Takes part in
// collisions only when its object has a RigidBody; the collision system updates it every frame.
class Collider : public IComp
{
    VORLUNE_TYPE(Collider, "IComp")

public:
    Collider();
    ~Collider() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void OnCreate() override {}
    // Hangs the own transform below the owner's and registers with the collision system; an
    // owner without a RigidBody loses the collider (destroyed with the space's next update).
    void Initialize() override;
    // Refreshes the own transform; an AABB that is turned becomes an OBB for good.
    void Update() override;
    void Shutdown() override;
    // DrawInGame is not copied; world values, parent and body come with the copy's Initialize.
    IComp* CloneComponent() const override;
    bool Edit() override;

    // A collider in the deleted group moves to the table's smallest id.
    void OnCollisionGroupUpdated(CollisionGroupUpdated* event);
    // The outline into the owner's space's debug lines: red, or blue for a disabled owner.
    void DrawDebug();
    void CopyFrom(const Collider& other);

    bool IsIgnored() const { return isignored; }
    void SetIgnored(bool value) { isignored = value; }
    RigidBody* GetRigidBody() const { return mRigidBody; }
    ShapeType GetShape() const { return Shape; }
    TransformComponent& GetTransform() { return mTransform; }
    const TransformComponent& GetTransform() const { return mTransform; }

    int32_t TypeOfObject = 1;  // collision group id
    bool DrawInGame = false;   // saved and loaded only
    RigidBody* mRigidBody = nullptr; // the owner's, found at Initialize; not owned
    TransformComponent mTransform;
    ShapeType Shape = AABB;
    bool isignored = false; // contacts are reported but never resolved
    bool mGizmoDragging = false;
};
