#include "Engine/Worker.h"

#include <chrono>

#include "Engine/Console.h"
#include "Engine/ThreadPool.h"

namespace
{
// A frame's shared passes post their tasks a few hundred microseconds apart or less: a worker
// that looks for the next one this long before it sleeps takes it without a wake-up, which on a
// loaded machine can cost as much as the pass.
constexpr auto kLookBeforeSleep = std::chrono::microseconds(200);
} // namespace

void Worker::WaitBriefly() const
{
    const auto until = std::chrono::steady_clock::now() + kLookBeforeSleep;
    for (uint32_t spin = 1; mPool->mQueued.load(std::memory_order_acquire) == 0; ++spin)
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        if (spin % 64 == 0 && std::chrono::steady_clock::now() >= until)
            return;
    }
}

void Worker::Run()
{
    ThreadPool::tThreadNumber = mNumber;
    for (;;)
    {
        WaitBriefly();
        ThreadPool::Task task;
        {
            std::unique_lock<std::mutex> lock(mPool->mMutex);
            mPool->mTaskAvailable.wait(lock, [this] { return mPool->mStop || !mPool->mTasks.empty(); });
            if (mPool->mStop)
                return;
            task = std::move(mPool->mTasks.front());
            mPool->mTasks.pop_front();
            mPool->mQueued.fetch_sub(1, std::memory_order_relaxed);
        }
        RunTask(task);
    }
}

void Worker::RunTask(const std::function<void()>& task)
{
    // A task deals with its own failures; one that escapes must not end the worker.
    try
    {
        task();
    }
    catch (const std::exception& e)
    {
        Console::Instance()->Print("A pool task failed: %s\n", e.what());
    }
    catch (...)
    {
        Console::Instance()->Print("A pool task failed\n");
    }
}
