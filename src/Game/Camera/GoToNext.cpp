/*
 * Polls the input manager each frame and, when one of four presses is seen, hands the stored level
 * name to LevelChange. The name comes from "mLevelName" in the JSON or from the inspector's level
 * list.
 */
#include "Game/Camera/GoToNext.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>
#include <nlohmann/json.hpp>

#include "Engine/InputManager.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Camera/LevelChange.h"

namespace
{
// These match SDL's mouse button numbers, in which 2 is the middle button.
constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 3;
} // namespace

void GoToNext::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["mLevelName"] = mLevelName;
}

void GoToNext::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    JsonFields::ReadString(j, "mLevelName", mLevelName, "GoToNext");
}

void GoToNext::Update()
{
    const InputManager* input = InputManager::Instance();
    if (input->IsKeyPressed(SDL_SCANCODE_SPACE) || input->IsMousePressed(kMouseLeft) ||
        input->IsMousePressed(kMouseRight) || input->IsPadButtonPressed(SDL_CONTROLLER_BUTTON_A))
        LevelChange::Request(mLevelName);
}

bool GoToNext::Edit()
{
    return LevelChange::EditLevelName(mLevelName);
}
