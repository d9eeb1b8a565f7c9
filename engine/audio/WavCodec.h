#pragma once
// RIFF/WAVE reading and writing. Reads PCM (8, 16, 24, 32 bit) and IEEE float (32, 64 bit), plain or
// WAVE_FORMAT_EXTENSIBLE; writes 16-bit PCM. Every malformed input is answered with an error text,
// never a crash or an out-of-bounds read.
#include "engine/audio/AudioData.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vk::wav {

std::optional<AudioData> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// 16-bit PCM with rounding and clipping to full scale.
std::string Encode16(const AudioData& data);

} // namespace vk::wav
