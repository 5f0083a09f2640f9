#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The readers of outside data, each as one entry that takes a whole file's bytes. The libFuzzer
// programs and the regression test feed their inputs through these same entries, with the working
// directory holding a data/ folder.
namespace FuzzTargets
{
using Entry = void (*)(const uint8_t* data, size_t size);

struct Target
{
    const char* name; // also the folder of its seeds and regression inputs
    Entry run;
};

const std::vector<Target>& All();
// The entry of that name, or null.
Entry Find(const std::string& name);
// Once per process, before the first input: registers the classes and keeps GL work off.
void Prepare();
} // namespace FuzzTargets
