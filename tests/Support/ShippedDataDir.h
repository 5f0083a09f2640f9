#pragma once
#include <string>
#include <vector>

#include "Support/TempDataDir.h"

// The game's whole data folder as shipped, copied into a temporary folder that is the working
// directory (less what a run leaves there: settings, logs, the journal folder), with a home of its
// own ("home", its Documents folder made) while the object lives.
class ShippedDataDir
{
public:
    ShippedDataDir();
    ~ShippedDataDir();
    ShippedDataDir(const ShippedDataDir&) = delete;
    ShippedDataDir& operator=(const ShippedDataDir&) = delete;

    TempDataDir& Dir() { return mDir; }
    const std::string& Root() const { return mDir.Root(); }
    // "./data/Levels/<file>" of every shipped level, sorted.
    std::vector<std::string> Levels() const;
    // The font `make run` puts in place from the system before the first start.
    void AddFont() const;

private:
    TempDataDir mDir;
    std::string mHome;
};
