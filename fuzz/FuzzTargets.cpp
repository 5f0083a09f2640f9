/*
 * Feeds raw bytes to the game's data readers, one small function per reader, and lists these
 * functions under names so that a caller can pick one. Readers that take text or bytes get the
 * input as a string, while readers that open a path find it written to a file below ./data first.
 * Find looks a name up in the table that All builds, and Prepare has to run before the first entry
 * is called. Scene, settings, resources, dialogues and the collision table are singletons shared
 * by successive inputs, so some entries empty them around a run.
 */
#include "FuzzTargets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Editor/Menus.h"
#include "Engine/Archetype.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Game/UI/DialogSystem.h"
#include "Graphics/ParticleEmitter.h"
#include "Physics/CollisionTable.h"
#include "Platform/Audio/SoundDecoder.h"
#include "Platform/JsonFile.h"
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"
#include "Space/Scene.h"

namespace
{
// Passing the size keeps NUL bytes inside the input; a string made from the pointer alone would
// end at the first one.
std::string Bytes(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The readers that take a path get the input as that file.
void WriteInput(const std::string& path, const uint8_t* data, size_t size)
{
    // An output stream does not create folders, so without this the open would fail and the input
    // would be lost without a sign.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Truncation leaves no tail of a longer earlier input. The stream is a temporary that closes
    // at the end of this statement, so the bytes are in the file before the reader opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
}

void ReadSettings(const uint8_t* data, size_t size)
{
    nlohmann::json j;
    // The result of the parse is not checked here, so the settings also get whatever j holds after
    // a failed one, unlike in ReadDialogues.
    JsonFile::Parse(Bytes(data, size), "./data/Settings.txt", j);
    Settings::Instance()->ReadFileValue(j);
}

void ReadLevel(const uint8_t* data, size_t size)
{
    const std::string path = "./data/Levels/Fuzz.lvl";
    WriteInput(path, data, size);
    Scene* scene = Scene::Instance();
    scene->LoadLevel(path);
    scene->Clear();
    // Emptied along with the scene, so that no space of this input is still listed when the next
    // level loads.
    scene->mSpacesAwaitingLineMesh.clear();
}

void ReadArchetype(const uint8_t* data, size_t size)
{
    const std::string path = "./data/Archetypes/Fuzz.archetype";
    WriteInput(path, data, size);
    // A new object for each input, so nothing read from one file carries over to the next.
    Archetype archetype;
    archetype.Load(path);
}

void ReadMeta(const uint8_t* data, size_t size)
{
    WriteInput("./data/EditorResources.meta", data, size);
    ResourceManager::Instance()->LoadMetaFile();
}

void ReadParticles(const uint8_t* data, size_t size)
{
    const std::string path = "./data/Particles/Fuzz.json";
    WriteInput(path, data, size);
    // One emitter for every input: its pool is large, and a load starts from what the last left.
    static ParticleEmitter* emitter = new ParticleEmitter();
    LoadParticleSystem(emitter, path);
}

// The groups file, a NUL byte, the table file (no NUL: the table is empty). Read, saved and read
// again, the table must be the one first read: what the editor saves is what the game reads back.
void RoundTripCollisionTable(const uint8_t* data, size_t size)
{
    const std::string bytes = Bytes(data, size);
    const size_t split = bytes.find('\0');
    const std::string groups = bytes.substr(0, split);
    // The bytes "A", NUL, "B" give split 1, groups "A" and table "B". Without a NUL, split is npos
    // and split + 1 wraps to 0, which would make the whole input the table as well; hence the
    // test.
    const std::string table = split == std::string::npos ? std::string() : bytes.substr(split + 1);
    WriteInput(CollisionTable::kGroupsPath, reinterpret_cast<const uint8_t*>(groups.data()), groups.size());
    WriteInput(CollisionTable::kTablePath, reinterpret_cast<const uint8_t*>(table.data()), table.size());
    CollisionTable* collision = CollisionTable::Instance();
    // Cleared so that the first read shows this input alone and not groups left by the one before.
    collision->mGroupNames.clear();
    collision->mPolicies.clear();
    collision->Reload();
    // Copies, not references: the originals are cleared before the second read.
    const auto names = collision->mGroupNames;
    const auto policies = collision->mPolicies;
    collision->Save();
    // Without this second clearing, values still in memory could hide something that Save failed
    // to write.
    collision->mGroupNames.clear();
    collision->mPolicies.clear();
    collision->Reload();
    if (collision->mGroupNames != names || collision->mPolicies != policies)
        std::abort();
}

void ReadDialogues(const uint8_t* data, size_t size)
{
    nlohmann::json j;
    if (JsonFile::Parse(Bytes(data, size), "./data/Dialogues/Dialogues.json", j))
        DialogSystem::Instance()->ReadStore(j);
}

// The regions the skeleton's attachments look up; no textures.
const char* const kAtlas = "page.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                           "body\n  rotate: false\n  xy: 0, 0\n  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n"
                           "  index: -1\n";

void ReadSkeleton(const uint8_t* data, size_t size)
{
    // Built once and kept for the whole process, because each reader holds a plain pointer to it.
    static std::unique_ptr<spine::Atlas> atlas = spine::Atlas::readText(kAtlas, "./data", nullptr);
    spine::SkeletonJson reader(atlas.get());
    reader.readSkeletonData(Bytes(data, size));
}

void ReadAtlas(const uint8_t* data, size_t size)
{
    std::string error;
    spine::Atlas::readText(Bytes(data, size), "./data", nullptr, &error);
}

void DecodeSound(const uint8_t* data, size_t size)
{
    DecodedSound out;
    SoundDecoder::DecodeBytes(Bytes(data, size), "fuzz input", out);
}
} // namespace

namespace FuzzTargets
{
const std::vector<Target>& All()
{
    // Two names may share a function: "wav" and "mp3" both run DecodeSound, which is not told
    // which name was used.
    static const std::vector<Target> targets = {
        {"settings", &ReadSettings}, {"level", &ReadLevel},         {"archetype", &ReadArchetype},
        {"meta", &ReadMeta},         {"dialogues", &ReadDialogues}, {"skeleton", &ReadSkeleton},
        {"atlas", &ReadAtlas},       {"wav", &DecodeSound},         {"mp3", &DecodeSound},
        {"particle", &ReadParticles}, {"collision", &RoundTripCollisionTable},
    };
    return targets;
}

Entry Find(const std::string& name)
{
    for (const Target& target : All())
        if (name == target.name)
            return target.run;
    return nullptr;
}

void Prepare()
{
    Factory::Instance()->RegisterAll();
    // No GL context here: whatever the readers make queues its GL work instead.
    Menus::Instance()->mGLWorkAllowed = false;
    Scene::Instance()->mGLWorkAllowed = false;
}
} // namespace FuzzTargets
