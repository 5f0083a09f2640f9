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
    // of the inverse masses. a is the dynamic body.
    static void ResolveContactPenetration(RigidBody& a, RigidBody& b, const CollisionContact& c);
    // Takes the closing speed out of the two velocities (squared shares) and sets the tipping
    // torque of boxes that overhang an edge. Separating pairs are left alone.
    static void ResolveContactVelocity(RigidBody& a, RigidBody& b, const CollisionContact& c);
    // The first component of each of the objects whose name is name, in order, the objects without
    // one left out (the partitioned step's gather of bodies). name must be a string that outlives
    // the objects: their answers are kept under its address.
    static void FirstComponentsNamed(const std::vector<GameObject*>& objects, const std::string& name,
                                     std::vector<IComp*>& out);

    std::map<uint32_t, std::vector<IComp*>*> mBodies; // by space uid; the lists are the spaces'
    std::vector<IComp*> mActiveBodies; // rebuilt every partitioned step; only their Update is used
    std::vector<GameObject*> mActiveObjects; // scratch of the partitioned step: the active sets in order
    bool mSlowMotion = false;                           // read by the frame-rate controller

private:
    PhysicSystem() = default;
};
