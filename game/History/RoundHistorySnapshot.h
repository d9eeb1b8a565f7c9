#pragma once
// Snapshot pictures of bullseye rounds in the round history: EndRange captures the magnified target
// view before the range is destroyed (CaptureRoundHistorySnapshot) and records the returned name with
// the round. The history screen decodes pictures only when it shows them: a card's thumbnail at the size
// it is shown (LoadRoundHistoryThumbnail, cached in RuntimeBootstrap::roundHistoryThumbnailCache
// for the run unless pruned) and the full picture for the preview (LoadRoundHistoryTexture, not cached).
#include "History/CachedImage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vk {
class Camera;
class RenderTexture;
struct Image;
} // namespace vk

namespace velkaro::RuntimeBootstrap {

// Snapshots are at most this many pixels on their longer side; larger files are not the game's.
inline constexpr int MaxRoundHistorySnapshotSide = 1024;
inline constexpr std::uintmax_t MaxRoundHistorySnapshotBytes = 8u << 20;

// Card thumbnails by RoundHistoryThumbnailKey (small copies: full pictures are never kept); forgotten
// with the session (ResetState).
inline std::map<std::string, std::shared_ptr<CachedImage>> roundHistoryThumbnailCache;

// Whether the name has the form the game gives its snapshots, "round_<digits>.png" (ignoring case):
// a plain file name, so a name read from the history file can never reach outside the images folder.
bool IsRoundHistorySnapshotFileName(std::string_view name);

// Scales the render image down to at most 1024 px on its longer side (halves rounded to even), reads
// it back, and writes it as "round_<UTC unix ms>.png" into the images folder. Returns the file name,
// or "" on a timed plinking level, without an image, when another program owns the data directory, or
// on failure (logged).
std::string CaptureRoundHistorySnapshot(const vk::RenderTexture* magnifierImage);
// The camera's target texture is the image; a camera that draws to the screen has none.
std::string CaptureRoundHistorySnapshot(const vk::Camera* magnifierCamera);
// The two halves of a capture, for a round saved off the frame: the scaled picture read back (on the
// thread that draws; none in the cases above), then encoded and written (any thread; "" on failure).
std::optional<vk::Image> ReadRoundHistorySnapshotPicture(const vk::RenderTexture* magnifierImage);
std::optional<vk::Image> ReadRoundHistorySnapshotPicture(const vk::Camera* magnifierCamera);
std::string WriteRoundHistorySnapshot(const vk::Image& picture);

// The decoded picture (rows bottom up, as vk::Image) from the images folder; none for a blank or foreign
// name, a missing, oversized or undecodable file (logged).
std::shared_ptr<CachedImage> LoadRoundHistoryTexture(const std::string& snapshotFile);
// The picture box-filtered down to at most maxSide pixels on its longer side (never enlarged), from the
// thumbnail cache or decoded and then cached; none as above.
std::shared_ptr<CachedImage> LoadRoundHistoryThumbnail(const std::string& snapshotFile, int maxSide);
// The thumbnail cache's key for a snapshot at one size, and the removal of all its sizes.
std::string RoundHistoryThumbnailKey(std::string_view snapshotFile, int maxSide);
void ForgetRoundHistoryThumbnails(std::string_view snapshotFile);
// A box-filtered copy at most maxSide pixels on its longer side (the picture itself when it is smaller).
CachedImage ShrinkRoundHistoryPicture(const CachedImage& picture, int maxSide);

} // namespace velkaro::RuntimeBootstrap
