/*
 * Decodes snapshots into card frames, either at once or from a queue worked through as cards
 * scroll into view. A queued request is dropped once its frame has been handled or no longer
 * exists. A snapshot that cannot be shown is thus tried once and not again on every frame.
 */
#include "Menu/MenuHistoryThumbnailLoader.h"

#include "History/RoundHistorySnapshot.h"
#include "Menu/MenuWidgets.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

namespace {

// Strict comparisons mean that rectangles which only touch do not overlap: spans 0 to 10 and 10 to
// 20 count as apart.
bool Overlaps(const vk::Rect& a, const vk::Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

void FillHistoryThumbnail(vk::RectTransform* frame, const std::string& snapshotFile, int thumbnailSide)
{
    if (!frame)
        return;
    const auto picture = LoadRoundHistoryThumbnail(snapshotFile, thumbnailSide);
    const bool shown = picture && picture->width > 0 && picture->height > 0 &&
                       picture->rgba.size() == static_cast<size_t>(picture->width) * picture->height * 4;
    if (!shown) {
        // The message reuses the frame's own button label; a frame without one stays as it is.
        if (vk::Text* label = GetButtonLabel(frame->gameObject()->GetComponent<vk::Button>())) {
            label->text = "No snapshot";
            label->color = MenuColours::Muted;
        }
        return;
    }
    // The picture's own shape, as large as fits inside the frame.
    const float inner = static_cast<float>(thumbnailSide), aspect = float(picture->width) / float(picture->height);
    vk::RectTransform* imageRect = vk::ui::CreateElement(frame->gameObject()->scene(), "Image", frame->gameObject());
    // With a side of 188, a picture twice as wide as high becomes 188 x 94, and one twice as high
    // as wide 94 x 188.
    PlaceCentred(imageRect, aspect >= 1 ? vk::Vec2(inner, inner / aspect) : vk::Vec2(inner * aspect, inner), {0, 0});
    auto* image = imageRect->gameObject()->AddComponent<vk::UiRawImage>();
    auto texture = vk::Texture2D::FromImage(vk::Image{picture->width, picture->height, picture->rgba});
    texture->wrapMode = vk::TextureWrapMode::Clamp;
    image->texture = std::move(texture);
    // Taps pass through the picture to the button that opens the preview.
    image->raycastTarget = false;
}

void MenuHistoryThumbnailLoader::Add(vk::RectTransform* frame, std::string snapshotFile)
{
    pending_.push_back({frame, std::move(snapshotFile)});
}

void MenuHistoryThumbnailLoader::LoadVisible()
{
    const vk::RectTransform* view = viewport.Get();
    // While the list is hidden the queue is kept and waits.
    if (pending_.empty() || !view || !view->gameObject()->activeInHierarchy())
        return;
    const vk::Rect shown = view->worldBounds();
    int loaded = 0;
    // Only filled frames count towards the limit; vanished and off-screen ones are passed over, so
    // they cannot hold up a visible card behind them. Erasing returns the next element, so the
    // iterator advances only when an entry stays.
    for (auto it = pending_.begin(); it != pending_.end() && loaded < maxPerFrame;) {
        vk::RectTransform* frame = it->frame.Get();
        if (!frame) {
            it = pending_.erase(it);
            continue;
        }
        if (!Overlaps(frame->worldBounds(), shown)) {
            ++it;
            continue;
        }
        FillHistoryThumbnail(frame, it->snapshotFile, thumbnailSide);
        it = pending_.erase(it);
        ++loaded;
    }
}

} // namespace velkaro::RuntimeBootstrap
