/*
 * Runs the player: it owns the states, the objects they share (attack hitbox, dash bars, laser
 * beams) and the timers. The constructor makes the states and the attack table; Initialize finds
 * the components, replaces the objects of an earlier start and then starts the base machine.
 * Update advances the timers, checks life, runs the current state, and then handles the dash
 * attack, gas and dash charges. Attack presses go into one buffer, from which SelectComboState
 * picks a state and FollowUp an attack record. Collision callbacks fill the ground, gas and damage
 * fields.
 */
#include "Game/Player/MovementMachine.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <string>

#include <SDL2/SDL.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/BrainComponent.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Engine/State.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Camera/Laser.h"
#include "Game/Player/CallBars.h"
#include "Game/Player/DmgParticleComponent.h"
#include "Game/Player/Health.h"
#include "Game/Player/Hitbox.h"
#include "Game/Player/HoverBoardEntryState.h"
#include "Game/Player/HoverBoardEntryStateRecovery.h"
#include "Game/Player/HoverBoardState.h"
#include "Game/Player/PlayerAttack1.h"
#include "Game/Player/PlayerAttack2.h"
#include "Game/Player/PlayerAttack3.h"
#include "Game/Player/PlayerDamaged.h"
#include "Game/Player/PlayerDashRecovering.h"
#include "Game/Player/PlayerDashingFast.h"
#include "Game/Player/PlayerDie.h"
#include "Game/Player/PlayerGroundSlam.h"
#include "Game/Player/PlayerIdle.h"
#include "Game/Player/PlayerInteract.h"
#include "Game/Player/PlayerJumping.h"
#include "Game/Player/PlayerMoving.h"
#include "Game/Player/PlayerPurification.h"
#include "Game/Player/PlayerPurificationRecover.h"
#include "Game/Player/PlayerShielding.h"
#include "Game/Player/PlayerShoot.h"
#include "Game/Player/PlayerUpwardsAttack.h"
#include "Game/Player/TheCall.h"
#include "Graphics/ParticleClustersOwner.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/Renderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Physics/Ray.h"
#include "Physics/RayCast.h"
#include "Physics/RayCaster.h"
#include "Physics/PhysicSystem.h"
#include "Physics/RigidBody.h"
#include "Platform/FileSystem.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Audio/SoundEmiter.h"

namespace
{
constexpr const char* kName = "MovementMachine";
constexpr const char* kIdleAnimation = "Tavik_Idle";
constexpr const char* kLandingAnimation = "Tavik_Jump/Tavik_Jump_Down4";
// The bars stand 60 apart and are made 59 wide, which leaves a gap of 1 between them.
constexpr float kDashBarX[MovementMachine::kMaxDashCharges] = {-2240.0f, -2180.0f, -2120.0f};
constexpr float kDashBarY = 309.0f;
constexpr float kDashBarWidth = 59.0f;

struct Mix
{
    const char* from;
    const char* to;
    float seconds;
};
// Blend times are per direction, which is why walk to run and run to walk both have a row.
constexpr Mix kMixes[] = {
    {"Tavik_Idle", "Tavik_Hoverboard/Tavik_Hoverboard_Idle", 0.3f},
    {"Tavik_Run", "Tavik_Walk", 0.2f},
    {"Tavik_Walk", "Tavik_Run", 0.2f},
    {"Tavik_Idle", "Tavik_Combo_Frames/Tavik_Combo_Light01", 0.07f},
    {"Tavik_Dash", "Tavik_Idle", 0.2f},
    {"Tavik_Dash", "Tavik_Hoverboard/Tavik_Hoverboard_Idle", 0.2f},
    {"Tavik_Dash", "Tavik_Run", 0.2f},
    {"Tavik_Dash", "Tavik_Walk", 0.2f},
    {"Tavik_Jump/Tavik_Jump_Peak3", "Tavik_Jump/Tavik_Jump_Down4", 0.2f},
    {"Tavik_Combo_Frames/Tavik_Combo_Light01", "Tavik_Combo_Frames/Tavik_Combo_Light02", 0.07f},
    {"Tavik_Damaged", "Tavik_Idle", 0.02f},
};

// The record key suffixes, in file order.
constexpr const char* kRecordKeys[] = {"Damage",       "Delay",        "Time",       "Recovery",
                                       "InputMarginx", "InputMarginy", "Knockbackx", "Knockbacky",
                                       "Scalex",       "Scaley",       "Displacementx", "Displacementy"};

// The order must match kRecordKeys: key 4 is InputMarginx and gives InputMargin.x. Saving and
// loading both go through here, so a wrong order would survive a round trip and show up only with
// files saved before the change. The index is not checked; the callers here stay within 0 to 11.
float* RecordField(AttackRecord& record, int key)
{
    float* fields[] = {&record.Damage,          &record.Delay,          &record.Time,
                       &record.Recovery,        &record.InputMargin.x,  &record.InputMargin.y,
                       &record.Knockback.x,     &record.Knockback.y,    &record.Scale.x,
                       &record.Scale.y,         &record.Displacement.x, &record.Displacement.y};
    return fields[key];
}

double FrameTime()
{
    return FRC::Instance()->GetDeltaTime();
}

// An archetype instance made at run time: read from its file, but never written back with the
// level (a checkpoint snapshot or an editor save would otherwise store it and the next load would
// add another copy).
GameObject* MakeRunTimeInstance(const std::string& archetypeName, Space* space)
{
    if (!space)
        return nullptr;
    GameObject* object = LoadAndInstantiateArchetype(archetypeName, space);
    if (object)
        object->mSerializable = false;
    return object;
}

void SetBloom(GameObject* bar, bool bloom)
{
    auto* renderable = bar ? bar->GetComponent<Renderable>() : nullptr;
    if (!renderable)
        return;
    if (bloom)
        renderable->EnableBloom();
    else
        renderable->DisableBloom();
}

bool IsGas(const GameObject* other)
{
    return other->GetName() == "GasCloud" || other->GetName() == "GasExplosion";
}
} // namespace

