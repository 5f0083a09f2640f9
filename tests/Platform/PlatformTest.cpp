/*
 * Tests the platform layer: file reading and atomic writing, folder and leftover removal, JSON
 * reading, random numbers, the instance lock and the user's documents folder. Most tests work in a
 * temporary folder through relative paths and compare both the files and the console lines, since
 * a refusal has to be reported once and a normal case not at all. Where another process matters,
 * for a read that might block, a dead writer or a second lock holder, the test forks a child.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Engine/Console.h"
#include "Platform/FileSystem.h"
#include "Platform/InstanceLock.h"
#include "Platform/JsonFile.h"
#include "Platform/Random.h"
#include "Platform/UserFolders.h"
#include "Support/ConsoleWatch.h"
#include "Support/TempDataDir.h"

namespace
{
TEST(FileSystem, ReadsLinesWithCrLfAndMapsBackslashes)
{
    TempDataDir dir;
    // Mixes both line endings, has an empty line and ends without a newline. The empty line has to
    // be kept, the unfinished last line has to count, and no carriage return may remain.
    dir.Write("data/list.txt", "a\r\nb\nc\r\n\r\nlast");
    std::vector<std::string> lines;
    ASSERT_TRUE(FileSystem::ReadLines(".\\data\\list.txt", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", "last"}));
    EXPECT_FALSE(FileSystem::ReadLines("./data/none.txt", lines));
}

TEST(FileSystem, AtomicWriteReplacesOrKeepsTheOldFile)
{
    TempDataDir dir;
    ASSERT_TRUE(FileSystem::WriteFileAtomic("./data/a.txt", "first"));
    ASSERT_TRUE(FileSystem::WriteFileAtomic("./data/a.txt", "second"));
    EXPECT_EQ(dir.Read("data/a.txt"), "second");
    // The listing shows that the two writes left no temporary file beside the target.
    EXPECT_EQ(FileSystem::ListFolder("./data"), std::vector<std::string>{"a.txt"});

    // A folder that cannot be written: the write fails and the old file stays whole.
    ::chmod("data", 0500);
    // Mode 0500 allows reading the folder but not creating files in it. Root is not bound by
    // permission bits, so the check would fail for root and is skipped.
    if (::geteuid() != 0)
    {
        EXPECT_FALSE(FileSystem::WriteFileAtomic("./data/a.txt", "third"));
        EXPECT_EQ(dir.Read("data/a.txt"), "second");
    }
    ::chmod("data", 0700);
    // A missing parent folder is not created on the way; the write fails.
    EXPECT_FALSE(FileSystem::WriteFileAtomic("./data/missing/a.txt", "x"));
}

// Sets or clears an environment variable for one test and puts it back.
class ScopedEnv
{
public:
    // A null value means the variable is to be unset for the scope. The old value is copied into a
    // string because the pointer from getenv may not survive the setenv below.
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        const char* old = std::getenv(name);
        // Kept apart from the text, so that a variable that was set but empty comes back as empty
        // and not as unset.
        mHad = old != nullptr;
        mOld = old ? old : "";
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mHad)
            ::setenv(mName.c_str(), mOld.c_str(), 1);
        else
            ::unsetenv(mName.c_str());
    }

private:
    std::string mName, mOld;
    bool mHad = false;
};

// Gives an empty string when the console holds no lines yet.
std::string LastConsoleLine()
{
    auto lines = Console::Instance()->Lines();
    return lines.empty() ? std::string() : lines.back();
}

TEST(FileSystem, RemoveFolderTreeRefusesTheFoldersAboveWhatMustStay)
{
    TempDataDir dir;
    dir.Write("home/me/Documents/keep.txt", "k");
    dir.Write("data/temp/x/y.txt", "y");
    // Makes home/me the home folder, and with the configuration variable unset its Documents
    // folder is the one that must be protected.
    ScopedEnv home("HOME", (dir.Root() + "/home/me").c_str());
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    // A link to the root, so that "rootlink" followed by an absolute path names the same folder in
    // a spelling that plain text comparison would miss.
    ASSERT_EQ(::symlink("/", "rootlink"), 0);
    const std::string parentOfRoot = std::filesystem::path(dir.Root()).parent_path().string();
    // However they are spelt, these are the empty path, the working folder or a folder above it,
    // or the home folder, one above it or its Documents. For example, "./data/temp/../.." comes
    // back to the working folder, and "home\\me" is the home folder once the backslash is mapped.
    const std::vector<std::string> refused = {
        "", ".", "./", "..", "/", "data/..", "./data/temp/../..", dir.Root(), parentOfRoot, "home", "home/me",
        "home/me/Documents", "./home/me/../me/", "home\\me", "rootlink" + parentOfRoot,
    };
    for (const std::string& path : refused)
    {
        // Counting the lines before and after shows that a refusal prints exactly one, and the
        // next check that it ends in a newline.
        const size_t before = Console::Instance()->Lines().size();
        EXPECT_FALSE(FileSystem::RemoveFolderTree(path)) << path;
        EXPECT_EQ(Console::Instance()->Lines().size(), before + 1) << path;
        EXPECT_EQ(LastConsoleLine().back(), '\n') << path;
    }
    EXPECT_TRUE(dir.Exists("home/me/Documents/keep.txt"));
    EXPECT_TRUE(dir.Exists("data/temp/x/y.txt"));
    // A folder below data may go, and its parent has to stay.
    EXPECT_TRUE(FileSystem::RemoveFolderTree(".\\data\\temp"));
    EXPECT_FALSE(dir.Exists("data/temp"));
    EXPECT_TRUE(dir.Exists("data"));
    EXPECT_TRUE(FileSystem::RemoveFolderTree("./data/never-made")) << "nothing to remove is no error";
}

// Links are removed as links: what they point to survives, whether the folder itself or something
// inside it is the link.
TEST(FileSystem, RemoveFolderTreeNeverFollowsALink)
{
    TempDataDir dir;
    dir.Write("elsewhere/keep.txt", "keep");
    dir.Write("elsewhere/sub/deep.txt", "deep");
    dir.Write("data/checkpoints/own.lvl", "{}");
    // Three kinds of link are set up: the folder to remove is itself a link, a folder inside the
    // tree is one, and a file inside the tree is one.
    ASSERT_EQ(::symlink((dir.Root() + "/elsewhere").c_str(), "data/temp"), 0);
    ASSERT_EQ(::symlink((dir.Root() + "/elsewhere").c_str(), "data/checkpoints/inner"), 0);
    ASSERT_EQ(::symlink((dir.Root() + "/elsewhere/keep.txt").c_str(), "data/checkpoints/file-link"), 0);

    EXPECT_TRUE(FileSystem::RemoveFolderTree("./data/temp"));
    // symlink_status looks at the link itself. A check that followed it would also report nothing
    // there if the target had been deleted and the link left dangling.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("data/temp")));
    EXPECT_TRUE(FileSystem::RemoveFolderTree("./data/checkpoints/"));
    EXPECT_FALSE(dir.Exists("data/checkpoints"));

    EXPECT_EQ(dir.Read("elsewhere/keep.txt"), "keep");
    EXPECT_EQ(dir.Read("elsewhere/sub/deep.txt"), "deep");
}

TEST(FileSystem, AtomicWriteKeepsPermissionsAndReportsToTheConsole)
{
    TempDataDir dir;
    // The second write replaces the file, so its mode has to be carried over on purpose. 0664 is
    // wider than a usual umask allows for a new file, and 0600 is narrower than the usual default,
    // so neither can come out right by chance.
    for (mode_t mode : {0600u, 0640u, 0664u})
    {
        ASSERT_TRUE(FileSystem::WriteFileAtomic("./data/a.txt", "first"));
        ::chmod("data/a.txt", mode);
        ASSERT_TRUE(FileSystem::WriteFileAtomic("./data/a.txt", "second"));
        struct stat st;
        ASSERT_EQ(::stat("data/a.txt", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(dir.Read("data/a.txt"), "second");
    }
    EXPECT_EQ(FileSystem::ListFolder("./data"), std::vector<std::string>{"a.txt"}) << "no temporary file left";

    const size_t before = Console::Instance()->Lines().size();
    EXPECT_FALSE(FileSystem::WriteFileAtomic("./data/missing/a.txt", "x"));
    ASSERT_EQ(Console::Instance()->Lines().size(), before + 1);
    // The line has to name the target path as the caller gave it.
    EXPECT_NE(LastConsoleLine().find("./data/missing/a.txt"), std::string::npos) << LastConsoleLine();
    EXPECT_EQ(LastConsoleLine().back(), '\n');
}

// Whatever stands where a data file should be, a read answers at once: a named pipe with no writer
// or a device is refused with one line naming it, as a folder is, for every reader alike. Run in a
// child process, so a read that blocks fails the test instead of hanging it.
TEST(FileSystem, OnlyRegularFilesAreReadAndNothingBlocks)
{
    TempDataDir dir;
    dir.Write("data/Plain.json", "{\"a\": 1}");
    // Nobody ever opens this pipe for writing, so a plain blocking open for reading would wait
    // forever.
    ASSERT_EQ(::mkfifo("data/Pipe.json", 0600), 0);
    ASSERT_EQ(::symlink("Pipe.json", "data/LinkToPipe.json"), 0);
    FileSystem::CreateDirectories("data/Folder.json");
    struct Case
    {
        const char* what;
        std::string path;
        bool read;
    };
    // The device row would not block but would never reach an end, since /dev/zero goes on
    // supplying bytes.
    const std::vector<Case> cases = {
        {"a regular file", "./data/Plain.json", true},
        {"a named pipe", "./data/Pipe.json", false},
        {"a link to a named pipe", "./data/LinkToPipe.json", false},
        {"a folder", "./data/Folder.json", false},
        {"a device", "/dev/zero", false},
    };
    using Reader = std::function<bool(const std::string&)>;
    // Small wrappers give the three readers one signature; what they read is thrown away, as only
    // the verdict and the console lines matter here.
    const std::vector<std::pair<const char*, Reader>> readers = {
        {"ReadFile", [](const std::string& p) { std::string out; return FileSystem::ReadFile(p, out); }},
        {"ReadLines", [](const std::string& p) { std::vector<std::string> out; return FileSystem::ReadLines(p, out); }},
        {"JsonFile::Read", [](const std::string& p) { nlohmann::json out; return JsonFile::Read(p, out); }},
    };
    for (const Case& c : cases)
        for (const auto& [readerName, reader] : readers)
        {
            SCOPED_TRACE(std::string(c.what) + " through " + readerName);
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            // The child sends its verdict and its new console lines through the pipe and leaves
            // with _exit, so it neither runs the test program's exit handlers nor goes on with the
            // remaining tests.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0)
            {
                ::close(fds[0]);
                ConsoleWatch console;
                // Discards the lines that were there before, so that the later call returns only
                // what the read printed.
                console.NewLines();
                const bool read = reader(c.path);
                std::string report = std::string(read ? "read" : "refused") + "\n";
                for (const std::string& line : console.NewLines())
                    report += line;
                (void)!::write(fds[1], report.data(), report.size());
                ::_exit(0);
            }
            ::close(fds[1]);
            // At most ten seconds for an answer.
            std::string report;
            // The parent has closed its own write end, so read returns 0 as soon as the child is
            // gone, and that ends the loop. If the child blocks, poll times out with nothing
            // received. The kill before waitpid then makes sure that the wait cannot hang either.
            pollfd ready{fds[0], POLLIN, 0};
            char buffer[512];
            while (::poll(&ready, 1, 10000) > 0)
            {
                const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
                if (n <= 0)
                    break;
                report.append(buffer, static_cast<size_t>(n));
            }
            ::close(fds[0]);
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ASSERT_FALSE(report.empty()) << "the read blocked";
            EXPECT_EQ(report.rfind(c.read ? "read\n" : "refused\n", 0), 0u) << report;
            // The first line is the verdict, so one is taken off to count the console lines alone.
            const size_t lines = static_cast<size_t>(std::count(report.begin(), report.end(), '\n')) - 1;
            if (c.read)
            {
                EXPECT_EQ(lines, 0u) << report;
            }
            else
            {
                EXPECT_EQ(lines, 1u) << report;
                EXPECT_NE(report.find(c.path + " is not a regular file"), std::string::npos) << report;
            }
        }
}

// What WriteFileAtomic leaves when its process is killed mid-write, and only that, goes at start.
TEST(FileSystem, LeftoverTemporariesOfDeadWritersAreRemoved)
{
    TempDataDir dir;
    // A pid that is certainly not running: a child that has been reaped.
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0)
        ::_exit(0);
    // Waiting matters: an exited child that has not been reaped still occupies its pid and could
    // pass for a live process.
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string deadPid = std::to_string(dead), ownPid = std::to_string(::getpid());
    dir.Write("outside/Target.txt", "kept");
    struct Case
    {
        const char* what;
        std::string path; // below the root
        bool removed;
    };
    // Only names of the form name.tmp<pid>-<counter> whose pid belongs to no running process may
    // go. The other rows break one condition each: a live pid, a missing counter, letters in the
    // pid, text after the counter, no name in front, pid 0, or a place outside the data folder.
    const std::vector<Case> cases = {
        {"a dead writer's level", "data/Levels/Logos.lvl.tmp" + deadPid + "-0", true},
        {"a dead writer's settings", "data/Settings.txt.tmp" + deadPid + "-12", true},
        {"deeper down", "data/Levels/Old/A.lvl.tmp" + deadPid + "-3", true},
        {"a live writer's (this process)", "data/Settings.txt.tmp" + ownPid + "-0", false},
        {"no counter", "data/Settings.txt.tmp" + deadPid, false},
        {"letters in the pid", "data/Settings.txt.tmp12a-0", false},
        {"something after the counter", "data/Settings.txt.tmp" + deadPid + "-0.bak", false},
        {"no name before it", "data/.tmp" + deadPid + "-0", false},
        {"pid zero", "data/Settings.txt.tmp0-0", false},
        {"the game's own files", "data/Settings.txt", false},
        {"outside the data folder", "outside/Settings.txt.tmp" + deadPid + "-0", false},
    };
    for (const Case& c : cases)
        dir.Write(c.path, "x");
    // A link of that name is neither followed nor removed, and a linked folder is not entered.
    const std::string link = "data/Linked.txt.tmp" + deadPid + "-0";
    ASSERT_EQ(::symlink((dir.Root() + "/outside/Target.txt").c_str(), link.c_str()), 0);
    // Leads to the folder with the last row's leftover; a walk that entered it would remove a
    // fourth file.
    ASSERT_EQ(::symlink((dir.Root() + "/outside").c_str(), "data/OutsideFolder"), 0);

    ConsoleWatch console;
    console.NewLines();
    EXPECT_EQ(FileSystem::RemoveLeftoverTemporaries("./data"), 3);
    const std::vector<std::string> lines = console.NewLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Removed 3 unfinished saves"), std::string::npos) << lines[0];
    for (const Case& c : cases)
        EXPECT_EQ(dir.Exists(c.path), !c.removed) << c.what;
    struct stat st;
    // lstat examines the link itself, so this does not depend on the target, which is read
    // separately.
    EXPECT_EQ(::lstat(link.c_str(), &st), 0) << "the link stays";
    EXPECT_EQ(dir.Read("outside/Target.txt"), "kept");

    // Nothing left to remove: no line.
    EXPECT_EQ(FileSystem::RemoveLeftoverTemporaries("./data"), 0);
    EXPECT_TRUE(console.NewLines().empty());
}

TEST(JsonFile, DumpsSortedIndentedAndReplacesBadUtf8)
{
    nlohmann::json j;
    j["b"] = 1;
    // The byte 0xFF never occurs in valid UTF-8. The dump has to write the replacement character,
    // bytes EF BF BD, instead of throwing.
    j["a"] = std::string("x\xff");
    // A float widened to double keeps its rounding error, so 0.03f is written as
    // 0.029999999329447746.
    j["c"] = static_cast<double>(0.03f);
    EXPECT_EQ(JsonFile::Dump(j), "{\n    \"a\": \"x\xEF\xBF\xBD\",\n    \"b\": 1,\n    \"c\": 0.029999999329447746\n}");
}

TEST(JsonFile, ReadReportsBadFilesAndMissingOnes)
{
    TempDataDir dir;
    // Starts with a value, so that the null check after the malformed file shows that the failed
    // parse overwrote it.
    nlohmann::json j = 5;
    const size_t before = Console::Instance()->Lines().size();
    EXPECT_FALSE(JsonFile::Read("./data/none.json", j));
    EXPECT_EQ(Console::Instance()->Lines().size(), before) << "a missing file is a normal case";
    dir.Write("data/bad.json", "{\"a\": ");
    EXPECT_FALSE(JsonFile::Read("./data/bad.json", j));
    EXPECT_TRUE(j.is_null());
    EXPECT_EQ(LastConsoleLine(), "./data/bad.json is not valid JSON: using defaults\n");
    dir.Write("data/good.json", "{\"a\": 1}");
    EXPECT_TRUE(JsonFile::Read("./data/good.json", j));
    EXPECT_EQ(j["a"], 1);
}

// Every integer of a file is range-checked before it is converted; out of range keeps the field.
TEST(JsonFile, IntegerFieldsAreRangeChecked)
{
    struct Case
    {
        const char* text;
        bool taken;
        int32_t value;
    };
    // Fractions are cut toward zero, so -7.9 gives -7, and true counts as 1. Both limits of the
    // type are accepted and the next integer beyond each is refused. The last row is the largest
    // 64-bit unsigned value, which an unchecked conversion would typically turn into -1.
    const std::vector<Case> cases = {
        {"7", true, 7},           {"-7", true, -7},         {"7.9", true, 7},         {"-7.9", true, -7},
        {"true", true, 1},        {"2147483647", true, INT32_MAX}, {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 42}, {"-2147483649", false, 42}, {"1e40", false, 42},     {"-1e40", false, 42},
        {"18446744073709551615", false, 42},
    };
    for (const Case& c : cases)
    {
        // The value 42 occurs in no input, so finding it afterwards proves that a refused number
        // left the field alone.
        int32_t field = 42;
        const size_t before = Console::Instance()->Lines().size();
        EXPECT_EQ(JsonFile::ReadInt32(nlohmann::json::parse(c.text), field, "test field"), c.taken) << c.text;
        EXPECT_EQ(field, c.value) << c.text;
        EXPECT_EQ(Console::Instance()->Lines().size(), before + (c.taken ? 0 : 1)) << c.text;
        // rfind with position 0 tests for a prefix: the message has to begin with the name of the
        // field.
        if (!c.taken)
            EXPECT_EQ(LastConsoleLine().rfind("test field: ", 0), 0u) << LastConsoleLine();
    }
    uint32_t u = 5;
    EXPECT_FALSE(JsonFile::ReadUInt32(nlohmann::json(-1), u, "u"));
    // The largest unsigned 32-bit value, given as a double that holds it exactly, has to be
    // accepted.
    EXPECT_TRUE(JsonFile::ReadUInt32(nlohmann::json(4294967295.0), u, "u"));
    EXPECT_EQ(u, 4294967295u);
    int32_t text = 0;
    // A value of the wrong type is not treated as out of range: it throws instead of returning
    // false.
    EXPECT_THROW(JsonFile::ReadInt32(nlohmann::json("seven"), text, "t"), nlohmann::json::type_error);
}

TEST(Random, HasTheFifteenBitRangeAndSequence)
{
    // The fixed seed makes the exact values below, and the later range check, the same on every
    // run.
    Random::Seed(1);
    // The sequence the game's tuning was made with.
    EXPECT_EQ(Random::Next(), 41);
    EXPECT_EQ(Random::Next(), 18467);
    EXPECT_EQ(Random::Next(), 6334);
    int maxSeen = 0;
    for (int i = 0; i < 100000; ++i)
    {
        int v = Random::Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, Random::kMax);
        maxSeen = std::max(maxSeen, v);
    }
    // Guards against a generator that stays within its limits but never comes near the top of the
    // range.
    EXPECT_GT(maxSeen, 32000);
}

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstEnds)
{
    TempDataDir dir;
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Root().c_str());
    {
        // The inner scope ends the first lock's life before the last attempt below.
        InstanceLock first("VorluneLockTest");
        ASSERT_TRUE(first.Acquired());
        // The child exits with 0 when it is refused, so status 0 is the wanted outcome. It leaves
        // through _exit, which skips destructors, so its inherited copy of the first lock is never
        // destroyed there.
        pid_t child = ::fork();
        if (child == 0)
        {
            InstanceLock second("VorluneLockTest");
            ::_exit(second.Acquired() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        struct stat st;
        ASSERT_EQ(::stat((dir.Root() + "/VorluneLockTest.lock").c_str(), &st), 0);
        // Only the owner may read or write the lock file.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    InstanceLock again("VorluneLockTest");
    EXPECT_TRUE(again.Acquired());
}

// Only a lock that another process holds means "another copy runs"; every other failure is one.
TEST(InstanceLock, FailureToLockIsNotAnotherCopy)
{
    TempDataDir dir;
    // Points at a folder that does not exist, so opening the lock file fails. The error has to
    // carry both the full path and the system's text for a missing file.
    ScopedEnv runtime("XDG_RUNTIME_DIR", (dir.Root() + "/gone").c_str());
    InstanceLock lock("VorluneLockTest");
    EXPECT_EQ(lock.GetResult(), InstanceLock::Result::Failed);
    EXPECT_FALSE(lock.Acquired());
    EXPECT_NE(lock.Error().find(dir.Root() + "/gone/VorluneLockTest.lock"), std::string::npos) << lock.Error();
    EXPECT_NE(lock.Error().find(std::strerror(ENOENT)), std::string::npos) << lock.Error();
}

// Without XDG_RUNTIME_DIR the lock lives in a folder of ours under the temp dir, used only when
// nobody else can have made or opened it.
TEST(InstanceLock, FallbackFolderMustBeOursAndPrivate)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::string& folder, const std::string& root)> prepare;
        bool acquired;
        const char* reason;
    };
    // Apart from the first, each row puts something in the folder's place beforehand. An existing
    // folder is accepted only if it is a real folder, belongs to this user and is closed to
    // others; a link is refused even when it leads to a private folder.
    const std::vector<Case> cases = {
        {"made fresh", [](const std::string&, const std::string&) {}, true, ""},
        {"already ours and private", [](const std::string& f, const std::string&) { ::mkdir(f.c_str(), 0700); }, true, ""},
        {"open to others",
         [](const std::string& f, const std::string&) {
             ::mkdir(f.c_str(), 0700);
             ::chmod(f.c_str(), 0755);
         },
         false, "open to other users"},
        {"a link to a private folder",
         [](const std::string& f, const std::string& root) {
             ::mkdir((root + "/real").c_str(), 0700);
             ::symlink((root + "/real").c_str(), f.c_str());
         },
         false, "not a folder"},
        {"another user's",
         [](const std::string& f, const std::string&) {
             ::mkdir(f.c_str(), 0700);
             // Giving a folder away usually needs root. When that fails the folder is removed
             // again, and its absence tells the loop below to skip the row.
             if (::chown(f.c_str(), ::getuid() + 1, ::getgid()) != 0)
                 ::rmdir(f.c_str());
         },
         false, "owned by another user"},
        {"a plain file", [](const std::string& f, const std::string&) { ::close(::creat(f.c_str(), 0600)); }, false,
         "not a folder"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDataDir dir;
        ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        ScopedEnv tmp("TMPDIR", dir.Root().c_str());
        // The user id in the name gives each user a separate folder under the shared temp dir.
        const std::string folder = dir.Root() + "/vorlune-" + std::to_string(::getuid());
        c.prepare(folder, dir.Root());
        struct stat st;
        if (std::string(c.what) == "another user's" && ::stat(folder.c_str(), &st) != 0)
            continue; // not allowed to give a folder away here
        InstanceLock lock("VorluneLockTest");
        EXPECT_EQ(lock.Acquired(), c.acquired);
        if (c.acquired)
        {
            // lstat does not follow links, so a link cannot pass as the folder. The mode check
            // covers the freshly made folder as well as the one that was already there.
            ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
        else
        {
            EXPECT_EQ(lock.GetResult(), InstanceLock::Result::Failed);
            EXPECT_NE(lock.Error().find(folder), std::string::npos) << lock.Error();
            EXPECT_NE(lock.Error().find(c.reason), std::string::npos) << lock.Error();
        }
    }
}

TEST(UserFolders, DocumentsFromUserDirsOrHome)
{
    TempDataDir dir;
    const char* oldHome = std::getenv("HOME");
    // Copied before HOME changes, because the pointer from getenv may become invalid.
    std::string saved = oldHome ? oldHome : "";
    ::setenv("HOME", dir.Root().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    // No user-dirs file exists yet, so the default name under HOME applies.
    EXPECT_EQ(UserFolders::Documents(), dir.Root() + "/Documents");
    dir.Write(".config/user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    // The quotes are stripped, $HOME is expanded and the comment line is skipped.
    EXPECT_EQ(UserFolders::Documents(), dir.Root() + "/Dokumente");
    ::setenv("HOME", "", 1);
    // With an empty HOME there is no base to build on, so the answer is empty and not a path
    // starting at the root.
    EXPECT_EQ(UserFolders::Documents(), "");
    ::setenv("HOME", saved.c_str(), 1);
}
} // namespace
