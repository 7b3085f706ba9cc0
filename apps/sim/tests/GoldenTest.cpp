// Recorded plays: each tests/golden/NAME.script (with NAME.lvl, a level source) runs through
// velbo-sim and must print exactly NAME.out. A change of the rules that changes any board shows
// up here with the line where the play first differs. After an intended change, rerun with
// VELBO_UPDATE_GOLDEN=1 and review the diff of the .out files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/levels/LevelSource.h"
#include "apps/sim/SimMain.h"
#include "apps/sim/tests/SimTestLevels.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> goldenCases() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(VELBO_GOLDEN_DIR))
        if (e.path().extension() == ".script") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string readText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class Golden : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(Golden, PlayPrintsTheRecordedOutput) {
    const fs::path dir = VELBO_GOLDEN_DIR;
    const std::string name = GetParam();
    Velbo::Levels::ParsedSource parsed;
    std::vector<Velbo::Levels::SourceError> errors;
    ASSERT_TRUE(Velbo::Levels::ParseLevelSource(readText(dir / (name + ".lvl")), parsed, errors))
        << name << ".lvl:" << (errors.empty() ? 0 : errors[0].Line) << ": "
        << (errors.empty() ? "" : errors[0].Message);

    Velbo::Sim::Testing::TempDir tmp;
    const std::string file = Velbo::Sim::Testing::WriteLevels(tmp, {parsed.Level});
    ASSERT_FALSE(file.empty());

    const std::string script = readText(dir / (name + ".script"));
    std::vector<std::string> args = {"--levels", file, "--level", "1"};
    // The first line may carry the runner's options: "# args: --seed 3 --events".
    if (script.rfind("# args:", 0) == 0) {
        std::istringstream first(script.substr(7, script.find('\n') - 7));
        for (std::string a; first >> a;)
            args.push_back(a);
    }
    std::istringstream in(script);
    std::ostringstream out, err;
    ASSERT_EQ(Velbo::Sim::SimMain(args, in, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");

    const fs::path expectedPath = dir / (name + ".out");
    const char* update = std::getenv("VELBO_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(expectedPath, std::ios::binary) << out.str();
        GTEST_SKIP() << "recorded " << expectedPath;
    }
    ASSERT_TRUE(fs::exists(expectedPath)) << "no recorded output; run with VELBO_UPDATE_GOLDEN=1";
    const std::string expected = readText(expectedPath);
    std::istringstream want(expected), got(out.str());
    std::string w, g;
    for (int line = 1;; ++line) {
        const bool hw = static_cast<bool>(std::getline(want, w));
        const bool hg = static_cast<bool>(std::getline(got, g));
        if (!hw && !hg) break;
        ASSERT_EQ(g, w) << name << ": output line " << line << " differs";
    }
}

INSTANTIATE_TEST_SUITE_P(Recorded, Golden, ::testing::ValuesIn(goldenCases()),
                         [](const auto& info) { return info.param; });
