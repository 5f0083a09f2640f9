/*
 * Turns a registry name into a new object: both creation paths run the creator and then Finish,
 * which numbers the object.
 */
#include "Core/Factory.h"

#include "Core/IComp.h"
#include "Engine/Settings.h"

Factory::~Factory() = default;

void Factory::Register(const std::string& key, ICreator* creator)
{
    mCreators[key].reset(creator);
}

bool Factory::HasCreator(const std::string& key) const
{
    auto it = mCreators.find(key);
    return it != mCreators.end() && it->second;
}

IBase* Factory::Create(const std::string& key)
{
    auto it = mCreators.find(key);
    if (it == mCreators.end() || !it->second)
        return nullptr;
    return Finish(it->second->Create(), false);
}

IBase* Factory::CreateTyped(const std::string& key)
{
    // Needs a creator under the key; the header's typed Create registers one first.
    return Finish(mCreators[key]->Create(), true);
}

IBase* Factory::Finish(IBase* object, bool raiseHighest)
{
    object->mUID = mNextUID;
    if (raiseHighest)
    {
        Settings* settings = Settings::Instance();
        if (mNextUID > settings->mHighestUID)
            settings->mHighestUID = mNextUID;
    }
    // Advanced before OnCreate, so an object created inside it gets the next uid: component 7 can
    // create 8.
    ++mNextUID;
    if (auto* component = dynamic_cast<IComp*>(object))
        component->OnCreate();
    return object;
}