// Looks the machine up by name and then checks its type, so the result is null for a null player,
// a player with no brain, or a brain without this machine.
MovementMachine* FindMovementMachine(const GameObject* player)
{
    auto* brain = player ? player->GetComponent<BrainComponent>() : nullptr;
    return brain ? dynamic_cast<MovementMachine*>(brain->FindMachine(kName)) : nullptr;
}

MovementMachine::MovementMachine() : StateMachine(kName), PlayerMotion(1000.0f)
{
    // PlayerIdle must stay first: the front of mStates becomes the initial state below.
    State* states[] = {new PlayerIdle,
                       new PlayerMoving,
                       new PlayerJumping,
                       new PlayerDashingFast,
                       new PlayerDashRecovering,
                       new PlayerAttack1,
                       new PlayerAttack2,
                       new PlayerAttack3,
                       new PlayerShielding,
                       new PlayerShoot,
                       new HoverBoardState,
                       new HoverBoardEntryState,
                       new HoverBoardEntryStateRecovery,
                       new PlayerPurification,
                       new PlayerDamaged,
                       new PlayerDie,
                       new PlayerGroundSlam,
                       new PlayerPurificationRecover,
                       new PlayerUpwardsAttack,
                       new TheCall,
                       new PlayerInteract};
    for (State* state : states)
    {
        AddState(state);
        // A state that AddState did not take does not point back to this machine. Nothing else
        // owns it, so it is deleted here.
        if (state->mMachine != this)
            delete state;
    }
    mInitialState = mCurrentState = mStates.front();
    FillAttackTable();
}

MovementMachine::~MovementMachine()
{
    // A brain that is cleared deletes its machines without their Shutdown.
    LeavePlay();
}

void MovementMachine::FillAttackTable()
{
    // Damage and Delay are not parameters: they keep the AttackRecord defaults until FromJson or
    // the inspector sets them.
    auto record = [](float time, float recovery, glm::vec2 margin, glm::vec2 knockback, glm::vec2 scale,
                     glm::vec2 displacement, int light, int heavy, const char* animation) {
        AttackRecord r;
        r.Time = time;
        r.Recovery = recovery;
        r.InputMargin = margin;
        r.Knockback = knockback;
        r.Scale = scale;
        r.Displacement = displacement;
        r.mNextLight = light;
        r.mNextHeavy = heavy;
        r.mAnimation = animation;
        return r;
    };
    // The two indices after the displacement name the next record for a light and a heavy press.
    // Three light presses run 0, 1, 3; light then heavy runs 0, 5. Index 9 lies past the entries
    // filled here and ends the chain, as GetRecord gives null outside the table.
    mAttacks[0] = record(0.23f, 0.1f, {0, 0.7f}, {0, 0}, {50, 15}, {60, 0.1f}, 1, 5, "Tavik_Combo_Frames/Tavik_Combo_Light01");
    mAttacks[1] = record(0.23f, 0.07f, {0, 0.5f}, {0, 0}, {50, 15}, {60, 0.1f}, 3, 6, "Tavik_Combo_Frames/Tavik_Combo_Light02");
    mAttacks[2] = AttackRecord();
    mAttacks[3] = record(0.5f, 0.3f, {0, 0.5f}, {10, 0}, {70, 40}, {230, 0.15f}, 9, 9, "Tavik_Heavy_Sword");
    mAttacks[4] = AttackRecord();
    mAttacks[5] = record(0.5f, 0.3f, {0, 0}, {10, 0}, {150, 20}, {-400, 0.15f}, 9, 9, "Tavik_Blaster_Combo");
    mAttacks[6] = record(0.4f, 0.25f, {0, 0}, {10, 0}, {50, 70}, {300, 0.25f}, 9, 9, "Tavik_Combo_Frames/Tavik_Combo_Heavier_Heavy");
    mAttacks[7] = record(0.5f, 0.3f, {0, 0}, {10, 0}, {50, 70}, {30, 3.0f}, 0, 7, "Tavik_Heavy_Sword_2");
}

// ---------------------------------------------------------------------------------------------------
// JSON

