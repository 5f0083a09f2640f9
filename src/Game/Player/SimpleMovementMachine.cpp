/*
 * Runs a small player controller in which the states decide and the machine moves. Steering turns
 * acceleration into horizontal velocity, and ApplyVelocity turns velocity into a new owner
 * position, both scaled by the frame time. EndMoveFrame closes a frame by storing the facing, so a
 * state has to compare mFacingRight with mPrevFacingRight before calling it. Initialize must have
 * found the owner's transform, or no movement happens.
 */
#include "Game/Player/SimpleMovementMachine.h"

#include <algorithm>
#include <ctime>

#include <imgui.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/SimplePlayerIdle.h"
#include "Game/Player/SimplePlayerJumping.h"
#include "Game/Player/SimplePlayerMoving.h"
#include "Physics/RigidBody.h"
#include "Platform/Random.h"

SimpleMovementMachine::SimpleMovementMachine() : StateMachine("SimpleMovementMachine"), PlayerMotion(2000.0f)
{
    // Idle has to be added first, since the front of mStates becomes both the initial and the
    // current state.
    AddState(new SimplePlayerIdle);
    AddState(new SimplePlayerMoving);
    AddState(new SimplePlayerJumping);
    mInitialState = mCurrentState = mStates.front();
}

StateMachine* SimpleMovementMachine::CloneMachine()
{
    auto* copy = Factory::Instance()->Create<SimpleMovementMachine>();
    // The new machine has built its own states, so just the motion values and the jump flag are
    // carried over.
    CopyMotionTo(*copy);
    copy->mCanJump = mCanJump;
    return copy;
}

void SimpleMovementMachine::Initialize()
{
    StateMachine::Initialize();
    Random::Seed(static_cast<unsigned>(std::time(nullptr)));
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    mRigidBody = mOwner ? mOwner->GetComponent<RigidBody>() : nullptr;
}

void SimpleMovementMachine::Shutdown()
{
    DeleteStates();
}

bool SimpleMovementMachine::Edit()
{
    if (ImGui::Begin(GetName().c_str()))
    {
        ImGui::DragFloat("Max X velocity", &MaxXVelocity, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("Max Y velocity", &MaxYVelocity, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat("Acceleration", &Acceleration, 1.0f, 0.0f, 0.0f, "%.3f");
    }
    // ImGui needs End after Begin even when Begin returned false, so this stays outside the if.
    ImGui::End();
    return false;
}

void SimpleMovementMachine::ApplyVelocity()
{
    if (!mTransform)
        return;
    const float dt = static_cast<float>(FRC::Instance()->GetDeltaTime());
    const glm::vec3 position = mTransform->GetWorldPosition();
    mTransform->SetWorldPosition({position.x + mVelocityX * dt, position.y + mVelocityY * dt, position.z});
}

void SimpleMovementMachine::Accelerate(float direction)
{
    const float dt = static_cast<float>(FRC::Instance()->GetDeltaTime());
    // With velocity 100, direction -1, Acceleration 600 and a 0.02 s frame the result is 100 - 12
    // = 88. MaxXVelocity must not be negative, because std::clamp needs its low bound to be no
    // greater than its high one.
    mVelocityX = std::clamp(mVelocityX + direction * Acceleration * dt, -MaxXVelocity, MaxXVelocity);
}

void SimpleMovementMachine::Steer(bool right)
{
    Accelerate(right ? 1.0f : -1.0f);
    mFacingRight = right;
}

void SimpleMovementMachine::EndMoveFrame()
{
    if (IsDashPressed())
        ChangeState("SimplePlayerDashingFast");
    ApplyVelocity();
    mPrevFacingRight = mFacingRight;
}
