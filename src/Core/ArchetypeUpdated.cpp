/*
 * Copies the source's archetype name at construction; a null source leaves it empty.
 */
#include "Core/ArchetypeUpdated.h"

#include "Core/GameObject.h"

ArchetypeUpdated::ArchetypeUpdated(GameObject* source) : mSource(source)
{
    if (source)
        mArchetypeName = source->GetArchetypeName();
}
