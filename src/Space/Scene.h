#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class GameObject;
class Level;
class MaskRenderable;
class Space;
class TextRenderable;
class Mesh;
template <class T>
class Resource;

// Everything live in the game: the current level's ordered spaces, its tags and the level
// references the deferred switch works with. Level files are one JSON object: the scene's own
// "enabled", "mUID" and "name", "spaces" and "AllTags" (the last two only when not empty).
class Scene : public IBase, public Singleton<Scene>
{
    VORLUNE_TYPE(Scene, "IBase")
    friend Singleton<Scene>;

public:
    static constexpr const char* kLevelFolder = "./data/Levels/";
    static constexpr const char* kLevelExtension = ".lvl";
    static constexpr const char* kMainMenuLevel = "./data/Levels/MainMenu.lvl";
    static constexpr const char* kDefaultLevel = "./data/Levels/Default.lvl";
    static constexpr const char* kLoadingArchetype = "./data/Archetypes/TavikLoading.archetype";
    static constexpr const char* kLoadingAnimation = "Tavik_Hoverboard/Tavik_Hoverboard_Idle";
    // Seconds the loading figure's animation advances per loading frame.
    static constexpr float kLoadingStep = 0.008f;

    // Leaves the spaces still held: in game mode they end with the process.
    ~Scene() override;

    // Chooses and reads the start level; always true.
    bool Initialize();
    // The deferred level switch, last in every game frame.
    void EndFrame();
    // The loading screen until the level-load task has finished, then the GL work it put off.
    void RunLoadingScreen();
    // Around a load on a worker (a switch or the editor's Play): GL work is put off, the queues
    // of the last load emptied; then the queued deletions and mask targets are done, GL allowed.
    void HoldGLWork();
    void FinishHeldGLWork();
    void UpdateSpaces();
    // The per-space start of play: grids, every component's Initialize, the grid fills.
    void InitializeSpaces();
    // Every space shut down and deleted; tags and level references stay.
    void Clear();
    void Shutdown();

    // Makes the level the next one when its file opens; the caller raises mLevelChangeRequested.
    void RequestLevel(const std::string& path);
    void RetryLevel();
    // Replaces the spaces with the level's. False, with the scene as it was, when the file cannot
    // be opened or is not a valid level (one console line names it).
    bool LoadLevel(const std::string& path);
    void ReloadLevel();
    void CreateLevel(const std::string& levelName);
    void SaveLevel();
    std::string GetCurrentLevelPath() const;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;

    Space* GetOrCreateSpace(const std::string& spaceName);
    Space* GetMainSpace();
    Space* FindSpace(const std::string& spaceName) const;
    void DeleteSpace(const std::string& spaceName);
    // That very space is deleted at the frame's end (its systems and the editor may still hold it).
    void RequestSpaceDeletion(Space* space);
    // The frame's end, after the render: the requested spaces go (the forget hook runs first).
    void DeleteRequestedSpaces();
    const std::vector<Space*>& GetSpaces() const { return mSpaces; }
    Space* GetFirstSpace() const { return mSpaces.empty() ? nullptr : mSpaces.front(); }

    GameObject* FindObjectByName(const std::string& objectName) const;
    GameObject* FindObjectById(uint32_t uid) const;
    uint32_t GetHighestId() const;

    void AddTag(const std::string& tag);
    void RemoveTag(const std::string& tag);
    const std::vector<std::string>& GetAllTags() const { return mAllTags; }

    // The level switch state (main thread, or the loading worker while loader finished is false).
    bool mLevelChangeRequested = false;
    bool mGLWorkAllowed = true;
    // The hand-over of a threaded load: stored with release order by the task, read with acquire.
    std::atomic<bool> mLoaderFinished{true};
    // Whether the last switch's load put a level into play (written by the task before it finishes).
    bool mLastLoadSucceeded = true;
    // Loading-screen frames drawn by the last switch (read by other threads while it runs).
    std::atomic<uint32_t> mLoadingFrames{0};
    GameObject* mLoadingObject = nullptr;
    std::vector<Space*> mSpacesAwaitingLineMesh;
    std::vector<TextRenderable*> mTextAwaitingMesh;
    std::vector<uint32_t> mFramebuffersToDelete;
    // The colour textures of those framebuffers.
    std::vector<uint32_t> mTexturesToDelete;
    std::vector<MaskRenderable*> mMasksAwaitingTarget;
    // Own meshes of drawables destroyed while GL work was put off; deleted by the loading loop.
    std::vector<Mesh*> mMeshesToDelete;
    // Vertex buffers of particle emitters destroyed while GL work was put off.
    std::vector<uint32_t> mBuffersToDelete;
    std::vector<Space*> mSpaces;
    std::vector<Space*> mSpacesToDelete;
    std::vector<std::string> mAllTags;
    Resource<Level>* mCurrentLevel = nullptr;
    Resource<Level>* mNextLevel = nullptr;
    Resource<Level>* mLastGameplayLevel = nullptr;

private:
    Scene() = default;

    // The level whose file the spaces were last read from; a failed switch goes on in it.
    Resource<Level>* mLevelInPlay = nullptr;

    // Replaces the spaces with the level file's; the old ones go once the new ones are read.
    // startWithMain: "Main" is made first. On any fault of the file the scene keeps exactly what
    // it had and false is answered.
    bool ReadLevelFile(const std::string& path, bool startWithMain);
    // Shuts down, deletes and forgets the spaces (also in the deferred lists).
    void DeleteSpaces(std::vector<Space*>& spaces);
    // What is wrong with a document that failed to read: the full check's finding, otherwise
    // the given text.
    std::string CheckedProblem(const nlohmann::json& doc, const std::string& otherwise);

    // The level in play while a file is read: its spaces out of the scene, and what a read
    // changes besides them. PutBack deletes what was read and restores it all; Drop deletes it.
    class LevelAside
    {
    public:
        explicit LevelAside(Scene& scene);
        ~LevelAside();
        LevelAside(const LevelAside&) = delete;
        LevelAside& operator=(const LevelAside&) = delete;
        void PutBack();
        void Drop();

    private:
        Scene& mScene;
        std::vector<Space*> mSpaces;
        std::string mName;
        bool mEnabled;
        uint32_t mUID;
        std::vector<std::string> mTags;
        uint32_t mNextUID;
        std::map<std::string, int32_t> mComponentKeys;
        int32_t mNextComponentKey;
        size_t mLines, mTexts, mMasks, mFramebuffers, mDeferred;
        bool mDone = false;
    };
    void MakeLoadingObject();
};

// Every space of the range whose tag map holds the tag: its objects drop the tag and the entry goes.
void RemoveTagFromSpaces(const std::vector<Space*>& spaces, const std::string& tag);
// Makes every singleton a level load reaches from either thread (they are made without a lock).
void MakeLoadSingletons();
// Level paths that count as gameplay levels for RetryLevel (exact bytes).
bool IsGameplayLevel(const std::string& path);
