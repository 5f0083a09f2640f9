/*
 * Builds, changes, copies and saves scene objects with their components, tags and children. A
 * change of the component list has three steps: BeforeComponentsChange saves the list for running
 * walks, the list is altered, and ListChanged makes the kept lookups stale. Copying and reading
 * JSON both bring components in through AddComponent and children through AddChild, recursing into
 * each child. Archetype events arrive in OnEvent, pass through the handler table and end in
 * CopyFrom when the archetype names match.
 */
#include "Core/GameObject.h"

#include <algorithm>
#include <memory>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/ArchetypeUpdated.h"
#include "Core/EventDispatcher.h"
#include "Core/Factory.h"
#include "Core/IComp.h"
#include "Editor/Editor.h"
#include "Editor/EditorStateMachine.h"
#include "Engine/Console.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/RenderManager.h"
#include "Platform/JsonFile.h"
#include "Space/PartitionCell.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kNotValidArchetype = "NotValidArchetype";
constexpr const char* kHierarchyPayload = "DND_DEMO_CELL";
} // namespace

std::atomic<uint64_t> GameObject::sListChanges{0};

GameObject::GameObject()
{
    EventDispatcher::Instance()->Subscribe(this, ArchetypeUpdated());
    // OnEvent forwards to this table alone, so without the entry a delivered ArchetypeUpdated
    // would find no handler and change nothing.
    mEventHandler.Register<GameObject, ArchetypeUpdated>(this, &GameObject::OnArchetypeUpdated);
}

GameObject::~GameObject()
{
    ShutdownComponents();
    EventDispatcher::Leave(this, ArchetypeUpdated());
}

void GameObject::UnsubscribeFromArchetype()
{
    EventDispatcher::Instance()->Unsubscribe(this, ArchetypeUpdated());
}

bool GameObject::IsSubscribedToArchetype() const
{
    const auto subscribers = EventDispatcher::Instance()->Subscribers(ArchetypeUpdated());
    return std::find(subscribers.begin(), subscribers.end(), static_cast<const Listener*>(this)) != subscribers.end();
}

void GameObject::OnEvent(Event* event)
{
    mEventHandler.HandleEvent(event);
}

void GameObject::SetEnabled(bool value)
{
    IBase::SetEnabled(value);
    for (IComp* component : mComponents)
        component->SetEnabled(value);
}

// --- components ---------------------------------------------------------------------------------

IComp* GameObject::AddComponent(IComp* component)
{
    if (!component || GetComponentByName(component->GetName()))
        return nullptr;
    component->mOwner = this;
    component->enabled = enabled;
    // The key has to be in place before SortComponents, which orders by mCompKey.
    Settings::Instance()->AssignComponentKey(component);
    RegisterComponentWithSpace(component);
    BeforeComponentsChange();
    mComponents.push_back(component);
    SortComponents();
    ListChanged();
    return component;
}

void GameObject::SortComponents()
{
    // Stable, so components with equal keys stay in the order they joined: keys 2, 5, 2 become 2,
    // 2, 5 with the first 2 still in front.
    std::stable_sort(mComponents.begin(), mComponents.end(),
                     [](const IComp* a, const IComp* b) { return a->mCompKey < b->mCompKey; });
}

void GameObject::BeforeComponentsChange()
{
    // Goes outward from the innermost walk and stops at the first that has its copy, since the
    // change that made that copy also reached the walks outside it. If an inner walk begins after
    // an outer one has copied, the next change copies for the inner walk only. Must run before the
    // list is altered.
    for (ComponentWalk* walk = mWalks; walk && !walk->mCopied; walk = walk->mOuter)
    {
        walk->mBefore = mComponents;
        walk->mCopied = true;
    }
}

void GameObject::RegisterComponentWithSpace(IComp* component)
{
    if (!mSpace || !component)
        return;
    mSpace->AddComponent(component);
    Settings::Instance()->AssignComponentKey(component);
}

void GameObject::DisposeComponent(IComp* component)
{
    // A component the space never listed is deleted here rather than leaked.
    if (!mSpace || !mSpace->QueueComponentDeletion(component))
        delete component;
}

void GameObject::RemoveComponent(IComp* component)
{
    if (!component || component->mOwner != this)
        return;
    auto it = std::find(mComponents.begin(), mComponents.end(), component);
    if (it == mComponents.end())
        return;
    // The component leaves the list before its Shutdown runs, so a lookup made from there no
    // longer finds it.
    BeforeComponentsChange();
    mComponents.erase(it);
    ListChanged();
    component->Shutdown();
    DisposeComponent(component);
}

IComp* GameObject::GetComponentByName(const std::string& componentName) const
{
    for (IComp* component : mComponents)
        if (component->GetName() == componentName)
            return component;
    return nullptr;
}