void MovementMachine::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["MaxXVelocity"] = static_cast<double>(MaxXVelocity);
    j["MaxYVelocity"] = static_cast<double>(MaxYVelocity);
    j["Acceleration"] = static_cast<double>(Acceleration);
    j["mBlasterCooldown"] = static_cast<double>(mBlasterCooldown);
    j["mBlasterRange"] = static_cast<double>(mBlasterRange);
    j["GroundSlamRecoveryTime"] = static_cast<double>(GroundSlamRecoveryTime);
    for (int r = 0; r < AttackRecord::kCount; ++r)
    {
        // RecordField takes a writable record so that loading can share it; here the pointer is
        // used for reading only.
        AttackRecord& record = const_cast<AttackRecord&>(mAttacks[r]);
        // The 12 must equal the number of entries in kRecordKeys and RecordField. Next indices and
        // animation names are not saved; they come from FillAttackTable.
        for (int k = 0; k < 12; ++k)
            j[std::string(kRecordNames[r]) + kRecordKeys[k]] = static_cast<double>(*RecordField(record, k));
    }
}

void MovementMachine::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    JsonFields::ReadFloat(j, "MaxXVelocity", MaxXVelocity, kName);
    JsonFields::ReadFloat(j, "MaxYVelocity", MaxYVelocity, kName);
    JsonFields::ReadFloat(j, "Acceleration", Acceleration, kName);
    JsonFields::ReadFloat(j, "mBlasterCooldown", mBlasterCooldown, kName);
    JsonFields::ReadFloat(j, "mBlasterRange", mBlasterRange, kName);
    JsonFields::ReadFloat(j, "GroundSlamRecoveryTime", GroundSlamRecoveryTime, kName);
    for (int r = 0; r < AttackRecord::kCount; ++r)
        for (int k = 0; k < 12; ++k)
        {
            const std::string key = std::string(kRecordNames[r]) + kRecordKeys[k];
            JsonFields::ReadFloat(j, key.c_str(), *RecordField(mAttacks[r], k), kName);
        }
}

StateMachine* MovementMachine::CloneMachine()
{
    // The copy builds its own states in its constructor and finds its components in its own
    // Initialize, so neither is copied.
    auto* copy = Factory::Instance()->Create<MovementMachine>();
    CopyMotionTo(*copy);
    copy->mGrounded = mGrounded;
    copy->GroundSlamRecoveryTime = GroundSlamRecoveryTime;
    return copy;
}

// ---------------------------------------------------------------------------------------------------
// Start of play

void MovementMachine::Initialize()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Goes before the pointers are replaced: a second Initialize would otherwise leave the earlier
    // hitbox, bars and beams behind and add new ones.
    DestroyMadeObjects();
    mMaxXVelocityOffset = 0.0f;
    mCallBeamsMissing = false;
    // The beams made by CallBeam were just destroyed, so their pointers go too; each beam is made
    // again when first asked for.
    for (int i = 0; i < kCallBeams; ++i)
    {
        mCallBeams[i] = nullptr;
        mCallBeamLasers[i] = nullptr;
    }

    GameObject* owner = mOwner;
    // A missing owner or component leaves a null pointer here, which is why the methods below test
    // before use.
    mTransform = owner ? owner->GetComponent<TransformComponent>() : nullptr;
    mRigidBody = owner ? owner->GetComponent<RigidBody>() : nullptr;
    mCollider = owner ? owner->GetComponent<Collider>() : nullptr;
    mRayCaster = owner ? owner->GetComponent<RayCaster>() : nullptr;
    mSkeleton = owner ? owner->GetComponent<SkeletonRenderable>() : nullptr;
    mHealthComponent = owner ? owner->GetComponent<Health>() : nullptr;
    mParticles = owner ? owner->GetComponent<ParticleEmitter>() : nullptr;
    mSound = owner ? owner->GetComponent<SoundEmiter>() : nullptr;
    mParticleClusters = owner ? owner->GetComponent<ParticleClustersOwner>() : nullptr;
    mRayDown = mRayCaster ? mRayCaster->FindRay("Down") : nullptr;
    mRayDown2 = mRayCaster ? mRayCaster->FindRay("Down2") : nullptr;
    mRayDown3 = mRayCaster ? mRayCaster->FindRay("Down3") : nullptr;
    mRayLeft = mRayCaster ? mRayCaster->FindRay("Left") : nullptr;
    mRayRight = mRayCaster ? mRayCaster->FindRay("Right") : nullptr;

    SetUpAnimations();
    MakeAttackHitbox();

    if (mParticles)
        mParticles->ActiveSystem = false;
    if (mParticleClusters)
        for (ParticleEmitter* emitter : mParticleClusters->GetEmitters())
            if (emitter)
                emitter->ActiveSystem = false;

    Space* space = owner ? owner->GetSpace() : nullptr;
    mCameraMachine = FindCameraMachine(space ? space->FindObjectByName("Camera") : nullptr);

    MakeDashBars();
    Space* hud = Scene::Instance()->FindSpace("HUD");
    GameObject* bars = hud ? hud->FindObjectByName("CallBars") : nullptr;
    mCallBars = bars ? bars->GetComponent<CallBars>() : nullptr;
    MakeLaser();

    // Comes last so that the base machine starts with the components, hitbox, bars, call meter and
    // laser already in place.
    StateMachine::Initialize();
}

void MovementMachine::SetUpAnimations()
{
    if (!mSkeleton)
        return;
    for (const Mix& mix : kMixes)
        mSkeleton->SetMix(mix.from, mix.to, mix.seconds);
    mSkeleton->SetAnimation(kIdleAnimation, true);
}

