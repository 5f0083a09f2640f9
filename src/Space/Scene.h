#pragma once
#include <cstdint>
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
template <class T>
class Resource;

// Everything live in the game: the current level's ordered spaces, its tags and the level
// references the deferred switch works with. (Stand-in: the spaces and the names others call.)
class Scene : public IBase, public Singleton<Scene>
{
    VORLUNE_TYPE(Scene, "IBase")
    friend Singleton<Scene>;

public:
    ~Scene() override;

    // Chooses and reads the start level; always true.
    bool Initialize();
    // The deferred level switch, last in every game frame.
    void EndFrame();
    void UpdateSpaces();
    // The per-space start of play: grids, every component's Initialize, the grid fills.
    void InitializeSpaces();
    // Every space shut down and deleted; tags and level references stay.
    void Clear();
    void Shutdown();

    void RequestLevel(const std::string& path);
    void RetryLevel();
    void LoadLevel(const std::string& path);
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
    const std::vector<Space*>& GetSpaces() const { return mSpaces; }
    Space* GetFirstSpace() const { return mSpaces.empty() ? nullptr : mSpaces.front(); }

    GameObject* FindObjectByName(const std::string& objectName) const;
    GameObject* FindObjectById(uint32_t uid) const;
    uint32_t GetHighestId() const;

    void AddTag(const std::string& tag);
    void RemoveTag(const std::string& tag);
    const std::vector<std::string>& GetAllTags() const { return mAllTags; }

    bool mLevelChangeRequested = false;
    bool mGLWorkAllowed = true;
    bool mLoaderFinished = true;
    GameObject* mLoadingObject = nullptr;
    std::vector<Space*> mSpacesAwaitingLineMesh;
    std::vector<TextRenderable*> mTextAwaitingMesh;
    std::vector<uint32_t> mFramebuffersToDelete;
    std::vector<MaskRenderable*> mMasksAwaitingTarget;
    std::vector<Space*> mSpaces;
    std::vector<std::string> mAllTags;
    Resource<Level>* mCurrentLevel = nullptr;
    Resource<Level>* mNextLevel = nullptr;
    Resource<Level>* mLastGameplayLevel = nullptr;

private:
    Scene() = default;
};
