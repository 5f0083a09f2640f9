/*
 * Resolves one blaster shot completely in Enter: it casts the facing ray against the objects
 * tagged Shootable, marks a receiver that is in range and starts the sparks. Update merely waits
 * out 0.65 s before idle, and Exit stops the emitter.
 */
#include "Game/Player/PlayerShoot.h"

#include "Core/GameObject.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/MovementMachine.h"
#include "Game/Player/ShotReceiver.h"
#include "Graphics/ParticleEmitter.h"
#include "Physics/Ray.h"
#include "Physics/RayCast.h"
#include "Space/Space.h"

void PlayerShoot::Enter()
{
    MovementMachine* m = mMachine;
    mTimeInState = 0.0f;
    if (!m)
        return;
    m->mBlasterTimer = 0.0f;
    mHitObject = nullptr;
    // -1 stands for no hit and stays when no ray is cast.
    mHitDistance = -1.0f;
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    const Ray* ray = m->mFacingRight ? m->mRayRight : m->mRayLeft;
    if (space && ray && !space->GetObjectsWithTag("Shootable").empty())
    {
        const std::vector<GameObject*> targets = space->GetObjectsWithTag("Shootable");
        mHitDistance = RayCastClosest(ray, &mHitObject, &mHitPoint, targets);
        if (Settings::Instance()->mDebugDraw && mTransform)
        {
            // The ray's origin is an offset from the player, so the world position is added to it
            // for drawing.
            const glm::vec2 from = glm::vec2(mTransform->GetWorldPosition()) + ray->GetOrigin();
            space->DrawDebugLine2D(from, from + glm::vec2(m->FacingSign() * 10000.0f, 0.0f), {1.0f, 0.5f, 0.0f, 1.0f});
        }
    }
    m->PlayAnimation("Tavik_Blaster", false);
    // The test against -1 comes first because -1 would also pass as closer than the range.
    if (mHitDistance != -1.0f && mHitDistance < m->mBlasterRange && mHitObject)
        if (auto* receiver = mHitObject->GetComponent<ShotReceiver>())
            receiver->mShot = true;
    if (ParticleEmitter* sparks = m->mParticles)
        if (MovementMachine::LoadEffect(sparks, "./data/Particles/BlasterPart.json", true))
        {
            // Set only after the effect has loaded; offset and speed follow the facing, so the
            // sparks leave on the side of the shot.
            sparks->mSettings.InitialOffset.y = 0.4f;
            sparks->mStoredPosition.x = m->mFacingRight ? 40.0f : -45.0f;
            sparks->mSettings.Velocity.x = m->FacingSign() * 300.0f;
        }
}

void PlayerShoot::Update()
{
    if (mMachine && mTimeInState > 0.65f)
        mMachine->ChangeState("PlayerIdle");
}

void PlayerShoot::Exit()
{
    if (mMachine && mMachine->mParticles)
        mMachine->mParticles->ActiveSystem = false;
}
