#include "Engine/Archetype.h"

#include "Core/GameObject.h"

Archetype::~Archetype()
{
    delete mPrototype;
}
