/*
 * Drives the boss arena as a small state machine that Update steps through: waiting for the
 * player, running a phase, draining a liquid after it, and over. Initialize builds the arena and
 * sets mPhaseIndex to -1, so it has to run before the first Update. A phase reports its end
 * through mFinished; EndPhase then sets the drain target, UpdateTransition lowers the liquid, and
 * NextPhase starts the next phase or ends the fight. The phases and position lists come from
 * FromJson or the editor.
 */
#include "Game/FinalBoss/FinalBossManager.h"

#include <cmath>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/Console.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraEffect.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/JsonFields.h"
#include "Game/FinalBoss/IndexedKeys.h"
#include "Game/FinalBoss/Phase.h"
#include "Game/FinalBoss/Phase_Basic.h"
#include "Game/FinalBoss/Phase_FallingRocks.h"
#include "Game/FinalBoss/Phase_Lasers.h"
#include "Game/FinalBoss/Phase_Plattforms.h"
#include "Game/Player/Checkpoint.h"
#include "Game/Player/Health.h"
#include "Graphics/MaskRenderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Physics/Collider.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "FinalBossManager";
constexpr float kPlayerHealthAfterPhase = 100.0f;
const glm::vec4 kBlack{0, 0, 0, 1};

// Pairs the name a phase is saved under with its editor button and its maker. MakePhase and Edit
// both walk this table, so a new kind needs a row here to be loaded and to get a button. Changing
// a displayName leaves saved levels with an "mname" that no longer matches.
struct PhaseKind
{
    const char* displayName;
    const char* addButton;
    std::unique_ptr<Phase> (*make)();
};

// Gives each kind the same signature, so the table can hold plain function pointers that return
// the base type.
template <class T>
std::unique_ptr<Phase> Make()
{
    return std::make_unique<T>();
}

const PhaseKind kKinds[] = {
    {Phase_Basic::kDisplayName, "Add basic phase", &Make<Phase_Basic>},
    {Phase_Plattforms::kDisplayName, "Add plattforms phase", &Make<Phase_Plattforms>},
    {Phase_FallingRocks::kDisplayName, "Add falling rocks phase", &Make<Phase_FallingRocks>},
    {Phase_Lasers::kDisplayName, "Add lasers phase", &Make<Phase_Lasers>},
};

// How far the liquid drains after a phase, by its index (the last entry for every later one).
constexpr float kDrains[] = {250.0f, 300.0f, 250.0f, 300.0f};

// Null when the object is missing or has no MaskRenderable. TransitionLiquid passes that null on,
// and EndPhase then skips the drain.
MaskRenderable* FindLiquid(const char* objectName)
{
    GameObject* liquid = Scene::Instance()->FindObjectByName(objectName);
    return liquid ? liquid->GetComponent<MaskRenderable>() : nullptr;
}

const Collider* ColliderOf(const GameObject* object)
{
    return object ? object->GetComponent<Collider>() : nullptr;
}

// An absent count key leaves the list as it was, while a count of 0 empties it. Entries are
// appended by ascending index and gaps close up: with a count of 3 and entries 0 and 2, the list
// ends up with two positions.
void ReadPositions(const nlohmann::json& j, const char* countKey, const char* entryKey, std::vector<glm::vec3>& out)
{
    if (!j.contains(countKey))
        return;
    out.clear();
    const uint32_t count = IndexedKeys::ReadCount(j, countKey, kName);
    for (const IndexedKeys::Entry& entry : IndexedKeys::Collect(j, entryKey, count))
        out.push_back(IndexedKeys::ReadPosition(*entry.second, entryKey, entry.first, kName));
}

// Numbers the entries from 0 without gaps and stores the count beside them, because ReadPositions
// drops an index that is not below that count.
void WritePositions(nlohmann::json& j, const char* countKey, const char* entryKey, const std::vector<glm::vec3>& positions)
{
    j[countKey] = positions.size();
    for (size_t i = 0; i < positions.size(); ++i)
        j[entryKey + std::to_string(i)] = IndexedKeys::WritePosition(positions[i]);
}
} // namespace

FinalBossManager::FinalBossManager() : LogicComponent("FinalBossManager") {}

// Defined here and not in the header, where Phase is just a forward declaration: destroying the
// unique_ptr<Phase> elements needs the complete type.
FinalBossManager::~FinalBossManager() = default;

Space* FinalBossManager::GetSpace() const
{
    return mOwner ? mOwner->GetSpace() : nullptr;
}

// Falls back to the world origin without an owner or a transform; the walls are then placed around
// x 0.
glm::vec3 FinalBossManager::GetCentre() const
{
    const auto* transform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    return transform ? transform->GetWorldPosition() : glm::vec3(0.0f);
}

