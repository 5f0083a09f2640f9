/*
 * Plays the attack animation and the gas sound, releases one puff shortly after the start, and
 * returns to idle once the animation's length has passed. Enter clears the flag that holds the
 * puff to one per attack.
 */
#include "Game/Enemies/GasEnemyAttack.h"

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/GasEnemyMachine.h"
#include "Audio/SoundEmiter.h"

namespace
{
constexpr float kPuffDelay = 0.15f; // seconds into the attack
constexpr float kPuffSide = 20.0f;  // behind the toad's facing
constexpr float kPuffHeight = 55.0f;
} // namespace

void GasEnemyAttack::Initialize()
{
    State::Initialize();
    mToad = dynamic_cast<GasEnemyMachine*>(mMachine);
}

void GasEnemyAttack::Enter()
{
    mTimeInState = 0.0f;
    mPuffPlaced = false;
    if (!mToad)
        return;
    mToad->PlayLooped("Gas_Attack");
    if (mToad->mSound)
    {
        mToad->mSound->SetSound("./data/Sounds/gas.mp3");
        mToad->mSound->Play();
    }
}

void GasEnemyAttack::Update()
{
    if (!mToad)
        return;
    // Slot 0 of the pool serves every attack; it may be null, hence the checks below.
    GameObject* puff = mToad->mExplosions[0];
    if (mTimeInState > kPuffDelay && !mPuffPlaced)
    {
        if (auto* transform = puff ? puff->GetComponent<TransformComponent>() : nullptr)
        {
            const glm::vec3 position = mToad->GetPosition();
            // A toad at x = 100 facing right gets its puff at x = 80.
            const float side = mToad->mFacingRight ? -kPuffSide : kPuffSide;
            transform->SetWorldPosition({position.x + side, position.y + kPuffHeight, position.z});
        }
        if (puff)
            puff->SetEnabled(true);
        // Set even when there is no puff, so the search is not repeated each frame.
        mPuffPlaced = true;
    }
    if (mTimeInState > mToad->CurrentAnimationLength())
        mToad->ChangeState("GasEnemyIdle");
}
