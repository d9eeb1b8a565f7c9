#include "engine/input/PortraitArea.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(PortraitAreaTest, PortraitWindowsAreTheScreenWholeOthersShowTheLargestPortraitCentred)
{
    struct Case {
        int width, height;
        Rect area;
    };
    const Case cases[] = {
        {720, 1280, {0, 0, 720, 1280}},      // the phone's 9:16
        {585, 1040, {0, 0, 585, 1040}},      // the desktop window shrunk to fit a 1080-line display
        {1080, 2400, {0, 0, 1080, 2400}},    // a 9:20 phone
        {1280, 720, {437, 0, 405, 720}},     // landscape: pillars left and right
        {1920, 1080, {656, 0, 608, 1080}},   // a full HD screen, odd margin rounded down on the left
        {900, 900, {197, 0, 506, 900}},      // a square
        {600, 2000, {0, 300, 600, 1400}},    // taller than 9:21: bars above and below
        {0, 0, {0, 0, 1, 1}},                // a window not yet sized
        {1, 500, {0, 249, 1, 2}},
    };
    for (const Case& c : cases) {
        const Rect a = PortraitArea(c.width, c.height);
        EXPECT_EQ(a, c.area) << c.width << "x" << c.height << ": " << a.x << "," << a.y << " " << a.width << "x" << a.height;
    }
}

} // namespace
} // namespace vk
