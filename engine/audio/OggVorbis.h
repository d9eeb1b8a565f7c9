#pragma once
// Ogg Vorbis decoding through stb_vorbis (the system's libstb).
#include "engine/audio/AudioData.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vk::ogg {

std::optional<AudioData> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

} // namespace vk::ogg
