/*
 * Turns the magnifier's render image into a PNG in the images folder, and such files back into
 * pictures for the screen. A capture has two steps: a scaled read-back through the renderer, then
 * encoding and writing under an unused name made from the clock. Loading passes the name, the file
 * size, the PNG header and the side lengths through checks before anything is decoded, and a
 * failure at any step gives a null pointer. Thumbnails are made from a full load and shared
 * through one map keyed by file name and size.
 */
#include "History/RoundHistorySnapshot.h"

#include "Content/IdText.h"
#include "Content/RoundRules.h"
#include "History/RoundHistory.h"
#include "History/RoundHistorySave.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>

namespace velkaro::RuntimeBootstrap {

namespace {

namespace fs = std::filesystem;

constexpr const char* Tag = "MenuHistory";

std::int64_t NowUnixMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Width and height from a PNG's header, read before decoding so that a small file claiming a huge
// picture is refused without allocating it. False when the bytes do not start like a PNG.
bool TryReadPngSize(const std::vector<std::uint8_t>& bytes, std::uint32_t& width, std::uint32_t& height)
{
    static constexpr std::array<std::uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes cover what is read below: 8 of signature, 4 of chunk length, the chunk type at
    // 12, the width at 16 and the height at 20.
    if (bytes.size() < 24 || !std::equal(Signature.begin(), Signature.end(), bytes.begin()) ||
        std::string_view(reinterpret_cast<const char*>(&bytes[12]), 4) != "IHDR")
        return false;
    // PNG stores numbers with the high byte first, so 00 00 04 00 is 1024. The casts come before
    // the shifts because a byte promotes to int, where a high bit moved up by 24 would reach the
    // sign.
    auto be32 = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
               std::uint32_t(bytes[at + 3]);
    };
    width = be32(16);
    height = be32(20);
    return true;
}

// The file for a name in the images folder: the exact name, else one that differs only in case (the
// history compares names ignoring case, so such a file is the one it keeps).
fs::path FindSnapshotFile(const std::string& name)
{
    const fs::path folder = GetRoundHistoryImagesDirectoryPath();
    // The exact name is tried first, so the folder is listed only when that fails.
    if (vk::files::Exists(folder / name))
        return folder / name;
    for (const std::string& candidate : vk::files::List(folder))
        if (IdsMatch(candidate, name))
            return folder / candidate;
    return {};
}

} // namespace

