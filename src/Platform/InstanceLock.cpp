#include "Platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "Platform/UserFolders.h"

InstanceLock::InstanceLock(const std::string& name)
{
    const std::string path = UserFolders::Runtime() + "/" + name + ".lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(fd);
        return;
    }
    mFd = fd;
}

InstanceLock::~InstanceLock()
{
    if (mFd >= 0)
        ::close(mFd);
}