// Compares the address of the name, not its text, and uses a slot only while its stamp equals
// mListStamp: a slot stamped 3 with the list at 4 is searched again and restamped. With both slots
// held by other names, the plain search answers and nothing is stored.
IComp* GameObject::GetComponentByNameKept(const std::string& componentName) const
{
    KeptLookup* slot = nullptr;
    for (KeptLookup& kept : mKept)
        if (kept.mName == &componentName)
        {
            if (kept.mListStamp == mListStamp)
                return kept.mFound;
            slot = &kept;
            break;
        }
    if (!slot)
    {
        for (KeptLookup& kept : mKept)
            if (!kept.mName)
            {
                slot = &kept;
                break;
            }
        if (!slot)
            return GetComponentByName(componentName);
    }
    slot->mName = &componentName;
    // A null result is kept too, so repeated lookups of a name the object lacks also skip the
    // search.
    slot->mFound = GetComponentByName(componentName);
    slot->mListStamp = mListStamp;
    return slot->mFound;
}

void GameObject::FindCollisionCallbacksHeard() const
{
    uint8_t heard = 0;
    for (const IComp* component : mComponents)
        heard |= component->CollisionCallbacksOverridden();
    mHeard = heard;
    mHeardStamp = mListStamp;
    // Both stamps start at 0, so a fresh object would pass for already searched; this flag tells
    // the two apart.
    mHeardKnown = true;
}

uint32_t GameObject::GetHighestComponentUid() const
{
    uint32_t highest = 0;
    // kNoUID is the largest uint32_t and would win the comparison, so components without a uid are
    // left out; with none left the result is 0.
    for (const IComp* component : mComponents)
        if (component->mUID != kNoUID)
            highest = std::max(highest, component->mUID);
    return highest;
}

void GameObject::Shutdown()
{
    ShutdownComponents();
}

void GameObject::ShutdownComponents()
{
    // The swap empties the list before the first Shutdown runs, so what a component calls from
    // there cannot disturb this loop, and a second run, as when the destructor follows Shutdown,
    // does not meet these components again.
    std::vector<IComp*> components;
    BeforeComponentsChange();
    components.swap(mComponents);
    ListChanged();
    for (IComp* component : components)
    {
        component->Shutdown();
        DisposeComponent(component);
    }
    if (mSpace)
        for (const std::string& tag : mTags)
            mSpace->RemoveObjectFromTag(tag, this);
    if (!mPartitionCells.empty())
        LeavePartitionCells();
}

// --- children and tags --------------------------------------------------------------------------

GameObject* GameObject::AddChild(GameObject* child)
{
    if (!child)
        return nullptr;
    if (std::find(mChildren.begin(), mChildren.end(), child) != mChildren.end())
        return child;
    mChildren.push_back(child);
    child->mParent = this;
    child->mSpace = mSpace;
    child->enabled = enabled;
    if (auto* transform = child->GetComponent<TransformComponent>())
        transform->SetParent(GetComponent<TransformComponent>());
    return child;
}

void GameObject::RemoveChild(GameObject* child)
{
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it != mChildren.end())
        mChildren.erase(it);
}

void GameObject::AddTag(const std::string& tag)
{
    if (HasTag(tag))
        return;
    Scene::Instance()->AddTag(tag);
    if (mSpace)
        mSpace->AddObjectToTag(tag, this);
    mTags.push_back(tag);
}

void GameObject::RemoveTag(const std::string& tag)
{
    auto it = std::find(mTags.begin(), mTags.end(), tag);
    if (it != mTags.end())
        mTags.erase(it);
}

bool GameObject::HasTag(const std::string& tag) const
{
    return std::find(mTags.begin(), mTags.end(), tag) != mTags.end();
}

// --- copies and archetypes ----------------------------------------------------------------------

GameObject* GameObject::CopyFrom(GameObject* source)
{
    // Copying from itself would shut down the very components it is about to clone.
    if (!source || source == this)
        return this;
    // Read before Shutdown, which takes the transform away. An object without one, such as a new
    // object from Clone, passes 0, 0, 0 to the copied transform at the end.
    glm::vec3 position(0.0f);
    if (auto* transform = GetComponent<TransformComponent>())
        position = transform->GetWorldPosition();
    Shutdown();
    name = source->name;
    enabled = source->enabled;
    ArchetypeName = source->ArchetypeName;
    mDeleted = source->mDeleted;
    if (source->mSpace)
        mSpace = source->mSpace;
    for (const std::string& tag : source->mTags)
        AddTag(tag);
    for (IComp* component : source->mComponents)
    {
        IComp* copy = component->CloneComponent();
        copy->mOwner = this;
        // A clone whose name is already held is refused and still belongs to this loop, hence the
        // delete.
        if (!AddComponent(copy))
            delete copy;
    }
    for (GameObject* child : source->mChildren)
    {
        GameObject* copy = Factory::Instance()->Create<GameObject>();
        // The space goes in before the recursive copy, so the child's components can register even
        // when the source child has no space. AddChild comes last, once the copied transform
        // exists to be linked.
        copy->mSpace = mSpace;
        copy->CopyFrom(child);
        if (mSpace)
            mSpace->AppendObject(copy);
        AddChild(copy);
    }
    if (auto* transform = GetComponent<TransformComponent>())
        transform->SetWorldPosition(position);
    return this;
}

