#pragma once
#include "Core/IBase.h"

// Base of the typed properties a property bag holds. Registered only as the properties' parent,
// so it answers with IBase's record itself.
class Serializable : public IBase
{
public:
    ~Serializable() override = default;

protected:
    Serializable() = default;
};
