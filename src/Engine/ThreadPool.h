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
    // numbered in order), claimed by this thread and up to `helpers` workers; slot numbers the
    // threads that took a chunk, from 0 to helpers. Returns when every chunk has run. This thread
    // never waits for a task that has not started: one that starts late finds nothing left.
    // When every worker helps with at most 64 chunks, each thread takes its own share of them
    // first (this thread the first share, worker i the share i + 1), then what is left, and its
    // slot is its share's number: a pass run again over the same data finds most of it in the
    // cache of the thread that last had it.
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
    // 0 on any thread but a worker, whose number is its place in mWorkers + 1.
    static inline thread_local uint32_t tThreadNumber = 0;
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
        std::atomic<uint64_t> mTaken{0}; // by own shares: a bit a chunk
        std::atomic<uint32_t> mFinished{0};
        std::atomic<uint32_t> mSlots{0};
        uint32_t mChunks = 0;
        uint32_t mShare = 0; // chunks a thread's own share; 0: all claimed from mNext
    };
    auto work = std::make_shared<Work>();
    work->mChunks = std::max(1u, std::min(count, chunks));
    helpers = std::min(helpers, work->mChunks - 1);
    if (helpers > 0 && helpers == WorkerCount() && work->mChunks <= 64)
        work->mShare = (work->mChunks + helpers) / (helpers + 1);
    auto run = [count, &job](Work& w) {
        auto runChunk = [&](uint32_t k, uint32_t slot) {
            job(static_cast<uint32_t>(static_cast<uint64_t>(count) * k / w.mChunks),
                static_cast<uint32_t>(static_cast<uint64_t>(count) * (k + 1) / w.mChunks), k, slot);
            w.mFinished.fetch_add(1, std::memory_order_acq_rel);
        };
        if (w.mShare > 0)
        {
            auto claim = [&w](uint32_t k) {
                const uint64_t bit = uint64_t(1) << k;
                return (w.mTaken.fetch_or(bit, std::memory_order_acq_rel) & bit) == 0;
            };
            const uint32_t self = tThreadNumber;
            const uint32_t first = std::min(w.mChunks, self * w.mShare);
            for (uint32_t k = first; k < std::min(w.mChunks, first + w.mShare); ++k)
                if (claim(k))
                    runChunk(k, self);
            for (uint32_t k = 0; k < w.mChunks; ++k)
                if (claim(k))
                    runChunk(k, self);
            return;
        }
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
            runChunk(k, slot);
        }
    };
    for (uint32_t i = 0; i < helpers; ++i)
        PostTask([run, work] { run(*work); });
    run(*work);
    // Every chunk is claimed; wait for the ones still running.
    while (work->mFinished.load(std::memory_order_acquire) < work->mChunks)
        std::this_thread::yield();
}
