#pragma once
// An RGBA8 picture in memory, rows from the bottom up (as textures and read-backs are addressed), and
// its PNG form. PNG files store rows top down; encoding and decoding turn them over.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vk {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, row 0 at the bottom

    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    std::uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

namespace image {

// Absent (with the decoder's reason in *error) when the bytes are not a readable PNG/JPEG/BMP/TGA.
std::optional<Image> Decode(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
std::vector<std::uint8_t> EncodePng(const Image& image);
// Writes the PNG atomically; false with a message in *error on failure.
bool SavePng(const std::filesystem::path& path, const Image& image, std::string* error = nullptr);

} // namespace image
} // namespace vk
