#pragma once
// A finished round saved off the frame. Encoding the snapshot and writing it and the history (each with
// fsync) take 100 ms and more, a stall the player would feel on the round's end; EndRange reads the
// picture back on the frame and hands the rest to SaveRoundInBackground, which runs it on a thread of
// its own (on the web page, which has no threads, at once).
//
// The rule of the history holds as before: the entry is written after its snapshot is on disk (with the
// snapshot's name, or none when writing it failed), so a program killed at any moment leaves no entry
// naming a missing picture. One round is saved at a time. Every public read and write of the history
// waits for the save in flight first, so nothing sees the history without the round just played; the
// engine's shutdown (and ResetState) waits for it too, so quitting loses no round.
#include "History/RoundHistoryEntryData.h"

#include <optional>

namespace vk {
struct Image;
}

namespace velkaro::RuntimeBootstrap {

// Writes the picture as the entry's snapshot (none: the entry keeps no snapshot), then stores the entry.
// A save still in flight is finished first.
void SaveRoundInBackground(std::optional<vk::Image> picture, RoundHistoryEntryData entry);
// Reads the history on the same thread (at start-up), so that the first History opening finds it in
// memory; the web page reads it when first needed instead.
void LoadRoundHistoryInBackground();
// Returns once no save (or that read) is in flight. Called on the main thread (a call from the saving thread itself
// returns at once).
void WaitForRoundHistorySave();

} // namespace velkaro::RuntimeBootstrap
