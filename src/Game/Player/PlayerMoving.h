#pragma once
#include "Game/Player/PlayerState.h"

// A state of the player's movement machine: walking, and running once past 400 units/s, with the dust.
class PlayerMoving : public PlayerState
{
    VORLUNE_TYPE(PlayerMoving, "State")

public:
    PlayerMoving() : PlayerState("PlayerMoving") {}

    // Loads the dust into the cluster's first emitter, switched off.
    void Initialize() override;
    void Enter() override;
    void Update() override;
    void Exit() override;
    void OnCollisionStarted(GameObject* other) override;

    bool mRunStarted = false;

private:
    void SetDust(bool on) const;
};
