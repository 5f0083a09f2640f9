#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../fuzz/FuzzTargets.h"
#include "Support/TempDataDir.h"

namespace fs = std::filesystem;

namespace
{
const fs::path kRegressions = fs::path(VORLUNE_SOURCE_DIR) / "fuzz" / "regressions";

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

namespace FuzzTargets
{
void PrintTo(const Target& target, std::ostream* os)
{
    *os << target.name;
}
} // namespace FuzzTargets

namespace
{
class FuzzRegression : public ::testing::TestWithParam<FuzzTargets::Target>
{
};
std::string TargetName(const ::testing::TestParamInfo<FuzzTargets::Target>& info)
{
    return info.param.name;
}
} // namespace

// Every input that once crashed a reader, or made the sanitizers stop it, goes through the same
// entry as the fuzz program again: under the address and undefined-behaviour sanitizers any
// return from it is a pass.
TEST_P(FuzzRegression, CommittedInputsReadWithoutFault)
{
    const FuzzTargets::Target& target = GetParam();
    const fs::path folder = kRegressions / target.name;
    if (!fs::is_directory(folder))
        return; // nothing has crashed this reader yet
    std::vector<fs::path> inputs;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    TempDataDir dir;
    FuzzTargets::Prepare();
    for (const fs::path& input : inputs)
    {
        SCOPED_TRACE(input.filename().string());
        const std::string bytes = ReadAll(input);
        target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegression, ::testing::ValuesIn(FuzzTargets::All()), TargetName);

// Each folder of regression inputs belongs to a reader, so none is silently skipped.
TEST(FuzzRegressionFolders, EveryFolderNamesAReader)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(kRegressions))
        EXPECT_NE(FuzzTargets::Find(entry.path().filename().string()), nullptr) << entry.path();
}
