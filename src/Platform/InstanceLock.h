#pragma once
#include <string>

// Keeps a single running copy: an exclusive lock on a file named after the lock's name in the
// user's runtime folder. Held until the object is destroyed or the process ends.
class InstanceLock
{
public:
    enum class Result
    {
        Acquired,      // this process holds the lock
        HeldElsewhere, // another copy holds it
        Failed,        // the lock file could not be made or locked (see Error)
    };

    explicit InstanceLock(const std::string& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result GetResult() const { return mResult; }
    bool Acquired() const { return mResult == Result::Acquired; }
    // For Failed: the lock file's path (or folder) and the reason, as one line without "\n".
    const std::string& Error() const { return mError; }

private:
    int mFd = -1;
    Result mResult = Result::Failed;
    std::string mError;
};
