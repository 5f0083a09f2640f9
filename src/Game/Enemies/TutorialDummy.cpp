/*
 * Drives a practice target that can be hit, pushed back and worn down until it runs off and clears
 * the way. While it is not beaten, collisions set a push and, when contact ends, a timed walk back
 * to its start; Update moves it by both. At low health mBeaten takes over: the dummy runs at
 * deathSpeed, plays its death near the trigger and is then removed with the blockers. The timers
 * count down to exactly 0, which means inactive.
 */
#include "Game/Enemies/TutorialDummy.h"

#include <cfloat>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Enemies/BasicEnemyReset.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Player/MovementMachine.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/SkeletonRenderable.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "TutorialDummy";
// Looked up by name in the scene's first space when the dummy is removed; names not found are
// passed over.
const char* const kWayBlockers[] = {"DummyTrigger", "Barricada1", "Barricada2", "Barricada3",
                                    "Barricada4",   "Barricada5", "Barricada6"};

float FrameTime()
{
    return static_cast<float>(FRC::Instance()->GetDeltaTime());
}
} // namespace

void TutorialDummy::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["deathSpeed"] = static_cast<double>(deathSpeed);
}

void TutorialDummy::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    JsonFields::ReadFloat(j, "deathSpeed", deathSpeed, kName);
}

// Links the dummy to its own components and to the player in its own space, and takes the present
// x as the place it walks back to. Missing parts are left null, and the code that uses them checks
// for that.
void TutorialDummy::Initialize()
{
    mSkeleton = mOwner ? mOwner->GetComponent<SkeletonRenderable>() : nullptr;
    mHealth = mOwner ? mOwner->GetComponent<Health>() : nullptr;
    PlayUnlessPlaying("Decoy_Idle", true);
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    mPlayer = space ? space->FindObjectByName("Player") : nullptr;
    mPlayerRenderable = mPlayer ? mPlayer->GetComponent<Renderable>() : nullptr;
    mPlayerTransform = mPlayer ? mPlayer->GetComponent<TransformComponent>() : nullptr;
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    if (mSkeleton)
    {
        mSkeleton->SetMix("Decoy_Damage", "Decoy_Idle", 0.2f);
        mSkeleton->SetMix("Decoy_Run_Loop", "Decoy_Run_Recovery", 0.2f);
        mSkeleton->SetMix("Decoy_Run_Recovery", "Decoy_Idle", 0.2f);
    }
    mStartX = mTransform ? mTransform->GetWorldPosition().x : 0.0f;
    LogicComponent::Initialize();
    mBeaten = false;
}

void TutorialDummy::PlayUnlessPlaying(const char* animation, bool loop)
{
    if (mSkeleton && mSkeleton->GetCurrentAnimationName() != animation)
        mSkeleton->SetAnimation(animation, loop);
}

void TutorialDummy::MoveX(float step)
{
    if (!mTransform)
        return;
    glm::vec3 p = mTransform->GetWorldPosition();
    p.x += step;
    mTransform->SetWorldPosition(p);
}

// Works out the push speed from the last pusher and the present positions. OnCollisionStarted
// calls it on further contacts too, so the speed is fitted to where the dummy then stands.
void TutorialDummy::RecomputePush()
{
    // A push of no time moves nothing; a pusher gone since leaves the push as it was.
    if (mPushTime <= 0.0f)
    {
        mPushSpeed = 0.0f;
        mPushTimer = 0.0f;
        return;
    }
    GameObject* pusher = mLastPusher.Get();
    auto* hitbox = pusher ? pusher->GetComponent<Hitbox>() : nullptr;
    auto* pusherTransform = pusher ? pusher->GetComponent<TransformComponent>() : nullptr;
    if (!hitbox || !pusherTransform || !mPlayerTransform || !mTransform)
        return;
    const float x = mTransform->GetWorldPosition().x;
    const float px = mPlayerTransform->GetWorldPosition().x;
    // Without the player's machine the push goes the player's default way, right.
    const MovementMachine* player = EnemyRules::PlayerMachine(mPlayer);
    const float offset = BasicEnemyReset::KnockbackOffset(pusherTransform->GetWorldScale().x, hitbox->mGroundSlam,
                                                          player ? player->mFacingRight : true, x, px);
    // The way to cover ends at a point offset from the player, not from the dummy: with the player
    // at 100, an offset of 80 and the dummy at 130, it is 50. The early return above ensures that
    // mPushTime is positive here.
    mPushSpeed = BasicEnemyReset::KnockbackSpeed(px + offset - x, mPushTime);
}

// Takes damage, starts a push and, at low health, switches to the beaten run. Once mBeaten is set,
// further contacts are ignored.
void TutorialDummy::OnCollisionStarted(GameObject* other)
{
    if (mBeaten || !other)
        return;
    auto* hitbox = other->HasTag("Hitbox") ? other->GetComponent<Hitbox>() : nullptr;
    if (hitbox)
    {
        // An enemy's hitbox does not push the dummy or raise particles, but its damage still
        // counts below.
        if (!hitbox->Enemy && hitbox->Knocback)
        {
            mKnocked = true;
            mPushTime = mPushTimer = hitbox->KnockbackTime;
            mLastPusher.Set(other);
        }
        PlayUnlessPlaying("Decoy_Damage", false);
        if (!hitbox->Enemy)
            EnemyRules::BurstDamageParticles(mOwner, kDamageParticles);
        if (mHealth)
            mHealth->Damage(hitbox->Damage);
    }
    if (mKnocked)
        RecomputePush();
    // The dummy counts as beaten at 1 health, not 0, so a hit that leaves exactly 1 is enough.
    // This is checked after the damage of the same contact.
    if (mHealth && mHealth->mHealth <= 1.0f)
    {
        mBeaten = true;
        if (mSkeleton && mSkeleton->GetCurrentAnimationName() != "Decoy_Run_Loop")
            mSkeleton->SetAnimation("Decoy_Run_Loop", true);
        if (mPlayerRenderable)
            mPlayerRenderable->SetFlipX(true);
        Space* first = Scene::Instance()->GetFirstSpace();
        GameObject* trigger = first ? first->FindObjectByName("DummyTrigger") : nullptr;
        auto* triggerTransform = trigger ? trigger->GetComponent<TransformComponent>() : nullptr;
        // Without the trigger the dummy only runs until its time is out.
        mTriggerX = triggerTransform ? triggerTransform->GetWorldPosition().x : FLT_MAX;
    }
}

