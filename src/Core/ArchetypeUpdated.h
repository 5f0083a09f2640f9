#pragma once
#include <string>

#include "Core/Event.h"

class GameObject;

// An archetype was saved again; its instances re-make themselves from the source prototype.
class ArchetypeUpdated : public Event
{
public:
    static constexpr const char* kKindName = "ArchetypeUpdated";

    ArchetypeUpdated() = default;
    // Takes the prototype's archetype name; the prototype is not owned.
    explicit ArchetypeUpdated(GameObject* source);

    GameObject* GetSource() const { return mSource; }
    std::string GetArchetypeName() const { return mArchetypeName; }

private:
    std::string mArchetypeName;
    GameObject* mSource = nullptr;
};
