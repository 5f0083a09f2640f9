/*
 * Flies the player forward on the board, steers it up and down, and ends the flight at a hazard or
 * wall. Enter saves the gravity and collider box and turns vertical gravity off; Exit gives both
 * back. The collision callbacks record a contact and Update acts on it: a hazard comes first, then
 * a wall bounce, and steering runs when neither is active. Both contact paths blink the skeleton
 * for a while and finish in Respawn, which moves the player, resets the follow camera and asks the
 * machine for the idle state.
 */
#include "Game/Player/HoverBoardState.h"

#include <cmath>

#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraFollowStateIdle.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Physics/CollisionContact.h"
#include "Physics/RigidBody.h"
#include "Physics/ShapeTests.h"

namespace
{
constexpr const char* kIdle = "Tavik_Hoverboard/Tavik_Hoverboard_Idle";
constexpr const char* kUp = "Tavik_Hoverboard/Tavik_Hoverboard_Up_Anticipation";
constexpr const char* kDown = "Tavik_Hoverboard/Tavik_Hoverboard_Down_Anticipation";
constexpr const char* kRecover = "Tavik_Hoverboard/Tavik_Hoverboard_Down_Recuperation";

float FrameTime()
{
    return static_cast<float>(FRC::Instance()->GetDeltaTime());
}

// One step toward 0, allowed to pass it; exactly 0 stays.
float TowardZero(float value, float step)
{
    if (value > 0.0f)
        return value - step;
    if (value < 0.0f)
        return value + step;
    return value;
}
} // namespace

void HoverBoardState::Initialize()
{
    State::Initialize();
    mMachine = dynamic_cast<MovementMachine*>(GetMachine());
}

void HoverBoardState::SaveGravity(const glm::vec2& gravity)
{
    // The first save of a flight wins, so the gravity a trigger stored before Enter is not
    // replaced by the body's present value. Exit opens the slot again.
    if (mGravitySaved)
        return;
    mSavedGravity = gravity;
    mGravitySaved = true;
}

void HoverBoardState::PlayAnimation(const char* animationName, bool loop) const
{
    if (mMachine && mMachine->mSkeleton)
        mMachine->mSkeleton->SetAnimation(animationName, loop);
}

void HoverBoardState::SetColliderHeight(float height)
{
    if (mMachine && mMachine->mCollider)
        mMachine->mCollider->GetTransform().SetWorldScale({mMachine->mCollider->GetTransform().GetWorldScale().x, height});
}

// ---------------------------------------------------------------------------------------------------
// Flight

void HoverBoardState::Enter()
{
    if (!mMachine)
        return;
    if (ParticleEmitter* particles = mMachine->mParticles)
    {
        particles->ActiveSystem = true;
        LoadParticleSystem(particles, "./data/Particles/HoverBoard.json");
    }
    if (mMachine->mCollider)
    {
        // Taken before any tilt changes the box. Fly derives its heights from this copy, so the
        // changes do not add up from frame to frame.
        const glm::vec3 box = mMachine->mCollider->GetTransform().GetWorldScale();
        mSavedColliderScale = {box.x, box.y};
    }
    if (RigidBody* body = mMachine->mRigidBody)
    {
        // A trigger that keeps the vertical speed saves nothing: the flight keeps what it flies
        // without, or its end would leave the player floating.
        SaveGravity(body->gravity);
        body->gravity.y = 0.0f;
    }
    if (mMachine->mTransform)
        mMachine->mTransform->SetLocalAngle(0.0f);
    PlayAnimation(kIdle, true);
    if (mMachine->mSkeleton)
        mMachine->mSkeleton->SetFlipX(!mMachine->mFacingRight);
    if (mMachine->mRigidBody)
        mMachine->mRigidBody->Velocity.x = mMachine->mFacingRight ? mFlightSpeed : -mFlightSpeed;
    // Respawn leaves mHazardHit set, so it must be cleared here or the next flight would start in
    // the hazard branch.
    mHazardTimer = 0.0f;
    mHazardHit = false;
}

void HoverBoardState::Update()
{
    if (!mMachine)
        return;
    if (mMachine->mParticles)
        mMachine->mParticles->ActiveSystem = true;
    if (mHazardHit)
    {
        mHazardTimer += FrameTime();
        BlinkStep();
        if (mHazardTimer > mHazardRespawnDelay)
        {
            // A wall may have been hit during the hazard wait; its bounce is dropped.
            mBouncing = false;
            Respawn();
            // Shows the skeleton again, as the last BlinkStep may have hidden it.
            StartBlink();
        }
        return;
    }
    if (mBouncing)
    {
        mBounceTimer += FrameTime();
        BlinkStep();
        if (mBounceTimer > mBounceTime)
        {
            mBouncing = false;
            mBounceTimer = 0.0f;
            StartBlink();
            // Respawn clears just the horizontal speed, so the vertical speed from before the
            // bounce is put back here.
            if (mMachine->mRigidBody)
                mMachine->mRigidBody->Velocity.y = mSavedVelocity.y;
            PlayAnimation(kIdle, true);
            Respawn();
        }
        return;
    }
    Fly();
}

