/*
 * Builds clips through one funnel: Load finds and reads a file, Decode picks a codec by signature,
 * and whatever the source, the AudioData overload of Create checks the result before a clip
 * exists. Failure is a null pointer at each stage. Create and Decode put the reason in the
 * caller's optional error string, while Load turns it into a log line.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/OggVorbis.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Resources.h"

#include <cmath>
#include <cstring>

namespace vk {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, AudioData data, std::string* error)
{
    auto fail = [&](const char* text) -> std::shared_ptr<AudioClip> {
        if (error)
            *error = text;
        return nullptr;
    };
    if (data.channels < 1 || data.channels > MaxChannels)
        return fail("unsupported channel count");
    if (data.frequency < MinFrequency || data.frequency > MaxFrequency)
        return fail("unsupported sample rate");
    if (data.samples.empty())
        return fail("no samples");
    // The channel check above has to come first, since a count of zero would divide by zero here.
    // Stereo data with 5 samples leaves 5 % 2 = 1 over and is refused, so frames() never has to
    // drop a partial frame.
    if (data.samples.size() % static_cast<std::size_t>(data.channels) != 0)
        return fail("sample count is not a whole number of frames");
    for (float s : data.samples)
        if (!std::isfinite(s))
            return fail("samples are not finite");
    // The constructor is private, which std::make_shared could not reach, hence the plain new.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(data)));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency, std::vector<float> samples,
                                             std::string* error)
{
    return Create(std::move(name), AudioData{channels, frequency, std::move(samples)}, error);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const std::uint8_t> bytes, std::string* error)
{
    std::optional<AudioData> data;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        data = wav::Decode(bytes, error);
    else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        data = ogg::Decode(bytes, error);
    else if (error)
        *error = "neither WAV nor Ogg Vorbis";
    if (!data)
        return nullptr;
    return Create(std::move(name), std::move(*data), error);
}

std::shared_ptr<AudioClip> AudioClip::Load(const Resources& resources, std::string_view path)
{
    const std::filesystem::path file = resources.Locate(path, {".wav", ".ogg"});
    if (file.empty())
        return nullptr;
    std::string error;
    auto bytes = files::ReadBytes(file, &error, MaxFileBytes);
    if (!bytes) {
        Log::Warning("AudioClip", "Cannot read " + file.string() + ": " + error);
        return nullptr;
    }
    // The clip is named after the last path segment: "Audio/handgun shot" becomes "handgun shot".
    // A path without a slash is kept whole.
    const std::string_view p = path;
    const auto slash = p.find_last_of('/');
    std::string name(slash == std::string_view::npos ? p : p.substr(slash + 1));
    auto clip = Decode(std::move(name), *bytes, &error);
    if (!clip)
        Log::Warning("AudioClip", "Cannot decode " + file.string() + ": " + error);
    return clip;
}

} // namespace vk
