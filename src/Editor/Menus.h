#pragma once
#include <atomic>
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class GameObject;
class Renderable;
class Space;

// The state the editor's windows share from frame to frame, and the engine-wide switch that says
// whether GL objects may be made right now, with the drawables that wait for the main thread.
class Menus : public IBase, public Singleton<Menus>
{
    VORLUNE_TYPE(Menus, "IBase")
    friend Singleton<Menus>;

public:
    static constexpr int kNameBufferSize = 64;
    static constexpr int kShortBufferSize = 50;

    ~Menus() override;

    // Main thread, once the loading worker has signalled completion: every deferred drawable gets
    // its GL work done, in order, and the list is emptied. The scene's loading loop and the
    // editor's Play both end with it.
    void ConsumeDeferredRenderables();
    // Removes the first entry equal to the drawable (its Shutdown during a load).
    void RemoveDeferredRenderable(Renderable* renderable);

    // Both combo arrays from the editor's name lists; arrays already held are freed first.
    void BuildComboArrays();
    void FreeComboArrays();

    // The results that point at the object (or into the space) are dropped.
    void ForgetObject(const GameObject* object);
    void ForgetSpace(const Space* space);

    // The editor's windows. Those of the menu bar, the object lists, the searches and the
    // archetypes come with their own work and draw nothing yet.
    void ShowMainMenuBar();
    void ShowDebugConsole();
    void ShowSpacesMenu();
    void ShowGameObjectsMenu();
    void ShowSearchByCollisionGroup() {}
    void ShowSearchByArchetype() {}
    void ShowSearchByComponent() {}
    void ShowSearchByTag() {}
    void ShowSearchByUid();
    void ShowArchetypesMenu() {}
    // The picked object's "Game Object Tags Menu" popup while open (true when drawn) and the
    // inspector's "AddComponent" section.
    bool ShowObjectTagsMenu(GameObject* object);
    void ShowAddComponentMenu(GameObject* object);
    // "Resource List Menu": every held resource path by type; drawn while its flag is set.
    void ShowResourceList();

    GameObject* mLoadingObject = nullptr;
    // Written by the Play task on a worker (release), polled by the main thread (acquire).
    std::atomic<bool> mPlayLoadDone{false};
    // Cleared while a level loads on a worker: drawables then put off their GL work.
    bool mGLWorkAllowed = true;
    // Skeleton and text drawables whose mesh waits for the load to finish (not owned).
    std::vector<Renderable*> mDeferredRenderables;

    bool mSearchByCollisionGroupOpen = false;
    bool mSearchByArchetypeOpen = false;
    bool mSearchByComponentOpen = false;
    bool mSearchByTagOpen = false;
    bool mSearchByUidOpen = false;
    bool mArchetypesMenuOpen = false;
    bool mDebugConsoleOpen = false;
    bool mResourceListOpen = false;

    // Name arrays for ImGui combos; their counts are kept beside them.
    char** mComponentNames = nullptr;
    int mComponentNameCount = 0;
    char** mStateMachineNames = nullptr;
    int mStateMachineNameCount = 0;

    char mExportLevelName[kShortBufferSize] = {};
    char mObjectSearchText[kShortBufferSize] = {};
    char mLevelName[kNameBufferSize] = {};
    char mNewSpaceName[kNameBufferSize] = {};
    char mSpaceRename[kNameBufferSize] = {};
    char mSearchedId[kNameBufferSize] = {};
    char mNewObjectTag[kNameBufferSize] = {};
    int mLastComponentChoice = 0;
    std::vector<GameObject*> mCollisionGroupResults;
    std::vector<GameObject*> mArchetypeResults;
    std::vector<GameObject*> mComponentResults;
    std::vector<GameObject*> mUidResults;
    // A space's own list of the objects carrying a tag (not owned).
    std::vector<GameObject*>* mTagResults = nullptr;

private:
    Menus() = default;
};
