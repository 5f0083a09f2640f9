/*
 * Calls Update on logic components once per frame, choosing the source by the space partitioning
 * setting. One pass walks the registered list; the other first gathers components from the active
 * sets into a scratch list and does not consult the registered one. Both skip components that are
 * disabled or whose owner is missing or disabled.
 */
#include "Engine/LogicSystem.h"

#include <algorithm>

#include "Core/GameObject.h"
#include "Engine/LogicComponent.h"
#include "Engine/Settings.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
void EraseFirst(std::vector<LogicComponent*>& list, LogicComponent* component)
{
    auto it = std::find(list.begin(), list.end(), component);
    if (it != list.end())
        list.erase(it);
}
} // namespace

LogicComponent* LogicSystem::Register(LogicComponent* component)
{
    if (component && !IsRegistered(component))
        mComponents.push_back(component);
    return component;
}

void LogicSystem::Unregister(LogicComponent* component)
{
    // Both lists are searched, so a component that goes away during a partitioned pass is not
    // reached later through the scratch list.
    EraseFirst(mComponents, component);
    EraseFirst(mPartitionList, component);
}

void LogicSystem::Clear()
{
    mComponents.clear();
}

bool LogicSystem::IsRegistered(const LogicComponent* component) const
{
    return std::find(mComponents.begin(), mComponents.end(), component) != mComponents.end();
}

void LogicSystem::Update()
{
    if (Settings::Instance()->mSpacePartitioning)
        UpdateActiveSets();
    else
        UpdateRegistered();
}

void LogicSystem::UpdateRegistered()
{
    // By index: an Update may register new components, which moves the storage; those wait for
    // the next frame.
    const size_t count = mComponents.size();
    // The size is read again on each turn because an Update may also unregister components. With a
    // count of 5 and two removed, the loop ends at 3.
    for (size_t i = 0; i < count && i < mComponents.size(); ++i)
    {
        LogicComponent* component = mComponents[i];
        GameObject* owner = component->GetOwner();
        if (owner && owner->IsEnabled() && !owner->IsDeleted() && component->IsEnabled())
            component->Update();
    }
}

void LogicSystem::UpdateActiveSets()
{
    // The list is complete before the first Update runs, so an Update that changes an active set
    // does not disturb the walk over it.
    mPartitionList.clear();
    for (Space* space : Scene::Instance()->GetSpaces())
        for (const auto& [uid, object] : space->GetActiveEntries())
            for (IComp* component : object->GetComponents())
                if (auto* logic = dynamic_cast<LogicComponent*>(component))
                    mPartitionList.push_back(logic);

    const size_t count = mPartitionList.size();
    for (size_t i = 0; i < count && i < mPartitionList.size(); ++i)
    {
        LogicComponent* component = mPartitionList[i];
        GameObject* owner = component->GetOwner();
        if (owner && owner->IsEnabled() && component->IsEnabled())
            component->Update();
    }
}
