#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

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

class ThreadPoolConcurrent : public ::testing::Test
{
protected:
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
    std::atomic<bool> gate{false};
    std::atomic<int> busy{0};
    std::atomic<bool> late{false};
    for (int i = 0; i < 2; ++i)
        pool->PostTask([&] {
            ++busy;
            while (!gate)
                std::this_thread::yield();
        });
    ASSERT_TRUE(WaitFor([&] { return busy == 2; }));
    pool->PostTask([&] { late = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(late);
    gate = true;
    EXPECT_TRUE(WaitFor([&] { return late.load(); }));
}

TEST_F(ThreadPoolConcurrent, DestructionFinishesTheRunningTaskAndDropsTheQueued)
{
    ThreadPool* pool = ThreadPool::Instance();
    ASSERT_TRUE(pool->Start(1));
    std::atomic<bool> started{false}, gate{false}, finished{false};
    std::atomic<int> queuedRan{0};
    pool->PostTask([&] {
        started = true;
        while (!gate)
            std::this_thread::yield();
        finished = true;
    });
    ASSERT_TRUE(WaitFor([&] { return started.load(); }));
    for (int i = 0; i < 10; ++i)
        pool->PostTask([&] { ++queuedRan; });
    // Opens the gate only once the destructor has raised the stop flag.
    std::thread opener([&] {
        WaitFor([&] { return pool->IsStopping(); });
        gate = true;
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
    std::thread other([&] { pool->DrawLoadingProgress(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pool->PostTask([&] { pool->mLoadedCount.fetch_add(1); });
    pool->DrawLoadingProgress();
    other.join();
    EXPECT_FALSE(drewOffMain);
    EXPECT_EQ(pool->mLoadedCount, 1);
}
