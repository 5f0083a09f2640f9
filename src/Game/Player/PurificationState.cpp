/*
 * Runs the timed sequence in which the player purifies a beaten enemy. Initialize draws the
 * prompts once, Enter spawns the prompt objects and resets the progress, and Update moves from the
 * invitation to the prompts once the player engages. Success, failure and an ignored invitation
 * all just raise mFinishPending; the next Update then sends the player's machine on and destroys
 * the enemy. While engaged, the player's machine sits in PlayerPurification, so every way out has
 * to release it.
 */
#include "Game/Player/PurificationState.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraEffect.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Enemies/BasicEnemyMachine.h"
#include "Game/Enemies/ChargerEnemyMachine.h"
#include "Game/Enemies/GasEnemyMachine.h"
#include "Game/Enemies/TurretEnemyMachine.h"
#include "Game/Player/CallBars.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/Renderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Platform/Random.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kInviteKey = "E";
constexpr const char* kInvitePad = "Button_LB";
constexpr const char* kSparks = "./data/Particles/Purification_good.json";
constexpr float kPromptDepth = 19.0f;
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr int kShake = 1;
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeIntensity = 3.0f;

Space* FirstSpace()
{
    return Scene::Instance()->GetFirstSpace();
}

GameObject* FindPlayer()
{
    Space* first = FirstSpace();
    return first ? first->FindObjectByName("Player") : nullptr;
}

CameraMachine* FindCamera()
{
    Space* first = FirstSpace();
    return FindCameraMachine(first ? first->FindObjectByName("Camera") : nullptr);
}

// A null object or one without a Renderable is skipped, so an archetype that failed to spawn can
// be passed in.
void SetShown(GameObject* object, bool shown)
{
    if (auto* renderable = object ? object->GetComponent<Renderable>() : nullptr)
        renderable->SetVisible(shown);
}

void SetColor(GameObject* object, const glm::vec4& color)
{
    if (auto* renderable = object ? object->GetComponent<Renderable>() : nullptr)
        renderable->SetColor(color);
}

// The centre and size of an object's collision box: its collider's own transform, or the object's
// transform without a collider.
const TransformComponent* BoxOf(const GameObject* object)
{
    if (!object)
        return nullptr;
    if (auto* collider = object->GetComponent<Collider>())
        return &collider->GetTransform();
    return object->GetComponent<TransformComponent>();
}

// The result becomes the lower limit of the object's pulse, so it is taken right after spawning,
// before any pulse has changed the scale.
glm::vec2 SpawnScale(const GameObject* object)
{
    auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
        return glm::vec2(0.0f);
    const glm::vec3 scale = transform->GetComputedWorldScale();
    return {scale.x, scale.y};
}

// A failed spawn is reported by name and returned as null; the sequence goes on without that
// object.
GameObject* Spawn(const std::string& archetypeName, Space* space, const glm::vec3& position)
{
    GameObject* object = InstantiateArchetype(archetypeName, space, position);
    if (!object)
        Console::Instance()->Print("PurificationState: the archetype \"%s\" is not loaded\n", archetypeName.c_str());
    return object;
}

bool InteractPressed()
{
    const InputManager* input = InputManager::Instance();
    return input->IsKeyPressed(SDL_SCANCODE_E) || input->IsPadButtonPressed(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
}
} // namespace

// The order here, in the pad names and in mInputTests must match, as one index serves all three: 4
// is W, Joystick_Up and QteUpInput.
const std::array<const char*, PurificationState::kChoiceCount> PurificationState::kKeyNames = {
    "Space", "Shift", "LeftClick", "RightClick", "W", "S", "A", "D"};
const std::array<const char*, PurificationState::kChoiceCount> PurificationState::kPadNames = {
    "Button_A", "Button_B", "Button_X", "Button_Y", "Joystick_Up", "Joystick_Down", "Joystick_Left", "Joystick_Right"};

