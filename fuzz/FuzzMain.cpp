// One libFuzzer program per target: built once per name with VORLUNE_FUZZ_TARGET set.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzTargets.h"

namespace
{
FuzzTargets::Entry gEntry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A data folder of its own, so the path readers never touch the game's files.
    std::string folder = (std::filesystem::temp_directory_path() / "vorlune-fuzz-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        std::abort();
    std::filesystem::create_directories(std::filesystem::path(folder) / "data");
    std::filesystem::current_path(folder);
    gEntry = FuzzTargets::Find(VORLUNE_FUZZ_TARGET);
    if (!gEntry)
        std::abort();
    FuzzTargets::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gEntry(data, size);
    return 0;
}