GameObject* GameObject::Clone()
{
    // The new object takes over the source's space pointer but is not appended to that space here;
    // only its child copies are.
    GameObject* copy = Factory::Instance()->Create<GameObject>();
    copy->CopyFrom(this);
    return copy;
}

void GameObject::OnArchetypeUpdated(ArchetypeUpdated* event)
{
    if (event->GetSource() != this && event->GetArchetypeName() == ArchetypeName)
        CopyFrom(event->GetSource());
}

// --- collisions and grid ------------------------------------------------------------------------

void GameObject::NotifyCollisionStarted(GameObject* other)
{
    for (IComp* component : mComponents)
        component->OnCollisionStarted(other);
}

void GameObject::NotifyCollisionPersisted(GameObject* other)
{
    for (IComp* component : mComponents)
        component->OnCollisionPersisted(other);
}

void GameObject::NotifyCollisionEnded(GameObject* other)
{
    if (!other)
        return;
    for (IComp* component : mComponents)
        component->OnCollisionEnded(other);
}

void GameObject::LeavePartitionCells()
{
    for (PartitionCell* cell : mPartitionCells)
        PartitionCell::RemoveObject(cell, this);
    mPartitionCells.clear();
}

// One cell that holds the point is enough, and an object in no cell counts as outside. With a cell
// from 0 to 100 on both axes, (100, 40) is inside and (101, 40) outside.
bool GameObject::IsOutsideItsCells(int32_t x, int32_t y) const
{
    // Edges count as inside, so an object standing on its cell's max edge stays put.
    for (const PartitionCell* cell : mPartitionCells)
        if (x >= cell->mMin.x && x <= cell->mMax.x && y >= cell->mMin.y && y <= cell->mMax.y)
            return false;
    return true;
}

// --- JSON ---------------------------------------------------------------------------------------

void GameObject::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    if (!mTags.empty())
        j["tags"] = mTags;
    j["deleted"] = mDeleted;
    j["ArchetypeName"] = ArchetypeName;
    if (!mComponents.empty())
    {
        nlohmann::json list = nlohmann::json::array();
        for (const IComp* component : mComponents)
        {
            nlohmann::json entry = nlohmann::json::object();
            // ReadComponents passes this name to the factory to make the component again, and
            // skips an entry without it.
            entry["_type"] = component->GetType()->name;
            component->ToJson(entry);
            list.push_back(std::move(entry));
        }
        j["components"] = std::move(list);
    }
    if (!mChildren.empty())
    {
        nlohmann::json list = nlohmann::json::array();
        for (const GameObject* child : mChildren)
        {
            nlohmann::json entry = nlohmann::json::object();
            child->ToJson(entry);
            list.push_back(std::move(entry));
        }
        j["children"] = std::move(list);
    }
    j["spaceId"] = mSpaceId;
}

void GameObject::FromJson(const nlohmann::json& j)
{
    // Keys that are absent leave their fields as they are; tags, components and children are added
    // to those already held.
    IBase::FromJson(j);
    if (!j.is_object())
        return;
    if (auto it = j.find("tags"); it != j.end() && it->is_array())
        for (const nlohmann::json& tag : *it)
        {
            const std::string text = tag.get<std::string>();
            AddTag(text);
            // Listed, and registered with the level, also when the object held the tag before.
            if (mSpace)
                mSpace->AddObjectToTag(text, this);
            Scene::Instance()->AddTag(text);
        }
    if (auto it = j.find("deleted"); it != j.end())
        mDeleted = it->get<bool>();
    if (auto it = j.find("spaceId"); it != j.end())
        JsonFile::ReadInt32(*it, mSpaceId, "Object \"" + name + "\" spaceId");
    if (auto it = j.find("ArchetypeName"); it != j.end())
    {
        ArchetypeName = it->get<std::string>();
        if (ArchetypeName == kNotValidArchetype)
            UnsubscribeFromArchetype();
    }
    if (auto it = j.find("components"); it != j.end() && it->is_array())
        ReadComponents(*it);
    // Children come after the components because AddChild links each child's transform to this
    // object's, which must exist by then.
    if (auto it = j.find("children"); it != j.end() && it->is_array())
        ReadChildren(*it);
}

