/*
 * Tests the velkaro-sim trajectory command from outside, as a separate process. RunSim starts it
 * through the shell and returns its standard output with its exit code; the tests then parse the
 * JSON, search the printed table, or check that bad options exit with 2.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <string>

namespace {

// Output and exit code of velkaro-sim with the given arguments (stderr dropped).
std::pair<std::string, int> RunSim(const std::string& arguments)
{
    const std::string command = std::string(VELKARO_SIM_PATH) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    if (!pipe)
        return {out, -1};
    std::array<char, 4096> buffer{};
    // Reads until end of file before pclose, so the child is not cut off while it still has output
    // to write.
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // The status from pclose is encoded, so the exit code must be extracted; a child ended by a
    // signal gives -1, like a failed popen.
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(TrajectoryCommandTest, PrintsTheStatesOfAFlight)
{
    const auto [out, code] = RunSim("trajectory --velocity 300 --bc 1.5 --area 1e-4 --mass 0.015 --step 0.02 "
                                    "--max-distance 60 --origin 0,1.5,1 --direction 0,0,1");
    ASSERT_EQ(code, 0) << out;
    const auto json = nlohmann::json::parse(out);
    EXPECT_FALSE(json["didHit"].get<bool>());
    const auto& states = json["states"];
    ASSERT_GE(states.size(), 9u);
    // The list starts after the first step, not at the muzzle: time 0.02 and z near 1 + 300 * 0.02
    // = 7, with 0.1 left for drag.
    EXPECT_NEAR(states[0]["time"].get<double>(), 0.02, 1e-6);
    EXPECT_NEAR(states[0]["position"][2].get<double>(), 1 + 300 * 0.02, 0.1);
    EXPECT_LT(states.back()["position"][1].get<double>(), 1.5);
    EXPECT_LT(states.back()["velocity"][2].get<double>(), 300);
    EXPECT_GE(states.back()["position"][2].get<double>(), 60);
}

TEST(TrajectoryCommandTest, TableAndBadOptions)
{
    // 46 m is about 50.3 yd, so a row for 50 fits and one for 55 does not.
    const auto [table, code] = RunSim("trajectory --table --max-distance 46");
    ASSERT_EQ(code, 0);
    EXPECT_NE(table.find("drop cm"), std::string::npos);
    EXPECT_NE(table.find("\n   50 "), std::string::npos) << table;
    EXPECT_EQ(table.find("\n   55 "), std::string::npos) << table;
    EXPECT_EQ(RunSim("trajectory --speed 3").second, 2);
    EXPECT_EQ(RunSim("trajectory --direction 0,0").second, 2);
    EXPECT_EQ(RunSim("trajectory --projectile Ballistics/Nothing").second, 2);
}

} // namespace
