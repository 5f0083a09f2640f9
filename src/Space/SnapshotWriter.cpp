/*
 * Queues JSON snapshots and writes each to disk in a pool task, or at once on the posting thread
 * when no worker can take it. A job goes from mQueued to mRunning to the file; mMutex guards both
 * containers, while the write itself runs unlocked. A waiter first writes the matching queued jobs
 * itself, then sleeps on mFinished until the running ones end.
 */
#include "Space/SnapshotWriter.h"

#include <algorithm>

#include "Engine/Console.h"
#include "Engine/ThreadPool.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"

SnapshotWriter& SnapshotWriter::Instance()
{
    static SnapshotWriter writer;
    return writer;
}

void SnapshotWriter::Post(const std::string& path, nlohmann::json snapshot)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQueued.push_back({path, std::move(snapshot)});
    }
    ThreadPool* pool = ThreadPool::Instance();
    if (pool->WorkerCount() > 0 && !pool->IsStopping())
        pool->PostTask([this] { RunOne(nullptr); });
    else
        RunOne(&path);
}

bool SnapshotWriter::RunOne(const std::string* path)
{
    Job job;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = path ? std::find_if(mQueued.begin(), mQueued.end(), [path](const Job& j) { return j.path == *path; })
                       : mQueued.begin();
        if (it == mQueued.end())
            return false;
        job = std::move(*it);
        mQueued.erase(it);
        // Counted under the lock that takes the job off the queue, so a waiter never finds the
        // path in neither place. Two running writes of one path give a count of 2, and the entry
        // goes only at 0.
        ++mRunning[job.path];
    }
    Write(job);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (--mRunning[job.path] == 0)
            mRunning.erase(job.path);
    }
    mFinished.notify_all();
    return true;
}

void SnapshotWriter::Write(const Job& job)
{
    std::string reason;
    if (!FileSystem::WriteFileAtomic(job.path, JsonFile::Dump(job.snapshot), &reason))
        Console::Instance()->Print("Checkpoint snapshot %s could not be written: %s\n", job.path.c_str(), reason.c_str());
}

void SnapshotWriter::WaitFor(const std::string& path)
{
    while (RunOne(&path))
    {
    }
    std::unique_lock<std::mutex> lock(mMutex);
    mFinished.wait(lock, [&] { return mRunning.find(path) == mRunning.end(); });
}

void SnapshotWriter::WaitAll()
{
    while (RunOne(nullptr))
    {
    }
    std::unique_lock<std::mutex> lock(mMutex);
    mFinished.wait(lock, [&] { return mRunning.empty(); });
}

size_t SnapshotWriter::Pending()
{
    std::lock_guard<std::mutex> lock(mMutex);
    size_t running = 0;
    for (const auto& [path, count] : mRunning)
        running += static_cast<size_t>(count);
    return mQueued.size() + running;
}
