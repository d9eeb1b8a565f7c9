// velkaro-sim --fire-at: the built runner fires real shots into every built-in paper target.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct FireAtRun {
    int exitCode = -1;
    std::string out, err;
};

FireAtRun RunFireAt(const std::vector<std::string>& args)
{
    const auto errFile = std::filesystem::temp_directory_path() / ("velkaro-fireat-" + std::to_string(::getpid()) + ".err");
    std::string command = std::string("'") + VELKARO_SIM_PATH + "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    command += " 2>'" + errFile.string() + "'";
    FireAtRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), {});
    std::filesystem::remove(errFile);
    return run;
}

struct FireAtCase {
    const char* target;
    int yards;
    int score;
    int xCount;
    const char* displayScore;
};

// Aimed at the centre, 5 cm right and 10 cm up with the M1911: the .45 drops about 1, 4 and 16 cm.
const FireAtCase Cases[] = {
    {"b6", 10, 27, 1, "27 (1X)"}, {"b6", 25, 28, 0, "28"}, {"b6", 50, 21, 0, "21"},
    {"b8p", 10, 27, 1, "27 (1X)"}, {"b8p", 25, 28, 0, "28"}, {"b8p", 50, 21, 0, "21"},
};

TEST(FireAtTest, EveryPaperTargetScoresAtTenTwentyFiveAndFiftyYards)
{
    for (const FireAtCase& c : Cases) {
        const std::string label = std::string(c.target) + " at " + std::to_string(c.yards) + " yd";
        const FireAtRun run =
            RunFireAt({"--fire-at", "0,0;0.05,0;0,0.1", "--target", c.target, "--distance-yards", std::to_string(c.yards)});
        ASSERT_EQ(run.exitCode, 0) << label << "\n" << run.err;
        const auto j = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_TRUE(j.is_object()) << run.out;
        EXPECT_EQ(j["score"], c.score) << label;
        EXPECT_EQ(j["xCount"], c.xCount) << label;
        EXPECT_EQ(j["displayScore"], c.displayScore) << label;
        EXPECT_EQ(j["hasGroup"], true) << label;
        EXPECT_EQ(j["displayGroup"], "4.4") << label; // 5 cm and 10 cm apart: the 11.2 cm diagonal
        EXPECT_NEAR(j["groupInches"].get<double>(), 4.4, 0.05) << label;
        ASSERT_EQ(j["hits"].size(), 3u) << label;
        int sum = 0;
        const double faceZ = c.yards * 0.9144 + 1;
        for (const auto& hit : j["hits"]) {
            EXPECT_EQ(hit["object"], "RangeTarget") << label;
            EXPECT_NEAR(hit["point"][2].get<double>(), faceZ - 0.01, 1e-3) << label;
            sum += hit["ringScore"].get<int>();
        }
        EXPECT_EQ(sum, c.score) << label;
        EXPECT_NEAR(j["hits"][1]["point"][0].get<double>(), 0.05, 1e-3) << label << ": x is the shooter's right";
    }
}

TEST(FireAtTest, MissesAndBadRequests)
{
    // Far off the paper: the backer or the room takes the shot and the group is spoiled.
    const FireAtRun miss = RunFireAt({"--fire-at", "0,0;1.5,0", "--weapon", "glock19"});
    ASSERT_EQ(miss.exitCode, 0) << miss.err;
    const auto j = nlohmann::json::parse(miss.out, nullptr, false);
    EXPECT_EQ(j["score"], 10);
    EXPECT_EQ(j["hasGroup"], false);
    EXPECT_EQ(j["displayGroup"], "-");
    ASSERT_EQ(j["hits"].size(), 2u);
    EXPECT_NE(j["hits"][1]["object"], "RangeTarget");
    EXPECT_EQ(j["hits"][1]["ringScore"], 0);

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--fire-at", "0;1"}, {"--fire-at", ""}, {"--fire-at", "0,0", "--target", "nope"},
             {"--fire-at", "0,0", "--target", "watermelon"}, {"--fire-at", "0,0", "--distance-yards", "0"},
             {"--fire-at", "0,0", "--weapon", "bazooka"}}) {
        const FireAtRun run = RunFireAt(bad);
        EXPECT_EQ(run.exitCode, 2) << bad.back();
        EXPECT_TRUE(run.out.empty()) << bad.back();
        EXPECT_NE(run.err.find("velkaro-sim:"), std::string::npos) << run.err;
    }
}

} // namespace
