/*
 * Runs one phase of the boss fight as a series of enemy waves. Initialize makes the enemies of all
 * waves and the markers ahead of time, disabled, and has to run before Update. For each wave
 * LayOut chooses spawn points and shows markers, PlaceWave moves the enemies there once the
 * warning time is over, and Fight counts the living until none is left. LayOut and PlaceWave share
 * mSpawnPoints and must walk the enemy lists in the same order. After the last wave mFinished is
 * set, which FinalBossManager reads to end the phase.
 */
#include "Game/FinalBoss/Phase.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/BrainComponent.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/StateMachine.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/TurretEnemyMachine.h"
#include "Game/FinalBoss/FinalBossManager.h"
#include "Game/FinalBoss/IndexedKeys.h"
#include "Game/Player/Health.h"
#include "Platform/Random.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kTurretMachine = "TurretEnemyMachine";

// Ties one vector of wave numbers to its JSON keys and editor labels through a pointer to member,
// so ToJson, FromJson and Edit treat the kinds in one loop. A new kind also needs its own steps in
// Initialize, LayOut, PlaceWave, Fight and Cleanup.
struct WaveList
{
    const char* countKey;
    const char* entryKey;
    std::vector<int> Phase::*waves;
    const char* addButton;
    const char* window;
    const char* header;
};

const WaveList kWaveLists[] = {
    {"number_of_turrets", "turret_wave", &Phase::mTurretWaves, "Add a turret", "Turret menu", "Turret number "},
    {"number_of_basics", "basic_wave", &Phase::mBasicWaves, "Add a basic", "Basic menu", "Basic number "},
    {"number_of_chargers", "charger_wave", &Phase::mChargerWaves, "Add a charger", "Charger menu", "Charger number "},
};

// The turret's states are built again, for the boss's arena.
void RebuildTurret(StateMachine* machine)
{
    // The flag is set first, so it is in place when Initialize runs. A machine of another type is
    // initialized without it.
    if (auto* turret = dynamic_cast<TurretEnemyMachine*>(machine))
        turret->mRebuild = true;
    machine->Initialize();
}

StateMachine* FindTurretMachine(GameObject* turret)
{
    auto* brain = turret ? turret->GetComponent<BrainComponent>() : nullptr;
    return brain ? brain->FindMachine(kTurretMachine) : nullptr;
}
} // namespace

Space* Phase::GetSpace() const
{
    return mManager ? mManager->GetSpace() : nullptr;
}

glm::vec3 Phase::GetCentre() const
{
    return mManager ? mManager->GetCentre() : glm::vec3(0.0f);
}

float Phase::FrameTime()
{
    return static_cast<float>(FRC::Instance()->GetDeltaTime());
}

GameObject* Phase::Get(const HeldObject& held) const
{
    return held.In(GetSpace());
}

// A link that yields no object is skipped, so callers need no check of their own.
void Phase::SetEnabled(const HeldObject& held, bool enabled) const
{
    if (GameObject* object = Get(held))
        object->SetEnabled(enabled);
}

void Phase::MoveTo(const HeldObject& held, const glm::vec3& position) const
{
    GameObject* object = Get(held);
    if (auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr)
        transform->SetWorldPosition(position);
}

void Phase::SetAllEnabled(const std::vector<HeldObject>& objects, bool enabled) const
{
    for (const HeldObject& object : objects)
        SetEnabled(object, enabled);
}

void Phase::DestroyAll(std::vector<HeldObject>& objects) const
{
    for (HeldObject& object : objects)
        object.DestroyIn(GetSpace());
    objects.clear();
}

// Returns null when there is no space or no copy could be made, with the same message for both;
// callers have to check.
GameObject* Phase::Spawn(const char* archetypeName, const glm::vec3& position) const
{
    GameObject* object = GetSpace() ? InstantiateArchetype(archetypeName, GetSpace(), position) : nullptr;
    if (!object)
        Console::Instance()->Print("%s: no \"%s\" archetype is loaded; none is made.\n", mName.c_str(), archetypeName);
    return object;
}

