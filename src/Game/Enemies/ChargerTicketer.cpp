/*
 * Spawns a group of chargers and passes one ticket among them through the members' mHasTicket
 * flags. Initialize fills mMembers and draws the first holder; HandOver, called at the end of a
 * stun, takes the ticket back and draws again. mHolder and mHasHolder change together. The
 * pointers between group and members are borrowed in both directions, so a member has to go
 * through RemoveMember before it is freed, and the group clears its members' mTicketer before it
 * goes.
 */
#include "Game/Enemies/ChargerTicketer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Enemies/ChargerEnemyMachine.h"
#include "Platform/Random.h"

namespace
{
constexpr const char* kName = "ChargerTicketer";
}

ChargerTicketer::~ChargerTicketer()
{
    ReleaseMembers();
}

void ChargerTicketer::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    mPlaces.WritePositions(j, false);
    j["mNumberOfEnemies"] = mPlaces.mNumberOfEnemies;
    j["mScapeRange"] = static_cast<double>(mScapeRange);
}

void ChargerTicketer::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    mPlaces.ReadPositions(j, kName);
    JsonFields::ReadInt(j, "mNumberOfEnemies", mPlaces.mNumberOfEnemies, kName);
    JsonFields::ReadFloat(j, "mScapeRange", mScapeRange, kName);
}

void ChargerTicketer::Initialize()
{
    LogicComponent::Initialize();
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    for (const glm::vec2& position : mPlaces.mPositions)
    {
        auto* machine = dynamic_cast<ChargerEnemyMachine*>(
            TicketPositions::SpawnMember("ChargerEnemy", "ChargerEnemyMachine", space, position));
        if (!machine)
            continue;
        mMembers.push_back(machine);
        machine->mTicketer = this;
        // The flag defaults to true in the machine, so it is cleared on every spawned member
        // before the draw below gives it back to one of them.
        machine->mHasTicket = false;
    }
    if (!mHasHolder)
        PickRandomHolder();
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
}

void ChargerTicketer::Update()
{
    mPlaces.Draw(mOwner ? mOwner->GetSpace() : nullptr, mTransform, mScapeRange, false, true);
}

void ChargerTicketer::Shutdown()
{
    LogicComponent::Shutdown();
    ReleaseMembers();
}

void ChargerTicketer::ReleaseMembers()
{
    for (ChargerEnemyMachine* member : mMembers)
        member->mTicketer = nullptr;
    mMembers.clear();
    mHolder = nullptr;
    mHasHolder = false;
}

IComp* ChargerTicketer::CloneComponent() const
{
    auto* copy = Factory::Instance()->Create<ChargerTicketer>();
    // Members, holder and transform are not copied: the copy spawns its own group in its own
    // Initialize.
    copy->mPlaces = mPlaces;
    copy->mScapeRange = mScapeRange;
    return copy;
}

bool ChargerTicketer::Edit()
{
    return mPlaces.Edit(mScapeRange, nullptr, mTransform ? mTransform : (mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr),
                        mOwner ? mOwner->GetSpace() : nullptr, true);
}

void ChargerTicketer::PickRandomHolder()
{
    // Drawn among the members there are now: deaths shrink the list below the positions' count.
    if (mHolder || mMembers.empty())
        return;
    // The empty check above keeps the modulo from dividing by zero; a draw of 5 among 3 members
    // picks index 2.
    mHolder = mMembers[static_cast<size_t>(Random::Next()) % mMembers.size()];
    mHasHolder = true;
    mHolder->mHasTicket = true;
}

void ChargerTicketer::ClearTicket()
{
    if (mHolder)
        mHolder->mHasTicket = false;
    mHolder = nullptr;
    mHasHolder = false;
}

void ChargerTicketer::RemoveMember(ChargerEnemyMachine* member)
{
    auto it = std::find(mMembers.begin(), mMembers.end(), member);
    if (it != mMembers.end())
        mMembers.erase(it);
    // Taking out a member that is not the holder leaves the ticket where it is.
    if (member && member == mHolder)
    {
        member->mHasTicket = false;
        mHolder = nullptr;
        mHasHolder = false;
    }
}

void ChargerTicketer::HandOver()
{
    // Clearing comes first because PickRandomHolder returns at once while mHolder is set.
    ClearTicket();
    PickRandomHolder();
}
