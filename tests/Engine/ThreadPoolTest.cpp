#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Singleton.h"
#include "Engine/ThreadPool.h"

namespace
{
// Spins the caller until pred holds; a bound keeps a broken pool from hanging the suite.
template <class Pred>
bool WaitFor(Pred pred)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!pred())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A gate that tasks block on (without spinning) until it opens.
class Gate
{
public:
    Gate() : mOpened(mPromise.get_future().share()) {}
    void Open()
    {
        if (!mOpen.exchange(true))
            mPromise.set_value();
    }
    void Wait() const { mOpened.wait(); }
    bool IsOpen() const { return mOpen.load(); }

private:
    std::promise<void> mPromise;
    std::shared_future<void> mOpened;
    std::atomic<bool> mOpen{false};
};

// Declared after everything the tasks use: on every way out it opens the gate and stops the pool,
// so the workers have finished before those locals go.
struct StopPoolOnExit
{
    Gate& gate;
    ~StopPoolOnExit()
    {
        gate.Open();
        DeleteAllSingletons();
    }
};

class ThreadPoolConcurrent : public ::testing::Test
{
protected:
    // A pool of its own: an earlier test of the process may have left one running.
    void SetUp() override { DeleteAllSingletons(); }
    void TearDown() override { DeleteAllSingletons(); }
};
} // namespace

TEST(ThreadPool, WorkerCountNeverZero)
{
    struct Case
    {
        unsigned reported, workers;
    };
    for (const Case& c : std::vector<Case>{{0, 1}, {1, 1}, {2, 2}, {16, 16}})
        EXPECT_EQ(ThreadPool::WorkerCountFor(c.reported), c.workers) << c.reported;
}

TEST(ThreadPool, ProgressBarWidth)
{
    struct Case
    {
        int32_t loaded, total, width;
    };
    for (const Case& c : std::vector<Case>{{0, 39, 0}, {13, 39, 166}, {39, 39, 500}, {1, 2, 250}, {0, 0, 500}})
        EXPECT_EQ(ThreadPool::ProgressBarWidth(c.loaded, c.total), c.width) << c.loaded << "/" << c.total;
}

TEST_F(ThreadPoolConcurrent, OneWorkerRunsTasksInPostingOrder)
{
    ThreadPool* pool = ThreadPool::Instance();
    ASSERT_TRUE(pool->Start(1));
    std::mutex lock;
    std::vector<int> order;
    std::atomic<int> done{0};
    for (int i = 0; i < 200; ++i)
        pool->PostTask([&, i] {
            std::lock_guard<std::mutex> g(lock);
            order.push_back(i);
            ++done;
        });
    ASSERT_TRUE(WaitFor([&] { return done == 200; }));
    std::lock_guard<std::mutex> g(lock);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(order[i], i);
}

TEST_F(ThreadPoolConcurrent, EveryTaskRunsOnceFromManyPosters)
{
    ThreadPool* pool = ThreadPool::Instance();
    ASSERT_TRUE(pool->Start());
    EXPECT_GE(pool->WorkerCount(), 1u);
    constexpr int kPosters = 4, kEach = 500;
    std::vector<std::atomic<int>> runs(kPosters * kEach);
    std::atomic<int> done{0};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p)
        posters.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i)
                pool->PostTask([&, id = p * kEach + i] {
                    ++runs[id];
                    ++done;
                });
        });
    for (auto& t : posters)
        t.join();
    ASSERT_TRUE(WaitFor([&] { return done == kPosters * kEach; }));
    for (auto& r : runs)
        ASSERT_EQ(r.load(), 1);
}

