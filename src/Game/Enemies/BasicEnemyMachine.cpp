/*
 * Assembles the basic enemy from its states and tuning values and drives it frame by frame. The
 * constructor registers the states, the key tables carry the tuning through JSON and cloning, and
 * Update tests for a shot before the current state runs. The facing ties several members together:
 * the x of the view and attack ranges carries its sign, so code that changes one has to keep the
 * other in step.
 */
#include "Game/Enemies/BasicEnemyMachine.h"

#include <cmath>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Settings.h"
#include "Engine/State.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Enemies/BasicEnemyAttack.h"
#include "Game/Enemies/BasicEnemyDeChill.h"
#include "Game/Enemies/BasicEnemyDie.h"
#include "Game/Enemies/BasicEnemyDoPath.h"
#include "Game/Enemies/BasicEnemyGoToPlayer.h"
#include "Game/Enemies/BasicEnemyIdle.h"
#include "Game/Enemies/BasicEnemyReset.h"
#include "Game/Enemies/BasicEnemyStunned.h"
#include "Game/Enemies/EnemyRules.h"
#include "Game/Player/PurificationState.h"
#include "Graphics/Renderable.h"
#include "Physics/Collider.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "BasicEnemyMachine";

// The tuning values by their keys: one table serves reading, writing and cloning.
struct FloatKey
{
    const char* key;
    // A pointer to member, applied with this->* or copy->*, so one table works on whichever
    // machine is at hand.
    float BasicEnemyMachine::*field;
};
struct Vec2Key
{
    const char* key;
    glm::vec2 BasicEnemyMachine::*field;
    // Index into the vector: 0 for x, 1 for y.
    int axis;
};
struct BoolKey
{
    const char* key;
    bool BasicEnemyMachine::*field;
};

// BasicEnemyCore members reached through the derived class.
using M = BasicEnemyMachine;
// A float added here is at once written, read and cloned. Edit doesn't use the table and needs its
// own line.
const FloatKey kFloats[] = {
    {"mWanderingDistance", &M::mWanderingDistance},
    {"mWanderingVelocity", &M::mWanderingVelocity},
    {"mWaitingTime", &M::mWaitingTime},
    {"mRightRange", &M::mRightRange},
    {"mMoveSpeed", &M::mMoveSpeed},
    {"mLeftRange", &M::mLeftRange},
    {"mChaseSpeed", &M::mChaseSpeed},
    {"mBackwardsDistance", &M::mBackwardsDistance},
    {"mShakingDuration", &M::mShakingDuration},
    {"mJumpAttackSpeed", &M::mJumpAttackSpeed},
    {"mBackAttackSpeed", &M::mBackAttackSpeed},
    {"mAttackDistance", &M::mAttackDistance},
    {"mAttackCooldown", &M::mAttackCooldown},
    {"mTimeEatingWall", &M::mTimeEatingWall},
    {"mStunDuration", &M::mStunDuration},
};
// Stored as two flat keys per vector, not as a nested object; the x values keep their sign in the
// file.
const Vec2Key kVectors[] = {
    {"mDetectRange.x", &M::mDetectRange, 0}, {"mDetectRange.y", &M::mDetectRange, 1},
    {"mViewRange.x", &M::mViewRange, 0},     {"mViewRange.y", &M::mViewRange, 1},
    {"mAttackRange.x", &M::mAttackRange, 0}, {"mAttackRange.y", &M::mAttackRange, 1},
};
// The key "ArenaMode" has no leading m, unlike its field; renaming it would stop existing data
// from matching.
const BoolKey kBools[] = {
    {"mMoveInRange", &M::mMoveInRange},
    {"mFacingRight", &M::mFacingRight},
    {"ArenaMode", &M::mArenaMode},
};
// An integer, so it stays outside the three tables and is handled by hand in ToJson, FromJson and
// CloneMachine.
constexpr const char* kPurificationKey = "purif_prob";

