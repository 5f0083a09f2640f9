#include "Engine/Console.h"
#include "Engine/Settings.h"
#include "Platform/InstanceLock.h"

int main()
{
    InstanceLock lock("MY_APPLICATION");
    if (!lock.Acquired())
        return 0;
    Settings::Instance()->Load();
    Console::Instance()->Print("Vorlune started\n");
    Settings::Instance()->Save();
    return 0;
}
