#include "engine/audio/OggVorbis.h"

#include "engine/audio/AudioClip.h"

// The decoder itself is compiled into the system's libstb; only its declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vk::ogg {
namespace {

struct Closer {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

// An hour of stereo at 48 kHz: anything longer is not a sound effect and would exhaust memory.
constexpr std::size_t MaxDecodedValues = std::size_t{48000} * 2 * 3600;

// stb_vorbis works inside an arena we give it: it then never calls malloc, so a damaged stream that
// makes it give up half-way cannot leak (its own allocations do leak on some error paths). The arena
// grows until the stream's set-up fits.
constexpr int FirstArenaBytes = 256 << 10, MaxArenaBytes = 32 << 20;

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting from 0.
std::uint32_t PageCrc(std::span<const std::uint8_t> page)
{
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // The stored checksum (bytes 22..25) counts as zero.
        crc ^= static_cast<std::uint32_t>(i >= 22 && i < 26 ? 0 : page[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// stb_vorbis trusts what it reads and can crash on a damaged stream, so the stream must be whole Ogg
// pages with good checksums before it gets them: a file damaged on disk or cut short stops here.
bool WholeCheckedPages(std::span<const std::uint8_t> bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 27 || bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' ||
            bytes[at + 3] != 'S' || bytes[at + 4] != 0)
            return false;
        const std::size_t segments = bytes[at + 26];
        if (bytes.size() - at < 27 + segments)
            return false;
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += bytes[at + 27 + i];
        if (bytes.size() - at < size)
            return false;
        const auto page = bytes.subspan(at, size);
        const std::uint32_t stored = std::uint32_t(page[22]) | std::uint32_t(page[23]) << 8 |
                                     std::uint32_t(page[24]) << 16 | std::uint32_t(page[25]) << 24;
        if (PageCrc(page) != stored)
            return false;
        at += size;
    }
    return true;
}

} // namespace

std::optional<AudioData> Decode(std::span<const std::uint8_t> bytes, std::string* error)
{
    auto fail = [&](const char* text) -> std::optional<AudioData> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (bytes.size() < 4 || bytes.size() > static_cast<std::size_t>(INT_MAX))
        return fail("not an Ogg Vorbis stream");
    if (!WholeCheckedPages(bytes))
        return fail("a damaged Ogg stream (a page is cut short or fails its checksum)");
    std::vector<char> arena;
    std::unique_ptr<stb_vorbis, Closer> vorbis;
    for (int size = FirstArenaBytes; size <= MaxArenaBytes && !vorbis; size *= 2) {
        arena.assign(static_cast<std::size_t>(size), 0);
        stb_vorbis_alloc alloc{arena.data(), size};
        int openError = 0;
        vorbis.reset(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &openError, &alloc));
        if (!vorbis && openError != VORBIS_outofmem)
            break;
    }
    if (!vorbis)
        return fail("not a readable Ogg Vorbis stream");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.channels > AudioClip::MaxChannels)
        return fail("unsupported channel count");
    if (info.sample_rate < static_cast<unsigned>(AudioClip::MinFrequency) ||
        info.sample_rate > static_cast<unsigned>(AudioClip::MaxFrequency))
        return fail("unsupported sample rate");

    AudioData out;
    out.channels = info.channels;
    out.frequency = static_cast<int>(info.sample_rate);
    // Decode frame by frame rather than trusting the stream's declared length.
    float chunk[4096];
    const int framesPerChunk = static_cast<int>(std::size(chunk)) / info.channels;
    for (;;) {
        const int got = stb_vorbis_get_samples_float_interleaved(vorbis.get(), info.channels, chunk,
                                                                 framesPerChunk * info.channels);
        if (got <= 0)
            break;
        const std::size_t values = static_cast<std::size_t>(got) * static_cast<std::size_t>(info.channels);
        if (out.samples.size() + values > MaxDecodedValues)
            return fail("stream too long");
        for (std::size_t i = 0; i < values; ++i)
            out.samples.push_back(std::isfinite(chunk[i]) ? std::clamp(chunk[i], -1.0f, 1.0f) : 0.0f);
    }
    if (out.samples.empty())
        return fail("no samples");
    return out;
}

} // namespace vk::ogg
