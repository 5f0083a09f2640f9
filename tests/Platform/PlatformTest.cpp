#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/FileSystem.h"
#include "Platform/InstanceLock.h"
#include "Platform/JsonFile.h"
#include "Platform/Random.h"
#include "Platform/UserFolders.h"
#include "Support/TempDataDir.h"

namespace
{
TEST(FileSystem, ReadsLinesWithCrLfAndMapsBackslashes)
{
    TempDataDir dir;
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
    EXPECT_EQ(FileSystem::ListFolder("./data"), std::vector<std::string>{"a.txt"});

    // A folder that cannot be written: the write fails and the old file stays whole.
    ::chmod("data", 0500);
    if (::geteuid() != 0)
    {
        EXPECT_FALSE(FileSystem::WriteFileAtomic("./data/a.txt", "third"));
        EXPECT_EQ(dir.Read("data/a.txt"), "second");
    }
    ::chmod("data", 0700);
    EXPECT_FALSE(FileSystem::WriteFileAtomic("./data/missing/a.txt", "x"));
}

TEST(FileSystem, RemoveFolderTreeRefusesTheDangerousFolders)
{
    TempDataDir dir;
    dir.Write("data/temp/x/y.txt", "y");
    const char* home = std::getenv("HOME");
    for (std::string refused : {std::string(""), std::string("."), std::string("./"), std::string("/"),
                                dir.Root(), std::string(home ? home : "/"), UserFolders::Documents()})
    {
        EXPECT_FALSE(FileSystem::RemoveFolderTree(refused)) << refused;
    }
    EXPECT_TRUE(dir.Exists("data/temp/x/y.txt"));
    EXPECT_TRUE(FileSystem::RemoveFolderTree(".\\data\\temp"));
    EXPECT_FALSE(dir.Exists("data/temp"));
    EXPECT_TRUE(dir.Exists("data"));
}

TEST(JsonFile, DumpsSortedIndentedAndReplacesBadUtf8)
{
    nlohmann::json j;
    j["b"] = 1;
    j["a"] = std::string("x\xff");
    j["c"] = static_cast<double>(0.03f);
    EXPECT_EQ(JsonFile::Dump(j), "{\n    \"a\": \"x\xEF\xBF\xBD\",\n    \"b\": 1,\n    \"c\": 0.029999999329447746\n}");
}

TEST(JsonFile, ReadReportsBadFilesAndMissingOnes)
{
    TempDataDir dir;
    nlohmann::json j = 5;
    EXPECT_FALSE(JsonFile::Read("./data/none.json", j));
    dir.Write("data/bad.json", "{\"a\": ");
    EXPECT_FALSE(JsonFile::Read("./data/bad.json", j));
    EXPECT_TRUE(j.is_null());
    dir.Write("data/good.json", "{\"a\": 1}");
    EXPECT_TRUE(JsonFile::Read("./data/good.json", j));
    EXPECT_EQ(j["a"], 1);
}

TEST(Random, HasTheFifteenBitRangeAndSequence)
{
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
    EXPECT_GT(maxSeen, 32000);
}

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstEnds)
{
    TempDataDir dir;
    ::setenv("XDG_RUNTIME_DIR", dir.Root().c_str(), 1);
    {
        InstanceLock first("VorluneLockTest");
        ASSERT_TRUE(first.Acquired());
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
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    InstanceLock again("VorluneLockTest");
    EXPECT_TRUE(again.Acquired());
    ::unsetenv("XDG_RUNTIME_DIR");
}

TEST(UserFolders, DocumentsFromUserDirsOrHome)
{
    TempDataDir dir;
    const char* oldHome = std::getenv("HOME");
    std::string saved = oldHome ? oldHome : "";
    ::setenv("HOME", dir.Root().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserFolders::Documents(), dir.Root() + "/Documents");
    dir.Write(".config/user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(UserFolders::Documents(), dir.Root() + "/Dokumente");
    ::setenv("HOME", "", 1);
    EXPECT_EQ(UserFolders::Documents(), "");
    ::setenv("HOME", saved.c_str(), 1);
}
} // namespace