bool IsRoundHistorySnapshotFileName(std::string_view name)
{
    constexpr std::string_view prefix = "round_", suffix = ".png";
    // The length test has to come first, or the suffix position would wrap below zero on a very
    // short name. It also demands at least one digit: "round_.png" has 10 characters, exactly
    // prefix plus suffix, and is refused.
    if (name.size() <= prefix.size() + suffix.size() || name.size() > 64 ||
        !IdsMatch(name.substr(0, prefix.size()), prefix) || !IdsMatch(name.substr(name.size() - suffix.size()), suffix))
        return false;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // The cast is needed because isdigit is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    return std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string CaptureRoundHistorySnapshot(const vk::Camera* magnifierCamera)
{
    return CaptureRoundHistorySnapshot(magnifierCamera ? magnifierCamera->targetTexture.get() : nullptr);
}

std::string CaptureRoundHistorySnapshot(const vk::RenderTexture* magnifierImage)
{
    // This combined form waits before it reads or writes anything; the two halves called on their
    // own do not.
    WaitForRoundHistorySave();
    const std::optional<vk::Image> picture = ReadRoundHistorySnapshotPicture(magnifierImage);
    return picture ? WriteRoundHistorySnapshot(*picture) : "";
}

std::optional<vk::Image> ReadRoundHistorySnapshotPicture(const vk::Camera* magnifierCamera)
{
    return ReadRoundHistorySnapshotPicture(magnifierCamera ? magnifierCamera->targetTexture.get() : nullptr);
}

std::optional<vk::Image> ReadRoundHistorySnapshotPicture(const vk::RenderTexture* magnifierImage)
{
    vk::Engine* engine = vk::Engine::Current();
    // These cases return without a log line, unlike the failed read-back below.
    if (IsTimedPlinkingLevel() || !magnifierImage || !engine || !engine->dataDirectoryWritable())
        return std::nullopt;
    const int sourceWidth = std::max(magnifierImage->width(), 1), sourceHeight = std::max(magnifierImage->height(), 1);
    const int longer = std::max(sourceWidth, sourceHeight);
    // A 2048 x 1536 image gets the scale 0.5 and becomes 1024 x 768; one that already fits keeps
    // 1.0 and is never enlarged.
    const double scale = longer > MaxRoundHistorySnapshotSide ? double(MaxRoundHistorySnapshotSide) / longer : 1.0;
    // The floor of 1 matters for very thin images: 4096 x 1 scales by 0.25, and its height would
    // round to 0.
    const int width = std::max(vk::math::RoundHalfToEven(sourceWidth * scale), 1);
    const int height = std::max(vk::math::RoundHalfToEven(sourceHeight * scale), 1);

    // The scaled copy lives only for this capture; the magnifier's own image is left as it was.
    vk::RenderTexture scaled(width, height, 0);
    vk::RenderSystem& renderer = engine->renderer();
    renderer.Blit(*magnifierImage, &scaled);
    std::optional<vk::Image> picture = renderer.ReadPixels(&scaled);
    if (!picture || picture->empty()) {
        vk::Log::Warning(Tag, "Failed to capture round snapshot: the magnifier image could not be read back.");
        return std::nullopt;
    }
    // The snapshot is an opaque picture of the view: whatever alpha the render image holds is not part of it.
    for (std::size_t i = 3; i < picture->rgba.size(); i += 4)
        picture->rgba[i] = 255;
    return picture;
}

std::string WriteRoundHistorySnapshot(const vk::Image& picture)
{
    const std::vector<std::uint8_t> png = vk::image::EncodePng(picture);
    // An empty result from the encoder ends the write without a log line, unlike the folder and
    // file errors below.
    if (png.empty())
        return "";

    std::string error;
    const fs::path folder = GetRoundHistoryImagesDirectoryPath();
    if (!vk::files::CreateDirectories(folder, &error)) {
        vk::Log::Warning(Tag, "Failed to capture round snapshot: " + error);
        return "";
    }
    // Two captures within one millisecond must not share (and overwrite) one picture.
    std::int64_t stamp = NowUnixMilliseconds();
    std::string name = "round_" + std::to_string(stamp) + ".png";
    // The lookup ignores case, so an existing "ROUND_5.png" also blocks "round_5.png". Each try
    // adds one millisecond, so the stamp in a name can run slightly ahead of the clock.
    while (!FindSnapshotFile(name).empty())
        name = "round_" + std::to_string(++stamp) + ".png";
    if (!vk::files::WriteAtomic(folder / name, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                                &error)) {
        vk::Log::Warning(Tag, "Failed to capture round snapshot: " + error);
        return "";
    }
    // Only the bare name is returned. Loading joins it to the images folder again, so a stored
    // name does not depend on where that folder is.
    return name;
}

std::shared_ptr<CachedImage> LoadRoundHistoryTexture(const std::string& snapshotFile)
{
    if (snapshotFile.empty())
        return nullptr;
    // The name is checked before a path is built from it, since it may come from a file the player
    // can edit.
    if (!IsRoundHistorySnapshotFileName(snapshotFile)) {
        vk::Log::Warning(Tag, "Failed to load snapshot '" + snapshotFile + "': not a snapshot file name.");
        return nullptr;
    }
    const fs::path path = FindSnapshotFile(snapshotFile);
    // A picture that is no longer in the folder gives null without a log line.
    if (path.empty())
        return nullptr;
    std::string error;
    const auto bytes = vk::files::ReadBytes(path, &error, MaxRoundHistorySnapshotBytes);
    if (!bytes) {
        vk::Log::Warning(Tag, "Failed to load snapshot '" + snapshotFile + "': " + error);
        return nullptr;
    }
    // Without this test an empty file would go on to the header check and be logged as not being a
    // PNG.
    if (bytes->empty())
        return nullptr;
    std::uint32_t width = 0, height = 0;
    if (!TryReadPngSize(*bytes, width, height)) {
        vk::Log::Warning(Tag, "Failed to load snapshot '" + snapshotFile + "': not a PNG file.");
        return nullptr;
    }
    // The comparison is unsigned, so a header claiming 0xFFFFFFFF counts as huge and not as -1.
    if (width > std::uint32_t(MaxRoundHistorySnapshotSide) || height > std::uint32_t(MaxRoundHistorySnapshotSide)) {
        vk::Log::Warning(Tag, "Failed to load snapshot '" + snapshotFile + "': " + std::to_string(width) + " x " +
                                  std::to_string(height) + " is larger than a snapshot can be.");
        return nullptr;
    }
    std::optional<vk::Image> decoded = vk::image::Decode(*bytes, &error);
    if (!decoded) {
        vk::Log::Warning(Tag, "Failed to load snapshot '" + snapshotFile + "': " + error);
        return nullptr;
    }
    auto picture = std::make_shared<CachedImage>();
    picture->width = decoded->width;
    picture->height = decoded->height;
    picture->rgba = std::move(decoded->rgba);
    return picture;
}

std::string RoundHistoryThumbnailKey(std::string_view snapshotFile, int maxSide)
{
    // For example "round_5.png@256", so one snapshot can have several entries, one for each size
    // asked for.
    return std::string(snapshotFile) + "@" + std::to_string(maxSide);
}

void ForgetRoundHistoryThumbnails(std::string_view snapshotFile)
{
    auto& cache = roundHistoryThumbnailCache;
    for (auto it = cache.begin(); it != cache.end();) {
        const std::string_view key = it->first;
        // The last '@' is the one the key function added, so the text before it is the file name.
        // The iterator comes from erase or next, because an erased one must not be advanced.
        it = IdsMatch(key.substr(0, key.rfind('@')), snapshotFile) ? cache.erase(it) : std::next(it);
    }
}

CachedImage ShrinkRoundHistoryPicture(const CachedImage& image, int maxSide)
{
    const int longer = std::max(image.width, image.height);
    // A pixel buffer that does not match the stated size is also returned unchanged, since the
    // loops below index it by width and height.
    if (longer <= maxSide || maxSide < 1 || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        return image;
    // Multiplying before dividing keeps the ratio in integers: 1000 x 500 at maxSide 200 gives 200
    // and 500 * 200 / 1000 = 100, while 500 / 1000 alone would be 0.
    const int w = std::max(1, image.width * maxSide / longer), h = std::max(1, image.height * maxSide / longer);
    CachedImage small;
    small.width = w;
    small.height = h;
    small.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Neighbouring blocks meet without gap or overlap: 5 source columns over 2 target
            // columns are split into 0 to 1 and 2 to 4. Taking at least one column and row keeps
            // the divisor n above 0.
            const int x0 = x * image.width / w, x1 = std::max(x0 + 1, (x + 1) * image.width / w);
            const int y0 = y * image.height / h, y1 = std::max(y0 + 1, (y + 1) * image.height / h);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4 + c];
            const unsigned n = static_cast<unsigned>((x1 - x0) * (y1 - y0));
            // The average is cut to an integer, so 255 and 254 give 254.
            for (int c = 0; c < 4; ++c)
                small.rgba[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<unsigned char>(sum[c] / n);
        }
    return small;
}

std::shared_ptr<CachedImage> LoadRoundHistoryThumbnail(const std::string& snapshotFile, int maxSide)
{
    auto& cache = roundHistoryThumbnailCache;
    const std::string key = RoundHistoryThumbnailKey(snapshotFile, maxSide);
    if (const auto it = cache.find(key); it != cache.end() && it->second)
        return it->second;
    const auto picture = LoadRoundHistoryTexture(snapshotFile);
    // A failure is not cached, so each later call tries the file again and finds it if it has
    // appeared.
    if (!picture)
        return nullptr;
    auto thumbnail = std::make_shared<CachedImage>(ShrinkRoundHistoryPicture(*picture, maxSide));
    // The cache and the caller share the thumbnail, so forgetting the entry does not take it from
    // a holder; the full picture goes when this call returns.
    cache[key] = thumbnail;
    return thumbnail;
}

} // namespace velkaro::RuntimeBootstrap
