#include "Game/Enemies/GasCloud.h"

GasCloud::~GasCloud()
{
    LogicComponent::Shutdown();
}