void MovementMachine::MakeAttackHitbox()
{
    // Cleared first, so a failed instantiation leaves all three null and later hits do nothing.
    mAttackHitboxObject = nullptr;
    mAttackHitboxTransform = nullptr;
    mAttackHitbox = nullptr;
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    const glm::vec3 farAway{mFacingRight ? 10049.0f : 9949.0f, 9999.0f, 9999.0f};
    GameObject* object = InstantiateArchetype("Hitbox", space, farAway);
    if (!object)
        return;
    Remember(object);
    // Stays disabled until ActivateAttackHitbox; meanwhile Update keeps it at the player's
    // position.
    object->SetEnabled(false);
    mAttackHitboxObject = object;
    mAttackHitboxTransform = object->GetComponent<TransformComponent>();
    mAttackHitbox = object->GetComponent<Hitbox>();
}

void MovementMachine::MakeDashBars()
{
    for (int i = 0; i < kMaxDashCharges; ++i)
    {
        mDashBars[i] = nullptr;
        mDashBarTransforms[i] = nullptr;
    }
    Space* hud = Scene::Instance()->FindSpace("HUD");
    if (!hud)
        return;
    float height = 0.0f;
    for (int i = 0; i < kMaxDashCharges; ++i)
    {
        GameObject* bar = MakeRunTimeInstance("DashBar", hud);
        if (!bar)
            continue;
        Remember(bar);
        mDashBars[i] = bar;
        TransformComponent* transform = bar->GetComponent<TransformComponent>();
        mDashBarTransforms[i] = transform;
        SetBloom(bar, true);
        if (!transform)
            continue;
        transform->SetWorldPosition({kDashBarX[i], kDashBarY, 0.0f});
        // The first bar with a transform gives the height for all of them; 0 means not read yet.
        if (height == 0.0f)
            height = transform->GetWorldScale().y;
        transform->SetWorldScale({kDashBarWidth, height});
    }
}

void MovementMachine::MakeLaser()
{
    mLaser = nullptr;
    mLaserObject = MakeRunTimeInstance("Laser", mOwner ? mOwner->GetSpace() : nullptr);
    if (!mLaserObject)
        return;
    Remember(mLaserObject);
    mLaser = mLaserObject->GetComponent<Laser>();
    mLaserObject->SetEnabled(false);
}

void MovementMachine::Remember(GameObject* object)
{
    // The space is stored too, because DestroyMadeObjects may find the object gone and must not
    // ask it for its space.
    mMadeObjects.push_back({object->GetSpace(), object});
}

void MovementMachine::DestroyMadeObjects()
{
    // The pointers may be stale (the level may have been cleared since): only an object still
    // listed by a space still in the scene is touched.
    const std::vector<Space*>& spaces = Scene::Instance()->GetSpaces();
    for (MadeObject& made : mMadeObjects)
        if (std::find(spaces.begin(), spaces.end(), made.space) != spaces.end())
            DestroyHeldObject(made.space, made.object);
    mMadeObjects.clear();
}

// ---------------------------------------------------------------------------------------------------
// Frame

void MovementMachine::Update()
{
    const float dt = static_cast<float>(FrameTime());
    if (mAttackHitboxObject && !mAttackHitboxObject->IsEnabled() && mAttackHitboxTransform && mTransform)
        mAttackHitboxTransform->SetWorldPosition(mTransform->GetWorldPosition());
    // Touching a platform is not the same as standing on it, so the rays decide again each frame
    // while the contact lasts.
    if (mGround)
        mGrounded = CheckGround(mGround);
    mBlasterTimer += dt;
    // The max stops the timer at exactly 0, which TakeHit relies on: it lets a hit through only at
    // 0. CanDash tests the dash attack timer in the same way.
    if (mHitImmunity > 0.0f)
        mHitImmunity = std::max(mHitImmunity - dt, 0.0f);
    if (mDashAttackTimer > 0.0f)
        mDashAttackTimer = std::max(mDashAttackTimer - dt, 0.0f);
    // The window is open while the timer is below it. With a window of 0.7, a step from 0.69 to
    // 0.706 closes it: the presses are dropped, the input cooldown starts, and the timer is set
    // equal to the window so that this runs once.
    if (mComboWindow > mComboTimer)
    {
        mComboTimer += dt;
        if (mComboTimer > mComboWindow)
        {
            mInputBuffer.clear();
            mComboTimer = mComboWindow;
            mInputCooldown = kComboCooldown;
            mComboStep = 0;
        }
    }
    // Life is tested here and not in TakeHit, so death follows from any loss of life, whatever
    // code caused it.
    if (mHealthComponent && mHealthComponent->mHealth <= 0.0f)
        ChangeState("PlayerDie");

    StateMachine::Update();

    if ((IsHeavyAttackPressed() || IsLightAttackPressed()) && mDashAttackTimer > 0.0f)
    {
        // Poses as a combo of light, light, heavy whose last record was 1. FollowUp for press 2
        // then reads the heavy entry, takes mNextHeavy of record 1 and gives record 6. It stands
        // after the base Update, so it follows any change the state asked for.
        mInputBuffer = {1, 1, 2};
        mLastRecord = 1;
        ChangeState("PlayerAttack3");
    }
    // mInGas lasts one frame: gas contacts set it again and the line after this block clears it. A
    // frame with no contact restores the colour and lets the next gas contact flash again.
    if (!mInGas)
    {
        if (mDamageFlash)
            mDamageFlash->ResetColor();
        mGasFlashOn = false;
    }
    mInGas = false;
    RechargeDash();
}

