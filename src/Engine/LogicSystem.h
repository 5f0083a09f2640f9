#pragma once
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class LogicComponent;

// Runs the Update of the logic components in play once per game frame: the registered ones, or,
// with space partitioning on, those of the objects in every space's active set.
class LogicSystem : public IBase, public Singleton<LogicSystem>
{
    VORLUNE_TYPE(LogicSystem, "IBase")
    friend Singleton<LogicSystem>;

public:
    // The per-frame pass. Components registered during it get their first Update next frame.
    void Update();
    // Appends the component unless it is already listed; returns it.
    LogicComponent* Register(LogicComponent* component);
    // Removes the first entry of the component from both lists; unknown pointers are ignored.
    void Unregister(LogicComponent* component);
    // Empties the update list without deleting anything.
    void Clear();
    bool IsRegistered(const LogicComponent* component) const;

    // Registration order, each component at most once; not owned.
    std::vector<LogicComponent*> mComponents;
    // Scratch list of the partitioned pass, rebuilt every time it runs.
    std::vector<LogicComponent*> mPartitionList;

private:
    LogicSystem() = default;
    void UpdateRegistered();
    void UpdateActiveSets();
};
