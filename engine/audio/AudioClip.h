#pragma once
// A sound clip: immutable decoded samples with a name. Shared by whoever plays it (sources, the audio
// back end while a voice uses it); it lives as long as its last holder. Built from sample data, from
// WAV or Ogg Vorbis bytes, or loaded by resource path ("Audio/handgun shot" finds
// "<assets>/Audio/handgun shot.wav" or ".ogg").
#include "engine/audio/AudioData.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace vk {

class Resources;

class AudioClip {
public:
    // Largest clip file read from disk; bigger files are refused rather than decoded into memory.
    static constexpr std::uintmax_t MaxFileBytes = 64u << 20;
    // Channel counts and rates accepted from any source.
    static constexpr int MaxChannels = 8;
    static constexpr int MinFrequency = 1000, MaxFrequency = 384000;

    // Null (and an error text) when the data is unusable: no samples, a bad channel count or rate, a
    // sample count that is not a whole number of frames, or non-finite samples.
    static std::shared_ptr<AudioClip> Create(std::string name, AudioData data, std::string* error = nullptr);
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples, std::string* error = nullptr);
    // Decodes WAV ("RIFF") or Ogg Vorbis ("OggS") bytes, recognised by their signature.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const std::uint8_t> bytes,
                                             std::string* error = nullptr);
    // The clip at a resource path. A missing file gives null silently (the caller owns the fallback and
    // its log line); a file that exists but cannot be read or decoded gives null and logs a warning.
    static std::shared_ptr<AudioClip> Load(const Resources& resources, std::string_view path);

    const std::string& name() const { return name_; }
    int channels() const { return data_.channels; }
    int frequency() const { return data_.frequency; }
    // Frames (samples per channel).
    int samples() const { return static_cast<int>(data_.frames()); }
    float length() const { return static_cast<float>(data_.seconds()); }
    const AudioData& data() const { return data_; }

private:
    AudioClip(std::string name, AudioData data) : name_(std::move(name)), data_(std::move(data)) {}
    std::string name_;
    AudioData data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace vk
