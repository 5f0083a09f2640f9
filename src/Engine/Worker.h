#pragma once
#include "Core/IBase.h"

class ThreadPool;

// One worker of the pool. Its thread runs Run on its own copy of the record.
class Worker : public IBase
{
    VORLUNE_TYPE(Worker, "IBase")

public:
    explicit Worker(ThreadPool* pool = nullptr) : mPool(pool) {}

    // Takes tasks front first and runs them until the pool stops.
    void Run();

    ThreadPool* mPool = nullptr;
};
