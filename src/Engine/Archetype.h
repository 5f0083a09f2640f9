#pragma once
#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Core/IBase.h"

class GameObject;
class Space;

// A reusable object template read from an ".archetype" file. The prototype belongs to no space and
// never answers ArchetypeUpdated; instances are copies of it.
class Archetype : public IBase
{
    VORLUNE_TYPE(Archetype, "IBase")

public:
    static constexpr const char* kFolder = "./data/Archetypes/";
    static constexpr const char* kExtension = ".archetype";

    Archetype();
    ~Archetype() override;

    // Replaces the prototype with a new object read from the file. A file that cannot be opened or
    // parsed leaves an empty document (JSON null): the prototype keeps a new object's defaults.
    void Load(const std::string& path);
    // Reads the file again into the same prototype.
    void Reload(const std::string& path);

    // The document the prototype was last read from.
    const nlohmann::json& Prototype() const { return *mDocument; }
    GameObject* GetPrototype() const { return mPrototype; }
    // Whether the last Load or Reload could open its file, and whether that file was JSON.
    bool WasFileFound() const { return mFileFound; }
    bool WasDocumentRead() const { return mDocumentRead; }

    // "./data/Archetypes/" + name + ".archetype".
    static std::string PathFor(const std::string& archetypeName);
    // A name that becomes a file name must stay inside its folder: no "/", "\", ".." or NUL, not
    // empty. Prints one console line naming what is refused.
    static bool IsSafeFileName(const std::string& fileName, const char* what);

private:
    // Reads the document; a failed read gives null and the reason stays with the prototype's
    // defaults. A wrongly typed key stops the read there and is reported.
    void ReadInto(GameObject* object, const std::string& path);

    GameObject* mPrototype = nullptr;
    bool mFileFound = false;
    bool mDocumentRead = false;
    std::unique_ptr<nlohmann::json> mDocument;
};

// Shuts down and deletes an object that belongs to no space (a prototype, a loading object);
// null afterwards.
void DestroyDetachedObject(GameObject*& object);

// A copy of the held archetype at a world position, added to the space and initialised, not saved
// with the level. Null when the archetype is not held (nothing is loaded).
GameObject* InstantiateArchetype(const std::string& archetypeName, Space* space, const glm::vec3& position);
// A copy of the archetype, loaded or reloaded from its file first, added to the space and
// initialised; saved with the level like any other object. Null when the file cannot be read as
// JSON; a missing file prints "Could no find <name>.archetype".
GameObject* LoadAndInstantiateArchetype(const std::string& archetypeName, Space* space);
// Writes the object as the archetype named after it. A new archetype is imported; an existing one
// is re-read and its live instances copy the new prototype. False when nothing was written.
bool SaveObjectAsArchetype(GameObject* object);
