/*
 * Runs an arena's fight: it keeps the list of enemies, drops the dead and the vanished on each
 * update, and ends the arena on the first update that finds the list empty. Ending tells the
 * trigger to open its locks, then destroys the trigger's object and the arena's own. Enemies and
 * trigger are kept as HeldObject and looked up in the owner's space before use, since the game or
 * the editor may delete them at any time. AddEnemy also writes a link back to this arena into the
 * enemy's state machine, and Shutdown takes those links out again so that no enemy keeps a pointer
 * to a dead arena.
 */
#include "Game/ArenaManager/ArenaManager.h"

#include <algorithm>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/Console.h"
#include "Engine/StateMachine.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/BasicEnemyMachine.h"
#include "Game/Enemies/ChargerEnemyMachine.h"
#include "Game/Enemies/FlyingEnemyMachine.h"
#include "Game/Enemies/GasEnemyMachine.h"
#include "Game/Enemies/TurretEnemyMachine.h"
#include "Game/ArenaManager/TriggerArena.h"
#include "Game/Player/Health.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "ArenaManager";
const glm::vec4 kOrange{1.0f, 0.5f, 0.0f, 1.0f};

// A "Name"/"UID" pair, or false (with a console line) when either is missing or of a wrong type.
bool ReadNameAndUid(const nlohmann::json& j, const char* nameKey, const char* uidKey, std::string& name,
                    uint32_t& uid)
{
    auto n = j.find(nameKey);
    auto u = j.find(uidKey);
    // Both values are checked before either output is written, so a failed read leaves name and
    // uid as they were. A negative number such as -1 is not stored as unsigned and is refused.
    if (n == j.end() || !n->is_string() || u == j.end() || !u->is_number_unsigned())
        return false;
    name = n->get<std::string>();
    uid = u->get<uint32_t>();
    return true;
}

void DrawBox(Space* space, const GameObject* object)
{
    const auto* transform = object->GetComponent<TransformComponent>();
    if (!transform)
        return;
    // The scale loses its fraction on the way to whole sizes: 99.9 by 40.5 is drawn as 99 by 40.
    const glm::vec3 scale = transform->GetWorldScale();
    space->DrawDebugBox(transform->GetWorldPosition(), static_cast<int32_t>(scale.x), static_cast<int32_t>(scale.y),
                        kOrange);
}
} // namespace

Space* ArenaManager::OwnSpace() const
{
    // Null without an owner. HeldObject::In accepts that and answers null, so lookups need no
    // check of their own.
    return mOwner ? mOwner->GetSpace() : nullptr;
}

std::vector<GameObject*> ArenaManager::GetEnemies() const
{
    // The result is a snapshot: vanished objects are left out of it but stay in mEnemies until
    // Update drops them.
    std::vector<GameObject*> enemies;
    for (const HeldObject& enemy : mEnemies)
        if (GameObject* object = enemy.In(OwnSpace()))
            enemies.push_back(object);
    return enemies;
}

GameObject* ArenaManager::GetTriggerer() const
{
    return mArenaTriggerer.In(OwnSpace());
}

void ArenaManager::ToJson(nlohmann::json& j) const
{
    // Entries whose object is gone are not written.
    const std::vector<GameObject*> enemies = GetEnemies();
    // The size is stored as an unsigned number, the only kind FromJson accepts for the count. An
    // empty list writes a count of 0 and no arrays.
    nlohmann::json block = {{"Count", enemies.size()}};
    if (!enemies.empty())
    {
        nlohmann::json names = nlohmann::json::array(), uids = nlohmann::json::array();
        for (const GameObject* enemy : enemies)
        {
            // The two arrays run in parallel: entry i of each describes the same enemy, and
            // FromJson pairs them again by index.
            names.push_back(enemy->GetName());
            uids.push_back(enemy->GetUID());
        }
        block["EnemyName"] = std::move(names);
        block["EnemyUID"] = std::move(uids);
    }
    j["Enemies"] = std::move(block);
    if (const GameObject* triggerer = GetTriggerer())
        j["Triggerer"] = {{"Name", triggerer->GetName()}, {"UID", triggerer->GetUID()}};
}

