#include "Engine/MultithreadedLoader.h"

#include "Engine/ThreadPool.h"
#include "Engine/Worker.h"

void MultithreadedLoader::BeginJob()
{
    std::lock_guard<std::mutex> lock(mLoadMutex);
    ++mPendingJobs;
}

void MultithreadedLoader::FinishJob()
{
    {
        std::lock_guard<std::mutex> lock(mLoadMutex);
        --mPendingJobs;
    }
    // Published last: once the count is complete the main thread may go on to shut down, so the
    // job must not touch the loader after it.
    ThreadPool::Instance()->mLoadedCount.fetch_add(1, std::memory_order_acq_rel);
}

int32_t MultithreadedLoader::PendingJobs()
{
    std::lock_guard<std::mutex> lock(mLoadMutex);
    return mPendingJobs;
}

void MultithreadedLoader::PostStartupJob(std::function<void()> work)
{
    ThreadPool* pool = ThreadPool::Instance();
    pool->mLoadTotal.fetch_add(1, std::memory_order_release);
    pool->PostTask([this, work = std::move(work)] {
        BeginJob();
        // Errors end here so that nothing of the job runs after it has counted itself.
        Worker::RunTask(work);
        FinishJob();
    });
}

void MultithreadedLoader::RunLockedLoad(const std::function<void()>& load, std::atomic<bool>& finished)
{
    {
        std::lock_guard<std::mutex> lock(mLoadMutex);
        Worker::RunTask(load);
    }
    // Set after the unlock, also when the load failed, so the loading screen cannot hang and
    // nothing of the loader is touched once the main thread goes on.
    finished.store(true, std::memory_order_release);
}

void MultithreadedLoader::PostLockedLoad(std::function<void()> load, std::atomic<bool>& finished)
{
    finished.store(false, std::memory_order_release);
    ThreadPool::Instance()->PostTask([this, load = std::move(load), &finished] { RunLockedLoad(load, finished); });
}

void MultithreadedLoader::StartLockedLoad(std::function<void()> load, std::atomic<bool>& finished)
{
    if (ThreadPool::Instance()->WorkerCount() > 0)
        PostLockedLoad(std::move(load), finished);
    else
    {
        finished.store(false, std::memory_order_release);
        RunLockedLoad(load, finished);
    }
}
