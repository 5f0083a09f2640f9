/*
 * Runs a group of enemies that share one ticket. Initialize spawns the members and points each
 * back at the group; Activate then wakes them all with one holder, and Update watches the player's
 * vertical distance to put them back to sleep. The ticket lives in three places, mHolder,
 * mTicketTaken and the member's mHasTicket, which have to change together. Members are held as raw
 * pointers in both directions, so both sides must be unlinked before either goes.
 */
#include "Game/Enemies/BasicTicketer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Enemies/BasicEnemyTicketMachine.h"
#include "Physics/Collider.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "BasicTicketer";
}

BasicTicketer::~BasicTicketer()
{
    ReleaseMembers();
}

void BasicTicketer::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    mPlaces.WritePositions(j, true);
    j["mNumberOfEnemies"] = mPlaces.mNumberOfEnemies;
    j["mScapeRange"] = static_cast<double>(mScapeRange);
    j["mTimeToDeactivate"] = static_cast<double>(mTimeToDeactivate);
}

void BasicTicketer::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    mPlaces.ReadPositions(j, kName);
    JsonFields::ReadInt(j, "mNumberOfEnemies", mPlaces.mNumberOfEnemies, kName);
    JsonFields::ReadFloat(j, "mScapeRange", mScapeRange, kName);
    JsonFields::ReadFloat(j, "mTimeToDeactivate", mTimeToDeactivate, kName);
}

// Members that fail to spawn or have another machine type are skipped, so mMembers can be shorter
// than the list of positions.
void BasicTicketer::Initialize()
{
    LogicComponent::Initialize();
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    for (const glm::vec2& position : mPlaces.mPositions)
    {
        auto* machine = dynamic_cast<BasicEnemyTicketMachine*>(
            TicketPositions::SpawnMember("BasicEnemyTicket", "BasicEnemyTicketMachine", space, position));
        if (!machine)
            continue;
        mMembers.push_back(machine);
        machine->mTicketer = this;
        machine->mHasTicket = false;
        machine->mSpawnPosition = {position.x, position.y, 0.0f};
    }
    Space* first = Scene::Instance()->GetFirstSpace();
    GameObject* player = first ? first->FindObjectByName("Player") : nullptr;
    mPlayerCollider = player ? player->GetComponent<Collider>() : nullptr;
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
}

void BasicTicketer::Update()
{
    if (!mActive)
        return;
    mPlaces.Draw(mOwner ? mOwner->GetSpace() : nullptr, mTransform, mScapeRange, false);
    const float ownY = mTransform ? mTransform->GetWorldPosition().y : 0.0f;
    // Only height counts, measured either way from the group's own transform, or from 0 without
    // one. With no player collider this is false, so an escape never begins.
    const bool beyond = mPlayerCollider &&
                        std::fabs(mPlayerCollider->GetTransform().GetWorldPosition().y - ownY) > mScapeRange;
    // The update that first sees the player beyond the range only starts the escape; time is added
    // from the next one on. Coming back resets the timer, so separate short escapes do not add up.
    if (!mEscaping)
    {
        mEscaping = beyond;
        return;
    }
    mEscapeTimer += static_cast<float>(FRC::Instance()->GetDeltaTime());
    if (mPlayerCollider && !beyond)
    {
        mEscaping = false;
        mEscapeTimer = 0.0f;
    }
    else if (mEscapeTimer > mTimeToDeactivate)
    {
        mEscaping = false;
        mEscapeTimer = 0.0f;
        Deactivate();
    }
}

void BasicTicketer::Shutdown()
{
    LogicComponent::Shutdown();
    ReleaseMembers();
}

// Clears the back pointers before the list, since the list is the only way to reach the members. A
// second call finds nothing to do, which lets both Shutdown and the destructor use it.
void BasicTicketer::ReleaseMembers()
{
    for (BasicEnemyTicketMachine* member : mMembers)
    {
        member->mTicketer = nullptr;
        member->mHasTicket = false;
    }
    mMembers.clear();
    mHolder = nullptr;
    mTicketTaken = false;
}

// Only the settings are copied. Members, holder and timers stay with the original, and the copy
// spawns its own group in Initialize.
IComp* BasicTicketer::CloneComponent() const
{
    auto* copy = Factory::Instance()->Create<BasicTicketer>();
    copy->mPlaces = mPlaces;
    copy->mScapeRange = mScapeRange;
    copy->mTimeToDeactivate = mTimeToDeactivate;
    return copy;
}

bool BasicTicketer::Edit()
{
    return mPlaces.Edit(mScapeRange, &mTimeToDeactivate, mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr,
                        mOwner ? mOwner->GetSpace() : nullptr);
}

void BasicTicketer::Activate(BasicEnemyTicketMachine* member)
{
    if (mActive || !member)
        return;
    mActive = true;
    TakeTicket(member);
    // The ticket is already placed here, so a state entered by this change can see who holds it.
    for (BasicEnemyTicketMachine* each : mMembers)
        each->ChangeState("GoToPlayer");
}

void BasicTicketer::Deactivate()
{
    if (!mActive)
        return;
    mActive = false;
    mTicketTaken = false;
    if (mHolder)
        mHolder->mHasTicket = false;
    mHolder = nullptr;
    for (BasicEnemyTicketMachine* each : mMembers)
        each->ChangeState("DoPath");
}

void BasicTicketer::GiveTicket(BasicEnemyTicketMachine* member)
{
    if (mTicketTaken || !member)
        return;
    mHolder = member;
    mTicketTaken = true;
    member->mHasTicket = true;
}

// Passing null just frees the ticket, because GiveTicket then does nothing.
void BasicTicketer::TakeTicket(BasicEnemyTicketMachine* member)
{
    // Only a holder there is loses its flag: a free ticket has nobody to take it from.
    if (mHolder)
        mHolder->mHasTicket = false;
    mHolder = nullptr;
    mTicketTaken = false;
    GiveTicket(member);
}

void BasicTicketer::ReleaseTicket(bool remove)
{
    // The holder is looked up before mHolder is cleared below. Its own mTicketer is left alone;
    // OnBeaten resets that after the call.
    if (remove && mHolder)
    {
        auto it = std::find(mMembers.begin(), mMembers.end(), mHolder);
        if (it != mMembers.end())
            mMembers.erase(it);
    }
    if (mHolder)
        mHolder->mHasTicket = false;
    mHolder = nullptr;
    mTicketTaken = false;
}

void BasicTicketer::RemoveMember(BasicEnemyTicketMachine* member)
{
    auto it = std::find(mMembers.begin(), mMembers.end(), member);
    if (it != mMembers.end())
        mMembers.erase(it);
    // The member is already out of the list, so the ticket is freed without asking for a second
    // removal.
    if (member && member == mHolder)
        ReleaseTicket(false);
}