GameObject* Phase::SpawnFromFile(const char* archetypeName) const
{
    // A file that cannot be read has been reported by the load itself.
    GameObject* object = GetSpace() ? LoadAndInstantiateArchetype(archetypeName, GetSpace()) : nullptr;
    // A copy without a transform has nowhere to stand.
    if (object && !object->GetComponent<TransformComponent>())
    {
        Console::Instance()->Print("%s: the archetype \"%s\" has no transform; it is left out.\n", mName.c_str(),
                                   archetypeName);
        GetSpace()->DestroyObject(object);
        object = nullptr;
    }
    return object;
}

// Each number in waves stands for one enemy and names its wave: {0, 0, 1} makes two enemies for
// wave 0 and one for wave 1. An enemy that cannot be made is left out, which makes its wave
// smaller but does not block it. The others stay disabled until PlaceWave.
void Phase::MakeEnemies(const std::vector<int>& waves, const char* archetypeName, std::vector<WaveEnemy>& out,
                        bool turret)
{
    for (int wave : waves)
    {
        GameObject* enemy = SpawnFromFile(archetypeName);
        if (!enemy)
            continue;
        if (turret)
        {
            // Without its states the turret does nothing until its wave rebuilds them.
            if (StateMachine* machine = FindTurretMachine(enemy))
                machine->Shutdown();
            else
                Console::Instance()->Print("%s: a \"%s\" has no \"%s\"; it is placed without a rebuild.\n",
                                           mName.c_str(), archetypeName, kTurretMachine);
        }
        enemy->SetEnabled(false);
        out.push_back({wave, HeldObject(enemy)});
    }
}

void Phase::Initialize()
{
    // Set even if some objects below cannot be made, so that ClearPhases still cleans up the rest.
    mInitialized = true;
    MakeEnemies(mChargerWaves, kChargerArchetype, mChargerEnemies, false);
    MakeEnemies(mTurretWaves, kTurretArchetype, mTurretEnemies, true);
    MakeEnemies(mBasicWaves, kBasicArchetype, mBasicEnemies, false);
    // With 4 floor spawners this asks for 7 markers. A wave may have more enemies than that;
    // ShowMarker handles the surplus.
    const size_t markers = (mManager ? mManager->GetFloorSpawnerPositions().size() : 0) + 3;
    for (size_t i = 0; i < markers; ++i)
        if (GameObject* marker = SpawnFromFile(kMarkerArchetype))
        {
            marker->SetEnabled(false);
            mMarkers.emplace_back(marker);
        }
}

// Stage 1 is the warning between LayOut and PlaceWave. Outside it, mWaveStarting chooses between
// laying out a new wave and fighting the current one.
void Phase::Update()
{
    if (mStage == 1)
    {
        // The timer has to exceed the warning time, not just reach it: with a warning of 2 and
        // frames of 0.5 it gets to 2.5 on the fifth call, and the sixth places the wave.
        if (!(mWarningTime < mWarningTimer))
        {
            mWarningTimer += FrameTime();
            return;
        }
        PlaceWave();
        return;
    }
    if (mWaveStarting)
        LayOut();
    else
        Fight();
}

// Turrets take the platforms in order, but none beyond the third or the last: with five platforms,
// turrets 0 to 3 get platforms 0, 1, 2 and 2; with two, they get 0, 1, 1 and 1. The position is
// returned by value, so it does not depend on the local empty list.
glm::vec3 Phase::TurretPost(size_t turret) const
{
    const std::vector<glm::vec3> none;
    const std::vector<glm::vec3>& platforms = mManager ? mManager->GetPlatformPositions() : none;
    if (platforms.empty())
        return GetCentre();
    return platforms[std::min({turret, size_t(2), platforms.size() - 1})];
}

// Markers are handed out from the front of the list. LayOut resets the counter, and PlaceWave uses
// it to know how many to hide again.
void Phase::ShowMarker(const glm::vec3& position)
{
    // More enemies than markers: the extra ones get none.
    if (mMarkersInUse >= static_cast<int>(mMarkers.size()))
        return;
    const HeldObject& marker = mMarkers[static_cast<size_t>(mMarkersInUse)];
    SetEnabled(marker, true);
    MoveTo(marker, position);
    ++mMarkersInUse;
}

