#pragma once
#include <string>
#include <vector>

// Reads the console's whole log (every line since start-up, not only the last hundred) a piece at a
// time: each call answers the lines printed since the one before.
class ConsoleWatch
{
public:
    // Lines that contain one of these texts are never reported as missing resources (what a first
    // run expects to lack, such as its settings file).
    explicit ConsoleWatch(std::vector<std::string> expected = {});

    std::vector<std::string> NewLines();
    // Of the new lines, those that report a missing resource.
    std::vector<std::string> NewMissing();
    // The line reports a missing resource and is not one of the expected ones.
    bool Reports(const std::string& line) const;

    // Whether the line says a level asked for something the data set lacks or cannot use: a
    // missing file, a failed shader, a missing component, archetype or animation.
    static bool ReportsAMissingResource(const std::string& line);

private:
    std::vector<std::string> mExpected;
    size_t mSeen = 0;
};
