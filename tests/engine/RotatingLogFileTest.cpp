/*
 * Opens a rotating log in scratch folders and checks the files it leaves on disk: which run ends
 * up under which number, and what happens when the folder cannot be made.
 */
#include "e2e/ScratchDirectory.h"
#include "engine/platform/RotatingLogFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so absence has to be checked with fs::exists.
std::string Contents(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RotatingLogFileTest, EachRunStartsAFreshFileAndKeepsOnlyTheNewestOldOnes)
{
    const velkaro::e2e::ScratchDirectory scratch("velkaro-log-rotation");
    const fs::path folder = scratch.path / "state" / "velkaro"; // made on first use
    for (int run = 1; run <= 4; ++run) {
        // The log is local to the loop body, so each run's object is gone before the next one
        // opens the folder.
        vk::RotatingLogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(folder, "velkaro", 2, &error)) << error;
        EXPECT_EQ(log.path(), folder / "velkaro.log");
        log.Write("run " + std::to_string(run));
    }
    // With a limit of 2, run 1 moves to number 1, then 2, and is dropped when run 4 opens.
    EXPECT_EQ(Contents(folder / "velkaro.log"), "run 4\n");
    EXPECT_EQ(Contents(folder / "velkaro.1.log"), "run 3\n");
    EXPECT_EQ(Contents(folder / "velkaro.2.log"), "run 2\n");
    EXPECT_FALSE(fs::exists(folder / "velkaro.3.log"));
}

TEST(RotatingLogFileTest, AFolderThatCannotBeMadeLeavesTheLogWithoutAFile)
{
    const velkaro::e2e::ScratchDirectory scratch("velkaro-log-blocked");
    // The temporary stream closes at the end of this statement, so the file is in place before
    // Open.
    std::ofstream(scratch.path / "velkaro") << "a file where the folder should be";
    vk::RotatingLogFile log;
    std::string error;
    EXPECT_FALSE(log.Open(scratch.path / "velkaro", "velkaro", 3, &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    log.Write("dropped"); // no file, no crash
    EXPECT_FALSE(log.Open({}, "velkaro", 3, &error));
}

} // namespace
