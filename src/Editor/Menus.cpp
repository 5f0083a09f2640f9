#include "Editor/Menus.h"

#include <algorithm>

#include <imgui.h>

#include "Core/GameObject.h"
#include "Editor/Editor.h"
#include "Editor/EditorWidgets.h"
#include "Engine/ResourceManager.h"
#include "Space/Space.h"

namespace
{
// The resource types the manager holds, in its order (textures, sounds, levels, skeletons,
// archetypes).
constexpr int32_t kResourceTypes[] = {0, 1, 2, 3, 4};

void Forget(std::vector<GameObject*>& list, const GameObject* object)
{
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}
} // namespace

Menus::~Menus()
{
    FreeComboArrays();
}

void Menus::ConsumeDeferredRenderables()
{
    // Skeleton and text drawables make no meshes of their own yet; once they do, each one's mesh
    // is made here, in list order, on the main thread.
    mDeferredRenderables.clear();
}

void Menus::RemoveDeferredRenderable(Renderable* renderable)
{
    auto it = std::find(mDeferredRenderables.begin(), mDeferredRenderables.end(), renderable);
    if (it != mDeferredRenderables.end())
        mDeferredRenderables.erase(it);
}

void Menus::BuildComboArrays()
{
    FreeComboArrays();
    const Editor* editor = Editor::Instance();
    mComponentNames = MakeNameArray(editor->GetComponentList());
    mComponentNameCount = static_cast<int>(editor->GetComponentList().size());
    mStateMachineNames = MakeNameArray(editor->GetStateMachineList());
    mStateMachineNameCount = static_cast<int>(editor->GetStateMachineList().size());
}

void Menus::FreeComboArrays()
{
    FreeNameArray(mComponentNames, mComponentNameCount);
    FreeNameArray(mStateMachineNames, mStateMachineNameCount);
    mComponentNames = mStateMachineNames = nullptr;
    mComponentNameCount = mStateMachineNameCount = 0;
}

void Menus::ForgetObject(const GameObject* object)
{
    if (!object)
        return;
    if (mLoadingObject == object)
        mLoadingObject = nullptr;
    Forget(mCollisionGroupResults, object);
    Forget(mArchetypeResults, object);
    Forget(mComponentResults, object);
    Forget(mUidResults, object);
    // The tag list is the space's own: it forgets the object itself.
}

void Menus::ForgetSpace(const Space* space)
{
    if (!space || !mTagResults)
        return;
    for (const auto& [tag, list] : space->mTaggedObjects)
        if (&list == mTagResults)
            mTagResults = nullptr;
}

void Menus::ShowResourceList()
{
    if (!mResourceListOpen)
        return;
    if (ImGui::Begin("Resource List Menu", &mResourceListOpen))
    {
        const ResourceManager* resources = ResourceManager::Instance();
        for (int32_t type : kResourceTypes)
            for (const auto& [path, resource] : resources->Resources(type))
                ImGui::TextUnformatted(path.c_str());
        if (ImGui::Button("Close"))
            mResourceListOpen = false;
    }
    ImGui::End();
}
