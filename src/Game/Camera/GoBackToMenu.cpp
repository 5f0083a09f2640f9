/*
 * Compares two world-space boxes each frame and, on a touch, passes the level name loaded from
 * "mLevelName" or picked in the inspector to LevelChange. Initialize has to run before Update does
 * anything, because it fills the two cached transforms that the test reads.
 */
#include "Game/Camera/GoBackToMenu.h"

#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Camera/LevelChange.h"
#include "Game/Player/Checkpoint.h"
#include "Physics/ShapeTests.h"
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
    // The player is looked up once, here; Update works from the cached transform and does not
    // search again.
    GameObject* player = first ? first->FindObjectByName("Player") : nullptr;
    mPlayerTransform = player ? player->GetComponent<TransformComponent>() : nullptr;
}

void GoBackToMenu::Update()
{
    // A missing player, owner or transform leaves the trigger inert.
    if (!mTransform || !mPlayerTransform)
        return;
    const glm::vec3 sa = mTransform->GetComputedWorldScale(), sb = mPlayerTransform->GetComputedWorldScale();
    if (BoxesOverlap(mTransform->GetWorldPosition(), sa.x, sa.y, mPlayerTransform->GetWorldPosition(), sb.x, sb.y))
    {
        // The flag is static, so it would outlive this level's objects if it were not cleared
        // here.
        Checkpoint::sReached = false;
        LevelChange::Request(mLevelName);
    }
}

IComp* GoBackToMenu::CloneComponent() const
{
    // The base copy: a new GoBackToMenu with this one's keys and identity, and nothing else (its
    // handlers are its own, its transforms come with its Initialize).
    return IComp::CloneComponent();
}

bool GoBackToMenu::Edit()
{
    return LevelChange::EditLevelName(mLevelName);
}
