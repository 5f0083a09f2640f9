#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class GameObject;
class IResource;
class IResourceImporter;
class Texture;
template <class T>
class Resource;
struct DecodedImage;

// Resource type keys, decided by the text after the last "." of a path (compared exactly).
enum ResourceType : int32_t
{
    kTextureResource = 0,   // "png", "jpg"
    kSoundResource = 1,     // "wav", "mp3"
    kLevelResource = 2,     // "lvl"
    kSpineResource = 3,     // "anim"
    kArchetypeResource = 4, // "archetype"
    kUnknownResource = 5,   // anything else, also no "." at all
};

int32_t GetResourceType(const std::string& path);

// One decoded image of the fast start waiting for its GL texture.
struct PendingTexture
{
    std::string path;
    int32_t width = 0;
    int32_t height = 0;
    unsigned char* pixels = nullptr; // bottom row first; null when the file did not decode
};

// The registry of every file loaded as a resource, by path exactly as spelled. Resources live
// until the program ends and are shared by pointer. Keeps per type the list of registered paths,
// which is "./data/EditorResources.meta" between runs.
class ResourceManager : public IBase, public Singleton<ResourceManager>
{
    VORLUNE_TYPE(ResourceManager, "IBase")
    friend Singleton<ResourceManager>;

public:
    static constexpr const char* kMetaPath = "./data/EditorResources.meta";
    static constexpr const char* kDefaultTexture = "./data/Textures/bakugo.png";
    static constexpr const char* kDefaultSound = "./data/Sounds/short_sound.mp3";
    static constexpr const char* kDefaultLevel = "./data/Levels/Default.lvl";

    // Frees the tables and the resources' memory. GL objects are left to the context, which is
    // gone by then, so no importer's Unload runs.
    ~ResourceManager() override;

    // Loads the resource list (on the pool with "fast_load", behind the progress bar, then the
    // GL textures on this thread). Always true. Main thread, once, after the pool has started.
    bool Initialize();

    // Loads the path, or reloads it in place when held. A failed import is answered with the
    // importer's default, which is not registered under the failed path. Null for unknown types.
    IResource* Load(const std::string& path);
    // The resource held under the path, or null. Never loads.
    IResource* Find(const std::string& path) const;
    Resource<Texture>* GetTexture(const std::string& path) const;
    // Keys 0 to 4 give their importer (unknown ones the not-found importer), others not-found.
    IResourceImporter* GetImporter(int32_t type) const;
    // Enters resource under path unless held, and lists the path unless listed.
    void Register(IResource* resource, int32_t type, const std::string& path);
    void AddArchetypePath(const std::string& path);
    // Writes the object as the archetype named after it ("Save To Archetype").
    bool SaveArchetype(GameObject* object);
    void AddUsedResource(const std::string& path);

    void LoadMetaFile();
    bool WriteMetaFile(const std::string& path) const;
    bool SaveMetaFile() const { return WriteMetaFile(kMetaPath); }
    // Lines of the resource list of type texture, sound or level (0 without the file).
    int32_t CountMetaEntries() const;
    // GL textures for the images decoded in the fast start. GL thread only.
    void CreatePendingTextures();

    // Fast-start jobs hand their image over here (any thread; takes the loader mutex).
    void AddPendingTexture(const std::string& path, const DecodedImage& image);
    // Owns a resource that is never registered (default levels), so it is freed at the end.
    void KeepUnregistered(IResource* resource);

    // True while Initialize runs with "fast_load" on and the pool has workers: importers post
    // their work to the pool.
    bool IsFastStart() const;
    bool IsStartingUp() const { return mStartingUp; }
    bool IsTearingDown() const { return mTearingDown; }

    const std::map<int32_t, std::vector<std::string>>& PathLists() const { return mPathLists; }
    const std::map<std::string, IResource*>& Resources(int32_t type) const;
    const std::vector<std::string>& ArchetypePaths() const { return mArchetypePaths; }
    const std::vector<std::string>& UsedResources() const { return mUsedResources; }

private:
    ResourceManager();
    // The meta file's lines without carriage returns and NUL bytes; false when it cannot be read.
    static bool ReadMetaLines(std::vector<std::string>& lines);
    void ListPath(int32_t type, const std::string& path);

    std::map<int32_t, std::vector<std::string>> mPathLists;
    std::unordered_map<int32_t, std::unique_ptr<IResourceImporter>> mImporters;
    std::unordered_map<int32_t, std::map<std::string, IResource*>> mResources;
    std::vector<std::string> mArchetypePaths;
    std::vector<std::string> mUsedResources;
    std::vector<PendingTexture> mPendingTextures;
    std::vector<IResource*> mUnregistered;
    bool mStartingUp = true;
    bool mTearingDown = false;
};
