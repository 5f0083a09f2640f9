#pragma once
#include "Core/IBase.h"

// A linked GL program.
class Shader : public IBase
{
    VORLUNE_TYPE(Shader, "IBase")

public:
    Shader() = default;
};