const char* PurificationState::PurifiedArchetype(int kind)
{
    // Indexed by enemy kind, so the order must match the numbers Initialize assigns: 1 gives
    // ChargerPurified, while 5 fails the range test and gives null.
    static constexpr const char* kPurified[] = {"BasicPurified", "ChargerPurified", "TurretPurified", "GasPurified"};
    return kind >= 0 && kind < 4 ? kPurified[kind] : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Life

void PurificationState::Initialize()
{
    State::Initialize();
    mPromptIndex[0] = Random::Next() % kChoiceCount;
    // Repeats are drawn again: after a 5, another 5 is thrown away and a 2 is kept. With eight
    // choices for three prompts there is always a free one left.
    do
        mPromptIndex[1] = Random::Next() % kChoiceCount;
    while (mPromptIndex[1] == mPromptIndex[0]);
    do
        mPromptIndex[2] = Random::Next() % kChoiceCount;
    while (mPromptIndex[2] == mPromptIndex[0] || mPromptIndex[2] == mPromptIndex[1]);

    mInputTests = {QteJumpInput, QteDashInput, QteLightAttackInput, QteHeavyAttackInput,
                   QteUpInput,   QteDownInput, QteLeftInput,        QteRightInput};
    for (int i = 0; i < kPromptCount; ++i)
        mPrompts[i] = {false, mInputTests[mPromptIndex[i]]};

    // The exact class: a machine derived from one of these is another kind of enemy.
    const TypeInfo* type = mMachine ? mMachine->GetType() : nullptr;
    // When no class matches, the kind stays kNoKind and a success leaves no counterpart.
    if (type == GasEnemyMachine::StaticType())
        mEnemyKind = 3;
    else if (type == BasicEnemyMachine::StaticType())
        mEnemyKind = 0;
    else if (type == ChargerEnemyMachine::StaticType())
        mEnemyKind = 1;
    else if (type == TurretEnemyMachine::StaticType())
        mEnemyKind = 2;
}

void PurificationState::Enter()
{
    // Entered again, the sequence starts over; the prompts stay those of this enemy.
    DestroySpawned();
    mTimeInState = 0.0f;
    mEngaged = false;
    mFinishPending = false;
    mEngagedTime = 0.0f;
    mPulseFrames = 0;
    for (Prompt& prompt : mPrompts)
        prompt.done = false;

    mSucceeded = false;
    // The device is read once here, so the prompts keep these names for the whole sequence, while
    // the invitation follows the device frame by frame.
    const std::array<const char*, kChoiceCount>& names = gAttackFromPad ? kPadNames : kKeyNames;
    std::copy(names.begin(), names.end(), mPromptNames.begin());
    mCurrentPrompt = 0;

    Space* space = OwnerSpace();
    const TransformComponent* box = mOwner && mOwner->GetComponent<TransformComponent>() ? BoxOf(mOwner) : nullptr;
    if (box && space)
    {
        const glm::vec3 centre = box->GetWorldPosition();
        const glm::vec3 size = box->GetWorldScale();
        // The absolute value keeps the offset upward for a negative scale: a centre y of 100 and a
        // size of -80 give 180.
        const glm::vec3 above{centre.x, centre.y + std::fabs(size.y), centre.z};
        mInviteKeyObject = Spawn(kInviteKey, space, above);
        mInvitePadObject = Spawn(kInvitePad, space, above);
        const glm::vec3 prompts{centre.x + std::fabs(size.x), centre.y + std::fabs(size.y), kPromptDepth};
        for (int i = 0; i < kPromptCount; ++i)
        {
            // Two lookups: prompt slot to drawn choice, then choice to archetype. A drawn 6 spawns
            // "A" for the keyboard and "Joystick_Left" for the pad.
            mPromptObjects[i] = Spawn(mPromptNames[mPromptIndex[i]], space, prompts);
            mPromptScales[i] = SpawnScale(mPromptObjects[i]);
            // All prompts start hidden; TryEngage shows the first and RunPrompts the following
            // ones.
            SetShown(mPromptObjects[i], false);
        }
        mInviteKeyScale = SpawnScale(mInviteKeyObject);
    }
    SetShown(mInviteKeyObject, false);
    SetColor(mInviteKeyObject, kWhite);

    // Missing parts are only reported here. The code that needs them looks them up again and skips
    // its work when they are null.
    mPlayer = FindPlayer();
    if (!mPlayer)
        Console::Instance()->Print("PurificationState: no \"Player\" object in the first space\n");
    else if (!FindMovementMachine(mPlayer))
        Console::Instance()->Print("PurificationState: the player has no \"MovementMachine\"\n");
    if (!FindCamera())
        Console::Instance()->Print("PurificationState: no \"Camera\" object with a \"CameraMachine\"\n");
}

void PurificationState::Shutdown()
{
    Space* space = OwnerSpace();
    // While a space is emptied it holds nothing any more: everything goes with it, the player too.
    if (!space || !space->HoldsObject(mOwner))
    {
        // The pointers are dropped without a destroy call, since the objects may already be gone.
        mPromptObjects.fill(nullptr);
        mInviteKeyObject = mInvitePadObject = mPlayer = nullptr;
        return;
    }
    DestroySpawned();
    // The enemy went before the sequence ended: the player must not stay in its purification.
    if (mEngaged)
        if (MovementMachine* machine = PlayerMachine())
            machine->ChangeState("PlayerIdle");
    mEngaged = false;
}

void PurificationState::DestroySpawned()
{
    Space* space = OwnerSpace();
    for (GameObject*& object : mPromptObjects)
        DestroyHeldObject(space, object);
    DestroyHeldObject(space, mInviteKeyObject);
    DestroyHeldObject(space, mInvitePadObject);
}

// ---------------------------------------------------------------------------------------------------
// Frame

void PurificationState::Update()
{
    // Finishing waits for the next update, and the return keeps the rest of this method from
    // running once the enemy has been handed over for destruction.
    if (mFinishPending)
    {
        Finish();
        return;
    }
    // Looked up every frame, so a player that was removed or replaced does not leave an old
    // pointer behind.
    mPlayer = FindPlayer();
    // This also counts during the invitation; TryEngage sets it back to 0, so the answers get
    // their full time.
    mEngagedTime += static_cast<float>(FRC::Instance()->GetDeltaTime());
    ++mPulseFrames;
    // The counter runs from 0 to 20 and wraps at 21, which makes 10 growing frames (11 to 20) and
    // 11 shrinking ones.
    if (mPulseFrames > kPulseCycle)
        mPulseFrames = 0;
    if (mTimeInState > kTimeLimit && !mEngaged)
        mFinishPending = true;

    // The timeout above is tested first, so a press in the frame where the invitation runs out is
    // refused. A press that engages goes on to the first prompt within this same update.
    if (InteractPressed() && !mEngaged && !mFinishPending)
        TryEngage();
    if (!mEngaged)
    {
        ShowInvitation();
        return;
    }
    SetShown(mInviteKeyObject, false);
    SetShown(mInvitePadObject, false);
    RunPrompts();
    // Success is tested before the time limit, so a last answer given in the frame where the time
    // runs out still counts.
    if (mCurrentPrompt >= kPromptCount)
        Succeed();
    else if (mEngagedTime > kTimeLimit)
        Fail();
}

void PurificationState::Finish()
{
    if (MovementMachine* machine = PlayerMachine())
        machine->ChangeState(mSucceeded ? "PlayerPurificationRecover" : "PlayerIdle");
    mFinishPending = false;
    // The player is sent on: the enemy's shutdown has nothing left to undo.
    mEngaged = false;
    // Last, because the enemy being destroyed is the owner of this state.
    if (Space* space = OwnerSpace())
        space->DestroyObject(mOwner);
}

bool PurificationState::TryEngage()
{
    MovementMachine* machine = FindMovementMachine(mPlayer);
    auto* skeleton = mPlayer ? mPlayer->GetComponent<SkeletonRenderable>() : nullptr;
    const TransformComponent* enemyBox = BoxOf(mOwner);
    const TransformComponent* playerBox = BoxOf(mPlayer);
    // Everything is checked before anything changes, so a refused press leaves both the player and
    // the sequence as they were.
    if (!machine || machine->mAirborne || !skeleton || !enemyBox || !playerBox)
        return false;
    const float enemyX = enemyBox->GetWorldPosition().x;
    const float playerX = playerBox->GetWorldPosition().x;
    // Only the horizontal gap counts: an enemy at 500 accepts a player at 310, but not one at 300,
    // which is exactly 200 away.
    if (std::fabs(enemyX - playerX) >= kEngageDistance)
        return false;
    // The player's skeleton is flipped when the enemy stands at a smaller x, for example at 300
    // with the player at 400.
    skeleton->SetFlipX(enemyX < playerX);
    mEngaged = true;
    mEngagedTime = 0.0f;
    mPulseFrames = 0;
    SetShown(mPromptObjects[0], true);
    machine->ChangeState("PlayerPurification");
    return true;
}

bool PurificationState::PulseGrows() const
{
    return mPulseFrames >= kPulseGrowFrom && mPulseFrames <= kPulseCycle;
}

void PurificationState::ShowInvitation()
{
    // Set again every frame, so changing between pad and keyboard swaps the visible invitation at
    // once.
    SetShown(mInvitePadObject, gAttackFromPad);
    SetShown(mInviteKeyObject, !gAttackFromPad);
    const bool grow = PulseGrows();
    if (auto* renderable = mOwner ? mOwner->GetComponent<Renderable>() : nullptr)
        renderable->SetColor(grow ? kRed : kWhite);
    Pulse(mInviteKeyObject, mInviteKeyScale, grow);
}

void PurificationState::RunPrompts()
{
    if (mCurrentPrompt >= kPromptCount)
        return;
    Pulse(mPromptObjects[mCurrentPrompt], mPromptScales[mCurrentPrompt], PulseGrows());
    Prompt& prompt = mPrompts[mCurrentPrompt];
    // Only the current prompt's input is tested; a wrong button costs nothing but time.
    if (!prompt.test || !prompt.test())
        return;
    // Hidden before the index moves on, because the index still names the answered prompt here. At
    // most one prompt is answered per update.
    SetShown(mPromptObjects[mCurrentPrompt], false);
    prompt.done = true;
    ++mCurrentPrompt;
    // After the third answer the index is 3, one past the last prompt, and there is nothing more
    // to show.
    if (mCurrentPrompt < kPromptCount)
        SetShown(mPromptObjects[mCurrentPrompt], true);
}

void PurificationState::Pulse(GameObject* object, const glm::vec2& spawnScale, bool grow) const
{
    auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
        return;
    const glm::vec3 scale = transform->GetComputedWorldScale();
    const float step = grow ? 1.0f : -1.0f;
    // From a spawn scale of 50 by 40, one growing frame gives 51 by 41. Shrinking stops at 50 by
    // 40, so the extra shrinking frame in each cycle does not make the object smaller over time.
    transform->SetLocalScaleFromWorld({std::max(scale.x + step, spawnScale.x), std::max(scale.y + step, spawnScale.y)});
}

void PurificationState::Succeed()
{
    mSucceeded = true;
    // Each reward has its own checks, so a missing emitter, HUD or meter does not hold back the
    // others.
    if (auto* sparks = mPlayer ? mPlayer->GetComponent<ParticleEmitter>() : nullptr)
    {
        sparks->ActiveSystem = true;
        LoadParticleSystem(sparks, kSparks);
        sparks->Looping = true;
    }
    if (Space* hud = Scene::Instance()->FindSpace("HUD"))
        if (GameObject* bars = hud->FindObjectByName("CallBars"))
            if (auto* meter = bars->GetComponent<CallBars>())
                meter->AddCall(CallBars::kPurification);
    // The counterpart takes the enemy's position now, while the enemy still exists; the next
    // update destroys it.
    if (const char* purified = PurifiedArchetype(mEnemyKind))
        if (auto* transform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr)
            Spawn(purified, OwnerSpace(), transform->GetWorldPosition());
    mFinishPending = true;
}

void PurificationState::Fail()
{
    mSucceeded = false;
    if (CameraMachine* camera = FindCamera())
        camera->AddEffect(CameraEffect(kShake, kShakeSeconds, kShakeIntensity));
    mFinishPending = true;
}

MovementMachine* PurificationState::PlayerMachine() const
{
    // Finds the player afresh instead of using mPlayer, since Finish and Shutdown run before or
    // outside the per-frame lookup.
    return FindMovementMachine(FindPlayer());
}

Space* PurificationState::OwnerSpace() const
{
    return mOwner ? mOwner->GetSpace() : nullptr;
}
