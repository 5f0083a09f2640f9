#include "Editor/Changer.h"

void Changer::Record(GameObject* object, int /*action*/)
{
    if (object)
        ++mCounter;
}
