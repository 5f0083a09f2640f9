/*
 * Steps one linear congruential state shared by all threads; a failed exchange reloads prev, so
 * concurrent calls each take their own step.
 */
#include "Platform/Random.h"

#include <atomic>

namespace
{
std::atomic<unsigned> gState{1};
}

void Random::Seed(unsigned seed)
{
    gState.store(seed, std::memory_order_relaxed);
}

int Random::Next()
{
    unsigned prev = gState.load(std::memory_order_relaxed);
    unsigned next;
    do
        next = prev * 214013u + 2531011u;
    while (!gState.compare_exchange_weak(prev, next, std::memory_order_relaxed));
    // From seed 1 the state becomes 2745024, which gives 41.
    return static_cast<int>((next >> 16) & 0x7FFFu);
}
