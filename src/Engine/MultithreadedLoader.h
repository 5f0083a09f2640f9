#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "Core/IBase.h"
#include "Core/Singleton.h"

// The loader mutex and the start-up job bookkeeping. Level loads hold the mutex for their whole
// run, so a level switch and the editor's Play never load at the same time; start-up jobs take it
// only to count themselves and to hand their results to the main thread. The main thread never
// takes it. Create the loader on the main thread before posting anything that locks it.
class MultithreadedLoader : public IBase, public Singleton<MultithreadedLoader>
{
    VORLUNE_TYPE(MultithreadedLoader, "IBase")
    friend Singleton<MultithreadedLoader>;

public:
    // Under the mutex: one more job running.
    void BeginJob();
    // Under the mutex: the pool's finished count up by one, one job fewer running.
    void FinishJob();

    // Posts one start-up job and counts it in the pool's total before it can run, so the progress
    // bar waits for exactly the jobs posted. The job is bracketed by BeginJob and FinishJob, and
    // FinishJob runs even when the work fails. Main thread.
    void PostStartupJob(std::function<void()> work);

    // Posts a load that holds the mutex for its whole run and then stores finished = true with
    // release order. The main thread polls LoadFinished and touches the loaded data only after
    // it answers true. finished must outlive the task.
    void PostLockedLoad(std::function<void()> load, std::atomic<bool>& finished);
    // The same load on the calling thread, with the same lock and the same guard: a failure in
    // it is reported and still ends with finished = true.
    void RunLockedLoad(const std::function<void()>& load, std::atomic<bool>& finished);
    // Posted when the pool has a worker, else run here (the load must end either way).
    void StartLockedLoad(std::function<void()> load, std::atomic<bool>& finished);
    static bool LoadFinished(const std::atomic<bool>& finished)
    {
        return finished.load(std::memory_order_acquire);
    }

    int32_t PendingJobs();

    int32_t mPendingJobs = 0;
    std::mutex mLoadMutex;

private:
    MultithreadedLoader() = default;
};
