/*
 * Turns RIFF/WAVE bytes into interleaved float samples, and float samples back into a 16-bit file
 * image. Decode walks the chunk list first, remembering the format and where the sample bytes lie,
 * and converts only afterwards, so the two chunks may come in either order. ReadFormat lets
 * through only layouts that Sample can convert, and the later division and pointer stepping rely
 * on that. Decoding failures pass their text through Fail; Encode16 reports none.
 */
#include "engine/audio/WavCodec.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vk::wav {
namespace {

constexpr std::uint16_t FormatPcm = 1, FormatFloat = 3, FormatExtensible = 0xFFFE;

// Assembled byte by byte, so neither the host's byte order nor the alignment of p matters: bytes
// 44 AC give 0xAC44 = 44100. The caller must have checked that the bytes exist.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Returns false so that a check can report and leave in one statement; a null error drops the
// text.
bool Fail(std::string* error, const char* text)
{
    if (error)
        *error = text;
    return false;
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Fills f before all checks are done, so f is meaningful only when this returns true.
bool ReadFormat(const std::uint8_t* p, std::uint32_t size, Format& f, std::string* error)
{
    if (size < 16)
        return Fail(error, "format chunk too short");
    f.tag = U16(p);
    f.channels = U16(p + 2);
    const std::uint32_t rate = U32(p + 4);
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.tag == FormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (size < 40)
            return Fail(error, "extensible format chunk too short");
        f.tag = U16(p + 24);
    }
    if (f.tag != FormatPcm && f.tag != FormatFloat)
        return Fail(error, "unsupported sample format (only PCM and IEEE float)");
    if (f.channels < 1 || f.channels > AudioClip::MaxChannels)
        return Fail(error, "unsupported channel count");
    // Compared while still unsigned, because a rate beyond the int range could turn negative in
    // the cast below.
    if (rate < static_cast<std::uint32_t>(AudioClip::MinFrequency) || rate > static_cast<std::uint32_t>(AudioClip::MaxFrequency))
        return Fail(error, "unsupported sample rate");
    f.frequency = static_cast<int>(rate);
    const bool pcmOk = f.tag == FormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool floatOk = f.tag == FormatFloat && (f.bits == 32 || f.bits == 64);
    if (!pcmOk && !floatOk)
        return Fail(error, "unsupported bits per sample");
    // Ties blockAlign to channels times whole sample bytes, 2 * 3 = 6 for 24-bit stereo. Both
    // factors are at least 1 here, so Decode can divide by it.
    if (f.blockAlign != f.channels * (f.bits / 8))
        return Fail(error, "block alignment does not match the format");
    return true;
}

float Sample(const std::uint8_t* p, const Format& f)
{
    if (f.tag == FormatFloat) {
        if (f.bits == 32) {
            std::uint32_t u = U32(p);
            float v;
            std::memcpy(&v, &u, sizeof v);
            return v;
        }
        std::uint64_t u = static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
        double v;
        std::memcpy(&v, &u, sizeof v);
        return static_cast<float>(v);
    }
    switch (f.bits) {
    // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about 0.992.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<std::int16_t>(U16(p)) / 32768.0f;
    case 24: {
        // The left shift puts the 24-bit sign into bit 31 and the right shift spreads it back
        // down: bytes 00 00 80 become -8388608, hence -1.0.
        std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) << 8) >> 8;
        return static_cast<float>(v) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(U32(p))) / 2147483648.0);
    }
}

} // namespace

std::optional<AudioData> Decode(std::span<const std::uint8_t> bytes, std::string* error)
{
    const std::size_t n = bytes.size();
    const std::uint8_t* b = bytes.data();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        Fail(error, "not a RIFF/WAVE file");
        return std::nullopt;
    }
    Format format;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    while (pos + 8 <= n) {
        const std::uint8_t* chunk = b + pos;
        const std::uint32_t declared = U32(chunk + 4);
        const std::size_t available = n - pos - 8;
        // Writers that stream often leave the size of the last chunk unset or too large: use what is there.
        const std::size_t size = std::min<std::size_t>(declared, available);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!ReadFormat(chunk + 8, static_cast<std::uint32_t>(size), format, error))
                return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !data) {
            // The first data chunk wins; later ones are stepped over.
            data = chunk + 8;
            dataSize = size;
        }
        // Chunks are padded to an even size.
        const std::size_t advance = 8 + static_cast<std::size_t>(declared) + (declared & 1u);
        // A last chunk that claims more than is left ends the walk here, after its available bytes
        // were already taken above.
        if (advance > n - pos)
            break;
        pos += advance;
    }
    if (!haveFormat) {
        Fail(error, "no format chunk");
        return std::nullopt;
    }
    if (!data) {
        Fail(error, "no data chunk");
        return std::nullopt;
    }
    // A trailing partial frame is dropped: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames.
    const std::size_t frames = dataSize / static_cast<std::size_t>(format.blockAlign);
    if (frames == 0) {
        Fail(error, "no samples");
        return std::nullopt;
    }
    AudioData out;
    out.channels = format.channels;
    out.frequency = format.frequency;
    out.samples.resize(frames * static_cast<std::size_t>(format.channels));
    const int step = format.bits / 8;
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        float v = Sample(data + i * static_cast<std::size_t>(step), format);
        // Float files may carry NaN or wild values; keep the mixer safe.
        out.samples[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    return out;
}

std::string Encode16(const AudioData& data)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(data.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    auto put16 = [&](std::uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const std::uint32_t channels = static_cast<std::uint32_t>(data.channels);
    const std::uint32_t rate = static_cast<std::uint32_t>(data.frequency);
    out += "RIFF";
    // The RIFF size leaves out the first 8 of the 44 header bytes, hence 36. Two-byte samples keep
    // the data size even, so no pad byte is needed at the end.
    put32(36 + dataBytes);
    out += "WAVEfmt ";
    put32(16);
    put16(FormatPcm);
    put16(channels);
    put32(rate);
    put32(rate * channels * 2);
    put16(channels * 2);
    put16(16);
    out += "data";
    put32(dataBytes);
    for (float s : data.samples) {
        const float v = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // 32767 keeps +1.0 inside the int16 range, and -1.0 becomes -32767. Decode divides by
        // 32768, so full scale reads back as about 0.99997.
        const long q = std::lround(v * 32767.0f);
        put16(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(q))));
    }
    return out;
}

} // namespace vk::wav
