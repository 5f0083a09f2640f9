#pragma once
#include "Core/IBase.h"

// Vertex and index storage with its GL buffers.
class Mesh : public IBase
{
    VORLUNE_TYPE(Mesh, "IBase")

public:
    Mesh() = default;
};
