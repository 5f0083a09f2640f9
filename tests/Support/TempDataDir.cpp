/*
 * Gives a test a folder of its own under the system's temporary directory and makes it the
 * process's working directory. The constructor remembers the earlier directory, and the destructor
 * returns there before it deletes the folder. In between, the methods join relative paths to the
 * root, so they work even if the current directory changes.
 */
#include "Support/TempDataDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

TempDataDir::TempDataDir()
{
    mPreviousCwd = fs::current_path().string();
    // mkdtemp replaces the six X's in this very buffer, which is why the string is a writable
    // local and holds the real name afterwards.
    std::string pattern = (fs::temp_directory_path() / "vorlune-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    mRoot = pattern;
    fs::create_directories(fs::path(mRoot) / "data");
    fs::current_path(mRoot);
}

TempDataDir::~TempDataDir()
{
    // The error_code overloads keep a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    fs::current_path(mPreviousCwd, ec);
    fs::remove_all(mRoot, ec);
}

void TempDataDir::Write(const std::string& path, const std::string& contents) const
{
    fs::path full = fs::path(mRoot) / path;
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << contents;
}

std::string TempDataDir::Read(const std::string& path) const
{
    // A file that can't be opened reads as an empty string, whereas ReadFixture throws.
    std::ifstream in(fs::path(mRoot) / path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool TempDataDir::Exists(const std::string& path) const
{
    return fs::exists(fs::path(mRoot) / path);
}

void TempDataDir::CopyFixture(const std::string& fixture, const std::string& path) const
{
    Write(path, ReadFixture(fixture));
}

void TempDataDir::CopyGameFolder(const std::string& folder) const
{
    fs::create_directories(fs::path(mRoot) / folder);
    // The copy merges: files of the same name are replaced, others already there stay.
    fs::copy(fs::path(VORLUNE_SOURCE_DIR) / folder, fs::path(mRoot) / folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void TempDataDir::CopyGameFile(const std::string& file) const
{
    fs::create_directories((fs::path(mRoot) / file).parent_path());
    fs::copy_file(fs::path(VORLUNE_SOURCE_DIR) / file, fs::path(mRoot) / file, fs::copy_options::overwrite_existing);
}

std::string ReadFixture(const std::string& fixture)
{
    std::ifstream in(fs::path(VORLUNE_FIXTURES_DIR) / fixture, std::ios::binary);
    if (!in)
        throw std::runtime_error("missing fixture " + fixture);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