// Stores the points of the turrets, then the basics, then the chargers. They are kept for
// PlaceWave because floor spawners are drawn at random: drawing again would put enemies away from
// their markers.
void Phase::LayOut()
{
    mSpawnPoints.clear();
    mMarkersInUse = 0;
    size_t turrets = 0;
    for (const WaveEnemy& turret : mTurretEnemies)
        if (turret.wave == mCurrentWave)
        {
            // Counts just the turrets of this wave, so each wave starts again at the first
            // platform.
            const glm::vec3 post = TurretPost(turrets++);
            // This is the marker's place; PlaceWave subtracts kTurretDrop from its y to get the
            // height of the turret itself.
            const glm::vec3 point(post.x, post.y + kTurretMarkerHeight, post.z);
            mSpawnPoints.push_back({0, point.x, point.y, point.z});
            ShowMarker(point);
        }
    const std::vector<glm::vec3> none;
    const std::vector<glm::vec3>& floor = mManager ? mManager->GetFloorSpawnerPositions() : none;
    bool reported = false;
    for (int kind : {1, 2})
        for (const WaveEnemy& enemy : kind == 1 ? mBasicEnemies : mChargerEnemies)
        {
            if (enemy.wave != mCurrentWave)
                continue;
            glm::vec3 point = GetCentre();
            // Draws are independent, so two enemies of a wave can get the same spawner.
            if (!floor.empty())
                point = floor[static_cast<size_t>(Random::Next()) % floor.size()];
            else if (!reported)
            {
                reported = true;
                Console::Instance()->Print("%s: no floor spawner; wave %d stands at the arena centre.\n",
                                           mName.c_str(), mCurrentWave);
            }
            mSpawnPoints.push_back({kind, point.x, point.y, point.z});
            ShowMarker(point);
        }
    mStage = 1;
    mWaveStarting = false;
}

void Phase::PlaceWave()
{
    size_t k = 0;
    auto next = [&]() -> const SpawnPoint* { return k < mSpawnPoints.size() ? &mSpawnPoints[k++] : nullptr; };
    for (const WaveEnemy& turret : mTurretEnemies)
    {
        if (turret.wave != mCurrentWave)
            continue;
        // A point is taken even if the turret turns out to be gone. Otherwise each enemy after it
        // would land on the point and marker meant for the one before.
        const SpawnPoint* point = next();
        GameObject* object = Get(turret.object);
        if (!object)
            continue;
        if (point)
            MoveTo(turret.object, {point->x, point->y - kTurretDrop, point->z});
        // MakeEnemies shut this machine down, so it is started again here, after the move and
        // before the turret is enabled.
        if (StateMachine* machine = FindTurretMachine(object))
            RebuildTurret(machine);
        object->SetEnabled(true);
    }
    for (const std::vector<WaveEnemy>* list : {&mBasicEnemies, &mChargerEnemies})
        for (const WaveEnemy& enemy : *list)
        {
            if (enemy.wave != mCurrentWave)
                continue;
            const SpawnPoint* point = next();
            if (point)
                MoveTo(enemy.object, {point->x, point->y, point->z});
            SetEnabled(enemy.object, true);
        }
    // LayOut has already cleared mWaveStarting, so with stage 0 the next Update goes to Fight. The
    // timer is reset for the next wave's warning.
    mWarningTimer = 0.0f;
    mStage = 0;
    for (int i = 0; i < mMarkersInUse && i < static_cast<int>(mMarkers.size()); ++i)
        SetEnabled(mMarkers[static_cast<size_t>(i)], false);
}

// Counts and prunes in one pass: of two enemies in the current wave with health 50 and 0, the
// second is erased and the result is 1. Entries of other waves are kept and not counted.
int Phase::CountLiving(std::vector<WaveEnemy>& enemies)
{
    int living = 0;
    for (auto it = enemies.begin(); it != enemies.end();)
    {
        if (it->wave != mCurrentWave)
        {
            ++it;
            continue;
        }
        GameObject* enemy = Get(it->object);
        const Health* health = enemy ? enemy->GetComponent<Health>() : nullptr;
        if (enemy && !health)
            ReportAssertion("_Health != nullptr", __FILE__, __LINE__);
        // Gone, without Health, or beaten: out of the fight.
        if (!health || !(health->mHealth > 0.0f))
        {
            it = enemies.erase(it);
            continue;
        }
        ++living;
        ++it;
    }
    return living;
}

