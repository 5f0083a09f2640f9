/*
 * Turns enemy positions into one frame of keys and mouse: picks the nearest enemy by x distance,
 * walks or turns towards it, and swings if it is in front and close enough.
 */
#include "Support/ArenaFighter.h"

#include <cmath>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/MovementMachine.h"
#include "Support/PlayerRig.h"

namespace
{
// An object without a transform counts as very far left, so one with a real position is preferred.
float XOf(const GameObject* object)
{
    const auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
    return transform ? transform->GetWorldPosition().x : -1e9f;
}
} // namespace

bool ArenaFighter::NextFrame(const std::vector<GameObject*>& enemies, InputFrame& input)
{
    input = {};
    const float me = PlayerRig::PlayerPosition().x;
    const GameObject* target = nullptr;
    for (const GameObject* enemy : enemies)
        if (!target || std::fabs(XOf(enemy) - me) < std::fabs(XOf(target) - me))
            target = enemy;
    if (!target)
        return false;
    const float dx = XOf(target) - me;
    const MovementMachine* machine = PlayerRig::Machine();
    const bool facing = machine && (dx > 0.0f) == (machine->FacingSign() > 0.0f);
    // The swing reaches about 50..100 in front.
    if (std::fabs(dx) > 95.0f || !facing)
        input.keys = {dx > 0.0f ? SDL_SCANCODE_D : SDL_SCANCODE_A};
    // mFrame advances only while there is a target, so swings can fall on counts 0, 6, 12 and so
    // on.
    const bool swing = !mClicked && facing && std::fabs(dx) < 130.0f && mFrame % 6 == 0;
    if (swing)
        input.mouse = {SDL_BUTTON_LEFT};
    mClicked = swing;
    ++mFrame;
    return true;
}