void GameObject::ReadComponents(const nlohmann::json& list)
{
    for (const nlohmann::json& entry : list)
    {
        auto type = entry.find("_type");
        if (type == entry.end() || !type->is_string())
            continue;
        const std::string typeName = type->get<std::string>();
        // Owns the object until AddComponent accepts it, so a class that is not a component and a
        // refused duplicate are destroyed at the end of the pass. Their uids stay used up.
        std::unique_ptr<IBase> made(Factory::Instance()->Create(typeName));
        auto* component = dynamic_cast<IComp*>(made.get());
        if (!component)
        {
            Console::Instance()->Print("Object \"%s\": unknown component type \"%s\" skipped\n", name.c_str(),
                                       typeName.c_str());
            continue;
        }
        if (!AddComponent(component))
            continue; // same name as one already held: destroyed with made
        // Released before FromJson, which can throw: by then the object holds the component, and
        // made must not delete it too.
        made.release();
        component->FromJson(entry);
        ListChanged(); // the entry's "name" may have renamed it
    }
}

void GameObject::ReadChildren(const nlohmann::json& list)
{
    for (const nlohmann::json& entry : list)
    {
        auto childName = entry.find("name");
        if (childName == entry.end())
            continue;
        // A name that is not text fails here, before anything is made.
        std::string text = childName->get<std::string>();
        std::unique_ptr<GameObject> child(Factory::Instance()->Create<GameObject>());
        child->mSpace = mSpace;
        child->name = std::move(text);
        if (mSpace)
            mSpace->AppendObject(child.get()); // the space owns it from here, also when the read fails
        // Without a space, child stays the owner so that a throwing read destroys the object. The
        // second release below then gives it up, and does nothing when a space took it.
        GameObject* held = mSpace ? child.release() : child.get();
        held->FromJson(entry);
        child.release();
        // Joins after its read, so the child's transform is there to be linked. AddChild also
        // overwrites the "enabled" read from the entry with this object's flag.
        AddChild(held);
    }
}

bool GameObject::SaveToFile(const std::string& path) const
{
    nlohmann::json j = nlohmann::json::object();
    ToJson(j);
    return JsonFile::Write(path, j);
}

// --- editor -------------------------------------------------------------------------------------

void GameObject::DropOnto(GameObject* dropped, std::vector<ReparentRequest>& requests)
{
    if (!dropped)
        return;
    // Moves are queued, not made, since EditHierarchy may be looping over mChildren when a drop
    // arrives. With A the parent of B and B of C, dropping C on B asks for (C, A, B), while
    // dropping A on C walks up C, B, A and asks for nothing.
    GameObject* oldParent = dropped->mParent;
    if (this == oldParent)
    {
        // Dropped onto its own parent: one level up.
        requests.emplace_back(dropped, mParent, oldParent);
        return;
    }
    for (GameObject* up = this; up; up = up->mParent)
        if (up == dropped)
            return; // onto itself or a descendant: a cycle
    requests.emplace_back(dropped, this, oldParent);
}

void GameObject::EditHierarchy(std::vector<ReparentRequest>& requests)
{
    GameObject* self = this;
    if (ImGui::BeginDragDropSource())
    {
        // ImGui copies the payload bytes, here the pointer itself, so a local variable will do;
        // the drop reads back a GameObject*.
        ImGui::SetDragDropPayload(kHierarchyPayload, &self, sizeof(self));
        ImGui::TextUnformatted(name.c_str());
        ImGui::EndDragDropSource();
    }
    if (ImGui::BeginDragDropTarget())
    {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kHierarchyPayload))
        {
            DropOnto(*static_cast<GameObject* const*>(payload->Data), requests);
        }
        ImGui::EndDragDropTarget();
    }
    if (mChildren.empty() || !ImGui::TreeNode("Children"))
        return;
    for (GameObject* child : mChildren)
    {
        // The pointer as id keeps siblings with equal names apart, and with them the "Children"
        // nodes nested below.
        ImGui::PushID(child);
        if (ImGui::Selectable(child->name.c_str()))
        {
            Editor::Instance()->SelectObject(child);
            Editor::Instance()->GetStateMachine()->ChangeStateByName("EditSelectedObject");
            if (const TransformComponent* transform = child->GetComponent<TransformComponent>())
            {
                glm::vec3& camera = RenderManager::Instance()->GetEditorCamera()->mPosition;
                camera.x = transform->GetWorldPosition().x;
                camera.y = transform->GetWorldPosition().y;
            }
        }
        // Must follow the Selectable directly, because ImGui ties the drag source and drop target
        // to the last item drawn.
        child->EditHierarchy(requests);
        ImGui::PopID();
    }
    ImGui::TreePop();
}
