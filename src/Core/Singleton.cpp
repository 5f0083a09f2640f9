/*
 * Keeps the registered singletons in one list whose order is both registration and deletion order.
 * A null or already listed object is turned away, so no pointer is listed twice.
 */
#include "Core/Singleton.h"

#include <algorithm>

#include "Core/IBase.h"

namespace
{
struct Entry
{
    IBase* object;
    std::function<void()> onDelete;
};

std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}
} // namespace

void RegisterSingleton(IBase* object, std::function<void()> onDelete)
{
    if (!object)
        return;
    auto& entries = Entries();
    if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.object == object; }))
        return;
    entries.push_back({object, std::move(onDelete)});
}

void DeleteAllSingletons()
{
    // A destructor may still ask for another system; take the list first so that stays safe.
    std::vector<Entry> entries;
    // An object registered while the loop runs goes into the now empty global list, so it cannot
    // disturb the iteration.
    entries.swap(Entries());
    for (Entry& e : entries)
    {
        delete e.object;
        if (e.onDelete)
            e.onDelete();
    }
}

std::vector<IBase*> RegisteredSingletons()
{
    std::vector<IBase*> out;
    for (const Entry& e : Entries())
        out.push_back(e.object);
    return out;
}
