#pragma once
#include <string>

// The registry names that are not class names: a template class keeps what follows the last blank
// and then the last colon of its spelled name. Stored files and factory keys use these, so every
// template family takes its name from this table.
namespace RegistryNames
{
// MemberFunctionHandler<T, E> is "E>"; Resource<T> is "T>".
inline std::string LastArgument(const char* argument)
{
    std::string registryName = argument;
    registryName += '>';
    return registryName;
}
// Property<string>: its spelled name ends in two closing brackets with a blank between them.
inline constexpr const char* kStringProperty = ">";
} // namespace RegistryNames
