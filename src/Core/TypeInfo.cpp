/*
 * Keeps one record per type name in a process-wide registry and links the records into a tree.
 * Types may register in any order: a parent that is named first gets a bare record, which its own
 * registration later completes. The public functions take the registry's lock themselves, while
 * FindOrMake relies on its caller to hold it.
 */
#include "Core/TypeInfo.h"

#include <memory>
#include <mutex>

namespace
{
struct Registry
{
    std::mutex lock; // workers and the main thread both call GetType while a level loads
    std::map<std::string, std::unique_ptr<TypeInfo>> records;
    std::vector<TypeInfo*> roots;
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry; // outlives every static object that asks for a type
    return *registry;
}

TypeInfo* FindOrMake(Registry& registry, const std::string& name, bool& existed)
{
    auto& slot = registry.records[name];
    existed = slot != nullptr;
    if (!slot)
        slot = std::make_unique<TypeInfo>();
    slot->name = name;
    return slot.get();
}
} // namespace

TypeInfo* RegisterType(const std::string& name, const char* parentName)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    bool existed = false;
    TypeInfo* record = FindOrMake(registry, name, existed);
    if (parentName)
    {
        bool parentExisted = false;
        TypeInfo* parent = FindOrMake(registry, parentName, parentExisted);
        record->parent = parent;
        parent->children[name] = record;
    }
    else if (!existed)
    {
        // GetType registers the type again on each call, so without the check for an existing
        // record a root would be listed repeatedly.
        registry.roots.push_back(record);
    }
    return record;
}

TypeInfo* FindType(const std::string& name)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto it = registry.records.find(name);
    return it == registry.records.end() ? nullptr : it->second.get();
}

std::vector<TypeInfo*> RootTypes()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.roots;
}
