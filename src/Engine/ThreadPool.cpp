/*
 * Starts the workers, queues tasks for them and joins them at the end. mMutex guards the task list
 * and the stop flag, and mTaskAvailable wakes sleeping workers. Start also records the main
 * thread, which DrawLoadingProgress needs in order to draw instead of only yielding.
 */
#include "Engine/ThreadPool.h"

#include <system_error>

#include "Engine/Console.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/Worker.h"

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    // All workers must wake to see the flag, or join would wait forever on a sleeping one. The
    // Worker objects are deleted only after the joins.
    mTaskAvailable.notify_all();
    for (std::thread& t : mThreads)
        if (t.joinable())
            t.join();
    for (Worker* w : mWorkers)
        delete w;
    mWorkers.clear();
}

unsigned ThreadPool::WorkerCountFor(unsigned reported)
{
    // hardware_concurrency may report 0 when the number is unknown.
    return reported == 0 ? 1u : reported;
}

bool ThreadPool::Start(unsigned workerCount)
{
    // Made here on the main thread: their accessors take no lock, and the jobs lock the loader's
    // mutex and print.
    MultithreadedLoader::Instance();
    Console::Instance();
    if (!mThreads.empty())
        return true; // already running
    mMainThreadId = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = false;
    }
    const unsigned n = workerCount ? workerCount : WorkerCountFor(std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i)
    {
        Worker* worker = new Worker(this, i + 1);
        mWorkers.push_back(worker);
        try
        {
            // Each thread runs its own copy of the Worker, made before the thread starts.
            mThreads.emplace_back([copy = *worker]() mutable { copy.Run(); });
        }
        catch (const std::system_error& e)
        {
            Console::Instance()->Print("Could not start a worker thread: %s\n", e.what());
            // Threads already started keep running until the destructor joins them.
            return false;
        }
    }
    return true;
}

void ThreadPool::PostTask(Task task)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mTasks.push_back(std::move(task));
        // The count changes under the same lock as the list, so the two agree whenever the mutex
        // is free.
        mQueued.fetch_add(1, std::memory_order_release);
    }
    mTaskAvailable.notify_one();
}

bool ThreadPool::IsStopping()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mStop;
}

int ThreadPool::ProgressBarWidth(int32_t loaded, int32_t total)
{
    if (total <= 0)
        return kProgressBoxWidth;
    // With 3 of 4 jobs finished this is 1 - 1/4 = 0.75, a width of 375 pixels. A total of 0 was
    // answered above with the full 500, avoiding the division.
    const float fraction = 1.0f - static_cast<float>(total - loaded) / static_cast<float>(total);
    return static_cast<int>(fraction * static_cast<float>(kProgressBoxWidth));
}

void ThreadPool::DrawLoadingProgress()
{
    const bool draw = IsMainThread();
    for (;;)
    {
        // The finished count is read first, so a job posted between the two reads raises only the
        // total and keeps the loop waiting.
        const int32_t loaded = mLoadedCount.load(std::memory_order_acquire);
        const int32_t total = mLoadTotal.load(std::memory_order_acquire);
        if (loaded >= total)
            return;
        if (draw && mProgressDrawer)
            mProgressDrawer(loaded, total); // Window::DrawProgressBar(loaded, total): box and bar of 500 by 120
        else
            std::this_thread::yield();
    }
}
