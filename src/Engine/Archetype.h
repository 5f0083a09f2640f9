#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/IBase.h"

// A reusable object template read from an ".archetype" file: one object's JSON.
class Archetype : public IBase
{
    VORLUNE_TYPE(Archetype, "IBase")

public:
    Archetype();
    ~Archetype() override;

    // Reads the file into a fresh prototype. A file that cannot be opened or parsed leaves an
    // empty prototype (JSON null), which builds an object with the defaults of a new one.
    void Load(const std::string& path);
    // Reads the file again into the same prototype.
    void Reload(const std::string& path);

    const nlohmann::json& Prototype() const { return *mPrototype; }

private:
    // The prototype object is built from this by the factory once the object model is in.
    std::unique_ptr<nlohmann::json> mPrototype;
};
