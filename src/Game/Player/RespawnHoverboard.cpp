/*
 * Keeps one editable position that is saved as two numbers and shown in the inspector through the
 * same rows the hoverboard trigger uses. Initialize looks the player up once in the first space
 * and keeps raw pointers to it; its transform and body pointers stay null when there is no player.
 */
#include "Game/Player/RespawnHoverboard.h"

#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Player/MovementMachine.h"
#include "Game/Player/TriggerHoverBoard.h"
#include "Physics/RigidBody.h"
#include "Space/Scene.h"
#include "Space/Space.h"

void RespawnHoverboard::ToJson(nlohmann::json& j) const
{
    JsonFields::WriteVec2(j, "mRespawnPosition", {mRespawnPosition.x, mRespawnPosition.y});
}

void RespawnHoverboard::FromJson(const nlohmann::json& j)
{
    // Starts from the current x and y, so a key that is not read leaves the position as it was.
    glm::vec2 respawn{mRespawnPosition.x, mRespawnPosition.y};
    JsonFields::ReadVec2(j, "mRespawnPosition", respawn, "RespawnHoverboard");
    mRespawnPosition.x = respawn.x;
    mRespawnPosition.y = respawn.y;
}

void RespawnHoverboard::Initialize()
{
    Space* first = Scene::Instance()->GetFirstSpace();
    mPlayer = first ? first->FindObjectByName("Player") : nullptr;
    mPlayerTransform = mPlayer ? mPlayer->GetComponent<TransformComponent>() : nullptr;
    mPlayerBody = mPlayer ? mPlayer->GetComponent<RigidBody>() : nullptr;
    mPlayerMachine = FindMovementMachine(mPlayer);
    LogicComponent::Initialize();
}

bool RespawnHoverboard::Edit()
{
    return TriggerHoverBoard::EditRespawnPosition(mRespawnPosition, mOwner);
}
