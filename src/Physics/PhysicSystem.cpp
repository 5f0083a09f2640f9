#include "Physics/PhysicSystem.h"

void PhysicSystem::Clear()
{
    mBodies.clear();
    mPartitionedBodies.clear();
}
