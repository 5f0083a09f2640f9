/*
 * Turns file paths into shared resources: the text after the last dot picks a type, the type picks
 * an importer, and the result is held by type and path until the manager is destroyed. Start-up
 * sends the saved resource list through the same Load that later callers use. In a fast start
 * decoded images collect in mPendingTextures under the loader mutex, and the main thread turns
 * them into textures once the jobs are done. The path lists grow as new paths are registered and
 * are what WriteMetaFile saves.
 */
#include "Engine/ResourceManager.h"

#include <cstdio>

#include "Engine/Archetype.h"
#include "Engine/ArchetypeImporter.h"
#include "Engine/IResource.h"
#include "Engine/LevelImporter.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/NotFoundImporter.h"
#include "Engine/Resource.h"
#include "Engine/Settings.h"
#include "Engine/SoundImporter.h"
#include "Engine/SpineImporter.h"
#include "Engine/TextureImporter.h"
#include "Engine/ThreadPool.h"
#include "Graphics/Texture.h"
#include "Platform/FileSystem.h"

int32_t GetResourceType(const std::string& path)
{
    // The last dot counts wherever it stands: "a.b.png" gives "png", while "./data/readme" gives
    // "/data/readme" and so ends as unknown. Case matters too: "PNG" is unknown.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return kUnknownResource;
    const std::string ext = path.substr(dot + 1);
    if (ext == "png" || ext == "jpg")
        return kTextureResource;
    if (ext == "wav" || ext == "mp3")
        return kSoundResource;
    if (ext == "lvl")
        return kLevelResource;
    if (ext == "anim")
        return kSpineResource;
    if (ext == "archetype")
        return kArchetypeResource;
    return kUnknownResource;
}

namespace
{
// The manager's own messages go to standard output, not to the console's lines and log.
void StdoutLine(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

// Spine and archetype files do not count: a list of two png, one wav and one anim gives 3.
bool CountsAsStartupJob(int32_t type)
{
    return type == kTextureResource || type == kSoundResource || type == kLevelResource;
}
} // namespace

ResourceManager::ResourceManager()
{
    // Made here rather than in Initialize so a Load before start-up finds its importer.
    mImporters[kTextureResource] = std::make_unique<TextureImporter>(kDefaultTexture);
    mImporters[kSoundResource] = std::make_unique<SoundImporter>(kDefaultSound);
    mImporters[kLevelResource] = std::make_unique<LevelImporter>(kDefaultLevel);
    mImporters[kSpineResource] = std::make_unique<SpineImporter>();
    mImporters[kArchetypeResource] = std::make_unique<ArchetypeImporter>();
    mImporters[kUnknownResource] = std::make_unique<NotFoundImporter>();
}

ResourceManager::~ResourceManager()
{
    // Set before the first delete, so IsTearingDown already answers true while the resources'
    // destructors run.
    mTearingDown = true;
    for (auto& [type, byPath] : mResources)
        for (auto& [path, resource] : byPath)
            delete resource;
    mResources.clear();
    for (IResource* resource : mUnregistered)
        delete resource;
    for (PendingTexture& pending : mPendingTextures)
        TextureImporter::FreePixels(pending.pixels);
}

bool ResourceManager::IsFastStart() const
{
    // Without workers the posted jobs would never run and the wait would never end.
    return mStartingUp && Settings::Instance()->mFastLoad && ThreadPool::Exists() &&
           ThreadPool::Instance()->WorkerCount() > 0;
}

IResourceImporter* ResourceManager::GetImporter(int32_t type) const
{
    // The fallback relies on the constructor having entered kUnknownResource; without that entry
    // the dereference at the end would be invalid.
    auto it = mImporters.find(type);
    if (it == mImporters.end())
        it = mImporters.find(kUnknownResource);
    return it->second.get();
}

IResource* ResourceManager::Load(const std::string& path)
{
    const int32_t type = GetResourceType(path);
    IResourceImporter* importer = GetImporter(type);
    // A held path goes to the importer's Reload and is not registered again, so its map entry
    // stays as it is.
    if (Find(path))
        return importer->Reload(path);
    IResource* resource = importer->Import(path);
    // Returning before Register keeps the failed path out of the map and the lists, so a later
    // Load of it tries Import again.
    if (!resource)
        return importer->GetDefault();
    Register(resource, type, path);
    return resource;
}

IResource* ResourceManager::Find(const std::string& path) const
{
    // The type is worked out from the path, so a resource registered under a type other than the
    // one GetResourceType gives would not be found.
    auto byType = mResources.find(GetResourceType(path));
    if (byType == mResources.end())
        return nullptr;
    auto it = byType->second.find(path);
    return it == byType->second.end() ? nullptr : it->second;
}

Resource<Texture>* ResourceManager::GetTexture(const std::string& path) const
{
    return FindResource<Texture>(path);
}

const std::map<std::string, IResource*>& ResourceManager::Resources(int32_t type) const
{
    // The caller gets a reference, so the empty answer has to outlive the call; an ordinary local
    // map would dangle.
    static const std::map<std::string, IResource*> none;
    auto it = mResources.find(type);
    return it == mResources.end() ? none : it->second;
}

void ResourceManager::ListPath(int32_t type, const std::string& path)
{
    std::vector<std::string>& list = mPathLists[type];
    if (std::find(list.begin(), list.end(), path) == list.end())
        list.push_back(path);
}

void ResourceManager::Register(IResource* resource, int32_t type, const std::string& path)
{
    mResources[type].emplace(path, resource);
    ListPath(type, path);
}

void ResourceManager::AddArchetypePath(const std::string& path)
{
    if (std::find(mArchetypePaths.begin(), mArchetypePaths.end(), path) == mArchetypePaths.end())
        mArchetypePaths.push_back(path);
}

bool ResourceManager::SaveArchetype(GameObject* object)
{
    return SaveObjectAsArchetype(object);
}

void ResourceManager::AddUsedResource(const std::string& path)
{
    if (std::find(mUsedResources.begin(), mUsedResources.end(), path) == mUsedResources.end())
        mUsedResources.push_back(path);
}

void ResourceManager::KeepUnregistered(IResource* resource)
{
    // Unlike the path lists this has no duplicate check: a pointer handed in twice, or registered
    // as well, would be deleted twice by the destructor.
    mUnregistered.push_back(resource);
}

bool ResourceManager::ReadMetaLines(std::vector<std::string>& lines)
{
    if (!FileSystem::ReadLines(kMetaPath, lines))
        return false;
    for (std::string& line : lines)
        line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
    return true;
}

int32_t ResourceManager::CountMetaEntries() const
{
    std::vector<std::string> lines;
    if (!ReadMetaLines(lines))
        return 0;
    return static_cast<int32_t>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return CountsAsStartupJob(GetResourceType(l)); }));
}

