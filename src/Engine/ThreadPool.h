#pragma once
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class Worker;

// The process-wide pool of worker threads. Tasks run first in, first out, one worker each, with no
// lock held; the pool never reports completion, so a poster that needs a result waits on its own
// flag or counter. Tasks still queued when the pool is destroyed are dropped unrun.
class ThreadPool : public IBase, public Singleton<ThreadPool>
{
    VORLUNE_TYPE(ThreadPool, "IBase")
    friend Singleton<ThreadPool>;
    friend class Worker;

public:
    using Task = std::function<void()>;
    // Draws one frame of the start-up progress bar: the finished and the total start-up jobs.
    using ProgressDrawer = std::function<void(int32_t loaded, int32_t total)>;

    static constexpr int kProgressBoxWidth = 500;
    static constexpr int kProgressBoxHeight = 120;

    // Stops and joins the workers; the running tasks finish, the queued ones are dropped.
    // Main thread only: a worker would join itself.
    ~ThreadPool() override;

    // Records the calling thread as the main thread and starts workerCount workers (0: one per
    // hardware thread). False when a thread cannot be started.
    bool Start(unsigned workerCount = 0);
    // Appends a task; callable from any thread, before or after Start.
    void PostTask(Task task);

    // Runs job(begin, end, chunk, slot) over [0, count) cut into even chunks (at most `chunks`,
    // numbered in order), claimed from a counter by this thread and up to `helpers` workers; slot
    // numbers the threads that took a chunk, from 0 to helpers. Returns when every chunk has run.
    // This thread never waits for a task that has not started: one that starts late finds nothing
    // left.
    template <class Job>
    void ShareChunks(uint32_t count, uint32_t chunks, uint32_t helpers, const Job& job);

    // Blocks the main thread, drawing the progress bar, until every start-up job has finished.
    // Other threads only wait. Returns at once when no start-up job was posted.
    void DrawLoadingProgress();
    void SetProgressDrawer(ProgressDrawer drawer) { mProgressDrawer = std::move(drawer); }

    // Workers to start when the platform reports reported hardware threads: never fewer than one.
    static unsigned WorkerCountFor(unsigned reported);
    // Width in pixels of the green part of the progress bar.
    static int ProgressBarWidth(int32_t loaded, int32_t total);

    size_t WorkerCount() const { return mThreads.size(); }
    bool IsMainThread() const { return std::this_thread::get_id() == mMainThreadId; }
    bool IsStopping();

    // Start-up jobs posted and finished; written under the loader mutex, read by the progress loop.
    std::atomic<int32_t> mLoadTotal{0};
    std::atomic<int32_t> mLoadedCount{0};

private:
    ThreadPool() = default;

    std::list<Task> mTasks;
    std::atomic<uint32_t> mQueued{0}; // mTasks.size(), for workers that look without the lock
    std::vector<std::thread> mThreads;
    std::vector<Worker*> mWorkers;
    std::condition_variable mTaskAvailable;
    std::mutex mMutex;
    std::thread::id mMainThreadId;
    bool mStop = false;
    ProgressDrawer mProgressDrawer;
};

template <class Job>
void ThreadPool::ShareChunks(uint32_t count, uint32_t chunks, uint32_t helpers, const Job& job)
{
    // Kept alive by the posted tasks: a late one touches nothing but these counters.
    struct Work
    {
        std::atomic<uint32_t> mNext{0};
        std::atomic<uint32_t> mFinished{0};
        std::atomic<uint32_t> mSlots{0};
        uint32_t mChunks = 0;
    };
    auto work = std::make_shared<Work>();
    work->mChunks = std::max(1u, std::min(count, chunks));
    auto run = [count, &job](Work& w) {
        uint32_t slot = 0;
        bool slotTaken = false;
        for (uint32_t k = w.mNext.fetch_add(1, std::memory_order_acq_rel); k < w.mChunks;
             k = w.mNext.fetch_add(1, std::memory_order_acq_rel))
        {
            if (!slotTaken)
            {
                slot = w.mSlots.fetch_add(1, std::memory_order_acq_rel);
                slotTaken = true;
            }
            job(static_cast<uint32_t>(static_cast<uint64_t>(count) * k / w.mChunks),
                static_cast<uint32_t>(static_cast<uint64_t>(count) * (k + 1) / w.mChunks), k, slot);
            w.mFinished.fetch_add(1, std::memory_order_acq_rel);
        }
    };
    for (uint32_t i = 0; i < std::min(helpers, work->mChunks - 1); ++i)
        PostTask([run, work] { run(*work); });
    run(*work);
    // Every chunk is claimed; wait for the ones still running.
    while (work->mFinished.load(std::memory_order_acquire) < work->mChunks)
        std::this_thread::yield();
}
