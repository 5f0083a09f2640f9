#include "Platform/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "Engine/Console.h"
#include "Platform/UserFolders.h"

namespace fs = std::filesystem;

std::string FileSystem::NativePath(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

bool FileSystem::Exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(NativePath(path), ec);
}

bool FileSystem::IsDirectory(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(NativePath(path), ec);
}

bool FileSystem::CanRead(const std::string& path)
{
    if (path.empty())
        return false;
    int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); // a pipe never blocks the check
    if (fd < 0)
        return false;
    struct stat st;
    const bool file = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return file;
}

bool FileSystem::ReadFile(const std::string& path, std::string& out)
{
    // O_NONBLOCK: opening a named pipe (or a device) where a data file should be must not wait for
    // a writer that never comes. What was opened is checked before a byte is read.
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        Console::Instance()->Print("%s is not a regular file: not read\n", path.c_str());
        return false;
    }
    // A regular file never blocks; reads go on as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    out.clear();
    // Sized once from the file's length (levels run to megabytes); a file that grew since is read
    // on to its end.
    if (st.st_size > 0)
        out.reserve(static_cast<size_t>(st.st_size) + 1);
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool FileSystem::ReadLines(const std::string& path, std::vector<std::string>& out)
{
    std::string text;
    if (!ReadFile(path, text))
        return false;
    out.clear();
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

bool FileSystem::WriteFileAtomic(const std::string& path, const std::string& contents, std::string* reason)
{
    const std::string target = NativePath(path);
    auto fail = [&](const char* what, int err) {
        if (reason)
            *reason = std::string(what) + " (" + std::strerror(err) + ")";
        else
            Console::Instance()->Print("Could not write %s: %s (%s)\n", path.c_str(), what, std::strerror(err));
        return false;
    };

    // The replacement keeps the permission bits of the file it replaces; a new file gets the
    // usual 0666 less the umask.
    struct stat old;
    const bool hadFile = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    // A fresh name that nobody else can have made or linked: O_EXCL refuses an existing entry and
    // O_NOFOLLOW a planted link, so the write never lands outside the target's folder.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail("cannot create the temporary file", errno);
    }
    if (fd < 0)
        return fail("cannot create the temporary file", EEXIST);

    auto abandon = [&](const char* what) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(what, err);
    };
    if (hadFile && ::fchmod(fd, old.st_mode & 07777) != 0)
        return abandon("cannot keep the file's permissions");
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0)
    {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            if (n == 0)
                errno = EIO;
            return abandon("cannot write the temporary file");
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // On disk before the rename, so a crash leaves the old file or the whole new one.
    if (::fsync(fd) != 0)
        return abandon("cannot flush the temporary file");
    if (::close(fd) != 0)
    {
        int err = errno;
        ::unlink(temp.c_str());
        return fail("cannot close the temporary file", err);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0)
    {
        int err = errno;
        ::unlink(temp.c_str());
        return fail("cannot replace the file", err);
    }
    return true;
}

bool FileSystem::CreateDirectories(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(NativePath(path), ec);
    return IsDirectory(path);
}

namespace
{
// The names in the open folder but "." and ".."; the folder's descriptor stays open.
bool EntryNames(int folder, std::vector<std::string>& names)
{
    int listFd = ::dup(folder);
    if (listFd < 0)
        return false;
    DIR* dir = ::fdopendir(listFd);
    if (!dir)
    {
        ::close(listFd);
        return false;
    }
    while (dirent* entry = ::readdir(dir))
    {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    return true;
}

// Everything inside the open folder, without following a link: links and files are unlinked,
// sub-folders opened with O_NOFOLLOW and emptied first.
bool RemoveFolderContents(int folder)
{
    std::vector<std::string> names;
    if (!EntryNames(folder, names))
        return false;
    bool ok = true;
    for (const std::string& name : names)
    {
        struct stat st;
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode))
        {
            int sub = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0)
            {
                ok = false;
                continue;
            }
            ok = RemoveFolderContents(sub) && ok;
            ::close(sub);
            ok = ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 && ok;
        }
        else
        {
            ok = ::unlinkat(folder, name.c_str(), 0) == 0 && ok;
        }
    }
    return ok;
}

// "<name>.tmp<pid>-<n>", the temporary WriteFileAtomic makes beside name; the pid through pid.
bool IsWriterTemporary(const std::string& entry, pid_t& pid)
{
    const size_t tmp = entry.rfind(".tmp");
    if (tmp == std::string::npos || tmp == 0)
        return false;
    const size_t dash = entry.find('-', tmp + 4);
    auto digits = [&](size_t from, size_t to) {
        if (from >= to)
            return false;
        for (size_t i = from; i < to; ++i)
            if (entry[i] < '0' || entry[i] > '9')
                return false;
        return true;
    };
    if (dash == std::string::npos || !digits(tmp + 4, dash) || !digits(dash + 1, entry.size()))
        return false;
    if (dash - (tmp + 4) > 9)
        return false; // beyond any pid
    pid = static_cast<pid_t>(std::stol(entry.substr(tmp + 4, dash - (tmp + 4))));
    return pid > 0;
}

