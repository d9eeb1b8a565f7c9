#pragma once
// What the device says about itself: memory, graphics memory, processors, screen and the graphics
// renderer's name, for choosing a default quality. Read on demand (Current), never cached across
// calls except the renderer name that the drawing back end reports once it has a context.
//
// Figures that cannot be read are 0 ("not reported") and callers treat them that way; the processor
// count is at least 1 and the screen at least 1 x 1.
#include <optional>
#include <string>
#include <string_view>

namespace vk {

struct DeviceInfo {
    int systemMemoryMb = 0;
    int graphicsMemoryMb = 0;
    int processorCount = 1;
    int processorFrequencyMhz = 0;
    int screenWidth = 1;
    int screenHeight = 1;
    bool mobilePlatform = false;
    std::string graphicsDeviceName; // the GL renderer string; empty until a back end reports it

    // This machine now: /proc/meminfo, /proc/cpuinfo and cpufreq on Linux, the renderer the back end
    // reported, and the screen the caller draws on (its input's; the platform layer has no window of its
    // own). An override, when set, is returned instead.
    static DeviceInfo Current(int screenWidth, int screenHeight);

    // The drawing back end reports its renderer (and video memory when its driver tells it; 0 when not).
    static void SetGraphicsDevice(std::string_view rendererName, int memoryMb = 0);
    // Replaces every figure Current returns (a platform layer that knows better, or a test); nullopt
    // goes back to reading the machine.
    static void Override(std::optional<DeviceInfo> info);

    // Parsers of the Linux text files, exposed for their tests. Each returns 0 when the figure is absent.
    static int ParseMemInfoTotalMb(std::string_view meminfo);
    static int ParseCpuInfoProcessorCount(std::string_view cpuinfo);
    static int ParseCpuInfoMaxMhz(std::string_view cpuinfo);
    // Software rasterisers share system memory and are slow; their renderer strings are recognised.
    static bool IsSoftwareRenderer(std::string_view rendererName);
};

} // namespace vk