// When a hitbox leaves, sets the timer and the speed for the way back to mStartX. A beaten dummy
// does not walk back, nor does an owner named DummyTrigger.
void TutorialDummy::OnCollisionEnded(GameObject* other)
{
    if (mBeaten || !other || (mOwner && mOwner->GetName() == "DummyTrigger"))
        return;
    if (!other->HasTag("Hitbox") || !other->GetComponent<Hitbox>())
        return;
    mReturnTimer = kReturnSeconds;
    PlayUnlessPlaying("Decoy_Idle", true);
    const float x = mTransform ? mTransform->GetWorldPosition().x : mStartX;
    // One third of the distance per second, because Update walks during the timer's last 3
    // seconds: from 160 back to 100 the speed is -20.
    mReturnSpeed = (mStartX - x) * 0.33333334f;
}

// Destroys the blockers first and the dummy last, as its own object is the one running this code.
// mRemoved is set at the start so that Update does not ask again.
void TutorialDummy::RemoveTheWayBlockers()
{
    mRemoved = true;
    Space* first = Scene::Instance()->GetFirstSpace();
    for (const char* blocker : kWayBlockers)
        if (GameObject* object = first ? first->FindObjectByName(blocker) : nullptr)
            if (object->GetSpace())
                object->GetSpace()->DestroyObject(object);
    if (mOwner && mOwner->GetSpace())
        mOwner->GetSpace()->DestroyObject(mOwner);
}

// The beaten run returns early, so pushes, the walk back and the idle animation apply to an
// unbeaten dummy alone.
void TutorialDummy::Update()
{
    const float dt = FrameTime();
    if (mBeaten)
    {
        MoveX(deathSpeed * dt);
        const float x = mTransform ? mTransform->GetWorldPosition().x : 0.0f;
        // The death starts 100 units before the trigger: with the trigger at 900, from x 800 on.
        // mDeathStarted keeps the 0.3 second timer from being set again each frame.
        if (x + 100.0f >= mTriggerX && !mDeathStarted)
        {
            if (mSkeleton && mSkeleton->GetCurrentAnimationName() != "Decoy_Death")
                mSkeleton->SetAnimation("Decoy_Death", false);
            if (auto* particles = mOwner ? mOwner->GetComponent<ParticleEmitter>() : nullptr)
                LoadParticleSystem(particles, "./data/Particles/GroundSlam_03.json");
            mRunOutTimer = 0.3f;
            mDeathStarted = true;
        }
        mRunOutTimer -= dt;
        if (mRunOutTimer <= 0.0f)
        {
            mRunOutTimer = 0.0f;
            if (!mRemoved)
                RemoveTheWayBlockers();
        }
        return;
    }
    // The push moves the dummy a full frame before the timer is reduced, and a timer that drops
    // below 0 is set to 0 so that this test ends it.
    if (mPushTimer != 0.0f)
    {
        MoveX(mPushSpeed * dt);
        mPushTimer -= dt;
        if (mPushTimer <= 0.0f)
            mPushTimer = 0.0f;
    }
    // Flipped when the player is to the right, so the dummy turns as the player passes.
    if (mSkeleton && mPlayerTransform && mTransform)
        mSkeleton->SetFlipX(mPlayerTransform->GetWorldPosition().x - mTransform->GetWorldPosition().x > 0.0f);
    if (mReturnTimer != 0.0f)
    {
        const float x = mTransform ? mTransform->GetWorldPosition().x : mStartX;
        // While the timer is at 3 or more the dummy waits where it is; it walks below that and
        // stops early if it stands exactly on its start.
        if (mReturnTimer < 3.0f && x != mStartX)
        {
            // At the speed fixed when the contact ended: a push that outlasts the contact carries
            // the dummy on, and the walk back ends that much beside its start.
            MoveX(mReturnSpeed * dt);
            // The last 0.15 seconds switch from the run to the recovery, which has a mix into
            // idle.
            if (static_cast<double>(mReturnTimer) > 0.15)
                PlayUnlessPlaying("Decoy_Run_Loop", true);
            else
                PlayUnlessPlaying("Decoy_Run_Recovery", true);
        }
        mReturnTimer -= dt;
        if (mReturnTimer <= 0.0f)
            mReturnTimer = 0.0f;
    }
    // Reached in the same update that ends the walk back, so idle follows without a frame between.
    if (mReturnTimer == 0.0f)
        PlayUnlessPlaying("Decoy_Idle", true);
}

bool TutorialDummy::Edit()
{
    // Changes deathSpeed directly, within 0 to 400; the return value reports no finished edit.
    ImGui::SliderFloat("FinalVelocity", &deathSpeed, 0.0f, 400.0f, "%.3f");
    return false;
}
