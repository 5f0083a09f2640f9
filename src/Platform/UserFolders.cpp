/*
 * Finds the user's documents folder and a per-user runtime folder from environment variables, the
 * user-dirs file and fallback paths. An empty string means that no folder could be given.
 */
#include "Platform/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t");
    // getline keeps the carriage return of a CRLF line, so it is cut here; otherwise the closing
    // quote would not be the last character.
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::string FromUserDirs(const std::string& home)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string file = (config && *config) ? std::string(config) + "/user-dirs.dirs" : home + "/.config/user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
    {
        line = Trim(line);
        if (line.rfind("XDG_DOCUMENTS_DIR=", 0) != 0)
            continue;
        // 18 is the length of "XDG_DOCUMENTS_DIR=". The first line with this key decides, and
        // later ones are not read.
        std::string value = line.substr(18);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home /home/u, "$HOME/Docs/" becomes /home/u/Docs/ and loses its last slash below. A
        // path that is still relative gives "", which makes Documents use its fallback.
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        if (value.empty() || value[0] != '/')
            return "";
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        return value;
    }
    return "";
}
} // namespace

std::string UserFolders::Documents()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return "";
    std::string fromFile = FromUserDirs(home);
    return fromFile.empty() ? std::string(home) + "/Documents" : fromFile;
}

std::string UserFolders::Runtime(std::string* error)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return runtime;
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorlune-" + std::to_string(::getuid());
    auto refuse = [&](const std::string& why) {
        if (error)
            *error = dir + ": " + why;
        return std::string();
    };
    // The temp dir is shared: somebody else may have made this name first, as a link or open folder.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return refuse(std::strerror(errno));
    // A name that already existed gets past mkdir and is judged here. lstat does not follow links,
    // so a link to a folder fails the folder test.
    struct stat st;
    if (::lstat(dir.c_str(), &st) != 0)
        return refuse(std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return refuse("not a folder");
    if (st.st_uid != ::getuid())
        return refuse("owned by another user");
    // 077 covers the group and other bits: mode 0750 leaves 050 and is refused, 0700 leaves 0.
    if ((st.st_mode & 077) != 0)
        return refuse("open to other users");
    return dir;
}
