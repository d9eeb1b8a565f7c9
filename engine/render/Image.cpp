#include "engine/render/Image.h"

#include "engine/platform/Files.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace vk::image {

namespace {
// Image dimensions above this are refused: they are not ours and would only exhaust memory.
constexpr int MaxSide = 16384;

void FlipRows(std::vector<std::uint8_t>& rgba, int width, int height)
{
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &rgba[static_cast<size_t>(y) * row];
        std::uint8_t* b = &rgba[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}
} // namespace

std::optional<Image> Decode(const std::vector<std::uint8_t>& bytes, std::string* error)
{
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        if (error)
            *error = "empty or oversized image data";
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) || w <= 0 ||
        h <= 0 || w > MaxSide || h > MaxSide) {
        if (error)
            *error = stbi_failure_reason() ? stbi_failure_reason() : "unsupported image";
        return std::nullopt;
    }
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        if (error)
            *error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode image";
        return std::nullopt;
    }
    Image out;
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    FlipRows(out.rgba, w, h);
    return out;
}

std::vector<std::uint8_t> EncodePng(const Image& image)
{
    std::vector<std::uint8_t> out;
    if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
        return out;
    // Starting at the last row with a negative stride writes the rows top down without a copy.
    const size_t stride = static_cast<size_t>(image.width) * 4;
    const std::uint8_t* top = image.rgba.data() + stride * static_cast<size_t>(image.height - 1);
    // One filter for every row (each pixel less its left neighbour) instead of trying all five per
    // row: half the encoding time, and the files of rendered pictures come out about as small.
    stbi_write_force_png_filter = 1;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            auto* p = static_cast<std::uint8_t*>(data);
            bytes->insert(bytes->end(), p, p + size);
        },
        &out, image.width, image.height, 4, top, -static_cast<int>(stride));
    return out;
}

bool SavePng(const std::filesystem::path& path, const Image& image, std::string* error)
{
    const auto png = EncodePng(image);
    if (png.empty()) {
        if (error)
            *error = "nothing to encode";
        return false;
    }
    return files::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
}

} // namespace vk::image
