#pragma once
#include "Core/ICreator.h"

// The creator of class T: default construction and nothing more.
template <class T>
class TCreator : public ICreator
{
public:
    IBase* Create() override { return new T(); }
};
