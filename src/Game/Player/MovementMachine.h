#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/StateMachine.h"
#include "Game/Player/AttackRecord.h"
#include "Game/Player/PlayerMotion.h"

class CallBars;
class CameraMachine;
class Collider;
class DmgParticleComponent;
class Health;
class Hitbox;
class Laser;
class ParticleClustersOwner;
class ParticleEmitter;
class RayCaster;
class Ray;
class RigidBody;
class SkeletonRenderable;
class SoundEmiter;
class Space;
class TransformComponent;

// The player character's controller, held by the "Player" object's brain. Owns the player's 21
// states and everything they share: tuning, velocities and movement flags, the combo table and its
// input buffer, the dash charges with their HUD bars, hits and their immunity, the attack hitbox
// and the caches of the player's components. Every pointer but the states is borrowed and may be
// null: each step that needs one is skipped without it.
class MovementMachine : public StateMachine, public PlayerMotion
{
    VORLUNE_TYPE(MovementMachine, "StateMachine")

public:
    static constexpr int kMaxDashCharges = 3;
    static constexpr float kDashRechargeRate = 0.3f; // charge per second
    static constexpr float kHitImmunityAfterDamage = 0.4f;
    static constexpr float kComboCooldown = 0.25f;
    // Names of the combo records, in index order: the JSON key prefixes and inspector headers.
    static constexpr const char* kRecordNames[AttackRecord::kCount] = {
        "LightNormal1", "LightNormal2",      "LightNormal3",  "HeavyNormal3",
        "UpwardsHeavy2", "PointBlankNormal3", "HeavyerHeavy3", "SpammedHeavy1"};

    // The 21 states (PlayerIdle current) and the combo table.
    MovementMachine();
    ~MovementMachine() override;

    void ToJson(nlohmann::json& j) const override;
    // The base keys, the six tuning numbers and the 96 record keys, each only when present.
    void FromJson(const nlohmann::json& j) override;
    // A factory machine with the nine movement fields copied; the table stays the constructor's.
    StateMachine* CloneMachine() override;
    void OnCollisionStarted(GameObject* other) override;
    void OnCollisionPersisted(GameObject* other) override;
    void OnCollisionEnded(GameObject* other) override;
    void Initialize() override;
    void Update() override;
    // Deletes the states without their Shutdown.
    void Shutdown() override;
    bool Edit() override;

    // An enemy attack touching the player: an accepted hit asks for "PlayerDamaged".
    void TakeHit(GameObject* hitter);
    // Any of the three down rays hits that object closer than half the collider's height + 1.
    bool CheckGround(GameObject* platform);
    void RechargeDash();
    bool CanDash() const;
    void AccelerateX(float a);
    void StopHorizontal() { mVelocityX = 0.0f; }
    void ApplyVelocity();
    void ActivateAttackHitbox(const glm::vec3& position, const glm::vec2& scale, float damage, const glm::vec2& knockback);
    void MoveAttackHitbox(GameObject* hitboxObject, float speed);
    void StartDamageBlink();
    void UpdateDamageBlink();

    // The horizontal speed limit in play: MaxXVelocity with the jump's lowering, which saving,
    // cloning and the inspector never see.
    float MaxSpeed() const { return MaxXVelocity + mMaxXVelocityOffset; }
    float FacingSign() const { return mFacingRight ? 1.0f : -1.0f; }
    // Q pressed, or the pad's left shoulder held.
    static bool IsCallPressed();

    // Track 0 of the skeleton; every call does nothing without one.
    void PlayAnimation(const char* animationName, bool loop);
    void PlayUnlessCurrent(const char* animationName, bool loop);
    bool IsAnimation(const char* animationName) const;
    // End minus start of track 0's animation; -1 when nothing plays.
    float AnimationLength() const;
    // The player's body's vertical velocity (0 without a body) and its setters.
    float VerticalVelocity() const;
    void SetVerticalVelocity(float value);
    void StopBodyHorizontal();
    // The cluster's emitter at that index; null when the cluster lacks it.
    ParticleEmitter* ClusterEmitter(size_t index) const;
    // Switches the emitter on (or leaves its flag) and loads the file; false and nothing changed
    // when the emitter or the file is missing.
    static bool LoadEffect(ParticleEmitter* emitter, const char* path, bool activate);

    // Centre of the attack hitbox for a record: in front of the player at chest height.
    glm::vec3 AttackHitboxCentre(const AttackRecord& record) const;
    // The lunge's speed t seconds into a step (double precision, as the timeline is tuned).
    double LungeVelocity(const AttackRecord& record, double t) const;
    // The attack hitbox switched on for a record's hit, at the record's place in front.
    void HitWithRecord(const AttackRecord& record);
    void DisableAttackHitbox();
    // The follow-up of the last record by the buffered press at that position: its index (out)
    // and record; null when there is no such press, no last record or no follow-up.
    AttackRecord* FollowUp(size_t press, int& index);
    // Ends the combo for another state.
    void LeaveCombo(const char* stateName);
    // Keeps the first count presses.
    void CutInputBuffer(size_t count);
    // A held direction turns the player (right wins) and keeps that many presses.
    static constexpr size_t kKeepBuffer = static_cast<size_t>(-1);
    void TurnToHeldSide(size_t keep);
    // The transform of the attack hitbox back to a world scale of 1, and the object disabled.
    void ResetAttackHitboxScale();

