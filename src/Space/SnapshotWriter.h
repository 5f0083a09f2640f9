#pragma once
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

// Writes scene snapshots (checkpoint levels) off the main thread. The snapshot is built on the
// main thread and handed over; a pool task formats it and writes it atomically. Whoever needs a
// file complete waits for it: a write not yet started is then done by the waiting thread itself,
// so a wait never depends on a worker that might not run.
class SnapshotWriter
{
public:
    static SnapshotWriter& Instance();

    // Queues the write and posts a pool task for it; with no worker running it is written now.
    void Post(const std::string& path, nlohmann::json snapshot);
    // Returns once no write of that path is queued or running.
    void WaitFor(const std::string& path);
    // Returns once no write is queued or running.
    void WaitAll();
    // Writes queued or running.
    size_t Pending();

private:
    struct Job
    {
        std::string path;
        nlohmann::json snapshot;
    };

    // Takes the oldest queued job (of the path, when given) and writes it; false when none.
    bool RunOne(const std::string* path);
    // Formatted with an indent of 4; a failure is reported on the console, naming the file.
    static void Write(const Job& job);

    std::mutex mMutex;
    std::condition_variable mFinished;
    std::deque<Job> mQueued;
    std::map<std::string, int> mRunning;
};
