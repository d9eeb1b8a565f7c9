// A snapshot picture in the history's images folder: loading never crashes, and a picture that loads
// has the size its pixels fill.
#include "FuzzWorld.h"

#include "History/RoundHistory.h"
#include "History/RoundHistorySnapshot.h"
#include "Session/RuntimeBootstrap.h"
#include "engine/render/Image.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace velkaro::RuntimeBootstrap;
    (void)velkaro::fuzz::FuzzWorld::Get();
    const auto folder = GetRoundHistoryImagesDirectoryPath();
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / "round_1.png", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    roundHistoryThumbnailCache.clear();
    if (const auto picture = LoadRoundHistoryTexture("round_1.png")) {
        if (picture->width <= 0 || picture->height <= 0 ||
            picture->rgba.size() != size_t(picture->width) * size_t(picture->height) * 4)
            __builtin_trap();
        const velkaro::CachedImage thumbnail = ShrinkRoundHistoryPicture(*picture, 100);
        if (std::max(thumbnail.width, thumbnail.height) > 100 ||
            thumbnail.rgba.size() != size_t(thumbnail.width) * size_t(thumbnail.height) * 4)
            __builtin_trap();
    }
    // The engine's decoder on its own takes every format it knows, not only what passes the PNG checks.
    const std::vector<std::uint8_t> bytes(data, data + size);
    if (const auto image = vk::image::Decode(bytes)) {
        if (image->rgba.size() != size_t(image->width) * size_t(image->height) * 4)
            __builtin_trap();
    }
    return 0;
}