    // Puts a beam's object at the position (and angle, when given), enables it and fires the beam
    // facing the player's way; size, when given, is its full size, and unanchored clears its anchor.
    void FireBeam(GameObject* beamObject, Laser* laser, const glm::vec3& position, const float* angle,
                  const glm::vec2* size, bool unanchored);
    // The Call's beams: made once per level from the "Laser" archetype, never saved; null when
    // the archetype cannot be loaded.
    static constexpr int kCallBeams = 8;
    GameObject* CallBeam(int index);
    Laser* CallBeamLaser(int index) const { return index >= 0 && index < kCallBeams ? mCallBeamLasers[index] : nullptr; }

    // 0 nothing, 1 a light press, 2 a heavy press (only into a buffer that has begun).
    int BufferAttackInput();
    // Requests the attack state the buffer calls for, or resets the combo.
    void SelectComboState();
    void ResetCombo();
    // Null outside 0 to 7.
    AttackRecord* GetRecord(int index);
    const AttackRecord* GetRecord(int index) const;

    // The objects the last Initialize made (null when it made none).
    GameObject* GetDashBar(int index) const { return index >= 0 && index < kMaxDashCharges ? mDashBars[index] : nullptr; }
    GameObject* GetLaserObject() const { return mLaserObject; }

    int mComboStep = 0;
    float mComboWindow = 0.6f;
    bool mGrounded = true;
    bool mKeepRunning = false;
    float JumpSpeed = 700.0f;
    bool mDashing = false;
    bool mCrouching = false;
    TransformComponent* mTransform = nullptr;
    RigidBody* mRigidBody = nullptr;
    Collider* mCollider = nullptr;
    RayCaster* mRayCaster = nullptr;
    SkeletonRenderable* mSkeleton = nullptr;
    Health* mHealthComponent = nullptr;
    ParticleEmitter* mParticles = nullptr;
    ParticleClustersOwner* mParticleClusters = nullptr;
    Ray* mRayDown = nullptr;
    Ray* mRayDown2 = nullptr;
    Ray* mRayDown3 = nullptr;
    Ray* mRayLeft = nullptr;
    Ray* mRayRight = nullptr;
    SoundEmiter* mSound = nullptr;
    DmgParticleComponent* mDamageFlash = nullptr;
    bool mGasFlashOn = false;
    bool mInGas = false;
    std::vector<int> mInputBuffer; // 1 light, 2 heavy, in press order
    int mLastRecord = 8;           // 8: none
    AttackRecord mAttacks[AttackRecord::kCount];
    float mComboTimer = 0.0f;
    float mInputCooldown = 0.0f;
    float mBlasterCooldown = 0.0f;
    float mBlasterTimer = 0.0f;
    float mBlasterRange = 0.0f;
    GameObject* mGround = nullptr;
    GameObject* mAttackHitboxObject = nullptr;
    TransformComponent* mAttackHitboxTransform = nullptr;
    Hitbox* mAttackHitbox = nullptr;
    int mHeavyAnimIndex = 0;
    const char* const mHeavyAnims[2] = {"Tavik_Combo_Frames/Tavik_Combo_Heavy_Upwards",
                                        "Tavik_Combo_Frames/Tavik_Combo_Downwards_Heavy"};
    float mHitDamage = 0.0f;
    float mHitKnockbackTime = 0.0f;
    float mHitKnockbackSpeed = 0.0f;
    float mDashAttackWindow = 1.0f;
    float mDashAttackTimer = 0.0f;
    float mHitImmunity = 0.0f;
    bool mAirborne = false;
    float mLastVelocityX = 0.0f;
    CameraMachine* mCameraMachine = nullptr;
    bool mHasJumped = false;
    int mDashCharges = kMaxDashCharges;
    float mDashRecharge = 0.0f;
    GameObject* mDashBars[kMaxDashCharges] = {};
    TransformComponent* mDashBarTransforms[kMaxDashCharges] = {};
    float GroundSlamRecoveryTime = 0.25f;
    bool mBlinkToggle = true;
    float mBlinkTimer = 0.0f;
    float mBlinkInterval = 0.1f;
    float mBlinkLength = 0.3f;
    bool mSkipAttackUpdate = false;
    CallBars* mCallBars = nullptr;
    Laser* mLaser = nullptr;
    GameObject* mLaserObject = nullptr;
    float mMaxXVelocityOffset = 0.0f; // run time only
    GameObject* mCallBeams[kCallBeams] = {};
    Laser* mCallBeamLasers[kCallBeams] = {};
    bool mCallBeamsMissing = false; // the "Laser" archetype could not be loaded this level

private:
    // Undoes for the next level what the current state's Exit would have undone, and unhooks the
    // damage flash.
    void LeavePlay();
    void FillAttackTable();
    void SetUpAnimations();
    void MakeAttackHitbox();
    void MakeDashBars();
    void MakeLaser();
    // Destroys what an earlier Initialize made, when its space still holds it.
    void DestroyMadeObjects();
    void Remember(GameObject* object);

    struct MadeObject
    {
        Space* space;
        GameObject* object;
    };
    std::vector<MadeObject> mMadeObjects;
};

// The "MovementMachine" of the player object's brain; null without object, brain or machine.
MovementMachine* FindMovementMachine(const GameObject* player);