GameObject* FinalBossManager::GetCentreBlock() const
{
    return mCentreBlock.In(GetSpace());
}

GameObject* FinalBossManager::GetLeftBlock() const
{
    return mLeftBlock.In(GetSpace());
}

GameObject* FinalBossManager::GetRightBlock() const
{
    return mRightBlock.In(GetSpace());
}

// Null while the index is -1, that is, between Initialize and the start of the fight. During a
// transition it still returns the phase that has just finished, because NextPhase is what moves
// the index.
Phase* FinalBossManager::GetRunningPhase() const
{
    if (mPhaseIndex < 0 || static_cast<size_t>(mPhaseIndex) >= mPhases.size())
        return nullptr;
    return mPhases[static_cast<size_t>(mPhaseIndex)].get();
}

// The match is exact. Name and manager are set before the phase is handed out, so its FromJson can
// already name the phase in messages.
std::unique_ptr<Phase> FinalBossManager::MakePhase(const std::string& displayName)
{
    for (const PhaseKind& kind : kKinds)
        if (displayName == kind.displayName)
        {
            std::unique_ptr<Phase> phase = kind.make();
            phase->mName = kind.displayName;
            phase->mManager = this;
            return phase;
        }
    return nullptr;
}

void FinalBossManager::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["xScale"] = static_cast<double>(xScale);
    j["number_of_phases"] = mPhases.size();
    for (size_t i = 0; i < mPhases.size(); ++i)
    {
        // The kind's name goes in first, since FromJson picks the class by it; the phase then adds
        // its own keys to the same object.
        nlohmann::json phase = {{"mname", mPhases[i]->mName}};
        mPhases[i]->ToJson(phase);
        j["phase" + std::to_string(i)] = std::move(phase);
    }
    WritePositions(j, "number_of_plattforms", "world_transform", mPlatformPositions);
    WritePositions(j, "number_of_floor_spawners", "floor_transform", mFloorSpawnerPositions);
}

// Cleanup has to run before the phases are dropped, because it is the step that destroys the
// objects they hold.
void FinalBossManager::ClearPhases()
{
    for (std::unique_ptr<Phase>& phase : mPhases)
        if (phase->mInitialized)
            phase->Cleanup();
    mPhases.clear();
}

// An absent key leaves its member untouched, so a partial object changes just what it names. The
// phases read here have no objects yet; Initialize has them made.
void FinalBossManager::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    JsonFields::ReadFloat(j, "xScale", xScale, kName);
    if (j.contains("number_of_phases"))
    {
        // A second read (an archetype refresh) replaces the fight instead of adding to it.
        ClearPhases();
        const uint32_t count = IndexedKeys::ReadCount(j, "number_of_phases", kName);
        for (const IndexedKeys::Entry& entry : IndexedKeys::Collect(j, "phase", count))
        {
            const nlohmann::json& data = *entry.second;
            auto mname = data.is_object() ? data.find("mname") : data.end();
            std::unique_ptr<Phase> phase =
                data.is_object() && mname != data.end() && mname->is_string() ? MakePhase(mname->get<std::string>()) : nullptr;
            // A skipped entry leaves no hole: if "phase1" is bad, the phase saved as "phase2"
            // takes index 1, and with it the drain and the liquid of that index.
            if (!phase)
            {
                Console::Instance()->Print("%s: \"phase%u\" names no phase kind; skipped.\n", kName, entry.first);
                continue;
            }
            phase->FromJson(data);
            mPhases.push_back(std::move(phase));
        }
    }
    ReadPositions(j, "number_of_plattforms", "world_transform", mPlatformPositions);
    ReadPositions(j, "number_of_floor_spawners", "floor_transform", mFloorSpawnerPositions);
}

