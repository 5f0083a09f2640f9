#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Core/IBase.h"
#include "Core/Singleton.h"
#include "Core/TCreator.h"

// Makes any registered class by its registry name, or any class by type, giving every object the
// next uid. Main thread, or the one loading worker (no lock).
class Factory : public IBase, public Singleton<Factory>
{
    VORLUNE_TYPE(Factory, "IBase")
    friend Singleton<Factory>;

public:
    ~Factory() override;

    // Takes ownership; a creator already under the name is destroyed and replaced.
    void Register(const std::string& key, ICreator* creator);
    // Every class that files name, in the start-up order. The table is src/FactoryTable.cpp, above
    // every subsystem it names.
    void RegisterAll();
    bool HasCreator(const std::string& key) const;

    // Null for a name without a creator (no uid used). Leaves the settings' highest uid alone.
    IBase* Create(const std::string& key);

    // Never null; registers T's creator on first use and raises the settings' highest uid.
    template <class T>
    T* Create()
    {
        const std::string key = T::StaticType()->name;
        if (!HasCreator(key))
            Register(key, new TCreator<T>());
        return static_cast<T*>(CreateTyped(key));
    }

    uint32_t mNextUID = 0;
    std::map<std::string, std::unique_ptr<ICreator>> mCreators;

private:
    Factory() = default;
    IBase* CreateTyped(const std::string& key);
    template <class T>
    void Add()
    {
        Register(T::StaticType()->name, new TCreator<T>());
    }
    // Gives the uid and, for a component, runs OnCreate.
    IBase* Finish(IBase* object, bool raiseHighest);
};
