#include "Game/Camera/GoBackToMenu.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Camera/LevelChange.h"
#include "Game/Player/Checkpoint.h"
#include "Space/Scene.h"
#include "Space/Space.h"

void GoBackToMenu::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["mLevelName"] = mLevelName;
}

void GoBackToMenu::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    JsonFields::ReadString(j, "mLevelName", mLevelName, "GoBackToMenu");
}

void GoBackToMenu::Initialize()
{
    LogicComponent::Initialize();
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    Space* first = Scene::Instance()->GetFirstSpace();
    GameObject* player = first ? first->FindObjectByName("Player") : nullptr;
    mPlayerTransform = player ? player->GetComponent<TransformComponent>() : nullptr;
}

void GoBackToMenu::Update()
{
    if (!mTransform || !mPlayerTransform)
        return;
    const glm::vec3 a = mTransform->GetWorldPosition(), b = mPlayerTransform->GetWorldPosition();
    const glm::vec3 sa = mTransform->GetComputedWorldScale(), sb = mPlayerTransform->GetComputedWorldScale();
    if (std::fabs(a.x - b.x) <= (sa.x + sb.x) / 2.0f && std::fabs(a.y - b.y) <= (sa.y + sb.y) / 2.0f)
    {
        Checkpoint::sReached = false;
        LevelChange::Request(mLevelName);
    }
}

IComp* GoBackToMenu::CloneComponent() const
{
    auto* copy = Factory::Instance()->Create<GoBackToMenu>();
    copy->mUID = mUID;
    copy->name = name;
    copy->enabled = enabled;
    copy->mOwner = mOwner;
    copy->mCompKey = mCompKey;
    copy->mLevelName = mLevelName;
    return copy;
}

bool GoBackToMenu::Edit()
{
    return LevelChange::EditLevelName(mLevelName);
}
