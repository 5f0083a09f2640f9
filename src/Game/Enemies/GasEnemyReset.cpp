/*
 * Enter works out one constant speed along x from the places of toad and player, and Update
 * applies it every frame until the toad's knock-back time has passed, then changes to the running
 * state. The machine found by Initialize is needed first: without it the other methods return at
 * once.
 */
#include "Game/Enemies/GasEnemyReset.h"

#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Enemies/GasEnemyMachine.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/MovementMachine.h"

namespace
{
constexpr float kBesidePlayer = 100.0f; // beyond the hitter's width

bool PlayerFacesRight(GameObject* player)
{
    MovementMachine* movement = EnemyRules::PlayerMachine(player);
    return movement && movement->mFacingRight;
}
} // namespace

void GasEnemyReset::Initialize()
{
    State::Initialize();
    mToad = dynamic_cast<GasEnemyMachine*>(mMachine);
}

void GasEnemyReset::Enter()
{
    mVelocity = 0.0f;
    mTimeInState = 0.0f;
    if (!mToad)
        return;
    GasEnemyMachine& toad = *mToad;
    GameObject* hitter = toad.Hitter();
    auto* hitterTransform = hitter ? hitter->GetComponent<TransformComponent>() : nullptr;
    // A knock-back that takes no time moves nothing (and divides by nothing).
    if (hitterTransform && toad.mPlayerTransform && toad.mTransform && toad.mKnockbackTime > 0.0f)
    {
        const float width = hitterTransform->GetWorldScale().x;
        const float playerX = toad.mPlayerTransform->GetWorldPosition().x;
        const float toadX = toad.GetPosition().x;
        auto* hitbox = hitter->GetComponent<Hitbox>();
        const bool radial = hitbox && hitbox->mGroundSlam;
        // A ground slam pushes the toad outwards on the side where it already stands; other hits
        // push it to the side the player faces, even if it must cross him.
        const bool right = radial ? toadX > playerX : PlayerFacesRight(toad.mPlayer);
        const float offset = right ? width + kBesidePlayer : -(width + kBesidePlayer);
        // With the player at 0 facing right, the toad at 30, a width of 50 and a time of 0.5, this
        // is (0 + 150 - 30) / 0.5 = 240.
        mVelocity = (playerX + offset - toadX) / toad.mKnockbackTime;
    }
    toad.PlayLooped("Gas_Damage");
}

void GasEnemyReset::Update()
{
    if (!mToad)
        return;
    if (mTimeInState < mToad->mKnockbackTime)
    {
        if (mToad->mTransform)
        {
            glm::vec3 position = mToad->GetPosition();
            position.x += mVelocity * static_cast<float>(FRC::Instance()->GetDeltaTime());
            mToad->mTransform->SetWorldPosition(position);
        }
        return;
    }
    mToad->ChangeState("GasEnemyRunFromPlayer");
}
