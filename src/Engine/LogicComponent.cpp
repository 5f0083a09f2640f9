#include "Engine/LogicComponent.h"

#include "Engine/LogicSystem.h"

void LogicComponent::Initialize()
{
    LogicSystem::Instance()->Register(this);
}

void LogicComponent::Shutdown()
{
    // Destructors reach this at program end too, after the system itself may be gone.
    if (LogicSystem::Exists())
        LogicSystem::Instance()->Unregister(this);
}
