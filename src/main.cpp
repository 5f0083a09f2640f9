#include <cstdio>

#include "Core/Singleton.h"
#include "Engine/MainEngine.h"
#include "Platform/InstanceLock.h"

int main(int argc, char** argv)
{
    // One running copy: a second one leaves at once and touches nothing.
    InstanceLock lock("MY_APPLICATION");
    if (lock.GetResult() == InstanceLock::Result::HeldElsewhere)
    {
        // Not a failure (a second click on the icon), but never a silent one.
        std::fprintf(stderr, "Vorlune: another copy is already running; this one leaves\n");
        return 0;
    }
    if (lock.GetResult() == InstanceLock::Result::Failed)
    {
        // Not knowing whether another copy runs is no reason to pretend one does.
        std::fprintf(stderr, "Vorlune: cannot take the single-copy lock %s\n", lock.Error().c_str());
        return 1;
    }
    MainEngine* engine = MainEngine::Instance();
    engine->ReadArguments(argc, argv);
    if (!engine->Initialize())
    {
        // Nothing is saved after a failed start; the systems made so far are only released.
        DeleteAllSingletons();
        return -1;
    }
    engine->Run();
    engine->Shutdown();
    return 0;
}
