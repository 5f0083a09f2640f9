#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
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
    std::vector<std::thread> mThreads;
    std::vector<Worker*> mWorkers;
    std::condition_variable mTaskAvailable;
    std::mutex mMutex;
    std::thread::id mMainThreadId;
    bool mStop = false;
    ProgressDrawer mProgressDrawer;
};
