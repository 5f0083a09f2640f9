/*
 * Spawns a group of toads and rations their attacks with tickets. Two lists carry the state:
 * mEnemies holds the objects and decides when the group is finished, while mTicketQueue holds the
 * machines in the order of their turns. Update runs one timer that serves the front of the queue
 * and another that rolls a random event. Each spawned toad points back at the ticketer, so that
 * link is cut before the lists are dropped. The lists hold plain pointers, so a toad that goes
 * away has to be taken out of both.
 */
#include "Game/Enemies/GasTicketer.h"

#include <algorithm>
#include <chrono>
#include <random>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/Console.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Enemies/GasEnemyMachine.h"
#include "Platform/Random.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "GasTicketer";
constexpr const char* kToadArchetype = "GasEnemy";

} // namespace

GasTicketer::~GasTicketer()
{
    // After a Shutdown the lists are already empty and this does nothing.
    UnlinkToads();
}

void GasTicketer::ToJson(nlohmann::json& j) const
{
    j["mNumOfToads"] = mNumOfToads;
    j["mEventProbability"] = mEventProbability;
    j["mShuffleProbability"] = mShuffleProbability;
    j["mMultiTicketProbability"] = mMultiTicketProbability;
    j["mMaxTickets"] = mMaxTickets;
    JsonFields::WriteVec2(j, "mOffSet", mOffSet);
    JsonFields::WriteVec2(j, "mArea", mArea);
    TicketsTimer.ToJson(j["TicketsTimer"]);
    EventTimer.ToJson(j["EventTimer"]);
}

void GasTicketer::FromJson(const nlohmann::json& j)
{
    if (!j.is_object())
        return;
    JsonFields::ReadInt(j, "mNumOfToads", mNumOfToads, kName);
    JsonFields::ReadInt(j, "mEventProbability", mEventProbability, kName);
    JsonFields::ReadInt(j, "mShuffleProbability", mShuffleProbability, kName);
    JsonFields::ReadInt(j, "mMultiTicketProbability", mMultiTicketProbability, kName);
    JsonFields::ReadInt(j, "mMaxTickets", mMaxTickets, kName);
    JsonFields::ReadVec2(j, "mOffSet", mOffSet, kName);
    JsonFields::ReadVec2(j, "mArea", mArea, kName);
    JsonFields::ReadTimer(j, "TicketsTimer", TicketsTimer, kName);
    JsonFields::ReadTimer(j, "EventTimer", EventTimer, kName);
}

void GasTicketer::Initialize()
{
    SpawnToads();
    LogicComponent::Initialize();
}

void GasTicketer::SpawnToads()
{
    // A negative count leaves mEnemies empty, as 0 does, and Update then destroys the owner.
    if (mNumOfToads < 0)
    {
        Console::Instance()->Print("%s: \"mNumOfToads\" is %d; no toads are spawned.\n", kName, mNumOfToads);
        return;
    }
    auto* transform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
        return;
    Space* space = mOwner->GetSpace();
    const glm::vec3 p = transform->GetWorldPosition();
    for (int32_t i = 0; i < mNumOfToads; ++i)
    {
        const float t = static_cast<float>(Random::Next()) * 3.05185094e-05f;
        // Even toads go towards the right edge of the area and odd ones towards the left, which
        // splits the group evenly.
        const float edge = i % 2 == 0 ? mOffSet.x + mArea.x * 0.5f : mOffSet.x - mArea.x * 0.5f;
        // Blends from the area's centre (t = 0) to the chosen edge (t = 1). With p.x 1000, offset
        // 100, width 400 and an even i, the edge is 300 and t = 0.5 gives 1000 + 50 + 150 = 1200.
        const float x = p.x + (1.0f - t) * mOffSet.x + t * edge;
        GameObject* toad = InstantiateArchetype(kToadArchetype, space, {x, p.y, p.z});
        GasEnemyMachine* machine = GasEnemyMachine::Of(toad);
        // The next toad would come from the same archetype, so one failure ends the loop. Toads
        // already spawned stay in the group.
        if (!machine)
        {
            Console::Instance()->Print("%s: \"%s\" gave no toad with a %s; no more are spawned.\n", kName,
                                       kToadArchetype, GasEnemyMachine::kName);
            if (toad && space)
                space->DestroyObject(toad);
            return;
        }
        mEnemies.push_back(toad);
        // The y offset moves the area alone; the toads themselves start at the ticketer's own
        // height.
        machine->mAreaCentre = {p.x + mOffSet.x, p.y + mOffSet.y};
        machine->mAreaSize = mArea;
        machine->mTicketer = this;
        AddEnemy(machine);
    }
}

void GasTicketer::Update()
{
    if (mEnemies.empty())
        if (Space* space = mOwner ? mOwner->GetSpace() : nullptr)
            space->DestroyObject(mOwner);
    TicketsTimer.Update();
    EventTimer.Update();
    // GiveTickets resets this timer, but not while the queue is empty; the call is then repeated
    // for as long as the timer stays finished.
    if (TicketsTimer.IsFinished())
        GiveTicket();
    if (EventTimer.IsFinished())
    {
        EventTimer.Reset();
        RunEvent(Random::Next() % 100 + 1);
    }
}

