#pragma once
#include "Game/Player/PlayerState.h"

// A state of the player's movement machine: the short pose of using an interactable object.
class PlayerInteract : public PlayerState
{
    VORLUNE_TYPE(PlayerInteract, "State")

public:
    PlayerInteract() : PlayerState("PlayerInteract") {}

    static constexpr float kLength = 0.9f;

    void Enter() override;
    void Update() override;
    void Exit() override {}
    void OnCollisionStarted(GameObject* /*other*/) override {}
};
