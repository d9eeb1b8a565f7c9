// A bullseye round played by velkaro-sim and drawn offscreen: holding "TARGET" puts the magnified
// paper over the range, and the round-complete screen keeps it under the result.
#include "engine/platform/Files.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vk {
namespace {

// Brightness at a point given from the top left, as fractions of the picture.
int Brightness(const Image& image, float x, float yFromTop)
{
    const int px = static_cast<int>(x * (image.width - 1));
    const int py = static_cast<int>((1 - yFromTop) * (image.height - 1)); // rows are bottom up
    const std::size_t i = (static_cast<std::size_t>(py) * image.width + px) * 4;
    return (image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2]) / 3;
}

std::optional<Image> Load(const std::filesystem::path& file)
{
    auto bytes = files::ReadBytes(file);
    return bytes ? image::Decode(*bytes) : std::nullopt;
}

TEST(MagnifierScreenshotTest, HeldViewAndRoundResultShowTheMagnifiedPaper)
{
    const auto dir = std::filesystem::temp_directory_path() / ("velkaro-magnifier-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto held = dir / "held.png", result = dir / "result.png", range = dir / "range.png", json = dir / "out.json";
    const std::string command = std::string(VELKARO_SIM_PATH) + " --magnifier-shot " + held.string() + " --result " +
                                result.string() + " --range " + range.string() + " --width 360 --height 640 --data-dir " +
                                (dir / "data").string() + " > " + json.string() + " 2> /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::stringstream out;
    out << std::ifstream(json).rdbuf();
    EXPECT_NE(out.str().find("\"roundComplete\":true"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"historySnapshot\":\"round_"), std::string::npos) << "the result's snapshot is recorded";

    const auto rangeView = Load(range), heldView = Load(held), resultView = Load(result);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(rangeView && heldView && resultView);
    // Above the bullseye, inside the magnified paper: dark range ceiling before, white paper after.
    EXPECT_LT(Brightness(*rangeView, 0.5f, 0.3f), 120);
    EXPECT_GT(Brightness(*heldView, 0.5f, 0.3f), 200);
    EXPECT_GT(Brightness(*resultView, 0.5f, 0.3f), 200);
    EXPECT_LT(Brightness(*heldView, 0.5f, 0.5f), 80) << "the black bullseye in the middle";
}

} // namespace
} // namespace vk
