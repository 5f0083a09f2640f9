#include "Core/Singleton.h"
#include "Engine/MainEngine.h"
#include "Platform/InstanceLock.h"

int main()
{
    // One running copy: a second one leaves at once and touches nothing.
    InstanceLock lock("MY_APPLICATION");
    if (!lock.Acquired())
        return 0;
    MainEngine* engine = MainEngine::Instance();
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
