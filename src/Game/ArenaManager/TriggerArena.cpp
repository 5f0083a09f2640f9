#include "Game/ArenaManager/TriggerArena.h"

#include <nlohmann/json.hpp>

TriggerArena::TriggerArena() : LogicComponent("TriggerArena")
{
    for (const char* propertyName : kPropertyNames)
        mProperties.AddProperty<float>(propertyName);
}

TriggerArena::~TriggerArena()
{
    mProperties.Clear();
}

void TriggerArena::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    mProperties.ToJson(j);
}

void TriggerArena::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    mProperties.FromJson(j);
}

void TriggerArena::Initialize()
{
    LogicComponent::Initialize();
    mProperties.GetProperty<float>("mLeftLock");
    mProperties.GetProperty<float>("mRightLock");
}

bool TriggerArena::Edit()
{
    return mProperties.EditFloats(kPropertyNames);
}