void HoverBoardState::Fly()
{
    TransformComponent* transform = mMachine->mTransform;
    RigidBody* body = mMachine->mRigidBody;
    const float s = mMachine->mFacingRight ? mTiltStep : -mTiltStep;
    const float angle = transform ? transform->GetWorldAngle() : 0.0f;
    // Left or up wins when both directions are held. The clip is started on the change of
    // direction alone, not on each frame the input is held.
    if (IsLeftHeld() || IsUpHeld())
    {
        if (!mRising)
            PlayAnimation(kUp, false);
        mRising = true;
        mDiving = false;
        // The limit is tested before the step, so with the defaults a climb from 0 ends at 280:
        // 240 still passes and gains 40.
        if (body && body->Velocity.y < mMaxVerticalSpeed)
            body->Velocity.y += mVerticalStep;
        // Facing right, the tilt goes 0.07, 0.14, 0.21, 0.28 and ends at 0.35, where the collider
        // is about 8.6 lower than the saved height.
        if (transform && angle < mMaxTilt)
        {
            transform->SetWorldAngle(angle + s);
            SetColliderHeight(mSavedColliderScale.y - std::sin(angle + s) * kRiseShrink);
        }
    }
    else if (IsRightHeld() || IsDownHeld())
    {
        if (!mDiving)
            PlayAnimation(kDown, false);
        mDiving = true;
        mRising = false;
        if (body && body->Velocity.y > -mMaxVerticalSpeed)
            body->Velocity.y -= mVerticalStep;
        if (transform && angle > -mMaxTilt)
        {
            transform->SetWorldAngle(angle - s);
            SetColliderHeight(mSavedColliderScale.y - std::sin(angle - s) * kDiveShrink);
        }
    }
    else
    {
        if (mMachine->mCollider)
            mMachine->mCollider->GetTransform().SetWorldScale(mSavedColliderScale);
        if (mDiving || mRising)
            PlayAnimation(kIdle, true);
        mDiving = mRising = false;
        // A climb left at 280 is level again after 28 frames.
        if (body)
            body->Velocity.y = TowardZero(body->Velocity.y, kLevelOffStep);
        if (transform)
            transform->SetWorldAngle(TowardZero(angle, kTiltBackStep));
    }
}

void HoverBoardState::Exit()
{
    if (!mMachine)
        return;
    if (mMachine->mParticles)
        mMachine->mParticles->ActiveSystem = false;
    if (mMachine->mRigidBody)
        mMachine->mRigidBody->gravity = mSavedGravity;
    // The ground test reads the collider's height: a flight left tilted must not leave it short.
    if (mMachine->mCollider)
        mMachine->mCollider->GetTransform().SetWorldScale(mSavedColliderScale);
    mGravitySaved = false;
}

void HoverBoardState::Respawn()
{
    if (!mMachine)
        return;
    if (RigidBody* body = mMachine->mRigidBody)
    {
        body->gravity = mSavedGravity;
        body->Velocity.x = 0.0f;
    }
    if (TransformComponent* transform = mMachine->mTransform)
    {
        // mRespawnPoint must have been set for this flight; its default is the world origin.
        transform->SetWorldPosition(mRespawnPoint);
        transform->SetWorldAngle(0.0f);
    }
    mMachine->ChangeState("PlayerIdle");
    if (CameraMachine* camera = mMachine->mCameraMachine)
    {
        camera->ChangeState("CameraFollowStateIdle");
        if (auto* follow = camera->FindCameraState<CameraFollowStateIdle>())
        {
            follow->mMaxDistanceX = follow->mMaxDistanceY = 125.0f;
            follow->mYOffSet = 0.0f;
            follow->mFocusSize = {1280.0f, 720.0f};
        }
    }
    mHazardTimer = 0.0f;
}

// ---------------------------------------------------------------------------------------------------
// Contacts and the blink

void HoverBoardState::OnCollisionStarted(GameObject* other)
{
    if (!other || !mMachine)
        return;
    if (other->HasTag("Hazard"))
    {
        mHazardHit = true;
        mHazardObject = other;
    }
    // A second wall during a bounce is ignored, or mSavedVelocity would take the bounce's speed
    // instead of the flight's.
    if (other->HasTag("Wall") && !mBouncing)
    {
        mBouncing = true;
        StartBlink();
        RigidBody* body = mMachine->mRigidBody;
        if (body)
            mSavedVelocity = body->Velocity;
        Collider* wall = other->GetComponent<Collider>();
        CollisionContact contact;
        if (body && wall && mMachine->mCollider &&
            OrientedBoxesContact(mMachine->mCollider->GetTransform().GetWorld(), wall->GetTransform().GetWorld(), contact))
        {
            // Sends the player against the contact normal: a normal of (1, 0) gives a velocity of
            // (-300, 0).
            body->Velocity = glm::vec2(contact.normal) * -kWallBounceSpeed;
            PlayAnimation(kRecover, false);
        }
    }
}

void HoverBoardState::OnCollisionEnded(GameObject* other)
{
    if (!other || other != mHazardObject)
        return;
    mBlinkInterval = 0.1f;
    mHazardObject = nullptr;
    // mHazardHit stays set, so the wait for the respawn starts over when the contact ends: leaving
    // the hazard after 0.2 s puts the respawn about 0.65 s after the first touch.
    mHazardTimer = 0.0f;
    if (mMachine && mMachine->mSkeleton)
        mMachine->mSkeleton->SetVisible(true);
}

void HoverBoardState::StartBlink()
{
    mBlinkTimer = 0.0f;
    mBlinkInterval = mBlinkLength / 3.0f;
    if (mMachine && mMachine->mSkeleton)
        mMachine->mSkeleton->SetVisible(true);
}

void HoverBoardState::BlinkStep()
{
    mBlinkTimer += FrameTime();
    if (mBlinkTimer <= mBlinkInterval)
        return;
    // The blink gets faster: with the default length the waits are 0.1 s, 0.05 s, 0.025 s and so
    // on.
    mBlinkInterval *= 0.5f;
    mBlinkTimer = 0.0f;
    if (mMachine && mMachine->mSkeleton)
        mMachine->mSkeleton->SetVisible(mBlinkToggle);
    mBlinkToggle = !mBlinkToggle;
}
