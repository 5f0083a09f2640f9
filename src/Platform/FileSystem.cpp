#include "Platform/FileSystem.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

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

bool FileSystem::ReadFile(const std::string& path, std::string& out)
{
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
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

bool FileSystem::WriteFileAtomic(const std::string& path, const std::string& contents)
{
    const std::string target = NativePath(path);
    static std::atomic<unsigned> counter{0};
    const std::string temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
    {
        std::printf("Could not write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok)
        ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
    {
        std::remove(temp.c_str());
        std::printf("Could not write %s\n", path.c_str());
    }
    return ok;
}

bool FileSystem::CreateDirectories(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(NativePath(path), ec);
    return IsDirectory(path);
}

bool FileSystem::RemoveFolderTree(const std::string& path)
{
    std::error_code ec;
    const std::string native = NativePath(path);
    if (native.empty())
    {
        std::printf("Refusing to remove an empty folder path\n");
        return false;
    }
    fs::path target = fs::weakly_canonical(fs::absolute(native, ec), ec);
    auto same = [&](const fs::path& other) {
        if (other.empty())
            return false;
        std::error_code e;
        return fs::weakly_canonical(fs::absolute(other, e), e) == target;
    };
    const char* home = std::getenv("HOME");
    if (target.empty() || target == target.root_path() || same(fs::current_path(ec)) || (home && same(home)) ||
        same(UserFolders::Documents()))
    {
        std::printf("Refusing to remove %s\n", path.c_str());
        return false;
    }
    if (!fs::exists(target, ec))
        return true;
    fs::remove_all(target, ec);
    return !ec;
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
