#pragma once
#include <functional>
#include <vector>

class IBase;

// Enters object in the global singleton list unless it is null or already there. The list owns it.
// onDelete runs after the object is deleted (the accessors use it to forget their pointer).
void RegisterSingleton(IBase* object, std::function<void()> onDelete = {});
// Deletes every registered object front to back, in registration order, and empties the list.
void DeleteAllSingletons();
// The registered objects in registration order.
std::vector<IBase*> RegisteredSingletons();

// The accessor every system uses: made on first use and, when Registered, entered in the list.
// Use as a base: class Console : public IBase, public Singleton<Console> { friend Singleton; ... };
template <class T, bool Registered = true>
class Singleton
{
public:
    static T* Instance()
    {
        if (!sInstance)
        {
            sInstance = new T();
            if constexpr (Registered)
                RegisterSingleton(sInstance, [] { sInstance = nullptr; });
        }
        return sInstance;
    }
    // True once the accessor has made the object (and it was not deleted since).
    static bool Exists() { return sInstance != nullptr; }

protected:
    inline static T* sInstance = nullptr;
};
