/*
 * Parses the console log as a JSON array, hands out the entries past mSeen and filters them by
 * expected text and then by a pattern. NewMissing reads through NewLines, so both move the same
 * position and a line given by one is not given again by the other.
 */
#include "Support/ConsoleWatch.h"

#include <regex>
#include <utility>

#include <nlohmann/json.hpp>

#include "Engine/Console.h"

ConsoleWatch::ConsoleWatch(std::vector<std::string> expected) : mExpected(std::move(expected)) {}

std::vector<std::string> ConsoleWatch::NewLines()
{
    std::vector<std::string> lines;
    // With exceptions off, bad JSON gives a discarded value, which is no array; mSeen then stays
    // put and the lines can come on a later call.
    const nlohmann::json log = nlohmann::json::parse(Console::Instance()->LogText(), nullptr, false);
    if (!log.is_array())
        return lines;
    for (size_t i = mSeen; i < log.size(); ++i)
        lines.push_back(log[i].is_string() ? log[i].get<std::string>() : log[i].dump());
    mSeen = log.size();
    return lines;
}

std::vector<std::string> ConsoleWatch::NewMissing()
{
    std::vector<std::string> missing;
    for (const std::string& line : NewLines())
        if (Reports(line))
            missing.push_back(line);
    return missing;
}

bool ConsoleWatch::Reports(const std::string& line) const
{
    for (const std::string& text : mExpected)
        if (line.find(text) != std::string::npos)
            return false;
    return ReportsAMissingResource(line);
}

bool ConsoleWatch::ReportsAMissingResource(const std::string& line)
{
    static const std::regex missing(
        "cannot (be )?read|could not be (opened|read|made)|does not (decode|build)|not found|"
        "unknown component|no archetype|has no animation|not loaded",
        std::regex::icase);
    return std::regex_search(line, missing);
}
