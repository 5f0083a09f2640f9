#pragma once
#include <atomic>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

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

    // The editor's windows.
    void ShowMainMenuBar();
    void ShowDebugConsole();
    void ShowSpacesMenu();
    void ShowGameObjectsMenu();
    void ShowSearchByCollisionGroup();
    void ShowSearchByArchetype();
    void ShowSearchByComponent();
    void ShowSearchByTag();
    void ShowSearchByUid();
    void ShowArchetypesMenu();
    // An archetype path as "Search By Archetype" lists it: without its first "./data/Archetypes/"
    // and its first ".archetype" (a part that is not there stays as it is).
    static std::string ArchetypeLabel(const std::string& path);
    // The picked object's "Game Object Tags Menu" popup while open (true when drawn) and the
    // inspector's "AddComponent" section.
    bool ShowObjectTagsMenu(GameObject* object);
    void ShowAddComponentMenu(GameObject* object);
    // "Resource List Menu": every held resource path by type; drawn while its flag is set.
    void ShowResourceList();

    GameObject* mLoadingObject = nullptr;
    // Written by the Play task on a worker (release), polled by the main thread (acquire).
    std::atomic<bool> mPlayLoadDone{false};
    // The loader's finished flag of Play's task: false while it runs (also when it fails, it ends
    // true), so the loading screen and the input's pauses wait for it.
    std::atomic<bool> mPlayFinished{true};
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
    char mNewCollisionGroup[kNameBufferSize] = {};
    char mNewLevelTag[kNameBufferSize] = {};
    // "Settings": the listed resolution shown (-1: the stored one is not listed), set at its
    // first draw.
    int32_t mResolutionIndex = -1;
    bool mResolutionIndexSet = false;
    // "Editor Camera menu": the values "Set Position" and "Set Rotation" (degrees) apply.
    glm::vec2 mPendingCameraPosition{0.0f, 0.0f};
    float mPendingCameraZ = 20.0f;
    float mPendingCameraRotation = 0.0f;
    std::vector<GameObject*> mCollisionGroupResults;
    std::vector<GameObject*> mArchetypeResults;
    std::vector<GameObject*> mComponentResults;
    std::vector<GameObject*> mUidResults;
    // A space's own list of the objects carrying a tag (not owned).
    std::vector<GameObject*>* mTagResults = nullptr;
    // The space each search window looks in; "SearchByComponent" takes the archetype target at
    // its first draw.
    Space* mTagSearchSpace = nullptr;
    Space* mComponentSearchSpace = nullptr;
    bool mComponentSearchSpaceTaken = false;
    Space* mArchetypeSearchSpace = nullptr;
    Space* mCollisionGroupSearchSpace = nullptr;
    int mSearchComponentChoice = 0;

private:
    Menus() = default;
};
