#pragma once
// Snapshot pictures of bullseye rounds in the round history: EndRange captures the magnified target
// view before the range is destroyed (CaptureRoundHistorySnapshot) and records the returned name with
// the round; the history screen loads a record's picture (LoadRoundHistoryTexture), which stays cached
// in RuntimeBootstrap::state.roundHistoryTextureCache for the run unless pruned (RoundHistory.h).
#include "App/RuntimeBootstrapState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vk {
class Camera;
class RenderTexture;
} // namespace vk

namespace velkaro::RuntimeBootstrap {

// Snapshots are at most this many pixels on their longer side; larger files are not the game's.
inline constexpr int MaxRoundHistorySnapshotSide = 1024;
inline constexpr std::uintmax_t MaxRoundHistorySnapshotBytes = 8u << 20;

// Whether the name has the form the game gives its snapshots, "round_<digits>.png" (ignoring case):
// a plain file name, so a name read from the history file can never reach outside the images folder.
bool IsRoundHistorySnapshotFileName(std::string_view name);

// Scales the render image down to at most 1024 px on its longer side (halves rounded to even), reads
// it back, and writes it as "round_<UTC unix ms>.png" into the images folder. Returns the file name,
// or "" on a timed plinking level, without an image, or on failure (logged).
std::string CaptureRoundHistorySnapshot(const vk::RenderTexture* magnifierImage);
// The camera's target texture is the image; a camera that draws to the screen has none.
std::string CaptureRoundHistorySnapshot(const vk::Camera* magnifierCamera);

// The decoded picture (rows bottom up, as vk::Image), from the cache or the images folder; none for a
// blank or foreign name, a missing, oversized or undecodable file (logged).
std::shared_ptr<CachedImage> LoadRoundHistoryTexture(const std::string& snapshotFile);

} // namespace velkaro::RuntimeBootstrap
