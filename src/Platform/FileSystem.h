#pragma once
#include <string>
#include <vector>

// The only place that knows paths and files of this platform. Paths are kept as the program spells
// them ("./data/Levels/a.lvl", "data\\Textures\\x.png"); they are mapped ('\\' to '/') only here,
// when a file is opened, created, listed or removed.
class FileSystem
{
public:
    static std::string NativePath(const std::string& path);
    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    // A file (not a folder) that this process can open for reading now.
    static bool CanRead(const std::string& path);
    // Reads the whole file as bytes; false when it cannot be opened or read. Anything but a regular
    // file (a folder, a named pipe, a device) is refused with one console line naming it, and a
    // pipe never blocks the open.
    static bool ReadFile(const std::string& path, std::string& out);
    // Reads a text file as lines, each without its trailing "\n" or "\r\n".
    static bool ReadLines(const std::string& path, std::vector<std::string>& out);
    // Writes a fresh temporary file beside path (never through a link), flushes it to disk and
    // renames it over, so a failed or interrupted write never leaves a truncated file: the old
    // file stays as it was. The new file keeps the old one's permission bits. One console line on
    // failure; given reason, none, and why it failed goes there for the caller's own one line.
    static bool WriteFileAtomic(const std::string& path, const std::string& contents, std::string* reason = nullptr);
    // The temporaries WriteFileAtomic leaves when its process dies mid-write ("<name>.tmp<pid>-<n>",
    // plain files, the pid no longer running), removed from folder and the folders below it. No
    // link is followed, nor removed. One console line when any went; answers how many.
    static int RemoveLeftoverTemporaries(const std::string& folder);
    static bool CreateDirectories(const std::string& path);
    // Removes a folder and everything below it without following any link: a link is removed as a
    // link, and links inside the tree go without what they point to. Refuses (false, one console
    // line) an empty path, "/", and the working directory, the home folder, the Documents folder
    // or any folder above them. A missing path is no error.
    static bool RemoveFolderTree(const std::string& path);
    // Names (not paths) of the entries of a folder, sorted; empty when it cannot be listed.
    static std::vector<std::string> ListFolder(const std::string& path);
    // Seconds since the epoch of the file's last change; 0 when it does not exist.
    static long long ModificationTime(const std::string& path);
    static bool RemoveFile(const std::string& path);
    // The path of a file below folder, relative to it with '/' between the parts (symbolic links
    // and "." or ".." resolved first); empty when it lies outside folder or is folder itself.
    // Relative inputs count from the working directory.
    static std::string PathInside(const std::string& folder, const std::string& path);
};
