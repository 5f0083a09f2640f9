#pragma once
#include <string>

// Keeps a single running copy: an exclusive lock on a file named after the lock's name in the
// user's runtime folder. Held until the object is destroyed or the process ends.
class InstanceLock
{
public:
    explicit InstanceLock(const std::string& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another process already holds the lock (or the file cannot be opened).
    bool Acquired() const { return mFd >= 0; }

private:
    int mFd = -1;
};
