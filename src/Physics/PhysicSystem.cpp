#include "Physics/PhysicSystem.h"

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "Core/GameObject.h"
#include "Engine/Settings.h"
#include "Engine/ThreadPool.h"
#include "Engine/TransformComponent.h"
#include "Physics/CollisionContact.h"
#include "Physics/CollisionSystem.h"
#include "Physics/RigidBody.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr float kTipTorque = -3.3333333f;
// Outlives every object: the objects keep their answers under its address.
const std::string kBodyName = "RigidBody";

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
void PhysicSystem::FirstComponentsNamed(GameObject* const* objects, size_t count, const std::string& name,
                                        std::vector<IComp*>& out)
{
    constexpr size_t kObjects = 8;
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
        mActiveBodies.clear();
        mActiveObjects.clear();
        for (Space* space : Scene::Instance()->GetSpaces())
            for (const auto& [uid, object] : space->GetActiveEntries())
                mActiveObjects.push_back(object);
        if (!StepShared())
        {
            FirstComponentsNamed(mActiveObjects.data(), mActiveObjects.size(), kBodyName, mActiveBodies);
            StepBodies(0, mActiveBodies.size());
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

void PhysicSystem::StepBodies(size_t begin, size_t end)
{
    for (size_t i = begin; i < end; ++i)
    {
        // A body's step reads its transform too.
        if (i + 4 < end)
            __builtin_prefetch(mActiveBodies[i + 4]);
        mActiveBodies[i]->Update();
    }
}

bool PhysicSystem::StepShared()
{
    // Shared when the collision pass shares its work: it has found that the pool pays for this scene.
    const uint32_t objects = static_cast<uint32_t>(mActiveObjects.size());
    if (!CollisionSystem::Exists() || !CollisionSystem::Instance()->Shares(objects))
        return false;
    ThreadPool* pool = ThreadPool::Instance();
    const uint32_t helpers = static_cast<uint32_t>(pool->WorkerCount());
    // One share a thread, the same in both runs: each thread steps the bodies it gathered, from its
    // own cache. An object's lookup writes only what the object keeps. Exactly a RigidBody on a
    // transform under no parent steps apart from all others: it reads and writes only itself and
    // its own transform.
    const uint32_t chunks = helpers + 1;
    if (mChunks.size() < chunks)
        mChunks.resize(chunks);
    pool->ShareChunks(objects, chunks, helpers, [this](uint32_t begin, uint32_t end, uint32_t chunk, uint32_t) {
        Chunk& c = mChunks[chunk];
        c.mBodies.clear();
        FirstComponentsNamed(mActiveObjects.data() + begin, end - begin, kBodyName, c.mBodies);
        c.mApart = true;
        for (size_t i = 0; i < c.mBodies.size() && c.mApart; ++i)
        {
            if (i + 4 < c.mBodies.size())
                __builtin_prefetch(c.mBodies[i + 4]);
            IComp* body = c.mBodies[i];
            const auto* rigid = typeid(*body) == typeid(RigidBody) ? static_cast<const RigidBody*>(body) : nullptr;
            c.mApart = rigid && (!rigid->mTransform || !rigid->mTransform->mParent);
        }
    });
    const uint32_t used = std::min(chunks, objects);
    bool apart = true;
    for (uint32_t chunk = 0; chunk < used; ++chunk)
    {
        Chunk& c = mChunks[chunk];
        c.mFirst = mActiveBodies.size();
        mActiveBodies.insert(mActiveBodies.end(), c.mBodies.begin(), c.mBodies.end());
        apart = apart && c.mApart;
    }
    if (!apart)
    {
        StepBodies(0, mActiveBodies.size());
        return true;
    }
    pool->ShareChunks(used, used, helpers, [this](uint32_t begin, uint32_t end, uint32_t, uint32_t) {
        for (uint32_t chunk = begin; chunk < end; ++chunk)
        {
            Chunk& c = mChunks[chunk];
            c.mMoved.clear();
            TransformComponent::NoteMovesInto(&c.mMoved);
            StepBodies(c.mFirst, c.mFirst + c.mBodies.size());
            TransformComponent::NoteMovesInto(nullptr);
        }
    });
    // The first moves are handed to the spaces in the order of the bodies.
    for (uint32_t chunk = 0; chunk < used; ++chunk)
        TransformComponent::HandOverMoves(mChunks[chunk].mMoved, 0, mChunks[chunk].mMoved.size());
    return true;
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
    // A body without mass to move (a static one) is left as it is, bit for bit.
    if (a.InvMass != 0.0f)
        a.mTransform->SetWorldPosition(a.mTransform->GetWorldPosition() - c.depth * c.normal * shareA);
    if (b.InvMass != 0.0f)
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
