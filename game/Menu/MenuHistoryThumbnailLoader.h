#pragma once
// Fills the history cards' thumbnails as they come into view. The history screen registers each card's
// thumbnail frame with the snapshot it shows; after the layout of each frame this decodes the pictures
// of at most `maxPerFrame` registered cards that overlap the list's viewport, at the size they are
// shown. Opening a long history therefore decodes only what is on screen, and scrolling costs at most
// one decode a frame (a snapshot takes about 16 ms to read, decode and shrink: two in one frame made the
// frames after History opened stall past 50 ms). Lives on the history list; the list's rebuild clears it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace vk {
class RectTransform;
}

namespace velkaro::RuntimeBootstrap {

class MenuHistoryThumbnailLoader : public vk::Component {
public:
    vk::Ref<vk::RectTransform> viewport;
    int maxPerFrame = 1;
    // The longest side of a shown thumbnail, in the picture's pixels.
    int thumbnailSide = 188;

    void Add(vk::RectTransform* frame, std::string snapshotFile);
    void Clear() { pending_.clear(); }
    std::size_t pendingCount() const { return pending_.size(); }
    // Loads the visible ones now (at most maxPerFrame); what LateUpdate does each frame.
    void LoadVisible();

    void LateUpdate() override { LoadVisible(); }

private:
    struct Pending {
        vk::Ref<vk::RectTransform> frame;
        std::string snapshotFile;
    };
    std::vector<Pending> pending_;
};

// Puts the snapshot's thumbnail into a card's frame (or "No snapshot" when it cannot be shown).
void FillHistoryThumbnail(vk::RectTransform* frame, const std::string& snapshotFile, int thumbnailSide);

} // namespace velkaro::RuntimeBootstrap
