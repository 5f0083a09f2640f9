#pragma once
#include <string>
#include <typeinfo>

// The key of an event kind: the full name of the event's most-derived class. Only equality matters.
inline std::string EventKey(const std::type_info& type)
{
    return type.name();
}

template <class E>
std::string EventKeyOf()
{
    return EventKey(typeid(E));
}