void MovementMachine::Shutdown()
{
    // LeavePlay compares the current state with a state found by name, so it must run before the
    // states are deleted.
    LeavePlay();
    DeleteStates();
}

void MovementMachine::LeavePlay()
{
    // The states go without their Exit: what an Exit would undo for the next level is undone here.
    if (mCurrentState && mCurrentState == FindState("PlayerPurification") && PhysicSystem::Exists())
        PhysicSystem::Instance()->mSlowMotion = false;
    mMaxXVelocityOffset = 0.0f;
    if (mDamageFlash)
        mDamageFlash->DetachMachine(this);
    // LeavePlay runs again from the destructor after a Shutdown; the null keeps the flash from
    // being detached twice.
    mDamageFlash = nullptr;
}

// mDashCharges is both the number of full charges and the index of the bar that is refilling. With
// 1 charge, bar 0 is full, bar 1 grows and bar 2 is hidden.
void MovementMachine::RechargeDash()
{
    if (mDashCharges != kMaxDashCharges)
    {
        // The clamp makes the value exactly 1 when full, which the equality test below needs.
        mDashRecharge = std::clamp(mDashRecharge + kDashRechargeRate * static_cast<float>(FrameTime()), 0.0f, 1.0f);
        GameObject* refilling = mDashBars[mDashCharges];
        if (mDashRecharge == 1.0f)
        {
            mDashRecharge = 0.0f;
            SetBloom(refilling, true);
            ++mDashCharges;
        }
        else
            SetBloom(refilling, false);
    }
    for (int i = 0; i < kMaxDashCharges; ++i)
    {
        GameObject* bar = mDashBars[i];
        if (!bar)
            continue;
        const bool shown = mDashCharges >= i;
        bar->SetEnabled(shown);
        if (auto* renderable = bar->GetComponent<Renderable>())
            renderable->SetVisible(shown);
    }
    // The refilling bar grows from 10 to 58 wide; half a charge gives 34. With full charges there
    // is no such bar, and the index would be past the array.
    if (mDashCharges < kMaxDashCharges)
        if (TransformComponent* transform = mDashBarTransforms[mDashCharges])
            transform->SetWorldScale({mDashRecharge * 48.0f + 10.0f, transform->GetWorldScale().y});
}

bool MovementMachine::CanDash() const
{
    return mDashCharges > 0 && mDashAttackTimer == 0.0f;
}

// The rays are tested against the given platform alone. One hit of the three is enough, so a
// player partly over an edge still stands. For a collider 100 high the reach is 51: a distance of
// 50.5 counts, 52 does not, and -1 means the ray missed.
bool MovementMachine::CheckGround(GameObject* platform)
{
    if (!platform)
        return false;
    const float height = mCollider ? mCollider->GetTransform().GetWorldScale().y : 0.0f;
    const float reach = height * 0.5f + 1.0f;
    for (Ray* ray : {mRayDown, mRayDown2, mRayDown3})
    {
        if (!ray)
            continue;
        const float distance = RayCastObject(ray, nullptr, platform);
        if (distance != -1.0f && distance < reach)
            return true;
    }
    return false;
}

void MovementMachine::AccelerateX(float a)
{
    mVelocityX = std::clamp(mVelocityX + a * static_cast<float>(FrameTime()), -MaxSpeed(), MaxSpeed());
}

void MovementMachine::ApplyVelocity()
{
    const double dt = FrameTime();
    if (mTransform)
    {
        const glm::vec3& position = mTransform->GetWorldPosition();
        mTransform->SetWorldPosition({static_cast<float>(position.x + mVelocityX * dt),
                                      static_cast<float>(position.y + mVelocityY * dt), position.z});
    }
    // The attack input cooldown runs down here and not in Update, so its pace depends on the
    // current state calling ApplyVelocity once a frame.
    mInputCooldown -= static_cast<float>(dt);
    if (mSkeleton)
        mSkeleton->SetFlipX(!mFacingRight);
    mLastVelocityX = mVelocityX;
}

void MovementMachine::ActivateAttackHitbox(const glm::vec3& position, const glm::vec2& scale, float damage,
                                           const glm::vec2& knockback)
{
    if (!mAttackHitboxObject)
        return;
    mAttackHitboxObject->SetEnabled(true);
    if (mAttackHitboxTransform)
    {
        mAttackHitboxTransform->SetWorldScale(scale);
        mAttackHitboxTransform->SetWorldPosition(position);
    }
    if (mAttackHitbox)
    {
        // Set at each hit, since Hitbox::OnCollisionStarted ignores the contacts of a hitbox
        // marked as enemy. The knockback vector holds the speed in x and the time in y.
        mAttackHitbox->Enemy = false;
        mAttackHitbox->Knocback = true;
        mAttackHitbox->Damage = damage;
        mAttackHitbox->KnockbackSpeed = knockback.x;
        mAttackHitbox->KnockbackTime = knockback.y;
    }
}

