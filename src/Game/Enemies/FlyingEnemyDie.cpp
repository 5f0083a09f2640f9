/*
 * Throws a beaten bird away from the player, spinning, and after a short time replaces it with
 * debris. Enter picks the point to fly to, Update eases toward it, and then one single pass
 * rewards the kill, unlinks the bird and destroys its object.
 */
#include "Game/Enemies/FlyingEnemyDie.h"

#include <cmath>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Enemies/FlockComp.h"
#include "Game/Enemies/FlyingEnemyMachine.h"
#include "Game/Player/CallBars.h"
#include "Platform/Random.h"
#include "Space/Space.h"

namespace
{
constexpr float kFlyOffTime = 0.5f;       // seconds
constexpr float kFlyOffDistance = 250.0f; // units
constexpr float kSpin = 100.0f;           // added to the world angle per frame
constexpr const char* kDebris[] = {"FlyingLegs", "FlyingBody", "FlyingHead"};
} // namespace

void FlyingEnemyDie::Initialize()
{
    State::Initialize();
    mBird = dynamic_cast<FlyingEnemyMachine*>(mMachine);
}

void FlyingEnemyDie::Enter()
{
    mTimeInState = 0.0f;
    if (!mBird)
        return;
    // A nonnegative draw gives 15 to 60 degrees, here in radians. At 60 the bird heads 125 units
    // sideways and about 217 up.
    const float angle = static_cast<float>(Random::Next() % 46 + 15) * 0.017453294f;
    const glm::vec3 position = mBird->GetPosition();
    const float side = mBird->PlayerCentre().x < position.x ? 1.0f : -1.0f;
    mFlyOff = {position.x + side * kFlyOffDistance * std::cos(angle), position.y + kFlyOffDistance * std::sin(angle),
               position.z * 2.0f};
}

void FlyingEnemyDie::Update()
{
    if (!mBird || !mBird->mTransform)
        return;
    FlyingEnemyMachine& bird = *mBird;
    // mDone keeps a further Update from rewarding the kill or spawning the debris twice.
    if (mTimeInState <= kFlyOffTime || mDone)
    {
        bird.SetPosition(mFlyOff * 0.1f + bird.GetPosition() * 0.9f);
        bird.mTransform->SetWorldAngle(bird.mTransform->GetWorldAngle() + kSpin);
        return;
    }
    GameObject* owner = bird.mOwner;
    // A bird that no flock has linked (or whose flock went first) dies on its own.
    if (bird.mFlock && !bird.mFlock->HasBird(owner))
        return;
    EnemyRules::RewardKill(CallBars::kKill);
    // The flock has to be told before ForgetFlock clears the pointer. With it cleared, the
    // machine's own Shutdown does not remove the bird again.
    if (bird.mFlock)
        bird.mFlock->RemoveBird(owner);
    bird.ForgetFlock();
    bird.mArena.RemoveEnemy(owner);
    Space* space = owner ? owner->GetSpace() : nullptr;
    const glm::vec3 position = bird.GetPosition();
    for (const char* piece : kDebris)
        EnemyRules::SpawnDebris(piece, space, position, bird.IsFacingRight());
    if (space)
        space->DestroyObject(owner);
    mDone = true;
}
