#pragma once
#include "Engine/State.h"

class MovementMachine;
class TransformComponent;

// What every state of the player's machine shares: its machine as the player's machine and the
// owner's transform, cached at Initialize. A state whose machine is not the player's does nothing.
class PlayerState : public State
{
public:
    using State::State;

    // Caches the machine and the transform; the time in state goes back to 0.
    void Initialize() override;

    // The player's machine (hides the plain machine pointer of State, which holds the same one).
    MovementMachine* mMachine = nullptr;
    TransformComponent* mTransform = nullptr;
};
