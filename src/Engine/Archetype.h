#pragma once
#include "Core/IBase.h"

class GameObject;

// An archetype record: the prototype object its instances are copied from (owned).
class Archetype : public IBase
{
    VORLUNE_TYPE(Archetype, "IBase")

public:
    Archetype() = default;
    ~Archetype() override;

    GameObject* mPrototype = nullptr;
};
