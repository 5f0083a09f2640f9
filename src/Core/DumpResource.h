#pragma once
#include <string>
#include <vector>

#include "Core/Event.h"

// Asks components to name the resource paths they use.
class DumpResource : public Event
{
public:
    static constexpr const char* kKindName = "DumpResource";

    std::vector<std::string> mPaths;
};
