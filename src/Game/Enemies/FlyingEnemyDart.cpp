/*
 * Flies the bird along a half circle whose diameter runs from its position to the player's centre,
 * both taken once in Enter. Update places the bird, advances the angle and strikes on touch, until
 * the bird is near the end point or a hitbox interrupts it. Either way the angle and the hit flag
 * are left in the machine before the change to the return state.
 */
#include "Game/Enemies/FlyingEnemyDart.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "Core/GameObject.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Enemies/FlyingEnemyMachine.h"
#include "Game/Player/MovementMachine.h"
#include "Physics/Collider.h"
#include "Space/Space.h"
#include "Audio/SoundEmiter.h"

namespace
{
constexpr double kHalfPi = 1.570796326794895;

// The polar angle of d as the dive has always taken it: the arc tangent on the right side of the
// player, mirrored through the two quarter turns on the left. A bird on the player's centre has
// no direction: angle 0.
float StartAngle(const glm::vec2& d)
{
    if (d.x == 0.0f && d.y == 0.0f)
        return 0.0f;
    // An x of zero belongs here: the division gives an infinity, and its arc tangent is a quarter
    // turn up or down.
    if (d.x >= 0.0f)
        return static_cast<float>(std::atan(static_cast<double>(d.y) / d.x));
    // For d = (-1, 1) the arc tangent of 1 is 0.785, and the result 2.356 is 135 degrees, the true
    // direction of d.
    return static_cast<float>(kHalfPi - std::atan(static_cast<double>(-d.y) / d.x) + kHalfPi);
}
} // namespace

void FlyingEnemyDart::Initialize()
{
    State::Initialize();
    mBird = dynamic_cast<FlyingEnemyMachine*>(mMachine);
}

void FlyingEnemyDart::Enter()
{
    mTimeInState = 0.0f;
    mStruck = false;
    if (!mBird)
        return;
    FlyingEnemyMachine& bird = *mBird;
    const glm::vec3 position = bird.GetPosition();
    bird.mDiveStart = position;
    const glm::vec3 player = bird.PlayerCentre();
    const float playerX = bird.mPlayerTransform ? bird.mPlayerTransform->GetWorldPosition().x : player.x;
    mTurning = position.x < playerX;
    bird.Face(mTurning);
    const glm::vec2 d(position.x - player.x, position.y - player.y);
    // For a bird at (-60, 80) and a player at the origin, the radius is 50 and the centre (-30,
    // 40), so both points lie on the circle.
    bird.mDiveRadius = glm::length(d) * 0.5f;
    bird.mDiveCentre = {player.x + d.x * 0.5f, player.y + d.y * 0.5f, player.z};
    mAngle = bird.mDiveStartAngle = StartAngle(d);
    // The end is fixed here, so a player who moves away does not bend the dive.
    bird.mDiveEnd = player;
    bird.mAngularStep = FlyingEnemyMachine::kAngularStep;
    if (bird.mSound)
        bird.mSound->PlayAndSetQueue(true);
}

void FlyingEnemyDart::Update()
{
    if (!mBird)
        return;
    FlyingEnemyMachine& bird = *mBird;
    if (Settings::Instance()->mDebugDraw && bird.mOwner && bird.mOwner->GetSpace() && bird.mPlayerTransform)
    {
        Space* space = bird.mOwner->GetSpace();
        const glm::vec3 from = bird.mPlayerTransform->GetWorldPosition();
        space->DrawDebugLine(from, bird.mDiveCentre, glm::vec4(1.0f));
        space->DrawDebugLine(from, bird.mDiveStart, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    }
    // The bird is placed before the angle moves on, so the first frame begins at the start point.
    // Half a turn takes about 75 steps.
    const glm::vec3 placed = bird.PointOnCircle(mAngle);
    bird.SetPosition(placed);
    mAngle += mTurning ? bird.mAngularStep : -bird.mAngularStep;

    if (!mStruck && EnemyRules::CollidersTouch(bird.mCollider, bird.mPlayerCollider))
    {
        if (MovementMachine* movement = EnemyRules::PlayerMachine(bird.mPlayer))
            movement->TakeHit(bird.mOwner);
        mStruck = true;
    }

    const glm::vec3 toEnd = placed - bird.mDiveEnd;
    // Squared lengths avoid a root. A dive that starts this close to the player ends in its first
    // Update.
    if (glm::dot(toEnd, toEnd) <= FlyingEnemyMachine::kNearSquared)
    {
        bird.mDiveAngle = mAngle;
        bird.mHit = false;
        bird.ChangeState("FlyingEnemyReturn");
        bird.Face(!bird.IsFacingRight());
    }
}

void FlyingEnemyDart::OnCollisionStarted(GameObject* other)
{
    if (!mBird)
        return;
    // Any hitbox breaks the dive off, an enemy's too; a beating hit then asks for the death.
    if (other && other->HasTag("Hitbox"))
    {
        mBird->mDiveAngle = mAngle;
        mBird->mHit = true;
        mBird->ChangeState("FlyingEnemyReturn");
    }
    mBird->TakeContact(other, false);
}