// The blocks and platforms are made before the phases are initialized, so a phase can already
// reach them through the manager. A missing object does not stop the rest of the setup.
void FinalBossManager::Initialize()
{
    LogicComponent::Initialize();
    Space* space = GetSpace();
    const glm::vec3 centre = GetCentre();
    if (space)
    {
        // The walls stand half of xScale to each side of the centre: with a centre x of 200 and an
        // xScale of 1000 they are at -300 and 700. Their y is 0 whatever the centre's height.
        mLeftBlock = HeldObject(InstantiateArchetype(kBlockArchetype, space, {centre.x - xScale * 0.5f, 0.0f, 0.0f}));
        mRightBlock = HeldObject(InstantiateArchetype(kBlockArchetype, space, {centre.x + xScale * 0.5f, 0.0f, 0.0f}));
        mCentreBlock = HeldObject(InstantiateArchetype(kBlockArchetype, space, {centre.x, 0.0f, 0.0f}));
        if (!mCentreBlock.mObject)
            Console::Instance()->Print("%s: no \"%s\" archetype is loaded; the fight cannot start.\n", kName,
                                       kBlockArchetype);
    }
    // The player walks into the centre block.
    if (GameObject* block = GetCentreBlock())
        if (auto* collider = block->GetComponent<Collider>())
            collider->SetIgnored(true);

    Space* first = Scene::Instance()->GetFirstSpace();
    mPlayer = HeldObject(first ? first->FindObjectByName("Player") : nullptr);
    mCamera = HeldObject(first ? first->FindObjectByName("Camera") : nullptr);
    // The walls are switched off here and on again by Update when the player reaches the centre
    // block.
    for (GameObject* block : {GetLeftBlock(), GetRightBlock()})
        if (block)
            block->SetEnabled(false);
    // -1 means that no phase has started. NextPhase increments before it starts a phase, so phase
    // 0 comes first.
    mPhaseIndex = -1;
    mCameraMachine = FindCameraMachine(mCamera.mObject);
    if (!mPlayer.mObject || !mCameraMachine)
        Console::Instance()->Print("%s: %s; the fight runs without %s.\n", kName,
                                   !mPlayer.mObject ? "no \"Player\"" : "no \"Camera\" with a \"CameraMachine\"",
                                   !mPlayer.mObject ? "a start" : "camera moves");

    mLeftLiquid = FindLiquid("LeftLiquid");
    mRightLiquid = FindLiquid("RightLiquid");
    GameObject* boss = Scene::Instance()->FindObjectByName("FinalBossAnim");
    mBossSkeleton = boss ? boss->GetComponent<SkeletonRenderable>() : nullptr;
    if (mBossSkeleton && mBossSkeleton->HasAnimation("Final_Boss_Idle"))
        mBossSkeleton->SetAnimation("Final_Boss_Idle", true);

    mPlatforms.clear();
    for (const glm::vec3& position : mPlatformPositions)
    {
        // The stored z is replaced by kPlatformDepth. The platforms share one archetype, so the
        // loop stops at the first failure with a single message instead of repeating it for each
        // position.
        GameObject* platform = space ? InstantiateArchetype(kPlatformArchetype, space, {position.x, position.y, kPlatformDepth}) : nullptr;
        if (!platform)
        {
            Console::Instance()->Print("%s: no \"%s\" archetype is loaded; the arena has no platforms.\n", kName,
                                       kPlatformArchetype);
            break;
        }
        mPlatforms.emplace_back(platform);
    }
    for (std::unique_ptr<Phase>& phase : mPhases)
        phase->Initialize();
}

// Compares two axis-aligned boxes built from the transforms' world scales, not from the collider
// shapes, and ignores z. With widths of 50 and 100 the boxes meet in x while the distance is at
// most 75. If an object or its collider is missing the answer is no, and the fight keeps waiting.
bool FinalBossManager::PlayerTouchesCentreBlock() const
{
    Space* first = Scene::Instance()->GetFirstSpace();
    const Collider* player = ColliderOf(mPlayer.In(first));
    const Collider* block = ColliderOf(GetCentreBlock());
    if (!player || !block)
        return false;
    const TransformComponent& a = player->GetTransform();
    const TransformComponent& b = block->GetTransform();
    const glm::vec3 d = a.GetWorldPosition() - b.GetWorldPosition();
    const glm::vec3 sa = a.GetWorldScale(), sb = b.GetWorldScale();
    // Touching edges count.
    return std::fabs(d.x) <= (sa.x + sb.x) * 0.5f && std::fabs(d.y) <= (sa.y + sb.y) * 0.5f;
}

// Handles one state per call. The transition is tested before the running phase because
// GetRunningPhase still returns the finished phase until NextPhase moves on; in the other order
// EndPhase could run on it again and set a new drain target.
void FinalBossManager::Update()
{
    if (mOver)
        return;
    if (mTransitionActive)
    {
        if (!mTransitionDone)
        {
            UpdateTransition();
            return;
        }
        // Both flags are cleared before NextPhase, so the following phase is updated normally and
        // its own transition starts fresh.
        mTransitionActive = false;
        mTransitionDone = false;
        NextPhase();
        return;
    }
    if (mFightStarted)
    {
        Phase* phase = GetRunningPhase();
        if (!phase)
            return;
        // A finished phase is ended instead of updated, so its Update does not run again after it
        // has set mFinished.
        if (phase->mFinished)
            EndPhase(*phase);
        else
            phase->Update();
        return;
    }
    if (!PlayerTouchesCentreBlock())
        return;
    // Stays set from here on, so the player may leave the centre block without stopping the fight.
    mFightStarted = true;
    for (GameObject* block : {GetLeftBlock(), GetRightBlock()})
        if (block)
            block->SetEnabled(true);
    NextPhase();
}

