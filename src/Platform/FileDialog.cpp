/*
 * Asks the user for a file by running an external chooser program and reading the path it prints.
 * Open builds the arguments, RunChooser starts the process and waits for it, and Open then checks
 * the answer before storing it. The program name is one value shared by all dialogs.
 */
#include "Platform/FileDialog.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Engine/Console.h"
#include "Platform/FileSystem.h"

extern char** environ;

namespace
{
std::string& Chooser()
{
    static std::string program = "zenity";
    return program;
}

// Runs the chooser with exactly these arguments and collects what it prints; false when it could
// not be started or did not end with status 0.
bool RunChooser(const std::vector<std::string>& arguments, std::string& output)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe; it needs neither original end after that.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    const int error = posix_spawnp(&child, arguments[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end, or the read loop below would never see the end of the
    // output.
    close(pipeEnds[1]);
    if (error != 0)
    {
        close(pipeEnds[0]);
        Console::Instance()->Print("Open-file dialog: could not start %s (%s)\n", arguments[0].c_str(),
                                   std::strerror(error));
        return false;
    }
    char chunk[4096];
    for (;;)
    {
        const ssize_t got = read(pipeEnds[0], chunk, sizeof(chunk));
        // A read interrupted by a signal is tried again; end of output or another error ends the
        // loop.
        if (got > 0)
            output.append(chunk, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(pipeEnds[0]);
    int status = 0;
    // Waiting also reaps the child, so no zombie process stays behind.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

void FileDialog::SetChooser(const std::string& program)
{
    Chooser() = program;
}

const std::string& FileDialog::GetChooser()
{
    return Chooser();
}

bool FileDialog::Open(const std::string& title)
{
    std::string output;
    if (!RunChooser({Chooser(), "--file-selection", "--title", title}, output))
        return false;
    // One path, ended by a line break.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    std::error_code ec;
    // A line break still inside means more than one path, which is refused.
    if (output.empty() || output.find('\n') != std::string::npos ||
        !std::filesystem::is_regular_file(FileSystem::NativePath(output), ec))
        return false;
    // Replaced only after every check has passed, so a failed Open keeps the earlier choice.
    mChosenPaths.clear();
    mChosenPaths.push_back(output);
    mCurrentPath = 0;
    return true;
}
