#pragma once
#include <string>

// Standard output of a shell command run from outside the process (the X tools, for instance).
std::string RunCommand(const std::string& command);
