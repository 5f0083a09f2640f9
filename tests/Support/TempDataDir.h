#pragma once
#include <string>

// Makes a fresh temporary folder with an empty data/ inside, makes it the working directory for
// the test's lifetime, and removes it afterwards.
class TempDataDir
{
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::string& Root() const { return mRoot; }
    // Writes a file below the root (folders made as needed); path relative, e.g. "data/Settings.txt".
    void Write(const std::string& path, const std::string& contents) const;
    std::string Read(const std::string& path) const;
    bool Exists(const std::string& path) const;
    // Copies a file from tests/fixtures/ to path below the root.
    void CopyFixture(const std::string& fixture, const std::string& path) const;
    // Copies a folder of the game's own tree (e.g. "data/shaders") to the same place below the root.
    void CopyGameFolder(const std::string& folder) const;
    // Copies one file of the game's own tree (e.g. "data/CollisionTable.txt") to the same place.
    void CopyGameFile(const std::string& file) const;

private:
    std::string mRoot;
    std::string mPreviousCwd;
};

// The text of a file under tests/fixtures/.
std::string ReadFixture(const std::string& fixture);
