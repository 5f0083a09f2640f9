#pragma once
#include <cstddef>
#include <string>
#include <utility>

namespace spine
{
// Looks a file's spelling up in a table of {name, value}; false when it is not there.
template <class T, size_t N>
bool FindByName(const std::pair<const char*, T> (&table)[N], const std::string& name, T& out)
{
    for (const auto& [spelling, value] : table)
        if (name == spelling)
        {
            out = value;
            return true;
        }
    return false;
}
} // namespace spine
