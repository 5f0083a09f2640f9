/*
 * Holds what the states of one bird share: the cached parts of bird and player, the dive circle,
 * the idle target and the link to the flock. The flock writes the idle data and the attacker flag
 * directly, and the states move the bird through the helpers here. Collisions go to the current
 * state, which can hand them to TakeContact for the damage and the change to dying.
 */
#include "Game/Enemies/FlyingEnemyMachine.h"

#include <cmath>

#include <imgui.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Enemies/FlockComp.h"
#include "Game/Enemies/FlyingEnemyDart.h"
#include "Game/Enemies/FlyingEnemyDartAnticipation.h"
#include "Game/Enemies/FlyingEnemyDie.h"
#include "Game/Enemies/FlyingEnemyNewIddle.h"
#include "Game/Enemies/FlyingEnemyReturn.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Audio/SoundEmiter.h"

float FlyingEnemyMachine::sBobClock = 0.0f;

FlyingEnemyMachine::FlyingEnemyMachine() : StateMachine(kName)
{
    AddState(new FlyingEnemyNewIddle());
    AddState(new FlyingEnemyDart());
    AddState(new FlyingEnemyDartAnticipation());
    AddState(new FlyingEnemyReturn());
    AddState(new FlyingEnemyDie());
    // The first state added is the starting one, so the idle state must stay at the head of the
    // list.
    mInitialState = mCurrentState = mNextState = mStates.front();
}

FlyingEnemyMachine::~FlyingEnemyMachine()
{
    // After a Shutdown or ForgetFlock the pointer is null, so the bird leaves its flock only once.
    if (mFlock && mOwner)
        mFlock->RemoveBird(mOwner);
    mFlock = nullptr;
}

FlyingEnemyMachine* FlyingEnemyMachine::Of(const GameObject* bird)
{
    auto* brain = bird ? bird->GetComponent<BrainComponent>() : nullptr;
    // Null also covers a machine found under that name but of another type, so callers need just
    // one check.
    return brain ? dynamic_cast<FlyingEnemyMachine*>(brain->FindMachine(kName)) : nullptr;
}

StateMachine* FlyingEnemyMachine::CloneMachine()
{
    return Factory::Instance()->Create<FlyingEnemyMachine>();
}

void FlyingEnemyMachine::OnCollisionStarted(GameObject* other)
{
    if (mCurrentState)
        mCurrentState->OnCollisionStarted(other);
}

void FlyingEnemyMachine::Initialize()
{
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    mCollider = mOwner ? mOwner->GetComponent<Collider>() : nullptr;
    mSound = mOwner ? mOwner->GetComponent<SoundEmiter>() : nullptr;
    if (!mTransform)
        return;
    glm::vec3 position = mTransform->GetWorldPosition();
    // The bird is put at depth 0 before the player is looked up, so this happens even when no
    // player exists.
    position.z = 0.0f;
    mTransform->SetWorldPosition(position);
    mPlayer = EnemyRules::FindPlayer();
    mPlayerTransform = mPlayer ? mPlayer->GetComponent<TransformComponent>() : nullptr;
    mPlayerCollider = mPlayer ? mPlayer->GetComponent<Collider>() : nullptr;
    // Returning here also skips the base Initialize, and leaves health and skeleton null.
    if (!mPlayerTransform)
        return;
    if (mCollider)
        mCollider->SetIgnored(true);
    mHealth = mOwner->GetComponent<Health>();
    mSkeleton = mOwner->GetComponent<SkeletonRenderable>();
    StateMachine::Initialize();
}

void FlyingEnemyMachine::Shutdown()
{
    if (mFlock && mOwner)
        mFlock->RemoveBird(mOwner);
    mFlock = nullptr;
    StateMachine::Shutdown();
}

bool FlyingEnemyMachine::Edit()
{
    ImGui::Begin(GetName().c_str());
    ImGui::End();
    return false;
}

// The result says that the contact was a hitbox, not that it did damage: a hit that is not counted
// returns true as well.
bool FlyingEnemyMachine::TakeContact(GameObject* other, bool cut)
{
    if (!other || !other->HasTag("Hitbox"))
        return false;
    Hitbox* hitbox = EnemyRules::CountedHit(*this, other, "FlyingEnemyDie");
    if (!hitbox)
        return true;
    if (cut)
        EnemyRules::CutFirstContact(*hitbox);
    // The burst comes before the damage, so the killing hit shows it too.
    EnemyRules::BurstDamageParticles(mOwner, kDamageParticles);
    if (EnemyRules::ApplyDamage(mHealth, hitbox->Damage))
        ChangeState("FlyingEnemyDie");
    return true;
}

glm::vec3 FlyingEnemyMachine::GetPosition() const
{
    return mTransform ? mTransform->GetWorldPosition() : glm::vec3(0.0f);
}

void FlyingEnemyMachine::SetPosition(const glm::vec3& position)
{
    if (mTransform)
        mTransform->SetWorldPosition(position);
}

// Without a skeleton the direction is not stored anywhere, and IsFacingRight then answers false.
void FlyingEnemyMachine::Face(bool right)
{
    if (mSkeleton)
        mSkeleton->mFlipX = right;
}

bool FlyingEnemyMachine::IsFacingRight() const
{
    return mSkeleton && mSkeleton->mFlipX;
}

glm::vec3 FlyingEnemyMachine::PlayerCentre() const
{
    if (mPlayerCollider)
        return mPlayerCollider->GetTransform().GetWorldPosition();
    return mPlayerTransform ? mPlayerTransform->GetWorldPosition() : glm::vec3(0.0f);
}

glm::vec3 FlyingEnemyMachine::PointOnCircle(float angle) const
{
    // Angle 0 is the rightmost point. With a radius of 50 around the origin, a quarter turn gives
    // (0, 50).
    return {mDiveCentre.x + std::cos(angle) * mDiveRadius, mDiveCentre.y + std::sin(angle) * mDiveRadius,
            mDiveCentre.z};
}
