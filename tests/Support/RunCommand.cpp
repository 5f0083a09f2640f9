/*
 * Runs the command through popen and gathers its output in 256-byte chunks; a failed popen gives
 * an empty string.
 */
#include "Support/RunCommand.h"

#include <cstdio>

std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[256];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}