void ArenaManager::FromJson(const nlohmann::json& j)
{
    if (!j.is_object())
        return;
    Space* space = OwnSpace();
    // A missing key leaves the current list alone, while a key with unusable content still empties
    // it.
    if (auto enemies = j.find("Enemies"); enemies != j.end())
    {
        mEnemies.clear();
        const nlohmann::json* names = nullptr;
        const nlohmann::json* uids = nullptr;
        size_t count = 0;
        if (enemies->is_object())
        {
            auto n = enemies->find("EnemyName");
            auto u = enemies->find("EnemyUID");
            auto c = enemies->find("Count");
            names = n != enemies->end() && n->is_array() ? &*n : nullptr;
            uids = u != enemies->end() && u->is_array() ? &*u : nullptr;
            // A missing, negative or non-numeric count reads as 0, and then no enemy is loaded
            // even if the arrays are filled.
            count = c != enemies->end() && c->is_number_unsigned() ? c->get<size_t>() : 0;
        }
        // Only the entries the arrays hold can be read, whatever the count says.
        const size_t held = names && uids ? std::min(names->size(), uids->size()) : 0;
        // With a count of 5, three names and four uids, held is 3: the line is printed and three
        // entries are read. With a count of 2 and the same arrays, two are read and nothing is
        // printed.
        if (count > held)
            Console::Instance()->Print("%s: \"Enemies\" lists %zu enemies but names only %zu; the rest are dropped.\n",
                                       kName, count, held);
        count = std::min(count, held);
        // The space fills the pointers once the level is read, so the list is not resized after.
        mEnemies.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            const nlohmann::json& name = (*names)[i];
            const nlohmann::json& uid = (*uids)[i];
            // A bad pair keeps its place as an entry without an object. GetEnemies passes over it
            // and the next Update removes it.
            if (!name.is_string() || !uid.is_number_unsigned())
                continue;
            // The space is handed only the address of mObject, so the uid has to be set here;
            // HeldObject::In compares it with the uid of the object that was found.
            mEnemies[i].mUID = uid.get<uint32_t>();
            if (space)
                space->AddPendingReference(&mEnemies[i].mObject, mEnemies[i].mUID, name.get<std::string>());
        }
    }
    if (auto triggerer = j.find("Triggerer"); triggerer != j.end())
    {
        // Reset before the new value is read, so a malformed block leaves no trigger rather than
        // the previous one.
        mArenaTriggerer = HeldObject();
        std::string name;
        uint32_t uid = 0;
        if (!triggerer->is_object() || !ReadNameAndUid(*triggerer, "Name", "UID", name, uid))
            Console::Instance()->Print("%s: \"Triggerer\" needs a \"Name\" and a \"UID\"; not linked.\n", kName);
        else
        {
            mArenaTriggerer.mUID = uid;
            if (space)
                space->AddPendingReference(&mArenaTriggerer.mObject, uid, name);
        }
    }
}

void ArenaManager::Update()
{
    if (mEnded)
        return;
    Space* space = OwnSpace();
    // Tested before the sweep below, so when the last enemy dies the arena ends on the following
    // update. An arena that never had enemies ends on its first one.
    if (mEnemies.empty())
    {
        EndArena();
        return;
    }
    for (auto it = mEnemies.begin(); it != mEnemies.end();)
    {
        // Without a space each lookup gives null, and the whole list is emptied in this pass.
        GameObject* enemy = it->In(space);
        if (!enemy)
        {
            // Deleted, or a saved reference that found no object: dropped without being read.
            it = mEnemies.erase(it);
            continue;
        }
        const Health* health = enemy->GetComponent<Health>();
        if (!health)
        {
            ReportAssertion("_Health != nullptr", __FILE__, __LINE__);
            // Counted as dead, so the arena can still end.
            it = mEnemies.erase(it);
            continue;
        }
        if (health->mHealth <= 0.0f)
        {
            Console::Instance()->Print("%s Enemy died", enemy->GetName().c_str());
            // erase returns the entry after the removed one, so the loop goes on from there and
            // must not advance again. An enemy that was added twice loses both entries in the same
            // pass.
            it = mEnemies.erase(it);
            continue;
        }
        ++it;
    }
}

void ArenaManager::EndArena()
{
    // Set before anything else, so later updates return at once and the end is not run again while
    // the owner waits for its destruction.
    mEnded = true;
    Space* space = OwnSpace();
    // The trigger is looked up and told to end before any object is destroyed, because it needs
    // its own object and space to reach the locks.
    GameObject* triggerer = GetTriggerer();
    TriggerArena* trigger = triggerer ? triggerer->GetComponent<TriggerArena>() : nullptr;
    if (trigger)
        trigger->EndArena();
    else
        Console::Instance()->Print("%s %s: no trigger to open; the arena just ends.\n", kName,
                                   mOwner ? mOwner->GetName().c_str() : "");
    if (!space)
        return;
    // One object may carry both the arena and its trigger; it is then handed over once, by the
    // call below.
    if (triggerer && triggerer != mOwner)
        space->DestroyObject(triggerer);
    // The owner goes last, since it holds this component; nothing of the component is read after
    // this call.
    space->DestroyObject(mOwner);
}

void ArenaManager::Shutdown()
{
    Space* space = OwnSpace();
    // mLinked is kept apart from mEnemies because an enemy that was removed from the fight still
    // carries its link and has to be reached here.
    for (const HeldObject& linked : mLinked)
        if (GameObject* enemy = linked.In(space))
        {
            StateMachine* machine = FindLinkedMachine(enemy);
            // Another arena may have taken the enemy over since, and its link must stay.
            if (machine && GetArenaLink(machine) == this)
                SetArenaLink(machine, nullptr);
        }
    mLinked.clear();
    LogicComponent::Shutdown();
}

