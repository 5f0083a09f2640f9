/*
 * Builds the two platform states and gives them what they share: the two colliders, the drop timer
 * and the group switch. Initialize looks up the colliders before it starts the states, and Update
 * runs a state only when both were found, so the states can use the colliders without null checks
 * of their own.
 */
#include "Game/Camera/PlatformMachine.h"

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Game/Camera/PlatformGhosted.h"
#include "Game/Camera/PlatformNormal.h"
#include "Physics/Collider.h"
#include "Physics/CollisionTable.h"
#include "Space/Scene.h"
#include "Space/Space.h"

PlatformMachine::PlatformMachine() : StateMachine("PlatformMachine")
{
    auto* normal = new PlatformNormal;
    auto* ghosted = new PlatformGhosted;
    normal->mPlatform = this;
    ghosted->mPlatform = this;
    AddState(normal);
    AddState(ghosted);
    mInitialState = mCurrentState = normal;
}

void PlatformMachine::Initialize()
{
    mCollider = mOwner ? mOwner->GetComponent<Collider>() : nullptr;
    Space* first = Scene::Instance()->GetFirstSpace();
    GameObject* player = first ? first->FindObjectByName("Player") : nullptr;
    mPlayerCollider = player ? player->GetComponent<Collider>() : nullptr;
    mStopped = !mCollider;
    if (mCollider && !mPlayerCollider)
    {
        Console::Instance()->Print("PlatformMachine: %s; the platform stays as it is.\n",
                                   player ? "\"Player\" has no Collider" : "the first space has no \"Player\"");
        mStopped = true;
    }
    if (!mStopped)
    {
        const CollisionTable* table = CollisionTable::Instance();
        // An unknown group is only reported. The machine still runs, and SetGroup then has no
        // effect for that name.
        for (const char* group : {"Platform", "PlatformGhost"})
            if (table->FindGroupId(group) == -1)
                Console::Instance()->Print(
                    "PlatformMachine: the collision table has no group \"%s\"; the collider keeps its group.\n", group);
    }
    // This also runs for a stopped machine: the states get their owner and set themselves up, and
    // only their updates are withheld.
    for (State* state : mStates)
    {
        state->mOwner = mOwner;
        state->Initialize();
    }
}

void PlatformMachine::Update()
{
    if (!mStopped)
        StateMachine::Update();
}

StateMachine* PlatformMachine::CloneMachine()
{
    return Factory::Instance()->Create<PlatformMachine>();
}

void PlatformMachine::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
}

void PlatformMachine::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
}

void PlatformMachine::SetGroup(const char* groupName) const
{
    // The id is looked up by name on each call. The -1 of an unknown name must not reach
    // TypeOfObject.
    const int32_t id = CollisionTable::Instance()->FindGroupId(groupName);
    if (mCollider && id != -1)
        mCollider->TypeOfObject = id;
}

bool PlatformMachine::IsInGroup(const char* groupName) const
{
    const int32_t id = CollisionTable::Instance()->FindGroupId(groupName);
    // Without the -1 test, a collider whose type is -1 would count as a member of an unknown
    // group.
    return mCollider && id != -1 && mCollider->TypeOfObject == id;
}
