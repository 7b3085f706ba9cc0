// Every seed and every regression input of each harness, fed once with the normal compiler:
// a crash found by `make fuzz` stays fixed once its input is under fuzz/regressions/<harness>/.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "fuzz/Harnesses.h"

namespace Velbo::Fuzz {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged on every platform. A file that cannot be opened gives an
// empty vector, so it is replayed as an empty input.
std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The files a line of fuzz/seeds.txt names ("DIR/*", "DIR/*.lvl" or one file).
std::vector<fs::path> expand(const std::string& pattern) {
    const fs::path p = pattern;
    const std::string last = p.filename().string();
    // A name without a leading star is returned as it is, without a look at the disk.
    if (last.empty() || last[0] != '*') return {p};
    // "*.lvl" leaves the suffix ".lvl"; a bare "*" leaves an empty suffix, which matches every
    // regular file.
    const std::string suffix = last.substr(1);
    std::vector<fs::path> out;
    std::error_code ec;
    // The error_code forms do not throw, so a missing directory, such as a harness without
    // regressions, yields an empty list.
    for (fs::directory_iterator it(p.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file() && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the replay order repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<fs::path> inputsOf(std::string_view harness, size_t& seeds) {
    std::vector<fs::path> files;
    // The path is relative, so the test must run from the directory that holds fuzz/.
    std::ifstream list("fuzz/seeds.txt");
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        std::string name, pattern;
        // Blank lines and lines with a single word fail the extraction and are skipped, and
        // name[0] is read only once a word is known to exist.
        if (!(words >> name >> pattern) || name[0] == '#' || name != harness) continue;
        for (const fs::path& f : expand(pattern))
            files.push_back(f);
    }
    // Counted before the regressions are added, so they cannot hide a harness without seeds.
    seeds = files.size();
    for (const fs::path& f : expand("fuzz/regressions/" + std::string(harness) + "/*"))
        files.push_back(f);
    return files;
}

class Replay : public ::testing::TestWithParam<Harness> {};

TEST_P(Replay, SeedsAndRegressionsKeepEveryPromise) {
    // Throwing turns a failed Check into an exception that the loop below reports with the file's
    // name, and the remaining files still run.
    SetCheckHandler([](const std::string& what) { throw std::runtime_error(what); });
    size_t seeds = 0;
    const std::vector<fs::path> files = inputsOf(GetParam().Name, seeds);
    EXPECT_GT(seeds, 0u) << "fuzz/seeds.txt names no seed that exists for " << GetParam().Name;
    for (const fs::path& f : files) {
        const std::vector<uint8_t> bytes = readBytes(f);
        try {
            GetParam().Run(bytes.data(), bytes.size());
        } catch (const std::exception& e) {
            ADD_FAILURE() << f.string() << ": " << e.what();
        }
    }
    // Removes the throwing handler so that it does not outlive this test.
    SetCheckHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, ::testing::ValuesIn(Harnesses().begin(), Harnesses().end()),
                         [](const ::testing::TestParamInfo<Harness>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique, so harness names are bound by the same
                             // rule.
                             return std::string(info.param.Name);
                         });

} // namespace
} // namespace Velbo::Fuzz
