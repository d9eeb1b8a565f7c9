/*
 * Checks how sound data becomes a clip: from raw samples, from WAV bytes built by hand, and from
 * an Ogg file kept with the test data. The helpers assemble WAV files field by field, so a case
 * can bend one header value and leave the rest valid. A decoder that refuses its input returns an
 * empty result and fills in an error text, and the tests feed it cut, damaged and misdeclared
 * files as well as good ones. The last test loads clips by resource path and watches which
 * failures reach the log.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/OggVorbis.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Resources.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace vk {
namespace {

std::filesystem::path DataDir() { return std::filesystem::path(VELKARO_TEST_SOURCES) / "engine" / "audio" / "data"; }

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// WAV numbers are little-endian, so the low byte goes first: 8000 is 0x1F40 and is written as 40
// 1F.
void Put16(std::string& s, unsigned v) { s += static_cast<char>(v & 0xFF); s += static_cast<char>((v >> 8) & 0xFF); }
void Put32(std::string& s, unsigned v) { Put16(s, v & 0xFFFF); Put16(s, v >> 16); }

// A RIFF/WAVE file from its format values and raw sample bytes; `dataDeclared` overrides the data size.
std::string MakeWav(unsigned tag, unsigned channels, unsigned rate, unsigned bits, const std::string& pcm,
                    long dataDeclared = -1, unsigned blockAlign = 0)
{
    std::string fmt;
    Put16(fmt, tag);
    Put16(fmt, channels);
    Put32(fmt, rate);
    Put32(fmt, rate * channels * bits / 8);
    // A blockAlign of 0 means the correct value, such as 4 for 16-bit stereo. Any other number is
    // written as it is, to build a wrong header.
    Put16(fmt, blockAlign ? blockAlign : channels * bits / 8);
    Put16(fmt, bits);
    std::string body = "WAVEfmt ";
    Put32(body, static_cast<unsigned>(fmt.size()));
    body += fmt;
    body += "data";
    // A negative dataDeclared stands for the real size. Any other value can claim more than pcm
    // holds, as in a file that was cut short.
    Put32(body, dataDeclared >= 0 ? static_cast<unsigned>(dataDeclared) : static_cast<unsigned>(pcm.size()));
    body += pcm;
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8 bytes. With the 16-byte format block, the data chunk
    // starts at byte 36 and the samples at byte 44, which the tests rely on when they cut files.
    Put32(out, static_cast<unsigned>(body.size()));
    return out + body;
}

TEST(AudioClipTest, CreateChecksTheData)
{
    struct Case { const char* what; int channels, frequency; std::vector<float> samples; bool ok; };
    // Each bad entry breaks one rule only. The nine-channel case, for instance, has nine samples,
    // a whole frame, so that nothing but the channel count can be refused.
    const std::vector<Case> cases = {
        {"mono", 1, 44100, {0.1f, -0.2f}, true},
        {"stereo", 2, 22050, {0.1f, -0.2f, 0.3f, 0.4f}, true},
        {"no samples", 1, 44100, {}, false},
        {"half a frame", 2, 44100, {0.1f, 0.2f, 0.3f}, false},
        {"zero channels", 0, 44100, {0.1f}, false},
        {"nine channels", 9, 44100, std::vector<float>(9, 0.0f), false},
        {"rate too low", 1, 10, {0.1f}, false},
        {"NaN", 1, 44100, {0.1f, std::nanf("")}, false},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = AudioClip::Create("c", c.channels, c.frequency, c.samples, &error);
        EXPECT_EQ(clip != nullptr, c.ok) << c.what;
        EXPECT_EQ(error.empty(), c.ok) << c.what;
    }
    auto clip = AudioClip::Create("Tone", 2, 22050, std::vector<float>(22050 * 2, 0.0f));
    ASSERT_TRUE(clip);
    // samples() counts frames, not single values: 44100 floats in two channels are 22050 frames,
    // which last one second at 22050 Hz.
    EXPECT_EQ(clip->samples(), 22050);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_EQ(clip->name(), "Tone");
}

TEST(AudioClipTest, WavRoundTripsThroughSixteenBits)
{
    AudioData in{2, 48000, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 2.0f, -3.0f}};
    const std::string file = wav::Encode16(in);
    // 44 header bytes and two for each of the 8 samples make 60.
    EXPECT_EQ(file.size(), 44u + in.samples.size() * 2);
    std::string error;
    auto out = wav::Decode(Bytes(file), &error);
    ASSERT_TRUE(out) << error;
    EXPECT_EQ(out->channels, 2);
    EXPECT_EQ(out->frequency, 48000);
    ASSERT_EQ(out->samples.size(), in.samples.size());
    // 2.0 and -3.0 come back as 1 and -1. The tolerance covers rounding to 16 bits, where one step
    // is about 0.00003.
    for (std::size_t i = 0; i < in.samples.size(); ++i)
        EXPECT_NEAR(out->samples[i], std::clamp(in.samples[i], -1.0f, 1.0f), 1e-4f) << i; // out of range clips
}

TEST(AudioClipTest, WavReadsEverySampleEncoding)
{
    auto floatBytes = [](float v) { std::string s(4, '\0'); std::memcpy(s.data(), &v, 4); return s; };
    auto doubleBytes = [](double v) { std::string s(8, '\0'); std::memcpy(s.data(), &v, 8); return s; };
    struct Case { const char* what; unsigned tag, bits; std::string pcm; float expected; };
    // The bytes are little-endian and scaled by half the range. 0xC0 is 192, and (192 - 128) / 128
    // = 0.5, while 0xC000 is -16384, and -16384 / 32768 = -0.5. The explicit lengths keep the zero
    // bytes, which would otherwise end the string.
    const std::vector<Case> cases = {
        {"8-bit unsigned", 1, 8, std::string("\xC0", 1), 0.5f},
        {"16-bit", 1, 16, std::string("\x00\xC0", 2), -0.5f},
        {"24-bit", 1, 24, std::string("\x00\x00\x40", 3), 0.5f},
        {"32-bit", 1, 32, std::string("\x00\x00\x00\xC0", 4), -0.5f},
        {"float", 3, 32, floatBytes(0.25f), 0.25f},
        {"double", 3, 64, doubleBytes(-0.75), -0.75f},
        {"float NaN is silenced", 3, 32, floatBytes(std::nanf("")), 0.0f},
    };
    for (const Case& c : cases) {
        std::string error;
        auto out = wav::Decode(Bytes(MakeWav(c.tag, 1, 8000, c.bits, c.pcm)), &error);
        ASSERT_TRUE(out) << c.what << ": " << error;
        ASSERT_EQ(out->samples.size(), 1u) << c.what;
        EXPECT_NEAR(out->samples[0], c.expected, 1e-6f) << c.what;
    }
}

TEST(AudioClipTest, WavSkipsUnknownAndOddChunksAndReadsExtensible)
{
    // An odd-sized "LIST" chunk before the data must be padded over.
    std::string pcm = std::string("\x00\x40", 2);
    std::string plain = MakeWav(1, 1, 8000, 16, pcm);
    // The chunk declares 3 bytes, and the added zero pads it to an even length. A reader that
    // ignored the padding would look for the next chunk id one byte early and miss "data". The
    // RIFF size still has its old value, and the file must decode anyway.
    std::string withList = plain.substr(0, 36) + "LIST" + std::string("\x03\x00\x00\x00", 4) + "abc" + '\0' + plain.substr(36);
    auto out = wav::Decode(Bytes(withList));
    ASSERT_TRUE(out);
    EXPECT_NEAR(out->samples[0], 0.5f, 1e-6f);

    std::string fmt;
    Put16(fmt, 0xFFFE); Put16(fmt, 1); Put32(fmt, 8000); Put32(fmt, 16000); Put16(fmt, 2); Put16(fmt, 16);
    // The extension is 22 bytes long: valid bits (2), speaker mask (4) and a 16-byte sub-format.
    // The tag 0xFFFE only announces the extension; the real format is the 1 for PCM that starts
    // the sub-format.
    Put16(fmt, 22); Put16(fmt, 16); Put32(fmt, 4); Put16(fmt, 1); fmt += std::string(14, '\0');
    std::string body = "WAVEfmt ";
    Put32(body, static_cast<unsigned>(fmt.size()));
    body += fmt + "data";
    Put32(body, 2);
    body += pcm;
    std::string file = "RIFF";
    Put32(file, static_cast<unsigned>(body.size()));
    out = wav::Decode(Bytes(file + body));
    ASSERT_TRUE(out);
    EXPECT_NEAR(out->samples[0], 0.5f, 1e-6f);
}

TEST(AudioClipTest, MalformedWavIsRefusedWithAReason)
{
    const std::string pcm(8, '\x10');
    struct Case { const char* what; std::string bytes; bool ok; };
    const std::string good = MakeWav(1, 1, 8000, 16, pcm);
    // Damage to the header is refused, but a data chunk that claims more than the file holds is
    // accepted, as is a file cut in mid-sample. The cut positions follow the layout: 12 ends after
    // "WAVE", 30 falls inside the format block, and 36 ends right after it.
    std::vector<Case> cases = {
        {"empty", "", false},
        {"RIFF only", "RIFF", false},
        {"not WAVE", "RIFF\x04\x00\x00\x00" "AVI ", false},
        {"header only", good.substr(0, 12), false},
        {"format cut short", good.substr(0, 30), false},
        {"no data chunk", good.substr(0, 36), false},
        {"compressed format", MakeWav(2, 1, 8000, 16, pcm), false},
        {"zero channels", MakeWav(1, 0, 8000, 16, pcm), false},
        {"zero rate", MakeWav(1, 1, 0, 16, pcm), false},
        {"12 bits", MakeWav(1, 1, 8000, 12, pcm), false},
        {"block align wrong", MakeWav(1, 2, 8000, 16, pcm, -1, 3), false},
        {"empty data", MakeWav(1, 1, 8000, 16, ""), false},
        {"data shorter than a frame", MakeWav(1, 2, 8000, 16, std::string(3, '\x01')), false},
        {"data size beyond the file", MakeWav(1, 1, 8000, 16, pcm, 0x7FFFFFF0), true},
        {"data size 0xFFFFFFFF", MakeWav(1, 1, 8000, 16, pcm, 0xFFFFFFFFL), true},
        {"file cut mid-sample", good.substr(0, good.size() - 1), true},
    };
    for (const Case& c : cases) {
        std::string error;
        auto out = wav::Decode(Bytes(c.bytes), &error);
        EXPECT_EQ(out.has_value(), c.ok) << c.what << " " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
    // Cut at every length: never a crash or an out-of-bounds read (the sanitizer build checks that).
    for (std::size_t n = 0; n <= good.size(); ++n)
        (void)wav::Decode(Bytes(good.substr(0, n)));
}

TEST(AudioClipTest, OggDecodesAndMalformedOggIsRefused)
{
    auto bytes = files::ReadBytes(DataDir() / "tone440.ogg");
    ASSERT_TRUE(bytes);
    std::string error;
    auto clip = AudioClip::Decode("tone", *bytes, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.25f, 0.01f);
    // A lossy 440 Hz tone at half scale: count rising zero crossings over the clip.
    const auto& s = clip->data().samples;
    int crossings = 0;
    float peak = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // The comparison adds 1 or 0. Only rising crossings count, so each period of the tone is
        // counted once.
        crossings += s[i - 1] < 0 && s[i] >= 0;
        peak = std::max(peak, std::fabs(s[i]));
    }
    // A quarter of a second at 440 Hz holds about 110 periods. The tolerance of 12 per second
    // allows for about 3 crossings lost or gained at the ends.
    EXPECT_NEAR(crossings / clip->length(), 440.0f, 12.0f);
    EXPECT_NEAR(peak, 0.5f, 0.1f);

    std::vector<std::vector<std::uint8_t>> broken;
    // The cuts run from an empty stream to one that lacks only its last byte, which leaves the
    // final page incomplete.
    for (std::size_t n : {std::size_t{0}, std::size_t{4}, std::size_t{28}, std::size_t{58}, std::size_t{200},
                          bytes->size() / 2, bytes->size() - 1})
        broken.emplace_back(bytes->begin(), bytes->begin() + static_cast<long>(n));
    for (std::size_t at : {std::size_t{30}, std::size_t{100}, std::size_t{400}, bytes->size() / 2}) {
        auto damaged = *bytes;
        // XOR with a non-zero value changes every byte it touches, so none of the 16 can stay the
        // same by chance.
        for (std::size_t i = at; i < std::min(at + 16, damaged.size()); ++i)
            damaged[i] = static_cast<std::uint8_t>(damaged[i] ^ 0xA5);
        broken.push_back(damaged);
    }
    // Starts with the real page marker, so the decoder cannot refuse it at the first four bytes.
    // The rest comes from a formula, not a random source, so each run sees the same input.
    std::vector<std::uint8_t> garbage = Bytes("OggS");
    for (int i = 0; i < 500; ++i)
        garbage.push_back(static_cast<std::uint8_t>((i * 73 + 11) & 0xFF));
    broken.push_back(garbage);
    // The decoder underneath can crash on damage it trusts, so every page must be whole and pass its
    // checksum: a stream cut anywhere or damaged anywhere is refused.
    for (std::size_t i = 0; i < broken.size(); ++i)
        EXPECT_FALSE(ogg::Decode(broken[i], &error)) << "case " << i;
}

TEST(AudioClipTest, LoadByResourcePath)
{
    test::TestWorld world;
    const auto root = world.MakeTempDir("assets");
    files::CreateDirectories(root / "Audio");
    files::WriteAtomic(root / "Audio" / "beep.wav", wav::Encode16(AudioData{1, 8000, {0.5f, -0.5f}}));
    files::WriteAtomic(root / "Audio" / "tone.ogg",
                       std::string(reinterpret_cast<const char*>(files::ReadBytes(DataDir() / "tone440.ogg")->data()),
                                   files::ReadBytes(DataDir() / "tone440.ogg")->size()));
    files::WriteAtomic(root / "Audio" / "broken.wav", "RIFF\x10\x00\x00\x00WAVEjunk");
    Resources resources(root);

    std::vector<std::string> lines;
    // The sink writes into a local vector, so it must not stay installed after this test.
    auto previous = Log::SetSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    auto beep = AudioClip::Load(resources, "Audio/beep");
    auto tone = AudioClip::Load(resources, "Audio/tone");
    auto missing = AudioClip::Load(resources, "Audio/none");
    // Checked at this point because the broken file that is loaded next does log a line.
    EXPECT_TRUE(lines.empty()) << "a missing clip is the caller's to report";
    auto broken = AudioClip::Load(resources, "Audio/broken");
    auto escape = AudioClip::Load(resources, "../outside");
    // Restored before the first ASSERT, which would leave the test early on failure and keep the
    // sink pointing at a dead vector.
    Log::SetSink(previous);

    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name(), "beep");
    EXPECT_EQ(beep->samples(), 2);
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->frequency(), 22050);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(broken);
    EXPECT_FALSE(escape);
    // The single line comes from the broken file. The path that climbs out of the root gives no
    // clip and, like the missing one, no message.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[AudioClip] Cannot decode"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("broken.wav"), std::string::npos);
}

} // namespace
} // namespace vk
