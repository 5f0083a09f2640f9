#include "Core/Singleton.h"
#include "Engine/MainEngine.h"
#include "Platform/InstanceLock.h"

int main(int argc, char** argv)
{
    // One running copy: a second one leaves at once and touches nothing.
    InstanceLock lock("MY_APPLICATION");
    if (!lock.Acquired())
        return 0;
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
