#pragma once

// The 15-bit generator the gameplay constants are tuned for: values 0 to kMax, like the
// platform the game was first made on (its rand/srand), whatever the C library's range is.
class Random
{
public:
    static constexpr int kMax = 32767;
    static void Seed(unsigned seed);
    static int Next();
};