// The three lists are all counted before the test, so beaten enemies are erased from each of them.
// mLastWave is the index of the final wave, not a number of waves: with 2, clearing wave 1 leads
// to wave 2, and clearing wave 2 ends the phase. A wave without enemies counts as cleared on its
// first call.
void Phase::Fight()
{
    int living = CountLiving(mTurretEnemies);
    living += CountLiving(mBasicEnemies);
    living += CountLiving(mChargerEnemies);
    if (living > 0)
        return;
    if (mCurrentWave < mLastWave)
    {
        ++mCurrentWave;
        mWaveStarting = true;
    }
    else
        mFinished = true;
}

// Resetting mInitialized keeps ClearPhases from cleaning up the same phase twice.
void Phase::Cleanup()
{
    Space* space = GetSpace();
    for (std::vector<WaveEnemy>* list : {&mChargerEnemies, &mTurretEnemies, &mBasicEnemies})
    {
        for (WaveEnemy& enemy : *list)
            enemy.object.DestroyIn(space);
        list->clear();
    }
    DestroyAll(mMarkers);
    mMarkersInUse = 0;
    mInitialized = false;
}

// Adds to j without clearing it, because the manager has already stored "mname" there. Turret
// waves {0, 2} become a count of 2, "turret_wave0" with wave 0 and "turret_wave1" with wave 2.
void Phase::ToJson(nlohmann::json& j) const
{
    j["number_of_waves"] = mLastWave;
    for (const WaveList& list : kWaveLists)
    {
        const std::vector<int>& waves = this->*list.waves;
        j[list.countKey] = waves.size();
        for (size_t i = 0; i < waves.size(); ++i)
            j[list.entryKey + std::to_string(i)] = {{"wave", waves[i]}};
    }
}

// An absent key leaves its value alone, while a count key that is present replaces the whole list.
// Initialize turns the lists into enemies, so reading them later does not change enemies already
// made.
void Phase::FromJson(const nlohmann::json& j)
{
    if (!j.is_object())
        return;
    if (auto it = j.find("number_of_waves"); it != j.end())
    {
        if (it->is_number())
            mLastWave = it->is_number_float() ? static_cast<int>(it->get<double>()) : it->get<int>();
        else
            Console::Instance()->Print("%s: \"number_of_waves\" is not a number; %d is kept.\n", mName.c_str(), mLastWave);
    }
    for (const WaveList& list : kWaveLists)
    {
        if (!j.contains(list.countKey))
            continue;
        std::vector<int>& waves = this->*list.waves;
        waves.clear();
        const uint32_t count = IndexedKeys::ReadCount(j, list.countKey, mName.c_str());
        for (const IndexedKeys::Entry& entry : IndexedKeys::Collect(j, list.entryKey, count))
        {
            const nlohmann::json* wave = entry.second->is_object() && entry.second->contains("wave")
                                             ? &entry.second->at("wave")
                                             : nullptr;
            if (!wave || !wave->is_number())
            {
                Console::Instance()->Print("%s: \"%s%u\" has no numeric \"wave\"; skipped.\n", mName.c_str(),
                                           list.entryKey, entry.first);
                continue;
            }
            // A fraction is cut off.
            waves.push_back(wave->is_number_float() ? static_cast<int>(wave->get<double>()) : wave->get<int>());
        }
    }
}

// A new entry starts in wave 0. Entries above a lowered number of waves stay in the list, but
// Fight ends the phase before reaching them.
void Phase::Edit()
{
    ImGui::SliderInt("Number of waves", &mLastWave, 0, 5, "%d");
    for (const WaveList& list : kWaveLists)
        if (ImGui::Button(list.addButton))
            (this->*list.waves).push_back(0);
    for (const WaveList& list : kWaveLists)
    {
        std::vector<int>& waves = this->*list.waves;
        ImGui::Begin(list.window);
        for (size_t i = 0; i < waves.size();)
        {
            ImGui::PushID(static_cast<int>(i));
            bool removed = false;
            if (ImGui::CollapsingHeader((list.header + std::to_string(i)).c_str()))
            {
                ImGui::Text("Wave");
                ImGui::SliderInt("Wave number", &waves[i], 0, mLastWave, "%d");
                removed = ImGui::Button("Delete");
            }
            ImGui::PopID();
            // The id scope is closed before the entry goes, and i stays because the next entry
            // moves into its place.
            if (removed)
                waves.erase(waves.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
        ImGui::End();
    }
}
