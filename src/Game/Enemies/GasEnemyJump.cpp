/*
 * Launches the toad in one hop toward the middle of its area, follows it from rise to fall with a
 * chain of animations, and ends at the touch of a platform. The launch happens in the first Update
 * rather than in Enter; later calls watch the vertical speed and, in the fall, cast a ray down to
 * time the recovery. Exit stops the body and clears the flags that the next hop depends on.
 */
#include "Game/Enemies/GasEnemyJump.h"

#include <cmath>
#include <vector>

#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Enemies/GasEnemyMachine.h"
#include "Game/Enemies/GasTicketer.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Physics/Ray.h"
#include "Physics/RayCast.h"
#include "Physics/RigidBody.h"
#include "Platform/Random.h"
#include "Space/Space.h"

namespace
{
constexpr float kApexSpeed = 1.1920929e-07f; // vertical speeds within it count as still
constexpr float kHoldTime = 0.2f;            // seconds of the hold pose before the fall pose
constexpr float kRecoveryHeight = 15.0f;     // above ground when the recovery starts
constexpr float kDown = -1.57075f;
constexpr int kDraws = 4;
// Halvings enough to bring any finite speed below any area; beyond them the area cannot be kept.
constexpr int kMaxHalvings = 300;

float DrawSpeed(float low, float high)
{
    // The factor is about 1/32767, so a draw of 0 gives low, 32767 gives high, and 16384 between
    // 100 and 300 gives about 200.
    const float t = static_cast<float>(Random::Next()) * 3.05185094e-05f;
    return (1.0f - t) * low + t * high;
}
} // namespace

void GasEnemyJump::Initialize()
{
    State::Initialize();
    mToad = dynamic_cast<GasEnemyMachine*>(mMachine);
}

float GasEnemyJump::PickJumpVelocity(bool towardRight) const
{
    if (!mToad)
        return 0.0f;
    const GasEnemyMachine& toad = *mToad;
    float v = DrawSpeed(toad.mMinJumpVelocity, toad.mMaxJumpVelocity);
    // Without a ticketer the first draw stands, unchecked against area or neighbours; with one,
    // the loop below draws afresh.
    if (!toad.mTicketer)
        return v;
    auto* own = toad.mOwner ? toad.mOwner->GetComponent<Collider>() : nullptr;
    const glm::vec2 at = own ? EnemyRules::Centre(*own) : glm::vec2(toad.GetPosition());
    const glm::vec2 size = own ? EnemyRules::Size(*own) : glm::vec2(0.0f);
    std::vector<const Collider*> others;
    for (GameObject* enemy : toad.mTicketer->mEnemies)
        if (enemy != toad.mOwner)
            if (auto* collider = enemy->GetComponent<Collider>())
                others.push_back(collider);

    // The area's size counts as a half extent: centre 500 and size 200 put the bounds at 300 and
    // 700.
    const float bound = towardRight ? toad.mAreaCentre.x + toad.mAreaSize.x : toad.mAreaCentre.x - toad.mAreaSize.x;
    auto beyond = [&](float speed) { return towardRight ? at.x + speed > bound : at.x - speed < bound; };
    for (int draw = 0; draw < kDraws; ++draw)
    {
        v = DrawSpeed(toad.mMinJumpVelocity, toad.mMaxJumpVelocity);
        int halvings = 0;
        // The speed is also taken as the hop's distance. From x = 450 with a bound of 700, 400
        // would reach 850, so it is halved to 200 and lands at 650.
        while (beyond(v) && halvings < kMaxHalvings)
        {
            v *= 0.5f;
            ++halvings;
        }
        // A toad already beyond its area (or an area of negative size) cannot hop inside it.
        if (beyond(v) || !std::isfinite(v))
            v = 0.0f;
        if (others.empty())
            return v;
        const glm::vec2 landing(towardRight ? at.x + v : at.x - v, at.y);
        bool clear = true;
        for (const Collider* other : others)
        {
            const glm::vec2 o = EnemyRules::Centre(*other);
            // A neighbour is clear when it is over one and a half widths away sideways or over one
            // height away vertically. With a width of 40, one level with the landing point and 50
            // away blocks it, as more than 60 is needed.
            if (!(std::abs(o.x - landing.x) > 1.5f * size.x || std::abs(o.y - landing.y) > size.y))
            {
                clear = false;
                break;
            }
        }
        if (clear)
            return v;
    }
    // After four crowded draws the last is used anyway: it keeps to the area but may land near
    // another toad.
    return v;
}

