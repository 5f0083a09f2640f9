#pragma once
#include <cstdint>
#include <functional>

#include "Core/IBase.h"

class ThreadPool;

// One worker of the pool. Its thread runs Run on its own copy of the record.
class Worker : public IBase
{
    VORLUNE_TYPE(Worker, "IBase")

public:
    explicit Worker(ThreadPool* pool = nullptr, uint32_t number = 0) : mPool(pool), mNumber(number) {}

    // Takes tasks front first and runs them until the pool stops.
    void Run();
    // Looks for a queued task for a moment before the worker sleeps.
    void WaitBriefly() const;
    // Runs one task; an error that escapes it is printed and goes no further.
    static void RunTask(const std::function<void()>& task);

    ThreadPool* mPool = nullptr;
    uint32_t mNumber = 0; // its place in the pool + 1: the main thread is 0
};