void GasTicketer::RunEvent(int r)
{
    // The two chances share one roll. With 20 and 30, rolls 1 to 20 shuffle, 21 to 50 give several
    // tickets and 51 to 100 do nothing.
    if (r <= mShuffleProbability)
    {
        const auto ticks = std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(
            std::chrono::system_clock::now().time_since_epoch());
        // The seed is the low 32 bits of the clock in steps of 100 ns, so shuffles a few seconds
        // apart start from different seeds.
        std::mt19937 generator(static_cast<uint32_t>(ticks.count()));
        std::shuffle(mTicketQueue.begin(), mTicketQueue.end(), generator);
    }
    else if (r <= mShuffleProbability + mMultiTicketProbability)
        GiveTickets(mMaxTickets);
}

void GasTicketer::GiveTicket()
{
    GiveTickets(1);
}

void GasTicketer::GiveTickets(int32_t count)
{
    // Needed by the arithmetic below: a negative count would turn into a huge size_t, and an empty
    // queue would make the remainder divide by zero.
    if (count <= 0 || mTicketQueue.empty())
        return;
    // Handing them one by one reaches every toad once the count covers the queue, and leaves
    // the queue turned by the count.
    const size_t size = mTicketQueue.size();
    const size_t given = std::min(static_cast<size_t>(count), size);
    for (size_t i = 0; i < given; ++i)
        mTicketQueue[i]->mTicket = true;
    // For the queue A B C and a count of 5, all three get a ticket and the turn is 5 % 3 = 2,
    // leaving C A B, just as five single calls would.
    std::rotate(mTicketQueue.begin(), mTicketQueue.begin() + static_cast<std::ptrdiff_t>(count % size),
                mTicketQueue.end());
    TicketsTimer.Reset();
}

void GasTicketer::OnEnemyHit(GasEnemyMachine* machine)
{
    TicketsTimer.Reset();
    if (!machine)
        return;
    // Removing the machine before adding it keeps it in the queue once; a second entry would give
    // it two turns per round.
    RemoveFromQueue(machine);
    mTicketQueue.push_back(machine);
    machine->mTicket = true;
}

void GasTicketer::AddEnemy(GasEnemyMachine* machine)
{
    if (machine)
        mTicketQueue.push_back(machine);
}

void GasTicketer::RemoveEnemy(GameObject* enemy)
{
    // The pointer is compared and not followed. The ticket queue is left alone, so RemoveFromQueue
    // has to be called separately.
    auto it = std::find(mEnemies.begin(), mEnemies.end(), enemy);
    if (it != mEnemies.end())
        mEnemies.erase(it);
}

void GasTicketer::RemoveFromQueue(GasEnemyMachine* machine)
{
    auto it = std::find(mTicketQueue.begin(), mTicketQueue.end(), machine);
    if (it != mTicketQueue.end())
        mTicketQueue.erase(it);
}

void GasTicketer::Shutdown()
{
    // An Update after the unlinking would find mEnemies empty and destroy the owner, so the
    // component leaves the logic system first.
    LogicComponent::Shutdown();
    UnlinkToads();
}

void GasTicketer::UnlinkToads()
{
    // Both lists are walked because a toad can be removed from one and still be in the other.
    // ForgetTicketer must not change either list during these loops.
    for (GasEnemyMachine* machine : mTicketQueue)
        machine->ForgetTicketer();
    for (GameObject* toad : mEnemies)
        if (GasEnemyMachine* machine = GasEnemyMachine::Of(toad))
            machine->ForgetTicketer();
    mTicketQueue.clear();
    mEnemies.clear();
}

IComp* GasTicketer::CloneComponent() const
{
    auto* copy = Factory::Instance()->Create<GasTicketer>();
    // Copying through JSON means a new setting reaches copies once ToJson and FromJson handle it.
    // The toads are not copied; the copy spawns its own in Initialize.
    nlohmann::json saved;
    ToJson(saved);
    copy->FromJson(saved);
    return copy;
}

bool GasTicketer::Edit()
{
    ImGui::InputInt("Number of toads", &mNumOfToads, 1, 100);
    ImGui::InputInt("Event probability", &mEventProbability, 1, 100);
    ImGui::InputInt("Shuffle probability", &mShuffleProbability, 1, 100);
    ImGui::InputInt("Multiple ticket probability", &mMultiTicketProbability, 1, 100);
    // The upper limit is one less than the group, 4 for 5 toads, and stays at 0 when there are
    // none.
    ImGui::SliderInt("Multiple ticket amount", &mMaxTickets, 0, std::max(0, mNumOfToads - 1));
    bool ended = false;
    auto pair = [&ended](const char* title, const char* xLabel, const char* yLabel, glm::vec2& value) {
        ImGui::Text("%s", title);
        ImGui::Columns(2);
        ImGui::DragFloat(xLabel, &value.x, 1.0f);
        // ImGui answers for the last item drawn, so this has to follow its own DragFloat directly.
        ended |= ImGui::IsItemDeactivatedAfterEdit();
        ImGui::NextColumn();
        ImGui::DragFloat(yLabel, &value.y, 1.0f);
        ended |= ImGui::IsItemDeactivatedAfterEdit();
        ImGui::Columns(1);
    };
    pair("Offset", "Offset X", "Offset Y", mOffSet);
    pair("mArea", "mArea X", "mArea Y", mArea);
    TicketsTimer.EditMaximumTime("Tickets Timer");
    EventTimer.EditMaximumTime("EventTimer");
    return ended;
}