const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kYellow{1.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kOrange{1.0f, 0.5f, 0.0f, 1.0f};
constexpr int kBoundLineLength = 500;

// Equal minimum and maximum tell ImGui not to limit the value, so callers that need a limit apply
// it themselves.
void Drag(const char* label, float& value)
{
    ImGui::DragFloat(label, &value, 1.0f, 0.0f, 0.0f, "%.3f");
}

void DragNotNegative(const char* label, float& value)
{
    Drag(label, value);
    if (value < 0.0f)
        value = 0.0f;
}

// A signed range shown as its size; x keeps the sign of the facing.
void DragRange(const char* labelX, const char* labelY, glm::vec2& range, bool facingRight)
{
    // Edited as a size and signed again afterwards: -300 is shown as 300, and dragging it to 320
    // while facing left stores -320.
    float x = std::fabs(range.x);
    DragNotNegative(labelX, x);
    DragNotNegative(labelY, range.y);
    range.x = facingRight ? x : -x;
}
} // namespace

BasicEnemyMachine::BasicEnemyMachine() : BasicEnemyCore(kName)
{
    // This one has to stay first, because the start state is taken from the front of the list
    // below.
    AddState(new BasicEnemyDeChill);
    AddState(new BasicEnemyGoToPlayer);
    AddState(new BasicEnemyAttack);
    AddState(new BasicEnemyIdle);
    AddState(new BasicEnemyDie);
    AddState(new BasicEnemyReset);
    AddState(new BasicEnemyStunned);
    AddState(new PurificationState);
    AddState(new BasicEnemyDoPath);
    mInitialState = mCurrentState = mStates.front();
}

void BasicEnemyMachine::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    for (const FloatKey& entry : kFloats)
        j[entry.key] = static_cast<double>(this->*entry.field);
    for (const Vec2Key& entry : kVectors)
        j[entry.key] = static_cast<double>((this->*entry.field)[entry.axis]);
    for (const BoolKey& entry : kBools)
        j[entry.key] = this->*entry.field;
    j[kPurificationKey] = mPurificationProb;
}

void BasicEnemyMachine::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    for (const FloatKey& entry : kFloats)
        JsonFields::ReadFloat(j, entry.key, this->*entry.field, kName);
    for (const Vec2Key& entry : kVectors)
        JsonFields::ReadFloat(j, entry.key, (this->*entry.field)[entry.axis], kName);
    for (const BoolKey& entry : kBools)
        JsonFields::ReadBool(j, entry.key, this->*entry.field, kName);
    JsonFields::ReadInt(j, kPurificationKey, mPurificationProb, kName);
}

StateMachine* BasicEnemyMachine::CloneMachine()
{
    // The factory's machine already has its own states from the constructor, so only tuning is
    // copied. The arena link and the current state stay behind; the copy starts in its own first
    // state.
    auto* copy = Factory::Instance()->Create<BasicEnemyMachine>();
    for (const FloatKey& entry : kFloats)
        copy->*entry.field = this->*entry.field;
    for (const Vec2Key& entry : kVectors)
        (copy->*entry.field)[entry.axis] = (this->*entry.field)[entry.axis];
    // Copies the facing too, which keeps it in agreement with the signed ranges copied above.
    for (const BoolKey& entry : kBools)
        copy->*entry.field = this->*entry.field;
    copy->mPurificationProb = mPurificationProb;
    return copy;
}

void BasicEnemyMachine::OnCollisionStarted(GameObject* other)
{
    HandleContact(other, true);
}

void BasicEnemyMachine::Initialize()
{
    // The parts come first, because state code such as BasicEnemyReset::Initialize looks for them
    // on the machine.
    CachePartsAndMixes();
    StateMachine::Initialize();
}

void BasicEnemyMachine::Update()
{
    if (Settings::Instance()->mDebugDraw && mCollider)
        DrawDebug();
    // Before the tick, so whatever the shot changes is already in place when the current state
    // updates.
    HandleShot();
    StateMachine::Update();
}

void BasicEnemyMachine::TurnAround()
{
    BasicEnemyCore::TurnAround();
    // Mirrors the view box to the new front: 400 ahead on the right becomes -400 on the left.
    // Without it the enemy would look behind itself.
    mViewRange.x = -mViewRange.x;
}

void BasicEnemyMachine::LeaveArena()
{
    mArena.RemoveEnemy(mOwner);
}