bool ProcessAlive(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// Walks the open folder without following links; counts what it removes.
int RemoveTemporariesIn(int folder)
{
    std::vector<std::string> names;
    if (!EntryNames(folder, names))
        return 0;
    int removed = 0;
    for (const std::string& name : names)
    {
        struct stat st;
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
        {
            const int sub = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0)
            {
                removed += RemoveTemporariesIn(sub);
                ::close(sub);
            }
            continue;
        }
        pid_t pid = 0;
        // Only plain files: a link of that name goes nowhere, and neither does what it points to.
        if (S_ISREG(st.st_mode) && IsWriterTemporary(name, pid) && !ProcessAlive(pid) &&
            ::unlinkat(folder, name.c_str(), 0) == 0)
            ++removed;
    }
    return removed;
}

// True when a is b or a folder above it (whole components compared).
bool IsSameOrAncestor(const fs::path& a, const fs::path& b)
{
    auto ia = a.begin();
    auto ib = b.begin();
    for (; ia != a.end(); ++ia, ++ib)
    {
        if (ia->empty())
            continue; // a trailing separator
        if (ib == b.end() || *ia != *ib)
            return false;
    }
    return true;
}

fs::path Resolved(const fs::path& p)
{
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec)
        return {};
    fs::path out = fs::weakly_canonical(abs, ec);
    return ec ? fs::path() : out;
}
} // namespace

bool FileSystem::RemoveFolderTree(const std::string& path)
{
    std::string native = NativePath(path);
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (native.empty())
    {
        Console::Instance()->Print("Refusing to remove an empty folder path\n");
        return false;
    }

    struct stat st;
    const bool present = ::lstat(native.c_str(), &st) == 0;
    if (!present && errno != ENOENT)
    {
        Console::Instance()->Print("Could not remove %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    if (present && !S_ISDIR(st.st_mode))
    {
        // A link (or a plain file) goes itself; what a link points to is never touched.
        if (::unlink(native.c_str()) != 0)
        {
            Console::Instance()->Print("Could not remove %s: %s\n", path.c_str(), std::strerror(errno));
            return false;
        }
        return true;
    }

    // A real folder (or none): never one holding the working directory, home or Documents.
    const fs::path target = Resolved(native);
    std::error_code ec;
    const char* home = std::getenv("HOME");
    std::vector<fs::path> kept = {Resolved(fs::current_path(ec))};
    if (home && *home)
        kept.push_back(Resolved(home));
    const std::string documents = UserFolders::Documents();
    if (!documents.empty())
        kept.push_back(Resolved(documents));
    bool refused = target.empty() || target == target.root_path();
    for (const fs::path& k : kept)
        refused = refused || (!k.empty() && IsSameOrAncestor(target, k));
    if (refused)
    {
        Console::Instance()->Print("Refusing to remove %s\n", path.c_str());
        return false;
    }
    if (!present)
        return true; // nothing to remove

    int folder = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    bool ok = folder >= 0 && RemoveFolderContents(folder);
    if (folder >= 0)
        ::close(folder);
    ok = ok && ::rmdir(native.c_str()) == 0;
    if (!ok)
        Console::Instance()->Print("Could not remove %s: %s\n", path.c_str(), std::strerror(errno));
    return ok;
}

std::vector<std::string> FileSystem::ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(NativePath(path), ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

long long FileSystem::ModificationTime(const std::string& path)
{
    std::error_code ec;
    auto t = fs::last_write_time(NativePath(path), ec);
    if (ec)
        return 0;
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

bool FileSystem::RemoveFile(const std::string& path)
{
    std::error_code ec;
    return fs::remove(NativePath(path), ec);
}

std::string FileSystem::PathInside(const std::string& folder, const std::string& path)
{
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::absolute(NativePath(folder), ec), ec);
    if (ec)
        return {};
    const fs::path file = fs::weakly_canonical(fs::absolute(NativePath(path), ec), ec);
    if (ec)
        return {};
    const fs::path relative = file.lexically_relative(root);
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return {};
    return relative.generic_string();
}

int FileSystem::RemoveLeftoverTemporaries(const std::string& folder)
{
    const int fd = ::open(NativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const int removed = RemoveTemporariesIn(fd);
    ::close(fd);
    if (removed > 0)
        Console::Instance()->Print("Removed %d unfinished save%s that an interrupted run left in %s\n", removed,
                                   removed == 1 ? "" : "s", folder.c_str());
    return removed;
}
