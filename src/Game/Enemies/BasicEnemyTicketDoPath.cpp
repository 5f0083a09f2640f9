#include "Game/Enemies/BasicEnemyTicketDoPath.h"

#include <cmath>

#include "Engine/TransformComponent.h"
#include "Game/Enemies/BasicEnemyTicketMachine.h"
#include "Graphics/Renderable.h"

void BasicEnemyTicketDoPath::Enter()
{
    PlayUnlessPlaying("Basic_Walk", true);
    if (!mTicketed || !mTicketed->mTransform)
        return;
    const float x = mTicketed->mTransform->GetWorldPosition().x;
    if (mTicketed->mSpawnPosition.x > x && !mTicketed->mFacingRight)
        Face(true);
    else if (mTicketed->mSpawnPosition.x < x && mTicketed->mFacingRight)
        Face(false);
    mTicketed->mDirection = mTicketed->mFacingRight ? 1.0f : -1.0f;
    if (mTicketed->mRenderable)
        mTicketed->mRenderable->SetFlipX(mTicketed->mFacingRight);
}

void BasicEnemyTicketDoPath::Update()
{
    if (!mTicketed || !mTicketed->mTransform)
        return;
    MoveX(mTicketed->mMoveSpeed * FrameTime() * mTicketed->mDirection);
    if (std::fabs(mTicketed->mTransform->GetWorldPosition().x - mTicketed->mSpawnPosition.x) < 50.0f)
        mTicketed->ChangeState("Idle");
    DrawSleepRange();
    if (PlayerWithinSleepRange())
        mTicketed->WakeGroup();
}
