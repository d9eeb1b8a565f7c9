#pragma once
// The menu's round history screen: the "HistoryPanel" with its title, "Back" button, the list of
// recorded rounds (newest first, under date, level and distance headers, one card each) or the
// empty-list text, and the snapshot preview overlay that a bullseye card's thumbnail opens. The menu
// builds it once (hidden) and calls RebuildMenuHistoryList each time the player opens it.
#include "History/RoundHistoryEntryData.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vk {
class RectTransform;
class SceneObject;
class ScrollRect;
class Text;
class UiRawImage;
} // namespace vk

namespace velkaro::RuntimeBootstrap {

class MenuHistoryThumbnailLoader;

struct MenuHistoryScreen {
    vk::Ref<vk::SceneObject> panel;
    vk::Ref<vk::ScrollRect> list;
    vk::Ref<vk::RectTransform> content;
    vk::Ref<vk::Text> emptyText;
    vk::Ref<vk::SceneObject> preview;
    vk::Ref<vk::UiRawImage> previewImage;
    vk::Ref<vk::Text> previewMessage;
    vk::Ref<MenuHistoryThumbnailLoader> thumbnails; // fills card thumbnails as they come into view

    bool IsPreviewOpen() const;
    // Shows the entry's snapshot (or the no-snapshot message) over everything else.
    void OpenPreview(const RoundHistoryEntryData& entry) const;
    void ClosePreview() const;
};

MenuHistoryScreen BuildMenuHistoryPanel(vk::SceneObject* parent, std::function<void()> onBack);
// Replaces the list with these entries (in any order; shown newest first).
void RebuildMenuHistoryList(const MenuHistoryScreen& screen, std::vector<RoundHistoryEntryData> entries);

// "yyyy-MM-dd" and "HH:mm" of a UTC time stamp in the device's local time.
std::string FormatHistoryLocalDate(std::int64_t unixSeconds);
std::string FormatHistoryLocalTime(std::int64_t unixSeconds);

// One line of the history list: a header or a card for entries[entryIndex].
struct MenuHistoryListItem {
    enum class Kind { DateHeader, LevelHeader, DistanceHeader, Card };
    Kind kind = Kind::Card;
    std::string text;
    int entryIndex = -1;
    bool operator==(const MenuHistoryListItem&) const = default;
};
// Newest first, grouped by local date, then level label, then distance, each group in the order of
// its newest round; sorts `entries` newest first (ties keep their stored order).
std::vector<MenuHistoryListItem> BuildMenuHistoryListItems(std::vector<RoundHistoryEntryData>& entries);

} // namespace velkaro::RuntimeBootstrap
