#include "Engine/Worker.h"

#include "Engine/Console.h"
#include "Engine/ThreadPool.h"

void Worker::Run()
{
    for (;;)
    {
        ThreadPool::Task task;
        {
            std::unique_lock<std::mutex> lock(mPool->mMutex);
            mPool->mTaskAvailable.wait(lock, [this] { return mPool->mStop || !mPool->mTasks.empty(); });
            if (mPool->mStop)
                return;
            task = std::move(mPool->mTasks.front());
            mPool->mTasks.pop_front();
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
