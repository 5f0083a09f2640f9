/*
 * Opens a per-name file and tries an exclusive flock on it without waiting, all in the
 * constructor, so the result is settled once the object exists.
 */
#include "Platform/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "Platform/UserFolders.h"

InstanceLock::InstanceLock(const std::string& name)
{
    std::string folderError;
    const std::string folder = UserFolders::Runtime(&folderError);
    if (folder.empty())
    {
        // mResult starts as Failed, so the error paths only fill in mError.
        mError = folderError;
        return;
    }
    const std::string path = folder + "/" + name + ".lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        mError = path + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        // Only a lock that somebody holds means another copy; anything else is an error.
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            mResult = Result::HeldElsewhere;
        else
            mError = path + ": " + std::strerror(err);
        return;
    }
    mFd = fd;
    mResult = Result::Acquired;
}

InstanceLock::~InstanceLock()
{
    // Closing gives up the lock; the file stays behind but blocks nobody, since the lock belongs
    // to the open descriptor.
    if (mFd >= 0)
        ::close(mFd);
}