void MovementMachine::MoveAttackHitbox(GameObject* hitboxObject, float speed)
{
    if (!hitboxObject || !mAttackHitboxTransform)
        return;
    glm::vec3 position = mAttackHitboxTransform->GetWorldPosition();
    const float step = speed * static_cast<float>(FrameTime());
    position.x += mFacingRight ? step : -step;
    mAttackHitboxTransform->SetWorldPosition(position);
}

void MovementMachine::StartDamageBlink()
{
    mBlinkTimer = 0.0f;
    // The first wait is a third of the blink length, and UpdateDamageBlink halves it after each
    // flip: a length of 0.3 gives 0.1, 0.05, 0.025.
    mBlinkInterval = mBlinkLength * (1.0f / 3.0f);
    if (mSkeleton)
        mSkeleton->SetVisible(true);
}

void MovementMachine::UpdateDamageBlink()
{
    mBlinkTimer += static_cast<float>(FrameTime());
    if (mBlinkTimer <= mBlinkInterval)
        return;
    mBlinkInterval *= 0.5f;
    mBlinkTimer = 0.0f;
    if (mSkeleton)
        mSkeleton->SetVisible(mBlinkToggle);
    mBlinkToggle = !mBlinkToggle;
}

// ---------------------------------------------------------------------------------------------------
// What the states share

