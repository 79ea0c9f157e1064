// The replay regression suite: every case of tests/replays/cases.txt played by
// permoka-sim and held, line by line, against its expected state lines. After
// an intended change of behaviour, tools/replays/update.sh writes them anew.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

namespace {

const std::string kSim = PERMOKA_SIM_PATH;
const std::string kData = PERMOKA_DATA_DIR;
const std::string kSuite = std::string(PERMOKA_SOURCE_DIR) + "/tests/replays";

struct Case {
    std::string name;
    std::string frames;  // "-": the recording's own length
    std::string options;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " (" << c.options << " )"; }

std::vector<Case> LoadCases() {
    std::vector<Case> cases;
    std::istringstream lines(ReadFile(kSuite + "/cases.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        Case c;
        if (!(words >> c.name) || c.name[0] == '#' || !(words >> c.frames)) continue;
        std::getline(words, c.options);
        cases.push_back(c);
    }
    return cases;
}

// The top-level keys of one state line with their values as text, in order.
std::vector<std::pair<std::string, std::string>> Keys(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> keys;
    size_t i = line.find('{');
    if (i == std::string::npos) return keys;
    ++i;
    while (i < line.size() && line[i] == '"') {
        size_t close = line.find('"', i + 1);
        if (close == std::string::npos || close + 1 >= line.size()) break;
        std::string key = line.substr(i + 1, close - i - 1);
        size_t start = close + 2, j = start;
        int depth = 0;
        bool quoted = false;
        for (; j < line.size(); ++j) {
            char c = line[j];
            if (c == '"') quoted = !quoted;
            if (quoted) continue;
            if (c == '[' || c == '{') ++depth;
            if (c == ']' || c == '}') {
                if (depth == 0) break;
                --depth;
            }
            if (c == ',' && depth == 0) break;
        }
        keys.emplace_back(key, line.substr(start, j - start));
        i = j + 1;
    }
    return keys;
}

// Names the first frame and key where the run left its expectation, or "".
std::string FirstDifference(const std::string& expectedText, const std::string& gotText) {
    std::vector<std::string> expected = Lines(expectedText), got = Lines(gotText);
    for (size_t n = 0; n < expected.size() && n < got.size(); ++n) {
        if (expected[n] == got[n]) continue;
        auto e = Keys(expected[n]), g = Keys(got[n]);
        std::string frame = e.empty() ? "?" : e[0].second;
        for (size_t k = 0; k < e.size() || k < g.size(); ++k) {
            if (k < e.size() && k < g.size() && e[k] == g[k]) continue;
            std::string key = k < e.size() ? e[k].first : g[k].first;
            return "first difference at frame " + frame + ", key \"" + key + "\": expected " +
                   (k < e.size() ? e[k].second : "(nothing)") + ", got " + (k < g.size() ? g[k].second : "(nothing)");
        }
    }
    if (expected.size() != got.size())
        return "expected " + std::to_string(expected.size()) + " state lines, got " + std::to_string(got.size());
    return "";
}

// Runs one case with extra options and holds it against the case's own expectation.
void PlayCase(const Case& c, const std::string& extra) {
    TempDir dir;
    std::string command = "cd '" + kSuite + "' && " + kSim + " --data " + kData + " --save " + dir.File("save.bin") +
                          (c.frames == "-" ? "" : " --frames " + c.frames) + " --state " + dir.File("state.jsonl") +
                          " --state-every 60 " + c.options + extra + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    int status = pclose(pipe);
    // A recording must also confirm its own outcome (exit 0); a script must simply run.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": " << output;
    std::string expected = ReadFile(kSuite + "/expected/" + c.name + ".jsonl");
    ASSERT_FALSE(expected.empty()) << "no expected/" << c.name << ".jsonl: run tools/replays/update.sh";
    std::string difference = FirstDifference(expected, ReadFile(dir.File("state.jsonl")));
    EXPECT_EQ(difference, "") << c.name << extra << ": " << difference
                              << "\n(after an intended change: tools/replays/update.sh, and say in the commit what moved)";
}

class ReplaySuite : public ::testing::TestWithParam<Case> {};

TEST_P(ReplaySuite, PlaysAsExpected) { PlayCase(GetParam(), ""); }

// Drawing changes nothing: without a single picture step every case gives the same lines.
TEST_P(ReplaySuite, PlaysTheSameWithoutPictures) { PlayCase(GetParam(), " --no-pictures"); }

// The snapshot is whole: every 7 frames of every battle saved, 7 frames played
// with wrong buttons, put back and played again must give the same lines.
TEST_P(ReplaySuite, PlaysTheSameWithRollbacks) { PlayCase(GetParam(), " --rollback-test 7"); }

INSTANTIATE_TEST_SUITE_P(Cases, ReplaySuite, ::testing::ValuesIn(LoadCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(ReplaySuiteCompare, NamesTheFirstFrameAndKeyThatDiffer) {
    const std::string a = "{\"frame\":0,\"score\":[0,0],\"pools\":{\"effect\":1,\"burst\":0}}\n"
                          "{\"frame\":60,\"score\":[100,0],\"pools\":{\"effect\":2,\"burst\":0}}\n";
    const std::string b = "{\"frame\":0,\"score\":[0,0],\"pools\":{\"effect\":1,\"burst\":0}}\n"
                          "{\"frame\":60,\"score\":[100,0],\"pools\":{\"effect\":3,\"burst\":0}}\n";
    EXPECT_EQ(FirstDifference(a, a), "");
    EXPECT_EQ(FirstDifference(a, b),
              "first difference at frame 60, key \"pools\": expected {\"effect\":2,\"burst\":0}, got "
              "{\"effect\":3,\"burst\":0}");
    EXPECT_EQ(FirstDifference(a, a.substr(0, a.find('\n') + 1)), "expected 2 state lines, got 1");
}

}  // namespace
