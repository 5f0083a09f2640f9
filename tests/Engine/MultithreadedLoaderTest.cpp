/*
 * Drives the loader's two ways of posting work on a running pool: startup jobs, which the pool's
 * load counters track, and locked loads, which run one at a time and report through a flag.
 */
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "Core/Singleton.h"
#include "Engine/Console.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/ThreadPool.h"

namespace
{
class MultithreadedLoaderConcurrent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fresh singletons: an earlier test of the process may have left some behind.
        DeleteAllSingletons();
        Console::Instance();
        mLoader = MultithreadedLoader::Instance();
        ASSERT_TRUE(ThreadPool::Instance()->Start(4));
    }
    void TearDown() override { DeleteAllSingletons(); }

    MultithreadedLoader* mLoader = nullptr;
};
} // namespace

TEST_F(MultithreadedLoaderConcurrent, StartupJobsCountThemselvesAlsoWhenTheyFail)
{
    ThreadPool* pool = ThreadPool::Instance();
    // Ten of the 30 jobs throw (i = 0, 3, up to 27), yet they have to count as loaded too.
    for (int i = 0; i < 30; ++i)
        mLoader->PostStartupJob([i] {
            if (i % 3 == 0)
                throw std::runtime_error("decode failed");
        });
    EXPECT_EQ(pool->mLoadTotal, 30);
    // The counts are read right after this call, so it must not return before the posted jobs are
    // done.
    pool->DrawLoadingProgress();
    EXPECT_EQ(pool->mLoadedCount, 30);
    EXPECT_EQ(mLoader->PendingJobs(), 0);
}

TEST_F(MultithreadedLoaderConcurrent, LockedLoadsNeverOverlapAndPublishTheirResult)
{
    constexpr int kLoads = 8;
    std::atomic<int> inFlight{0}, maxInFlight{0};
    std::vector<int> results(kLoads, 0); // written by the loads, read after their flags
    std::vector<std::atomic<bool>> finished(kLoads);
    for (int i = 0; i < kLoads; ++i)
        mLoader->PostLockedLoad(
            [&, i] {
                const int now = ++inFlight;
                int seen = maxInFlight;
                // A failed exchange refreshes seen, so the loop ends once now is stored or the
                // maximum is already as high.
                while (now > seen && !maxInFlight.compare_exchange_weak(seen, now))
                {
                }
                // The pause gives an overlapping load time to show in inFlight.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                results[i] = i + 100;
                --inFlight;
            },
            finished[i]);
    // The jobs hold references to these locals, so the test has to outlast them.
    for (int i = 0; i < kLoads; ++i)
    {
        while (!MultithreadedLoader::LoadFinished(finished[i]))
            std::this_thread::yield();
        EXPECT_EQ(results[i], i + 100);
    }
    EXPECT_EQ(maxInFlight, 1);
}