bool MovementMachine::IsCallPressed()
{
    const InputManager* input = InputManager::Instance();
    return input->IsKeyPressed(SDL_SCANCODE_Q) || input->IsPadButtonHeld(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
}

void MovementMachine::PlayAnimation(const char* animationName, bool loop)
{
    if (mSkeleton)
        mSkeleton->SetAnimation(animationName, loop);
}

void MovementMachine::PlayUnlessCurrent(const char* animationName, bool loop)
{
    // Lets a state call this every frame without starting the running clip again.
    if (mSkeleton && !IsAnimation(animationName))
        mSkeleton->SetAnimation(animationName, loop);
}

bool MovementMachine::IsAnimation(const char* animationName) const
{
    return mSkeleton && mSkeleton->GetCurrentAnimationName() == animationName;
}

float MovementMachine::AnimationLength() const
{
    // Gives the time left in the current animation, and -1 without a skeleton, so a caller must
    // allow for a negative value.
    return mSkeleton ? mSkeleton->GetAnimationTimeLeft() : -1.0f;
}

float MovementMachine::VerticalVelocity() const
{
    return mRigidBody ? mRigidBody->Velocity.y : 0.0f;
}

void MovementMachine::SetVerticalVelocity(float value)
{
    if (mRigidBody)
        mRigidBody->Velocity.y = value;
}

void MovementMachine::StopBodyHorizontal()
{
    if (mRigidBody)
        mRigidBody->Velocity.x = 0.0f;
}

ParticleEmitter* MovementMachine::ClusterEmitter(size_t index) const
{
    if (!mParticleClusters || index >= mParticleClusters->GetEmitters().size())
        return nullptr;
    return mParticleClusters->GetEmitters()[index];
}

bool MovementMachine::LoadEffect(ParticleEmitter* emitter, const char* path, bool activate)
{
    // A missing file leaves the emitter as it was, and false tells the caller that nothing was
    // loaded.
    if (!emitter || !FileSystem::Exists(path))
        return false;
    if (activate)
        emitter->ActiveSystem = true;
    LoadParticleSystem(emitter, path);
    return true;
}

glm::vec3 MovementMachine::AttackHitboxCentre(const AttackRecord& record) const
{
    if (!mTransform)
        return glm::vec3(0.0f);
    const float s = FacingSign();
    const glm::vec3& position = mTransform->GetWorldPosition();
    const float height = mTransform->GetWorldScale().y;
    // The near edge of the box is 50 in front of the player whatever its width. With a width of 50
    // and the player at x = 0, the centre is 50 + 25 = 75 facing right and -75 facing left.
    return {position.x + 50.0f * s + s * record.Scale.x / 2.0f, position.y + height / 2.0f + 50.0f, 0.0f};
}

double MovementMachine::LungeVelocity(const AttackRecord& record, double t) const
{
    // 1.57 and 4.71 are close to a quarter and three quarters of a full turn, so the squared sine
    // starts at 1 and falls to 0 at t = 1 / Displacement.y. A displacement of (30, 3) starts at
    // speed 30, is near 0 at t = 0.33 and grows again after that. A negative x moves the player
    // backwards.
    const double wave = std::sin(1.57 * static_cast<double>(record.Displacement.y) * t + 4.71);
    return static_cast<double>(FacingSign()) * static_cast<double>(record.Displacement.x) * wave * wave;
}

void MovementMachine::HitWithRecord(const AttackRecord& record)
{
    ActivateAttackHitbox(AttackHitboxCentre(record), record.Scale, record.Damage, record.Knockback);
}

void MovementMachine::DisableAttackHitbox()
{
    if (mAttackHitboxObject)
        mAttackHitboxObject->SetEnabled(false);
}

// The press is a position in the buffer, counted from 0. After record 0 with the buffer {1, 2},
// press 1 is heavy and gives index 5. The index is left alone on the early return, but it is
// written even when the chain ends and the result is null.
AttackRecord* MovementMachine::FollowUp(size_t press, int& index)
{
    const AttackRecord* last = GetRecord(mLastRecord);
    if (!last || press >= mInputBuffer.size())
        return nullptr;
    index = mInputBuffer[press] == 1 ? last->mNextLight : last->mNextHeavy;
    return GetRecord(index);
}

void MovementMachine::LeaveCombo(const char* stateName)
{
    // Reset first, so the next state starts with an empty buffer and the cooldown running.
    ResetCombo();
    ChangeState(stateName);
}

void MovementMachine::CutInputBuffer(size_t count)
{
    // The test matters: resize would fill a shorter buffer with zeros, and FollowUp reads anything
    // but 1 as a heavy press.
    if (mInputBuffer.size() > count)
        mInputBuffer.resize(count);
}

void MovementMachine::TurnToHeldSide(size_t keep)
{
    // With both sides held the right one wins, as it is tested last. A held side cuts the buffer
    // even when the player already faces it.
    if (IsLeftHeld())
    {
        mFacingRight = false;
        CutInputBuffer(keep);
    }
    if (IsRightHeld())
    {
        mFacingRight = true;
        CutInputBuffer(keep);
    }
}

void MovementMachine::ResetAttackHitboxScale()
{
    // Local = 1 / the parent's world scale (0 where that is 0), as SetWorldScale derives it.
    if (mAttackHitboxTransform)
        mAttackHitboxTransform->SetWorldScale({1.0f, 1.0f});
    if (mAttackHitboxObject)
        mAttackHitboxObject->SetEnabled(false);
}

void MovementMachine::FireBeam(GameObject* beamObject, Laser* laser, const glm::vec3& position, const float* angle,
                               const glm::vec2* size, bool unanchored)
{
    if (!beamObject)
        return;
    if (auto* transform = beamObject->GetComponent<TransformComponent>())
    {
        transform->SetWorldPosition(position);
        if (angle)
            transform->SetWorldAngle(*angle);
    }
    beamObject->SetEnabled(true);
    if (!laser)
        return;
    // The limits must be in place before Fire; a null size or angle leaves the beam's present
    // value.
    if (size)
    {
        laser->maxScalex = size->x;
        laser->maxScaley = size->y;
    }
    laser->facing = mFacingRight;
    // This can only clear the flag: passing false does not anchor a beam again.
    if (unanchored)
        laser->anchored = false;
    laser->SetEnabled(true);
    laser->Fire();
}

GameObject* MovementMachine::CallBeam(int index)
{
    if (index < 0 || index >= kCallBeams)
        return nullptr;
    if (!mCallBeams[index])
    {
        // Tried once per level: a missing archetype is reported once, not once per beam and call.
        if (mCallBeamsMissing)
            return nullptr;
        GameObject* beam = MakeRunTimeInstance("Laser", mOwner ? mOwner->GetSpace() : nullptr);
        if (!beam)
        {
            mCallBeamsMissing = true;
            return nullptr;
        }
        // Kept for reuse by later calls, and listed so that the next Initialize destroys it.
        Remember(beam);
        mCallBeams[index] = beam;
        mCallBeamLasers[index] = beam->GetComponent<Laser>();
    }
    return mCallBeams[index];
}

// ---------------------------------------------------------------------------------------------------
// Collisions and hits

void MovementMachine::OnCollisionStarted(GameObject* other)
{
    if (!other)
        return;
    if (other->HasTag("Platform"))
    {
        // If the idle state is still showing the landing clip at touchdown, it is switched to the
        // idle clip here.
        if (mSkeleton && mSkeleton->GetCurrentAnimationName() == kLandingAnimation && mCurrentState == FindState("PlayerIdle"))
            mSkeleton->SetAnimation(kIdleAnimation, false);
        mGround = other;
        mGrounded = CheckGround(other);
        mAirborne = false;
    }
    // mGasFlashOn limits the flash to one per stay in gas; Update clears it after a frame without
    // gas.
    if (IsGas(other) && !mGasFlashOn)
    {
        if (mDamageFlash)
            mDamageFlash->Trigger(DmgParticleComponent::kGas);
        mGasFlashOn = true;
        mInGas = true;
    }
    if (other->HasTag("ArenaHazard"))
        if (auto* hazard = other->GetComponent<Hitbox>())
        {
            // This path does not go through TakeHit, so its tests for dashing, slamming and
            // immunity do not apply here.
            mHitDamage = hazard->Damage;
            ChangeState("PlayerDamaged");
        }
    StateMachine::OnCollisionStarted(other);
}

void MovementMachine::OnCollisionPersisted(GameObject* other)
{
    if (!other)
        return;
    if (other->HasTag("Platform"))
    {
        // When the player leaves one of two platforms, OnCollisionEnded clears mGround; the
        // contact that goes on sets it again here.
        mGround = other;
        mAirborne = false;
    }
    if (IsGas(other))
        mInGas = true;
    StateMachine::OnCollisionPersisted(other);
}

void MovementMachine::OnCollisionEnded(GameObject* other)
{
    if (!other)
        return;
    if (other->HasTag("Platform"))
        mGround = nullptr;
    StateMachine::OnCollisionEnded(other);
}

void MovementMachine::TakeHit(GameObject* hitter)
{
    if (!hitter || !hitter->HasTag("Enemy"))
        return;
    // A slam, a dash, death and the immunity time each turn the hit away before any field changes.
    if (mCurrentState == FindState("PlayerGroundSlam") || mDashing || mCurrentState == FindState("PlayerDie") ||
        mHitImmunity != 0.0f)
        return;
    auto* hitbox = hitter->GetComponent<Hitbox>();
    // The tag alone is not enough: the object must also carry a hitbox marked as enemy.
    if (!hitbox || !hitbox->Enemy)
        return;
    mHitDamage = hitbox->Damage;
    mHitKnockbackSpeed = hitbox->KnockbackSpeed;
    mHitKnockbackTime = hitbox->KnockbackTime;
    mGasFlashOn = false;
    mInGas = false;
    ChangeState("PlayerDamaged");
}

// ---------------------------------------------------------------------------------------------------
// Combos

int MovementMachine::BufferAttackInput()
{
    if (mInputCooldown > 0.0f)
        return 0;
    mInputCooldown = 0.0f;
    if (IsLightAttackPressed())
    {
        mInputBuffer.push_back(1);
        return 1;
    }
    // A heavy press cannot open a combo: it counts only after a press already in the buffer. Light
    // wins when both are pressed.
    if (IsHeavyAttackPressed() && !mInputBuffer.empty())
    {
        mInputBuffer.push_back(2);
        return 2;
    }
    return 0;
}

void MovementMachine::SelectComboState()
{
    // The number of presses is matched with the step reached: 1 press at step 0 gives the first
    // attack, 2 or 3 at step 1 the second, 3 at step 2 the third. Other pairs below four presses,
    // such as 1 press at step 1, end the combo. Four or more presses change nothing.
    const size_t presses = mInputBuffer.size();
    if (presses >= 4)
        return;
    const char* next = nullptr;
    if (presses == 1 && mComboStep <= 0)
        next = "PlayerAttack1";
    else if ((presses == 2 || presses == 3) && mComboStep == 1)
        next = "PlayerAttack2";
    else if (presses == 3 && mComboStep == 2)
        next = "PlayerAttack3";
    if (next)
        ChangeState(next);
    else
        ResetCombo();
}

void MovementMachine::ResetCombo()
{
    mInputBuffer.clear();
    // BufferAttackInput takes no presses until this has run down.
    mInputCooldown = kComboCooldown;
    mComboStep = 0;
}

AttackRecord* MovementMachine::GetRecord(int index)
{
    return index >= 0 && index < AttackRecord::kCount ? &mAttacks[index] : nullptr;
}

const AttackRecord* MovementMachine::GetRecord(int index) const
{
    return index >= 0 && index < AttackRecord::kCount ? &mAttacks[index] : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Inspector

namespace
{
void Drag(const char* label, float* value)
{
    // The address serves as the id, since labels such as Speed and Time occur more than once in a
    // record.
    ImGui::PushID(value);
    ImGui::DragFloat(label, value, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::PopID();
}

void DragPair(const char* title, const char* first, const char* second, glm::vec2& value)
{
    ImGui::Dummy({5.0f, 5.0f});
    ImGui::Text("%s", title);
    ImGui::Columns(2, nullptr, false);
    Drag(first, &value.x);
    ImGui::NextColumn();
    Drag(second, &value.y);
    // Back to one column, or the widgets after this pair would stay in the two-column layout.
    ImGui::Columns(1);
}
} // namespace

bool MovementMachine::Edit()
{
    if (ImGui::Begin(GetName().c_str()))
    {
        Drag("Max X velocity", &MaxXVelocity);
        Drag("Max Y velocity", &MaxYVelocity);
        Drag("Acceleration", &Acceleration);
        Drag("Blaster Cooldown", &mBlasterCooldown);
        Drag("Blaster Range", &mBlasterRange);
        Drag("JumpSpeed", &JumpSpeed);
        Drag("GroundSlamRecoveryTime", &GroundSlamRecoveryTime);
        if (ImGui::CollapsingHeader("Combos"))
        {
            // Every record but LightNormal3, in this order.
            static constexpr int kShown[] = {0, 1, 3, 4, 5, 6, 7};
            for (int index : kShown)
            {
                AttackRecord& record = mAttacks[index];
                ImGui::PushID(index);
                if (ImGui::CollapsingHeader(kRecordNames[index]))
                {
                    Drag("Damage", &record.Damage);
                    Drag("Delay", &record.Delay);
                    Drag("Time", &record.Time);
                    Drag("Recovery", &record.Recovery);
                    DragPair("InputMargin", "Start", "End", record.InputMargin);
                    DragPair("Knockback", "Speed", "Time", record.Knockback);
                    DragPair("Hitbox Scale", "x", "y", record.Scale);
                    DragPair("Displacement", "Speed", "Time", record.Displacement);
                }
                ImGui::PopID();
            }
        }
    }
    // ImGui needs End after each Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
    return false;
}
