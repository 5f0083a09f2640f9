#include "Engine/LogicSystem.h"

// Stand-ins: the logic system's registration and updates replace these.
void LogicSystem::Update() {}

void LogicSystem::Clear()
{
    mComponents.clear();
}
