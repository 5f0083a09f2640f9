#include "Game/Camera/CameraFollow.h"

#include <nlohmann/json.hpp>

CameraFollow::CameraFollow() : LogicComponent("CameraFollow")
{
    for (const char* propertyName : kPropertyNames)
        mProperties.AddProperty<float>(propertyName);
}

CameraFollow::~CameraFollow()
{
    mProperties.Clear();
}

void CameraFollow::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    mProperties.ToJson(j);
}

void CameraFollow::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    mProperties.FromJson(j);
}

void CameraFollow::Initialize()
{
    for (const char* propertyName : kPropertyNames)
        mProperties.GetProperty<float>(propertyName);
    LogicComponent::Initialize();
}

bool CameraFollow::Edit()
{
    return mProperties.EditFloats(kPropertyNames);
}