// The index does not move until the drain is over, so EndPhase and UpdateTransition work on the
// same liquid throughout one transition.
MaskRenderable* FinalBossManager::TransitionLiquid() const
{
    return mPhaseIndex <= 1 ? mLeftLiquid : mRightLiquid;
}

// Prepares the drain and heals the player, then lets the phase end itself. The next Update
// continues the transition, or goes straight to NextPhase if mTransitionDone is already set here.
void FinalBossManager::EndPhase(Phase& phase)
{
    mTransitionActive = true;
    const size_t index = static_cast<size_t>(mPhaseIndex);
    // Clamping the index keeps it inside the table for a fifth or later phase. After phase 0 a
    // liquid at level 100 gets the target 100 - 250 = -150.
    const float drain = kDrains[std::min(index, std::size(kDrains) - 1)];
    MaskRenderable* liquid = TransitionLiquid();
    if (liquid)
        mTargetLevel = liquid->mMaskTransform.mPosition.y - drain;
    else
    {
        // Nothing to drain: the transition is over at once.
        Console::Instance()->Print("%s: no liquid to drain after phase %d.\n", kName, mPhaseIndex);
        mTransitionDone = true;
    }
    GameObject* player = Scene::Instance()->GetFirstSpace() ? Scene::Instance()->GetFirstSpace()->FindObjectByName("Player") : nullptr;
    // Health is overwritten, not added to: a player at 30 and one at 150 both go on with 100.
    if (auto* health = player ? player->GetComponent<Health>() : nullptr)
        health->mHealth = kPlayerHealthAfterPhase;
    else
        Console::Instance()->Print("%s: no \"Player\" with a Health to heal.\n", kName);
    // True for the last phase in the list, so the death animation starts along with the final
    // drain.
    if (index + 1 == mPhases.size() && mBossSkeleton && mBossSkeleton->HasAnimation("Final_Boss_Death"))
        mBossSkeleton->SetAnimation("Final_Boss_Death", false);
    phase.End();
}

// mShakeStarted lets the shake be added once per transition instead of on each call. It is cleared
// when the drain ends, so the next transition adds its own.
void FinalBossManager::UpdateTransition()
{
    if (!mShakeStarted)
    {
        CameraEffect shake;
        shake.mType = CameraEffect::kShake;
        shake.mDuration = 5.0f;
        shake.mIntensity = 2.0f;
        shake.mKeepPosition = true;
        if (mCameraMachine)
            mCameraMachine->AddEffect(shake);
        mShakeStarted = true;
    }
    MaskRenderable* liquid = TransitionLiquid();
    if (!liquid)
    {
        mTransitionDone = true;
        mShakeStarted = false;
        return;
    }
    // Each call covers 1% of the distance left: a gap of 250 shrinks by 2.5, then by 2.475. The
    // steps keep getting smaller, so the drain ends within kLiquidBand of the target instead of
    // waiting for an exact match; from a gap of 250 that takes about 480 calls.
    float& level = liquid->mMaskTransform.mPosition.y;
    level = static_cast<float>(static_cast<double>(level) * 0.99 + static_cast<double>(mTargetLevel) * 0.01);
    if (std::fabs(level - mTargetLevel) < kLiquidBand)
    {
        mTransitionDone = true;
        mShakeStarted = false;
        if (mCameraMachine)
            mCameraMachine->StopShakes();
    }
}

// Starts the phase after mPhaseIndex, or ends the fight when there is none. The size is cast to
// int before 1 is subtracted: with no phases the test is -1 < -1 and the fight ends at once, where
// unsigned arithmetic would wrap to a huge number.
void FinalBossManager::NextPhase()
{
    if (mPhaseIndex < static_cast<int>(mPhases.size()) - 1)
    {
        ++mPhaseIndex;
        mPhases[static_cast<size_t>(mPhaseIndex)]->Start();
        return;
    }
    // From here on Update returns at once, so no phase or transition can start while the level
    // change is pending.
    mOver = true;
    if (mCameraMachine)
        mCameraMachine->ResetToFollow();
    Space* space = GetSpace();
    if (GameObject* centre = GetCentreBlock())
        centre->GetSpace()->DestroyObject(centre);
    // The manager's own object and the walls go here; the platforms and whatever the phases still
    // hold are left to Shutdown.
    if (space)
    {
        space->DestroyObject(mOwner);
        mLeftBlock.DestroyIn(space);
        mRightBlock.DestroyIn(space);
    }
    Scene::Instance()->RequestLevel(kCreditsLevel);
    Scene::Instance()->mLevelChangeRequested = true;
    // A later respawn must not load a snapshot of this level.
    Checkpoint::sReached = false;
}

