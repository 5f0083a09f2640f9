#include "Engine/Archetype.h"

#include <nlohmann/json.hpp>

#include "Platform/JsonFile.h"

namespace
{
nlohmann::json ReadPrototype(const std::string& path)
{
    nlohmann::json doc;
    if (!JsonFile::Read(path, doc))
        doc = nullptr;
    return doc;
}
} // namespace

Archetype::Archetype() : mPrototype(std::make_unique<nlohmann::json>())
{
    name = "Archetype";
}

Archetype::~Archetype() = default;

void Archetype::Load(const std::string& path)
{
    mPrototype = std::make_unique<nlohmann::json>(ReadPrototype(path));
    // The prototype GameObject is made here (Factory::Create<GameObject>, FromJson, unsubscribed
    // from ArchetypeUpdated) once the object model is in.
}

void Archetype::Reload(const std::string& path)
{
    *mPrototype = ReadPrototype(path);
    // The prototype GameObject is shut down and reads the document again here.
}
