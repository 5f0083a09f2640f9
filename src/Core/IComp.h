#pragma once
#include <cstdint>

#include "Core/IBase.h"

class GameObject;

// Base of every component. (Grows into the full component base with events and the factory.)
class IComp : public IBase
{
    VORLUNE_TYPE(IComp, "IBase")

public:
    GameObject* mOwner = nullptr;
    int32_t mCompKey = 0;
};