TEST_F(ThreadPoolConcurrent, TaskPostedWhileAllBusyWaitsForAWorker)
{
    ThreadPool* pool = ThreadPool::Instance();
    ASSERT_TRUE(pool->Start(2));
    // The workers block (they do not spin) until the gate opens; the gate opens on every way out of
    // the test, so a failed wait can never leave a worker for the teardown to join for ever.
    Gate gate;
    std::latch busy(2);
    std::promise<bool> ranAfterTheGate;
    std::future<bool> late = ranAfterTheGate.get_future();
    StopPoolOnExit stop{gate};
    for (int i = 0; i < 2; ++i)
        pool->PostTask([&] {
            busy.count_down();
            gate.Wait();
        });
    ASSERT_TRUE(WaitFor([&] { return busy.try_wait(); })) << "both workers took a task";
    // What the late task sees proves its order: it can only run once a worker is free again.
    pool->PostTask([&] { ranAfterTheGate.set_value(gate.IsOpen()); });
    gate.Open();
    ASSERT_EQ(late.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(late.get());
}

TEST_F(ThreadPoolConcurrent, DestructionFinishesTheRunningTaskAndDropsTheQueued)
{
    ThreadPool* pool = ThreadPool::Instance();
    ASSERT_TRUE(pool->Start(1));
    Gate gate;
    std::latch started(1);
    std::atomic<bool> finished{false};
    std::atomic<int> queuedRan{0};
    StopPoolOnExit stop{gate};
    pool->PostTask([&] {
        started.count_down();
        gate.Wait();
        finished = true;
    });
    ASSERT_TRUE(WaitFor([&] { return started.try_wait(); }));
    for (int i = 0; i < 10; ++i)
        pool->PostTask([&] { ++queuedRan; });
    // Opens the gate only once the destructor has raised the stop flag.
    std::thread opener([&] {
        WaitFor([&] { return pool->IsStopping(); });
        gate.Open();
    });
    DeleteAllSingletons();
    opener.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(queuedRan, 0);
    EXPECT_FALSE(ThreadPool::Exists());
}

TEST_F(ThreadPoolConcurrent, ProgressWaitDrawsOnlyOnTheMainThread)
{
    ThreadPool* pool = ThreadPool::Instance();
    ASSERT_TRUE(pool->Start(2));
    std::atomic<int> draws{0};
    std::atomic<bool> drewOffMain{false};
    const std::thread::id main = std::this_thread::get_id();
    pool->SetProgressDrawer([&](int32_t, int32_t) {
        ++draws;
        if (std::this_thread::get_id() != main)
            drewOffMain = true;
    });

    pool->DrawLoadingProgress(); // nothing posted: returns at once
    EXPECT_EQ(draws, 0);

    pool->mLoadTotal = 1;
    // Whether the other thread is already waiting when the job runs makes no difference.
    std::thread other([&] { pool->DrawLoadingProgress(); });
    pool->PostTask([&] { pool->mLoadedCount.fetch_add(1); });
    pool->DrawLoadingProgress();
    other.join();
    EXPECT_FALSE(drewOffMain);
    EXPECT_EQ(pool->mLoadedCount, 1);
}

// Whichever way the chunks are handed out (own shares when every worker helps with few chunks, a
// counter otherwise), every chunk runs once over its even part, and a slot belongs to one thread
// in a call: the callers keep per-slot scratch that two threads must never share. With own shares,
// the calling thread's slot is 0 and a thread keeps its slot from call to call.
TEST_F(ThreadPoolConcurrent, SharedChunksRunOnceEachWithASlotPerThread)
{
    ThreadPool* pool = ThreadPool::Instance();
    ASSERT_TRUE(pool->Start(4));
    struct Row
    {
        const char* label;
        uint32_t count, chunks, helpers;
        bool ownShares;
    };
    const Row rows[] = {
        {"own shares", 1000, 20, 4, true},
        {"more chunks than own shares hold", 1000, 100, 4, false},
        {"not every worker", 1000, 20, 2, false},
        {"fewer items than chunks", 3, 20, 4, false},
        {"nothing", 0, 5, 4, false},
    };
    const std::thread::id caller = std::this_thread::get_id();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        std::mutex lock;
        std::map<std::thread::id, uint32_t> slotOfThread; // over both calls
        for (int call = 0; call < 2; ++call)
        {
            std::vector<std::atomic<int>> covered(row.count);
            std::vector<std::atomic<int>> chunkRuns(std::max(1u, std::min(row.count, row.chunks)));
            std::map<uint32_t, std::thread::id> threadOfSlot;
            bool sane = true;
            pool->ShareChunks(row.count, row.chunks, row.helpers,
                              [&](uint32_t begin, uint32_t end, uint32_t chunk, uint32_t slot) {
                                  const uint64_t n = chunkRuns.size();
                                  for (uint32_t i = begin; i < end; ++i)
                                      ++covered[i];
                                  ++chunkRuns[chunk];
                                  // Long enough for the workers to take their part.
                                  std::this_thread::sleep_for(std::chrono::microseconds(500));
                                  std::lock_guard<std::mutex> g(lock);
                                  const std::thread::id self = std::this_thread::get_id();
                                  sane = sane && begin == row.count * chunk / n && end == row.count * (chunk + 1) / n &&
                                         slot <= row.helpers;
                                  auto [it, fresh] = threadOfSlot.emplace(slot, self);
                                  sane = sane && it->second == self;
                                  if (row.ownShares)
                                  {
                                      auto [was, first] = slotOfThread.emplace(self, slot);
                                      sane = sane && was->second == slot && (self != caller || slot == 0);
                                  }
                              });
            EXPECT_TRUE(sane) << "call " << call;
            for (uint32_t i = 0; i < row.count; ++i)
                ASSERT_EQ(covered[i].load(), 1) << "item " << i << ", call " << call;
            for (auto& runs : chunkRuns)
                ASSERT_EQ(runs.load(), 1) << "call " << call;
        }
    }
}
