#pragma once
#include <map>
#include <string>
#include <vector>

// One record of the run-time type registry. Records are never removed and never move.
struct TypeInfo
{
    std::string name;
    TypeInfo* parent = nullptr;
    std::map<std::string, TypeInfo*> children;
};

// Finds or makes the record of name; a given parent is made too when missing. Thread-safe.
TypeInfo* RegisterType(const std::string& name, const char* parentName);

// Looks a record up without making one; null when the name was never registered.
TypeInfo* FindType(const std::string& name);

// Records registered without a parent before anything named them as a parent, in that order.
std::vector<TypeInfo*> RootTypes();

// Registry name of class T. Plain classes answer with their class name; the template classes
// (resources, handlers, properties) give their own names through StaticTypeName.
template <class T>
std::string TypeName()
{
    return T::StaticTypeName();
}

// The type family of a registered class: its name, its record and its GetType.
// ParentName is the registry name of the parent (a string literal) or nullptr.
#define VORLUNE_TYPE(Class, ParentName)                                        \
public:                                                                        \
    static std::string StaticTypeName() { return #Class; }                     \
    static TypeInfo* StaticType() { return RegisterType(#Class, ParentName); } \
    TypeInfo* GetType() const override { return StaticType(); }                \
                                                                               \
private:
