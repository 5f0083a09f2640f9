#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Engine/FRC.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Physics/Collider.h"
#include "Physics/CollisionSystem.h"
#include "Physics/CollisionTable.h"
#include "Physics/PhysicSystem.h"
#include "Physics/RigidBody.h"
#include "Space/Scene.h"
#include "Space/Space.h"

// Writes every collision callback it hears as "<owner> <Started|Persisted|Ended> <other>", and
// runs an optional action in it (a callback that destroys or removes things).
class CallbackLog : public IComp
{
public:
    CallbackLog(std::vector<std::string>* log, const char* componentName) : IComp(componentName), mLog(log) {}

    void OnCollisionStarted(GameObject* other) override { Hear("Started", other); }
    void OnCollisionPersisted(GameObject* other) override { Hear("Persisted", other); }
    void OnCollisionEnded(GameObject* other) override { Hear("Ended", other); }

    std::function<void(const char* what, GameObject* other)> mAction;

private:
    void Hear(const char* what, GameObject* other)
    {
        mLog->push_back(mOwner->GetName() + "." + GetName() + " " + what + " " + other->GetName());
        if (mAction)
            mAction(what, other);
    }

    std::vector<std::string>* mLog;
};

// One space in the scene with bodies and colliders, stepped as the game frame steps them: physics,
// collision, then the space's update (the deferred destroys). Puts back the settings, the policies
// and the frame time it changes.
class CollisionWorld
{
public:
    CollisionWorld()
    {
        Factory::Instance()->RegisterAll();
        Settings* s = Settings::Instance();
        mPartitioning = s->mSpacePartitioning;
        mThreaded = s->mThreadedCollisions;
        mDebugDraw = s->mDebugDraw;
        s->mSpacePartitioning = s->mThreadedCollisions = s->mDebugDraw = false;
        mPolicies = CollisionTable::Instance()->mPolicies;
        CollisionTable::Instance()->mPolicies.clear(); // every pair resolves
        mDeltaTime = FRC::Instance()->mDeltaTime;
        FRC::Instance()->mDeltaTime = 1.0 / 60.0;
        mSpace = Factory::Instance()->Create<Space>();
        mSpace->SetName("Main");
        Scene::Instance()->mSpaces.push_back(mSpace);
    }
    ~CollisionWorld()
    {
        CollisionSystem::Instance()->Clear();
        PhysicSystem::Instance()->Clear();
        Scene::Instance()->mSpaces.clear();
        for (Space* space : mSpaces)
        {
            space->Shutdown();
            delete space;
        }
        mSpace->Shutdown();
        delete mSpace;
        Settings* s = Settings::Instance();
        s->mSpacePartitioning = mPartitioning;
        s->mThreadedCollisions = mThreaded;
        s->mDebugDraw = mDebugDraw;
        CollisionTable::Instance()->mPolicies = mPolicies;
        FRC::Instance()->mDeltaTime = mDeltaTime;
    }
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // A second space in the scene (a layer of its own).
    Space* AddSpace(const std::string& spaceName)
    {
        Space* space = Factory::Instance()->Create<Space>();
        space->SetName(spaceName);
        mSpaces.push_back(space);
        Scene::Instance()->mSpaces.push_back(space);
        return space;
    }

    // Before Start: a camera over centre seeing size, and the space's active set on.
    static void AddView(Space* space, glm::vec2 centre, glm::vec2 size)
    {
        GameObject* camera = space->CreateObject("Camera");
        auto* transform = Factory::Instance()->Create<TransformComponent>();
        camera->AddComponent(transform);
        transform->SetWorldPosition({centre.x, centre.y, 20.0f});
        auto* view = Factory::Instance()->Create<CameraComponent>();
        view->GetCamera().SetSize(size);
        camera->AddComponent(view);
        space->mSpacePartitioningEnabled = true;
    }

    // After Start: the spaces' grids filled and their first active sets found; then the frames
    // run with the active sets.
    static void Partition(std::initializer_list<Space*> spaces)
    {
        for (Space* space : spaces)
        {
            space->RebuildGrid(Space::kDefaultGridX, Space::kDefaultGridY);
            space->FillGrid(false);
            space->Update();
        }
        Settings::Instance()->mSpacePartitioning = true;
    }

    // An object with a transform, a body without gravity, a collider and a callback log.
    GameObject* Add(const std::string& objectName, ShapeType shape, glm::vec2 position, glm::vec2 size,
                    float invMass = 1.0f, int32_t group = 1, float angle = 0.0f, Space* space = nullptr)
    {
        GameObject* object = (space ? space : mSpace)->CreateObject(objectName);
        auto* transform = Factory::Instance()->Create<TransformComponent>();
        object->AddComponent(transform);
        transform->SetWorldPosition({position.x, position.y, 0.0f});
        transform->SetWorldScale(size);
        transform->SetWorldAngle(angle);
        auto* body = Factory::Instance()->Create<RigidBody>();
        body->InvMass = invMass;
        body->gravity = {0.0f, 0.0f};
        object->AddComponent(body);
        auto* collider = Factory::Instance()->Create<Collider>();
        collider->Shape = shape;
        collider->TypeOfObject = group;
        object->AddComponent(collider);
        object->AddComponent(new CallbackLog(&mLog, "Log"));
        return object;
    }

    // Every component's Initialize, then the systems take their lists, as a game start does.
    void Start()
    {
        mSpace->InitializeComponents();
        for (Space* space : mSpaces)
            space->InitializeComponents();
        PhysicSystem::Instance()->Initialize();
        CollisionSystem::Instance()->Initialize();
    }

    void Frame()
    {
        PhysicSystem::Instance()->Update();
        CollisionSystem::Instance()->Update();
        mSpace->Update();
        for (Space* space : mSpaces)
            space->Update();
    }

    // The log since the last call.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(mLog);
        return log;
    }

    static void SetPolicy(int32_t groupA, int32_t groupB, int32_t policy)
    {
        CollisionTable::Instance()->mPolicies[groupA | groupB] = policy;
    }

    Space* mSpace = nullptr;
    std::vector<Space*> mSpaces;
    std::vector<std::string> mLog;

private:
    bool mPartitioning, mThreaded, mDebugDraw;
    std::map<int32_t, int32_t> mPolicies;
    double mDeltaTime;
};

inline TransformComponent* TransformOf(GameObject* object)
{
    return object->GetComponent<TransformComponent>();
}

inline RigidBody* BodyOf(GameObject* object)
{
    return object->GetComponent<RigidBody>();
}
