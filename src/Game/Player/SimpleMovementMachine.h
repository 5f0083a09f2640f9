#pragma once
#include "Engine/StateMachine.h"
#include "Game/Player/PlayerMotion.h"

class RigidBody;
class TransformComponent;

// A stripped-down player controller: walks, turns, jumps and double-jumps, with no combat,
// animation or camera. Horizontal motion moves the owner's transform; vertical motion is the
// owner's RigidBody's, which the jump sets. Only the base keys are saved.
class SimpleMovementMachine : public StateMachine, public PlayerMotion
{
    VORLUNE_TYPE(SimpleMovementMachine, "StateMachine")

public:
    static constexpr float kJumpSpeed = 600.0f;

    // SimplePlayerIdle (current), SimplePlayerMoving, SimplePlayerJumping.
    SimpleMovementMachine();

    // A factory machine with the speeds and the flags copied.
    StateMachine* CloneMachine() override;
    void Initialize() override;
    // Deletes the states; no state is left.
    void Shutdown() override;
    bool Edit() override;

    // The transform moves by the velocity times the frame time.
    void ApplyVelocity();
    // Toward MaxXVelocity in the direction (+1 right, -1 left) at Acceleration.
    void Accelerate(float direction);
    // Speeds up toward the side and faces it.
    void Steer(bool right);
    // The close of the walking and jumping frames: the dash request (a state it does not hold, so
    // nothing switches), the move, and this frame's facing kept for the next.
    void EndMoveFrame();

    // mVelocityY (of PlayerMotion) is applied, never set by the states.
    bool mCanJump = true;
    TransformComponent* mTransform = nullptr;
    RigidBody* mRigidBody = nullptr;
};
