#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class GameObject;
class Space;
class IComp;
class RigidBody;
class TransformComponent;
struct CollisionContact;

// Steps every rigid body once per game frame, and offers the two contact responses the collision
// pass uses. Also carries the game's slow-motion flag, which the step itself never reads.
class PhysicSystem : public IBase, public Singleton<PhysicSystem>
{
    VORLUNE_TYPE(PhysicSystem, "IBase")
    friend Singleton<PhysicSystem>;

public:
    // Maps every space of the scene to its "RigidBody" list (made in the space when missing).
    bool Initialize();
    // Partitioned: the first "RigidBody" of every active object, enabled or not. Otherwise every
    // listed body whose owner and self are enabled, spaces in ascending uid order.
    void Update();
    void Clear();
    void ClearAll() { Clear(); }
    // The space's body list leaves the map (the space is being deleted).
    void ForgetSpace(const Space* space);

    // Pushes the two bodies apart along the contact normal by the contact depth, each by its share
    // of the inverse masses; a body whose InvMass is 0 is not written. a is the dynamic body.
    static void ResolveContactPenetration(RigidBody& a, RigidBody& b, const CollisionContact& c);
    // Takes the closing speed out of the two velocities (squared shares) and sets the tipping
    // torque of boxes that overhang an edge. Separating pairs are left alone.
    static void ResolveContactVelocity(RigidBody& a, RigidBody& b, const CollisionContact& c);
    // The first component of each of the count objects whose name is name, in order, the objects
    // without one left out (the partitioned step's gather of bodies). name must be a string that
    // outlives the objects: their answers are kept under its address.
    static void FirstComponentsNamed(GameObject* const* objects, size_t count, const std::string& name,
                                     std::vector<IComp*>& out);

    std::map<uint32_t, std::vector<IComp*>*> mBodies; // by space uid; the lists are the spaces'
    std::vector<IComp*> mActiveBodies; // rebuilt every partitioned step; only their Update is used
    std::vector<GameObject*> mActiveObjects; // scratch of the partitioned step: the active sets in order
    bool mSlowMotion = false;                           // read by the frame-rate controller

private:
    PhysicSystem() = default;
    // The partitioned step of the bodies [begin, end) of mActiveBodies, in order.
    void StepBodies(size_t begin, size_t end);
    // The partitioned gather and step shared with the pool, with the same result; false (nothing
    // gathered) when the pool is not used for this frame. Bodies of which one may read or write
    // past itself and its own transform are stepped in order on this thread.
    bool StepShared();

    // A chunk of a shared step: its objects' bodies, where they start in mActiveBodies, whether
    // they step apart from all others, and the transforms their steps moved first. A cache line
    // each: chunks side by side are written by different threads.
    struct alignas(64) Chunk
    {
        std::vector<IComp*> mBodies;
        std::vector<TransformComponent*> mMoved;
        size_t mFirst = 0;
        bool mApart = true;
    };
    std::vector<Chunk> mChunks;
};
