#include "Engine/MultithreadedLoader.h"

#include "Engine/ThreadPool.h"

void MultithreadedLoader::BeginJob()
{
    std::lock_guard<std::mutex> lock(mLoadMutex);
    ++mPendingJobs;
}

void MultithreadedLoader::FinishJob()
{
    std::lock_guard<std::mutex> lock(mLoadMutex);
    ThreadPool::Instance()->mLoadedCount.fetch_add(1, std::memory_order_release);
    --mPendingJobs;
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
        struct Finish
        {
            MultithreadedLoader* loader;
            ~Finish() { loader->FinishJob(); }
        } finish{this};
        work();
    });
}

void MultithreadedLoader::PostLockedLoad(std::function<void()> load, std::atomic<bool>& finished)
{
    finished.store(false, std::memory_order_release);
    ThreadPool::Instance()->PostTask([this, load = std::move(load), &finished] {
        std::lock_guard<std::mutex> lock(mLoadMutex);
        // Set also when the load escapes with an error, so the loading screen cannot hang.
        struct Done
        {
            std::atomic<bool>& flag;
            ~Done() { flag.store(true, std::memory_order_release); }
        } done{finished};
        load();
    });
}
