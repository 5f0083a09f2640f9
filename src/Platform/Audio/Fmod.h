#pragma once
// The whole audio layer for its callers: the system, sounds and channels.
#include "Platform/Audio/Channel.h"
#include "Platform/Audio/FmodTypes.h"
#include "Platform/Audio/Sound.h"
#include "Platform/Audio/System.h"