// Unlike ClearPhases, this calls Cleanup without looking at mInitialized, so a phase's Cleanup has
// to cope with having made nothing, as after being added in the editor.
void FinalBossManager::Shutdown()
{
    Space* space = GetSpace();
    for (std::unique_ptr<Phase>& phase : mPhases)
        phase->Cleanup();
    mPhases.clear();
    for (HeldObject& platform : mPlatforms)
        platform.DestroyIn(space);
    mPlatforms.clear();
    LogicComponent::Shutdown();
}

// Edits the stored positions, not the objects made from them: platforms already placed do not
// follow, since Initialize is what reads the list to place them.
void FinalBossManager::EditPositions(const char* window, const char* header, const char* text,
                                     std::vector<glm::vec3>& positions)
{
    Space* space = GetSpace();
    ImGui::Begin(window);
    for (size_t i = 0; i < positions.size();)
    {
        // The id scope keeps the equally labelled X, Y, Z and Delete widgets of different entries
        // apart.
        ImGui::PushID(static_cast<int>(i));
        bool removed = false;
        if (ImGui::CollapsingHeader((header + std::to_string(i)).c_str()))
        {
            ImGui::Text("%s", text);
            ImGui::DragFloat("X", &positions[i].x, 1.0f, 0.0f, 0.0f, "%.3f");
            ImGui::DragFloat("Y", &positions[i].y, 1.0f, 0.0f, 0.0f, "%.3f");
            ImGui::DragFloat("Z", &positions[i].z, 1.0f, 0.0f, 0.0f, "%.3f");
            removed = ImGui::Button("Delete");
            if (space)
                space->DrawDebugCircle(positions[i], 5.0f, kBlack);
        }
        ImGui::PopID();
        // Erasing waits until positions[i] has been used for the last time and the id scope is
        // closed. The index then stays, because the next entry has moved into its place.
        if (removed)
            positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    ImGui::End();
}

// A new xScale shows at once in the debug box drawn below, but the walls keep the places
// Initialize gave them.
bool FinalBossManager::Edit()
{
    ImGui::SliderFloat("Xscale", &xScale, 0.0f, 10000.0f, "%.3f");
    // The name comes from the table that MakePhase searches, so the result is not null here. The
    // new phase is not initialized by this step.
    for (const PhaseKind& kind : kKinds)
        if (ImGui::Button(kind.addButton))
            mPhases.push_back(MakePhase(kind.displayName));
    ImGui::Begin("Phases menu");
    if (ImGui::BeginTabBar("Phases"))
    {
        for (size_t i = 0; i < mPhases.size();)
        {
            bool removed = false;
            if (ImGui::BeginTabItem(("Phase number " + std::to_string(i)).c_str()))
            {
                mPhases[i]->Edit();
                removed = ImGui::Button("Delete phase");
                ImGui::EndTabItem();
            }
            // The tab item is already closed when its phase goes. Cleanup comes before the erase
            // so that the phase's objects do not stay behind in the space.
            if (removed)
            {
                if (mPhases[i]->mInitialized)
                    mPhases[i]->Cleanup();
                mPhases.erase(mPhases.begin() + static_cast<std::ptrdiff_t>(i));
            }
            else
                ++i;
        }
        // ImGui expects EndTabBar just when BeginTabBar returned true, but End after every Begin.
        ImGui::EndTabBar();
    }
    ImGui::End();
    if (ImGui::Button("Add a plattform"))
        mPlatformPositions.push_back(GetCentre());
    EditPositions("Plattform menu", "Plattform number ", "Position", mPlatformPositions);
    if (ImGui::Button("Add a floor spawner"))
        mFloorSpawnerPositions.push_back(GetCentre());
    EditPositions("Floor spawner menu", "Floor spawner number ", "Spawner Position", mFloorSpawnerPositions);
    if (Space* space = GetSpace())
    {
        const glm::vec3 centre = GetCentre();
        space->DrawDebugBox(glm::vec3(centre.x, centre.y, 0.0f), static_cast<int32_t>(xScale), 1000, kBlack);
    }
    return false;
}