void ResourceManager::LoadMetaFile()
{
    std::vector<std::string> lines;
    if (!ReadMetaLines(lines))
    {
        StdoutLine("Could not open the meta file\n");
        Load(kDefaultLevel);
        Load(kDefaultTexture);
        Load(kDefaultSound);
        return;
    }
    for (const std::string& line : lines)
    {
        // Unreadable files are skipped before Load, so they do not enter the path lists and the
        // next saved list drops them. A repeated line whose path is already held becomes a reload.
        if (line.empty() || !FileSystem::CanRead(line))
            continue;
        Load(line);
    }
}

bool ResourceManager::WriteMetaFile(const std::string& path) const
{
    std::string text;
    // The map is ordered by type key, so textures come first, then sounds, then levels, with each
    // type in order of first registration.
    for (const auto& [type, list] : mPathLists)
        for (const std::string& p : list)
            text += p + "\n";
    // The list's own message is the one line of a failed write.
    std::string reason;
    if (!FileSystem::WriteFileAtomic(path, text, &reason))
    {
        StdoutLine("Could not open the meta file\n");
        return false;
    }
    return true;
}

void ResourceManager::AddPendingTexture(const std::string& path, const DecodedImage& image)
{
    std::lock_guard<std::mutex> lock(MultithreadedLoader::Instance()->mLoadMutex);
    // Only the pixel pointer is stored, not a copy of the image. The record owns it from here
    // until CreatePendingTextures or the destructor frees it.
    mPendingTextures.push_back({path, image.width, image.height, image.pixels});
}

void ResourceManager::CreatePendingTextures()
{
    // The jobs have all finished (the progress wait saw every one count itself), so the list is
    // no longer shared.
    std::vector<PendingTexture> pending;
    // The swap leaves the member empty, so the destructor cannot free the same pixels a second
    // time.
    pending.swap(mPendingTextures);
    for (PendingTexture& record : pending)
    {
        Resource<Texture>* resource = GetTexture(record.path);
        if (resource && record.pixels && record.width > 0 && record.height > 0)
        {
            // Filled in place: whatever took the record at import keeps a valid texture.
            if (!resource->Get())
                resource->Set(new Texture(record.path));
            TextureImporter::Upload(*resource->Get(), {record.pixels, record.width, record.height});
        }
        TextureImporter::FreePixels(record.pixels);
    }
}

bool ResourceManager::Initialize()
{
    MultithreadedLoader::Instance(); // made here, on the main thread, before any job can lock it
    mStartingUp = true;
    // Decided once, before the list is loaded; a start without posted jobs skips both the wait and
    // the texture step.
    const bool fast = IsFastStart();
    LoadMetaFile();
    if (fast)
    {
        ThreadPool::Instance()->DrawLoadingProgress();
        CreatePendingTextures();
    }
    mStartingUp = false;
    return true;
}
