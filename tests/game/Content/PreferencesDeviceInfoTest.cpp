// The device figures that graphics-quality detection starts from.
#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(PreferencesDeviceInfo, ParsesLinuxProcFiles)
{
    // The kB figure is divided by 1024 and the rest dropped: 16318480 / 1024 is just over 15936.
    // Text without a MemTotal line gives 0.
    EXPECT_EQ(DeviceInfo::ParseMemInfoTotalMb("MemTotal:       16318480 kB\nMemFree:         1234 kB\n"), 15936);
    EXPECT_EQ(DeviceInfo::ParseMemInfoTotalMb("MemFree: 12 kB\n"), 0);
    EXPECT_EQ(DeviceInfo::ParseMemInfoTotalMb(""), 0);

    // Processors are counted by their "processor" lines, and the highest clock wins, rounded to
    // the nearest MHz: 3599.6 becomes 3600.
    const char* x86 = "processor\t: 0\ncpu MHz\t\t: 2400.000\n\nprocessor\t: 1\ncpu MHz\t\t: 3599.6\n\n";
    EXPECT_EQ(DeviceInfo::ParseCpuInfoProcessorCount(x86), 2);
    EXPECT_EQ(DeviceInfo::ParseCpuInfoMaxMhz(x86), 3600);
    const char* arm = "processor\t: 0\nBogoMIPS\t: 38.40\nprocessor\t: 1\nprocessor\t: 2\nHardware\t: Qualcomm\n";
    EXPECT_EQ(DeviceInfo::ParseCpuInfoProcessorCount(arm), 3);
    EXPECT_EQ(DeviceInfo::ParseCpuInfoMaxMhz(arm), 0) << "no frequency line: not reported";
}

TEST(PreferencesDeviceInfo, CurrentReportsStandInsWhereNothingIsKnown)
{
    // The device name is kept in static state, so it must be set before Current reads it.
    DeviceInfo::SetGraphicsDevice("llvmpipe (LLVM 15.0.6, 256 bits)");
    const DeviceInfo software = DeviceInfo::Current(720, 1280);
    EXPECT_GE(software.processorCount, 1);
    EXPECT_EQ(software.screenWidth, 720) << "the screen is the caller's";
    EXPECT_EQ(software.screenHeight, 1280);
    EXPECT_EQ(DeviceInfo::Current(0, -4).screenWidth, 1) << "at least 1 x 1";
    EXPECT_GE(software.systemMemoryMb, 0);
    EXPECT_GT(software.graphicsMemoryMb, 0) << "a software renderer gets a small stand-in figure";
    EXPECT_EQ(software.graphicsDeviceName, "llvmpipe (LLVM 15.0.6, 256 bits)");

    DeviceInfo::SetGraphicsDevice("Mali-G78", 3072);
    EXPECT_EQ(DeviceInfo::Current(720, 1280).graphicsMemoryMb, 3072);
    // Replaces the name set above, which would otherwise stay for later tests in the process.
    DeviceInfo::SetGraphicsDevice("");
    EXPECT_TRUE(DeviceInfo::IsSoftwareRenderer("Software Rasterizer"));
    EXPECT_FALSE(DeviceInfo::IsSoftwareRenderer("Mesa Intel(R) UHD Graphics 620"));
}

} // namespace
} // namespace vk
