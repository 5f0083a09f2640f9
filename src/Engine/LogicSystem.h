#pragma once
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class LogicComponent;

// Updates every registered logic component once per game frame. (Stand-in: the names the engine
// calls.)
class LogicSystem : public IBase, public Singleton<LogicSystem>
{
    VORLUNE_TYPE(LogicSystem, "IBase")
    friend Singleton<LogicSystem>;

public:
    void Update();
    // Empties the update list without deleting anything.
    void Clear();

    std::vector<LogicComponent*> mComponents;

private:
    LogicSystem() = default;
};
