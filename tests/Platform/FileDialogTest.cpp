/*
 * Tests the file dialog against a small shell script that takes the chooser's place at the front
 * of PATH. Answer sets what the script prints and its exit status, Open runs it, and the tests
 * look at the chosen paths and at the arguments the script recorded. PATH belongs to the whole
 * process, so the fixture saves it and puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "Engine/Console.h"
#include "Platform/FileDialog.h"
#include "Platform/FileSystem.h"
#include "Support/TempDataDir.h"

namespace
{
// A stand-in zenity on PATH that writes its arguments one a line to "argv", prints "answer" and
// ends with the status in "status".
class FileDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mBin = mDir.Root() + "/bin";
        // The argument file is emptied at the start of a run, so it shows the latest call alone.
        // The quoted "$@" keeps an argument with spaces on one line.
        mDir.Write("bin/zenity", "#!/bin/sh\n"
                                 "here=$(dirname \"$0\")\n"
                                 ": > \"$here/argv\"\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$here/argv\"; done\n"
                                 "cat \"$here/answer\"\n"
                                 "exit $(cat \"$here/status\")\n");
        // Without the execute bit the PATH search could not run the script.
        chmod((mBin + "/zenity").c_str(), 0755);
        if (const char* path = std::getenv("PATH"))
            mPath = path;
        // The old PATH stays behind the new folder because the script itself needs dirname and
        // cat.
        setenv("PATH", (mBin + ":" + mPath).c_str(), 1);
        FileDialog::SetChooser("zenity");
    }
    void TearDown() override
    {
        setenv("PATH", mPath.c_str(), 1);
        FileDialog::SetChooser("zenity");
    }
    void Answer(const std::string& text, int status)
    {
        mDir.Write("bin/answer", text);
        mDir.Write("bin/status", std::to_string(status));
    }

    TempDataDir mDir;
    std::string mBin;
    std::string mPath;
};

TEST_F(FileDialogTest, TheChosenFileComesBackAsSpelt)
{
    const std::string chosen = mDir.Root() + "/data/Levels/Niveau é.lvl";
    mDir.Write("data/Levels/Niveau é.lvl", "{}");
    Answer(chosen + "\n", 0);
    FileDialog dialog;
    ASSERT_TRUE(dialog.Open("Open Level"));
    // The newline that ends the answer is dropped, while the space and the accented letter survive
    // unchanged.
    EXPECT_EQ(dialog.mChosenPaths, std::vector<std::string>{chosen});
    EXPECT_EQ(dialog.mCurrentPath, 0u);
    EXPECT_EQ(mDir.Read("bin/argv"), "--file-selection\n--title\nOpen Level\n");
}

TEST_F(FileDialogTest, TheTitleIsOneArgumentThatNoShellReads)
{
    // Holds a command separator, both forms of command substitution, unbalanced quotes and a
    // wildcard. If a shell parsed it, a touch could leave one of the files checked below, or the
    // recorded title would differ.
    const std::string title = "Open; touch pwned $(touch pwned2) `touch pwned3` 'x\" *";
    Answer("", 1);
    FileDialog dialog;
    EXPECT_FALSE(dialog.Open(title));
    EXPECT_EQ(mDir.Read("bin/argv"), "--file-selection\n--title\n" + title + "\n");
    for (const char* file : {"pwned", "pwned2", "pwned3", "bin/pwned"})
        EXPECT_FALSE(mDir.Exists(file)) << file;
}

TEST_F(FileDialogTest, NoUsableAnswerKeepsWhatWasChosen)
{
    mDir.Write("data/Sounds/a.wav", "RIFF");
    mDir.Write("data/Sounds/b.wav", "RIFF");
    struct Case
    {
        const char* what;
        std::string answer;
        int status;
    };
    const std::vector<Case> cases = {
        {"cancelled", "", 1},
        {"cancelled after printing a path", mDir.Root() + "/data/Sounds/b.wav\n", 1},
        {"nothing printed", "", 0},
        {"a folder", mDir.Root() + "/data/Sounds\n", 0},
        {"a missing file", mDir.Root() + "/data/Sounds/none.wav\n", 0},
        {"two lines", mDir.Root() + "/data/Sounds/a.wav\n" + mDir.Root() + "/data/Sounds/b.wav\n", 0},
    };
    for (const Case& c : cases)
    {
        Answer(c.answer, c.status);
        FileDialog dialog;
        EXPECT_FALSE(dialog.Open("Open Sound")) << c.what;
        EXPECT_TRUE(dialog.mChosenPaths.empty()) << c.what;

        // The same dialog first succeeds and then gets the bad answer again: a failed Open must
        // leave the earlier choice in place instead of clearing it.
        Answer(mDir.Root() + "/data/Sounds/a.wav\n", 0);
        ASSERT_TRUE(dialog.Open("Open Sound")) << c.what;
        Answer(c.answer, c.status);
        EXPECT_FALSE(dialog.Open("Open Sound")) << c.what;
        EXPECT_EQ(dialog.mChosenPaths, std::vector<std::string>{mDir.Root() + "/data/Sounds/a.wav"}) << c.what;
    }
}

TEST_F(FileDialogTest, WithoutTheChooserOneLineAndFalse)
{
    // Neither the script nor an installed chooser can be found now; TearDown restores the path.
    setenv("PATH", "/nonexistent", 1);
    FileDialog dialog;
    EXPECT_FALSE(dialog.Open("Open Texture"));
    const std::vector<std::string> lines = Console::Instance()->Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("could not start zenity"), std::string::npos) << lines.back();
    EXPECT_TRUE(dialog.mChosenPaths.empty());
}
} // namespace