bool BasicEnemyMachine::PlayerInDetectionBox() const
{
    if (!mPlayerCollider || !mCollider)
        return false;
    // The range is a margin to either side, hence the doubling: 300 makes a box 600 wide, which a
    // player 100 wide reaches at about 350 between the centres.
    return EnemyRules::BoxesTouch(EnemyRules::Centre(*mPlayerCollider), EnemyRules::Size(*mPlayerCollider),
                                  EnemyRules::Centre(*mCollider), mDetectRange * 2.0f);
}

void BasicEnemyMachine::DrawDebug() const
{
    // Checked here as well as in Update, because Edit calls this without testing the collider.
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    if (!space || !mCollider)
        return;
    const glm::vec2 centre = EnemyRules::Centre(*mCollider);
    const auto box = [&](const glm::vec2& range, const glm::vec4& colour) {
        // The box starts at the centre and extends to the front, so its middle lies half a range
        // away: centre 500 with range -200 gives a middle of 400 and a width of 200, covering 300
        // to 500.
        space->DrawDebugBox(centre + glm::vec2(range.x * 0.5f, 0.0f), static_cast<int32_t>(std::fabs(range.x)),
                            static_cast<int32_t>(range.y), colour);
    };
    box(mViewRange, kGreen);
    box(mAttackRange, kYellow);
    space->DrawDebugBox(centre, static_cast<int32_t>(mDetectRange.x * 2.0f), static_cast<int32_t>(mDetectRange.y * 2.0f),
                        kRed);
    // Drawn around the present centre, so these lines travel with the enemy, while the bounds
    // DoPath uses stay where its Enter put them.
    space->DrawDebugVerticalLine(glm::vec2(centre.x - mLeftRange, centre.y), kBoundLineLength, kOrange);
    space->DrawDebugVerticalLine(glm::vec2(centre.x + mRightRange, centre.y), kBoundLineLength, kOrange);
}

bool BasicEnemyMachine::Edit()
{
    if (ImGui::Begin(GetName().c_str()))
    {
        Drag("mWanderingDistance", mWanderingDistance);
        Drag("mWanderingVelocity", mWanderingVelocity);
        Drag("mWaitingTime", mWaitingTime);
        Drag("mDetectRange.x", mDetectRange.x);
        Drag("mDetectRange.y", mDetectRange.y);
        ImGui::Separator();
        ImGui::Checkbox("MoveInRange", &mMoveInRange);
        DragNotNegative("mLeftRange", mLeftRange);
        DragNotNegative("mRightRange", mRightRange);
        Drag("MoveSpeed", mMoveSpeed);
        ImGui::Separator();
        Drag("ChaseSpeed", mChaseSpeed);
        DragRange("mViewRange.x", "mViewRange.y", mViewRange, mFacingRight);
        ImGui::Separator();
        DragNotNegative("mBackwardsDistance", mBackwardsDistance);
        Drag("mShakingDuration", mShakingDuration);
        Drag("JumpAttackSpeed", mJumpAttackSpeed);
        Drag("BackAttackSpeed", mBackAttackSpeed);
        DragNotNegative("mAttackDistance", mAttackDistance);
        Drag("mAttackCooldown", mAttackCooldown);
        Drag("mTimeEatingWall", mTimeEatingWall);
        DragRange("mAttackRange.x", "mAttackRange.y", mAttackRange, mFacingRight);
        ImGui::Separator();
        Drag("mStunDuration", mStunDuration);
        // The renderable's flip decides the facing, so the checkbox shows what is on screen.
        if (mRenderable)
            mFacingRight = mRenderable->GetFlipX();
        // The ranges aren't signed again here; the DragRange calls above do that on the next Edit.
        if (ImGui::Checkbox("FacingRight", &mFacingRight) && mRenderable)
            mRenderable->SetFlipX(mFacingRight);
        ImGui::Checkbox("ArenaMode", &mArenaMode);
        ImGui::DragInt("Purification probability", &mPurificationProb, 1.0f, 0, 0, "%d");
        DrawDebug();
    }
    // ImGui needs End after Begin even when Begin returned false, so it stands outside the block.
    ImGui::End();
    return false;
}
