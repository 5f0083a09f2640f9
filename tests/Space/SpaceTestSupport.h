#pragma once
#include <algorithm>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Space/Space.h"

// A space from the factory, shut down and deleted at the end of the test.
struct SpaceDeleter
{
    void operator()(Space* space) const
    {
        space->Shutdown();
        delete space;
    }
};
using SpacePtr = std::unique_ptr<Space, SpaceDeleter>;

inline SpacePtr MakeSpace()
{
    Factory::Instance()->RegisterAll();
    return SpacePtr(Factory::Instance()->Create<Space>());
}

// A root object with a transform at position and of world scale (extent) size, initialised, so
// its grid position and half extents are set.
inline GameObject* MakeObjectAt(Space& space, const std::string& objectName, const glm::vec3& position,
                                const glm::vec2& size = {10.0f, 10.0f})
{
    GameObject* object = space.CreateObject(objectName);
    auto* transform = Factory::Instance()->Create<TransformComponent>();
    object->AddComponent(transform);
    transform->SetWorldPosition(position);
    transform->SetWorldScale(size);
    transform->Initialize();
    return object;
}

// Takes an object made as a root out of the root list once it has been made a child.
inline void EraseRoot(Space& space, GameObject* object)
{
    auto& roots = space.mRootObjects;
    roots.erase(std::remove(roots.begin(), roots.end(), object), roots.end());
}

// Restores the settings the space reads.
struct SettingsGuard
{
    SettingsGuard()
    {
        Settings* s = Settings::Instance();
        mPartitioning = s->mSpacePartitioning;
        mInEditor = s->mInEditor;
        mDrawPartitions = s->mDrawPartitions;
        mDrawActive = s->mDrawActivePartitions;
    }
    ~SettingsGuard()
    {
        Settings* s = Settings::Instance();
        s->mSpacePartitioning = mPartitioning;
        s->mInEditor = mInEditor;
        s->mDrawPartitions = mDrawPartitions;
        s->mDrawActivePartitions = mDrawActive;
    }
    bool mPartitioning, mInEditor, mDrawPartitions, mDrawActive;
};
