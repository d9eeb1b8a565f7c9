/*
 * Collects the figures that describe the running machine from the kernel's text files and from
 * what the drawing back end reported. Current is the entry point: a set override is returned
 * whole, otherwise the readers fetch text, the parsers turn it into numbers, and a source that
 * yields 0 gives way to the next one. A missing file therefore ends as a 0 figure and not as an
 * error. The reported renderer and the override are the state kept between calls.
 * SetGraphicsDevice has to run before Current for the renderer's name to appear in the result.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace vk {

namespace {

// What a software renderer is taken to have: it scores as a weak graphics device.
constexpr int SoftwareRendererStandInMemoryMb = 256;

struct GraphicsDevice {
    std::string name;
    int memoryMb = 0;
};

// The static is built on first use, so a report made during another file's static initialisation
// still finds it ready.
GraphicsDevice& ReportedGraphicsDevice()
{
    static GraphicsDevice device;
    return device;
}

std::optional<DeviceInfo>& OverrideInfo()
{
    static std::optional<DeviceInfo> info;
    return info;
}

std::string_view Trim(std::string_view s)
{
    // The cast matters: isspace is undefined for negative values, which a plain char gives for
    // bytes above 127 where it is signed.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Calls f(key, value) for every "key : value" line.
template <typename F> void ForEachField(std::string_view text, F&& f)
{
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline. Then end is npos, and npos + 1 wraps to 0, so an
        // unguarded substr would return the same text and the loop would not end.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Only the first colon splits the line, so a value may contain colons of its own. Lines
        // without one are skipped.
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos)
            f(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
}

double LeadingNumber(std::string_view s)
{
    // strtod rather than from_chars: the web build's standard library parses no floating point with it.
    // The program never changes the C locale, so the decimal point is '.'.
    const std::string text(s);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Text after the number is ignored, so "16384000 kB" gives 16384000. When nothing was parsed,
    // end still equals the start and the result is 0, as it is for infinity and NaN.
    return end != text.c_str() && std::isfinite(v) ? v : 0;
}

// /proc and /sys files report no size, so they are read as streams; a missing file reads as empty.
std::string ReadKernelFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Highest maximum frequency any core reports through cpufreq, in MHz; 0 without cpufreq.
int ReadCpufreqMaxMhz(int processors)
{
    int best = 0;
    for (int i = 0; i < processors; ++i) {
        const std::string path = "/sys/devices/system/cpu/cpu" + std::to_string(i) + "/cpufreq/cpuinfo_max_freq";
        // cpufreq reports kHz: 3600000 becomes 3600 MHz. A core without the file contributes 0 and
        // leaves the best value alone.
        best = std::max(best, math::TruncateToInt(LeadingNumber(Trim(ReadKernelFile(path))) / 1000.0));
    }
    return best;
}

// Dedicated video memory that the amdgpu driver publishes; 0 elsewhere.
int ReadDrmVramMb()
{
    // The first card with a nonzero figure wins, not the largest one.
    for (int card = 0; card < 4; ++card) {
        const std::string path = "/sys/class/drm/card" + std::to_string(card) + "/device/mem_info_vram_total";
        const double bytes = LeadingNumber(Trim(ReadKernelFile(path)));
        if (bytes > 0)
            return math::TruncateToInt(bytes / (1024.0 * 1024.0));
    }
    return 0;
}

} // namespace

int DeviceInfo::ParseMemInfoTotalMb(std::string_view meminfo)
{
    // For "MemTotal: 16384000 kB" the result is 16384000 / 1024 = 16000 MB.
    int mb = 0;
    ForEachField(meminfo, [&](std::string_view key, std::string_view value) {
        if (key == "MemTotal")
            mb = math::TruncateToInt(LeadingNumber(value) / 1024.0); // reported in kB
    });
    return mb;
}

int DeviceInfo::ParseCpuInfoProcessorCount(std::string_view cpuinfo)
{
    int count = 0;
    ForEachField(cpuinfo, [&](std::string_view key, std::string_view) {
        // The match is exact and case-sensitive. One such line counts as one processor, whatever
        // its value is.
        if (key == "processor")
            ++count;
    });
    return count;
}

int DeviceInfo::ParseCpuInfoMaxMhz(std::string_view cpuinfo)
{
    double best = 0;
    ForEachField(cpuinfo, [&](std::string_view key, std::string_view value) {
        if (key == "cpu MHz")
            best = std::max(best, LeadingNumber(value));
    });
    // Adding a half rounds to the nearest MHz: 2999.6 becomes 3000.1 and then 3000.
    return math::TruncateToInt(best + 0.5);
}

bool DeviceInfo::IsSoftwareRenderer(std::string_view rendererName)
{
    std::string lower(rendererName);
    // The names searched for below are lower case, so the renderer string is lowered first; a new
    // entry must be lower case too. They match anywhere in the string, so version details around
    // them do no harm.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer"})
        if (lower.find(name) != std::string::npos)
            return true;
    return false;
}

void DeviceInfo::SetGraphicsDevice(std::string_view rendererName, int memoryMb)
{
    // Each report replaces both name and memory. A negative size becomes 0, which Current takes as
    // not reported.
    ReportedGraphicsDevice() = GraphicsDevice{std::string(rendererName), std::max(0, memoryMb)};
}

void DeviceInfo::Override(std::optional<DeviceInfo> info) { OverrideInfo() = std::move(info); }

DeviceInfo DeviceInfo::Current(int screenWidth, int screenHeight)
{
    // Tested before anything is read, so with an override the screen arguments are ignored as
    // well.
    if (OverrideInfo())
        return *OverrideInfo();

    DeviceInfo info;
#if defined(__ANDROID__)
    info.mobilePlatform = true;
#endif
    info.systemMemoryMb = ParseMemInfoTotalMb(ReadKernelFile("/proc/meminfo"));
    const std::string cpuinfo = ReadKernelFile("/proc/cpuinfo");
    info.processorCount = ParseCpuInfoProcessorCount(cpuinfo);
    // hardware_concurrency may itself return 0 when the count is unknown, hence the floor of 1.
    if (info.processorCount < 1)
        info.processorCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The processor count must be settled by now, because it decides how many cpufreq folders are
    // probed. The "cpu MHz" lines are only the fallback.
    info.processorFrequencyMhz = ReadCpufreqMaxMhz(info.processorCount);
    if (info.processorFrequencyMhz <= 0)
        info.processorFrequencyMhz = ParseCpuInfoMaxMhz(cpuinfo);

    const GraphicsDevice& gpu = ReportedGraphicsDevice();
    info.graphicsDeviceName = gpu.name;
    info.graphicsMemoryMb = gpu.memoryMb > 0 ? gpu.memoryMb : ReadDrmVramMb();
    if (info.graphicsMemoryMb <= 0 && IsSoftwareRenderer(gpu.name))
        info.graphicsMemoryMb = SoftwareRendererStandInMemoryMb;

    info.screenWidth = std::max(1, screenWidth);
    info.screenHeight = std::max(1, screenHeight);
    return info;
}

} // namespace vk