void GasEnemyJump::Enter()
{
    if (!mToad)
        return;
    mToad->PlayOnce("Gas_Jump/Gas_Jump_Up");
    mFalling = false;
    mRecoveryPlayed = false;
}

void GasEnemyJump::Update()
{
    if (!mToad || !mToad->mRigidBody)
        return;
    GasEnemyMachine& toad = *mToad;
    Space* space = toad.mOwner ? toad.mOwner->GetSpace() : nullptr;
    if (Settings::Instance()->mDebugDraw && space)
        space->DrawDebugCircle(glm::vec3(mLandingPoint, 0.0f), 5.0f, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    const glm::vec3 position = toad.GetPosition();
    if (!mStarted)
    {
        mLandingPoint = glm::vec2(position);
        const bool right = position.x < toad.mAreaCentre.x;
        const float v = PickJumpVelocity(right);
        // Equal sideways and upward speeds launch the hop at 45 degrees.
        toad.mRigidBody->Velocity = {right ? v : -v, v};
        toad.Face(right);
        mLandingPoint.x += right ? v : -v;
        mStarted = true;
    }
    if (!mFalling)
    {
        const float vy = toad.mRigidBody->Velocity.y;
        // The fall starts when the speed passes from rising to sinking between two updates, say
        // from 12 to -5. Until then the last speed is stored, beginning with the launch speed set
        // above.
        if (vy < -kApexSpeed && mLastVerticalSpeed > kApexSpeed)
        {
            mFalling = true;
            toad.PlayOnce("Gas_Jump/Gas_Jump_Hold");
        }
        else
            mLastVerticalSpeed = vy;
    }
    if (mFalling)
    {
        mHoldClock += static_cast<float>(FRC::Instance()->GetDeltaTime());
        // The name check lets the fall pose start once only: after that the hold pose is no longer
        // current. If the recovery comes first, the fall pose is skipped.
        if (toad.mSkeleton && toad.mSkeleton->GetCurrentAnimationName() == "Gas_Jump/Gas_Jump_Hold" &&
            mHoldClock > kHoldTime)
            toad.PlayOnce("Gas_Jump/Gas_Jump_Down");
        Ray ray;
        ray.SetTransform(toad.mTransform);
        ray.SetOrientation(kDown);
        // Only platforms the toad has touched are tested; a result of -1 or less counts as no
        // ground below.
        const float distance = RayCastClosest(&ray, nullptr, nullptr, toad.LivePlatforms());
        if (distance > -1.0f && distance < kRecoveryHeight && !mRecoveryPlayed)
        {
            mRecoveryPlayed = true;
            toad.PlayOnce("Gas_Jump/Gas_Jump_Recup");
        }
    }
}

void GasEnemyJump::OnCollisionStarted(GameObject* other)
{
    if (mToad && other && other->HasTag("Platform"))
        mToad->ChangeState("GasEnemyIdle");
}

void GasEnemyJump::Exit()
{
    if (!mToad)
        return;
    if (mToad->mRigidBody)
        mToad->mRigidBody->Velocity = {0.0f, 0.0f};
    // The hop uses up the ticket, so a toad with a ticketer freezes in the machine's Update until
    // it is given another.
    mToad->mTicket = false;
    mStarted = mFalling = mRecoveryPlayed = false;
    mHoldClock = 0.0f;
}
