#include "Game/Enemies/BasicEnemyTicketState.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/BasicEnemyTicketMachine.h"
#include "Game/Enemies/EnemyRules.h"
#include "Physics/Collider.h"
#include "Space/Space.h"

namespace
{
const glm::vec4 kYellow{1.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
} // namespace

void BasicEnemyTicketState::Initialize()
{
    mTicketed = dynamic_cast<BasicEnemyTicketMachine*>(mMachine);
    State::Initialize();
}

float BasicEnemyTicketState::FrameTime()
{
    return static_cast<float>(FRC::Instance()->GetDeltaTime());
}

void BasicEnemyTicketState::Play(const char* animation, bool loop) const
{
    EnemyRules::Play(mTicketed ? mTicketed->mSkeleton : nullptr, animation, loop);
}

void BasicEnemyTicketState::PlayUnlessPlaying(const char* animation, bool loop) const
{
    EnemyRules::PlayUnlessPlaying(mTicketed ? mTicketed->mSkeleton : nullptr, animation, loop);
}

void BasicEnemyTicketState::MoveX(float step) const
{
    if (!mTicketed || !mTicketed->mTransform)
        return;
    glm::vec3 p = mTicketed->mTransform->GetWorldPosition();
    p.x += step;
    mTicketed->mTransform->SetWorldPosition(p);
}

bool BasicEnemyTicketState::PlayerWithinSleepRange() const
{
    if (!mTicketed || !mTicketed->mPlayerCollider || !mTicketed->mCollider)
        return false;
    const glm::vec2 d = glm::vec2(mTicketed->mPlayerCollider->GetTransform().GetWorldPosition()) -
                        glm::vec2(mTicketed->mCollider->GetTransform().GetWorldPosition());
    return glm::length(d) < mTicketed->mSleepDetectionRange;
}

void BasicEnemyTicketState::DrawSleepRange() const
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    if (space && mTicketed && mTicketed->mCollider && Settings::Instance()->mDebugDraw)
        space->DrawDebugCircle(mTicketed->mCollider->GetTransform().GetWorldPosition(), mTicketed->mSleepDetectionRange,
                               kRed);
}

bool BasicEnemyTicketState::PlayerInAttackBox() const
{
    if (!mTicketed || !mTicketed->mPlayerCollider || !mTicketed->mCollider)
        return false;
    const glm::vec2 range = mTicketed->mAttackRange;
    const glm::vec2 centre = glm::vec2(mTicketed->mCollider->GetTransform().GetWorldPosition()) + glm::vec2(range.x / 2.0f, 0.0f);
    const TransformComponent& player = mTicketed->mPlayerCollider->GetTransform();
    const glm::vec2 d = glm::vec2(player.GetWorldPosition()) - centre;
    const glm::vec3 size = player.GetWorldScale();
    return std::fabs(d.x) <= (std::fabs(range.x) + size.x) / 2.0f && std::fabs(d.y) <= (range.y + size.y) / 2.0f;
}

void BasicEnemyTicketState::DrawAttackBox() const
{
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    if (!space || !mTicketed || !mTicketed->mCollider || !Settings::Instance()->mDebugDraw)
        return;
    const glm::vec3 c = mTicketed->mCollider->GetTransform().GetWorldPosition();
    space->DrawDebugBox(glm::vec3(c.x + mTicketed->mAttackRange.x / 2.0f, c.y, c.z),
                        static_cast<int32_t>(std::fabs(mTicketed->mAttackRange.x)),
                        static_cast<int32_t>(mTicketed->mAttackRange.y), kYellow);
}

void BasicEnemyTicketState::Face(bool right) const
{
    if (mTicketed && mTicketed->mFacingRight != right)
        mTicketed->TurnAround();
}
