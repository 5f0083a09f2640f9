#pragma once

class IBase;

// Makes one class's objects for the factory; the caller owns what it makes.
class ICreator
{
public:
    virtual ~ICreator() = default;
    virtual IBase* Create() = 0;
};
