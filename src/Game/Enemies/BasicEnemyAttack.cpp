/*
 * Runs the attack as a chain of phases picked by flags: BackStep hands over to Shake, Shake to
 * Lunge, Lunge to Rest, and Rest starts again or leaves. mDistance and mTimeInState are shared, so
 * a phase that ends zeroes whatever the next one measures with them.
 */
#include "Game/Enemies/BasicEnemyAttack.h"

#include "Game/Enemies/BasicEnemyCore.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Player/MovementMachine.h"

void BasicEnemyAttack::Enter()
{
    mEnemy->PlayUnlessPlaying("Basic_Idle01");
    mBackStep = true;
    mHitDelivered = mAnimationStarted = mLunging = mShaking = false;
    mShakeSign = 1.0f;
    mDistance = 0.0f;
    mLungeTime = 0.0f;
    mEnemy->mDirection = mEnemy->DirectionFromFacing();
    mTimeInState = 0.0f;
    mEnemy->Growl("./data/Sounds/attack_grrr.mp3");
}

void BasicEnemyAttack::Update()
{
    if (mBackStep)
        BackStep();
    else if (mShaking)
        Shake();
    else if (mLunging)
        Lunge();
    else
        Rest();
}

void BasicEnemyAttack::BackStep()
{
    const float stride = mEnemy->mBackAttackSpeed * FrameTime();
    const float step = -stride * mEnemy->mDirection;
    mEnemy->MoveBy(step);
    mDistance += stride;
    if (!mEnemy->IsAtLedge() && mDistance < mEnemy->mBackwardsDistance)
        return;
    // The step that reached the ledge or the limit is undone. With a limit of 50 and strides of 4,
    // the 13th stride makes 52 and is taken back, leaving the enemy 48 from its start.
    mEnemy->MoveBy(-step);
    mShaking = true;
    mBackStep = false;
    mDistance = 0.0f;
    mTimeInState = 0.0f;
}

void BasicEnemyAttack::Shake()
{
    // The sign flips on each call, so at an even frame time the moves cancel in pairs: at 0.01 s
    // they are +2 and -2 units.
    mEnemy->MoveBy(mShakeSign * FrameTime() * kShakeSpeed);
    mShakeSign = -mShakeSign;
    if (mTimeInState >= mEnemy->mShakingDuration)
    {
        mLunging = true;
        mShaking = false;
    }
}

void BasicEnemyAttack::Lunge()
{
    const float dt = FrameTime();
    mLungeTime += dt;
    if (!mAnimationStarted)
    {
        mEnemy->Play("Basic_Attack");
        mAnimationStarted = true;
    }
    const float stride = mEnemy->mJumpAttackSpeed * dt;
    const float step = stride * mEnemy->mDirection;
    mEnemy->MoveBy(step);
    mDistance += stride;
    if (!mHitDelivered && mEnemy->TouchesPlayer())
    {
        if (MovementMachine* player = EnemyRules::PlayerMachine(mEnemy->mPlayer))
            player->TakeHit(mEnemy->GetOwner());
        // Set even when no player machine was found, so the first touch uses up this lunge's hit.
        mHitDelivered = true;
    }
    // The step back is added because the lunge starts behind the original spot: 100 plus 50 means
    // a run of 150.
    if (!mEnemy->IsAtLedge() && mDistance < mEnemy->mAttackDistance + mEnemy->mBackwardsDistance)
        return;
    mEnemy->MoveBy(-step);
    if (mLungeTime < mEnemy->mTimeEatingWall)
        return; // pressed against the edge until the shortest lunge has passed
    mHitDelivered = mAnimationStarted = mLunging = false;
    mEnemy->Play("Basic_Idle01");
    mDistance = 0.0f;
    mLungeTime = 0.0f;
    mTimeInState = 0.0f;
}

void BasicEnemyAttack::Rest()
{
    if (mTimeInState < mEnemy->mAttackCooldown)
        return;
    mBackStep = true;
    TurnWithDirection();
    // The range is read after the turn, so "ahead" is the new side and "behind" the side just
    // left. A player behind makes the enemy turn back, and this wins when both boxes match.
    // Without a state change, the back step set above starts the next attack.
    const glm::vec2 range = mEnemy->mAttackRange;
    const bool ahead = mEnemy->PlayerInRangeBox(range);
    const bool behind = mEnemy->PlayerInRangeBox({-range.x, range.y});
    const bool seen = mEnemy->PlayerInViewBox();
    if (behind)
        TurnWithDirection();
    else if (!ahead)
        mEnemy->ChangeState(seen ? "GoToPlayer" : "Idle");
}