StateMachine* ArenaManager::FindLinkedMachine(const GameObject* enemy)
{
    const auto* brain = enemy ? enemy->GetComponent<BrainComponent>() : nullptr;
    if (!brain)
        return nullptr;
    // The first name in kLinkedMachines that the brain knows decides, so the order of that list
    // matters for an enemy with several of them.
    for (const char* machineName : kLinkedMachines)
        if (StateMachine* machine = brain->FindMachine(machineName))
            return machine;
    return nullptr;
}

namespace
{
// The arena link every enemy kind holds, or null for a machine that is no enemy.
ArenaLink* LinkOf(StateMachine* machine)
{
    // A dynamic_cast of a null pointer gives null, so a null machine falls through to the last
    // return and the link functions accept it.
    if (auto* basic = dynamic_cast<BasicEnemyMachine*>(machine))
        return &basic->mArena;
    if (auto* charger = dynamic_cast<ChargerEnemyMachine*>(machine))
        return &charger->mArena;
    if (auto* turret = dynamic_cast<TurretEnemyMachine*>(machine))
        return &turret->mArena;
    if (auto* flying = dynamic_cast<FlyingEnemyMachine*>(machine))
        return &flying->mArena;
    if (auto* gas = dynamic_cast<GasEnemyMachine*>(machine))
        return &gas->mArena;
    return nullptr;
}
} // namespace

bool ArenaManager::SetArenaLink(StateMachine* machine, ArenaManager* arena)
{
    ArenaLink* link = LinkOf(machine);
    if (!link)
        return false;
    link->Set(arena);
    return true;
}

ArenaManager* ArenaManager::GetArenaLink(const StateMachine* machine)
{
    // LinkOf takes a mutable machine because SetArenaLink writes through the result; here the link
    // is only read.
    const ArenaLink* link = LinkOf(const_cast<StateMachine*>(machine));
    return link ? link->Get() : nullptr;
}

void ArenaManager::AddEnemy(GameObject* enemy)
{
    if (!enemy)
    {
        ReportAssertion("newEnemy != nullptr", __FILE__, __LINE__);
        return;
    }
    // Duplicates are not looked for. The enemy joins the fight even when it has no linked machine;
    // only the back link is then left out.
    mEnemies.emplace_back(enemy);
    if (StateMachine* machine = FindLinkedMachine(enemy); machine && SetArenaLink(machine, this))
        mLinked.emplace_back(enemy);
}

void ArenaManager::RemoveEnemy(GameObject* enemy)
{
    // Addresses are compared without reading the objects. The test of enemy keeps a null argument
    // from matching an entry whose reference was never filled. The back link stays until Shutdown.
    auto it = std::find_if(mEnemies.begin(), mEnemies.end(),
                           [enemy](const HeldObject& held) { return enemy && held.mObject == enemy; });
    if (it != mEnemies.end())
        mEnemies.erase(it);
}

bool ArenaManager::Edit()
{
    Space* space = OwnSpace();
    if (ImGui::BeginDragDropTarget())
    {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload("DND_DEMO_CELL"))
        {
            // The payload carries a pointer to the object, not the object itself, hence the extra
            // level in the cast. A dropped object with a TriggerArena becomes the trigger, and
            // anything else goes to AddEnemy, which reports a null.
            GameObject* dropped = *static_cast<GameObject* const*>(payload->Data);
            if (dropped && dropped->GetComponent<TriggerArena>())
                mArenaTriggerer = HeldObject(dropped);
            else
                AddEnemy(dropped);
        }
        ImGui::EndDragDropTarget();
    }
    GameObject* triggerer = GetTriggerer();
    ImGui::Text("Arena Triggerer: %s", triggerer ? triggerer->GetName().c_str() : "");
    if (triggerer)
    {
        if (!triggerer->GetComponent<TransformComponent>())
            ReportAssertion("mArenaTriggerer->HasComp<TransformComponent>()", __FILE__, __LINE__);
        if (!space)
            ReportAssertion("_Space != nullptr", __FILE__, __LINE__);
        else
            DrawBox(space, triggerer);
    }
    ImGui::Text("List of Enemies");
    GameObject* removed = nullptr;
    for (GameObject* enemy : GetEnemies())
    {
        if (space)
            DrawBox(space, enemy);
        // The address serves as the id, so two enemies of the same name keep separate tree nodes
        // and buttons.
        ImGui::PushID(enemy);
        if (ImGui::TreeNode(enemy->GetName().c_str()))
        {
            if (ImGui::Button("Remove"))
                removed = enemy;
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
    // Carried out after the loop, once the tree node and the id of the removed enemy are closed.
    if (removed)
        RemoveEnemy(removed);
    return false;
}
