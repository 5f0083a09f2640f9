#include "Physics/PhysicSystem.h"

#include <string>
#include <vector>

#include "Core/GameObject.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Physics/CollisionContact.h"
#include "Physics/RigidBody.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr float kTipTorque = -3.3333333f;

// The two bodies' shares of a correction, or false when their inverse masses give no share (a
// pair of static bodies, or values below 0 from a file or the inspector): such a pair is not moved.
bool Shares(const RigidBody& a, const RigidBody& b, float& shareA, float& shareB)
{
    const float sum = b.InvMass + a.InvMass;
    if (!(sum > 0.0f) || !a.mTransform || !b.mTransform)
        return false;
    const float k = 1.0f / sum;
    shareA = k * a.InvMass;
    shareB = k * b.InvMass;
    return true;
}

} // namespace

// Objects lie all over memory: the loop asks for each a few objects ahead (a hint only). The
// answers are kept by the objects between frames.
void PhysicSystem::FirstComponentsNamed(const std::vector<GameObject*>& objects, const std::string& name, std::vector<IComp*>& out)
{
    constexpr size_t kObjects = 8;
    const size_t count = objects.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (i + kObjects < count)
            objects[i + kObjects]->PrefetchKeptLookups();
        if (IComp* found = objects[i]->GetComponentByNameKept(name))
            out.push_back(found);
    }
}

bool PhysicSystem::Initialize()
{
    Clear();
    for (Space* space : Scene::Instance()->GetSpaces())
        mBodies[space->mUID] = &space->GetComponentsByType("RigidBody");
    return true;
}

void PhysicSystem::Update()
{
    if (Settings::Instance()->mSpacePartitioning)
    {
        static const std::string kBodyName = "RigidBody";
        mActiveBodies.clear();
        mActiveObjects.clear();
        for (Space* space : Scene::Instance()->GetSpaces())
            for (const auto& [uid, object] : space->GetActiveObjects())
                mActiveObjects.push_back(object);
        FirstComponentsNamed(mActiveObjects, kBodyName, mActiveBodies);
        for (size_t i = 0; i < mActiveBodies.size(); ++i)
        {
            // A body's step reads its transform too.
            if (i + 4 < mActiveBodies.size())
                __builtin_prefetch(mActiveBodies[i + 4]);
            mActiveBodies[i]->Update();
        }
        return;
    }
    for (auto& [spaceId, bodies] : mBodies)
    {
        if (!bodies)
            continue;
        // By index: a body's step may not add bodies, but it must not walk a moved list either.
        for (size_t i = 0; i < bodies->size(); ++i)
        {
            IComp* body = (*bodies)[i];
            if (body->GetOwner() && body->GetOwner()->IsEnabled() && body->IsEnabled())
                body->Update();
        }
    }
}

void PhysicSystem::ForgetSpace(const Space* space)
{
    if (space)
        EraseListsOfSpace(mBodies, *space, "RigidBody");
}

void PhysicSystem::Clear()
{
    mBodies.clear();
    mActiveBodies.clear();
}

void PhysicSystem::ResolveContactPenetration(RigidBody& a, RigidBody& b, const CollisionContact& c)
{
    float shareA = 0.0f, shareB = 0.0f;
    if (!Shares(a, b, shareA, shareB))
        return;
    a.mTransform->SetWorldPosition(a.mTransform->GetWorldPosition() - c.depth * c.normal * shareA);
    b.mTransform->SetWorldPosition(b.mTransform->GetWorldPosition() + c.depth * c.normal * shareB);
}

void PhysicSystem::ResolveContactVelocity(RigidBody& a, RigidBody& b, const CollisionContact& c)
{
    const glm::vec3& n = c.normal;
    const float d = (b.Velocity.x - a.Velocity.x) * n.x + (b.Velocity.y - a.Velocity.y) * n.y;
    if (d > 0.0f)
        return; // already separating
    float shareA = 0.0f, shareB = 0.0f;
    if (!Shares(a, b, shareA, shareB))
        return;
    const float j = -d;
    const glm::vec2 n2(n.x, n.y);
    a.Velocity -= j * n2 * (shareA * shareA);
    b.Velocity += j * n2 * (shareB * shareB);

    // A box tips when its centre lies beyond the other's half width; the other tips when its
    // centre lies within this one's half width. Assigned, and used by the bodies' next step.
    const glm::vec3& A = a.mTransform->GetWorldPosition();
    const glm::vec3& B = b.mTransform->GetWorldPosition();
    const float wA = a.mTransform->GetWorldScale().x;
    const float wB = b.mTransform->GetWorldScale().x;
    const glm::vec2 rA(c.point.x - A.x, c.point.y - A.y);
    const glm::vec2 rB(c.point.x - B.x, c.point.y - B.y);
    const float crossA = rA.x * n.y - rA.y * n.x;
    const float crossB = rB.x * n.y - rB.y * n.x;
    if (A.x < B.x)
    {
        if (A.x < B.x - wB / 2.0f)
            a.mTorque = kTipTorque * crossA;
        if (B.x < A.x + wA / 2.0f)
            b.mTorque = kTipTorque * crossB;
    }
    else
    {
        if (A.x > B.x + wB / 2.0f)
            a.mTorque = kTipTorque * crossA;
        if (B.x > A.x - wA / 2.0f)
            b.mTorque = kTipTorque * crossB;
    }
}
