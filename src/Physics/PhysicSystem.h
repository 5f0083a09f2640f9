#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class IComp;

// Integrates the rigid bodies. Stand-in: the lists the engine fills and clears.
class PhysicSystem : public IBase, public Singleton<PhysicSystem>
{
    VORLUNE_TYPE(PhysicSystem, "IBase")
    friend Singleton<PhysicSystem>;

public:
    // Maps every space's id to its "RigidBody" list once the scene exists; empties the lists here.
    void Initialize() { Clear(); }
    void UpdatePartitioned() {}
    void Clear();

    std::map<int32_t, std::vector<IComp*>*> mBodies; // not owned
    std::vector<IComp*> mPartitionedBodies;
    uint8_t mSlowMotion = 0; // read by the frame-rate controller

private:
    PhysicSystem() = default;
};
