/*
 * Builds the history panel and its preview overlay once, both hidden, and refills the list on
 * request. A rebuild clears the old cards together with the thumbnail queue, sorts its own copy of
 * the entries, flattens them into header and card lines, and turns each line into scene objects.
 * Card lines refer to entries by index, so they hold only for the sorted vector they were made
 * from. The screen struct carries references to the widgets; button callbacks keep a copy of it,
 * which is why its fields must be set before a callback captures it.
 */
#include "Menu/MenuHistoryScreen.h"

#include "Content/IdText.h"
#include "History/RoundHistoryLabels.h"
#include "History/RoundHistorySnapshot.h"
#include "Menu/MenuDrillProgressChart.h"
#include "Menu/MenuHistoryThumbnailLoader.h"
#include "Menu/MenuWidgets.h"
#include "UI/HudWidgets.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <ctime>
#include <memory>

namespace velkaro::RuntimeBootstrap {

namespace {

// The picture area is 188 units, so a picture centred in the 200 unit button leaves at least 6
// units of border on each side. A 250 unit card leaves 25 units above and below the button.
constexpr int ThumbnailSide = 200;
constexpr int ThumbnailInnerSide = ThumbnailSide - 12;
constexpr float CardHeight = 250;

// localtime_r fills a struct owned by this call, where plain localtime would hand out storage
// shared by the whole process.
std::tm LocalTime(std::int64_t unixSeconds)
{
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// The pixels are copied because the source is a const image that this function does not own.
// Clamping keeps filtering at one edge from blending in the opposite edge.
std::shared_ptr<vk::Texture2D> MakeTexture(const CachedImage& image)
{
    vk::Image copy{image.width, image.height, image.rgba};
    auto texture = vk::Texture2D::FromImage(copy);
    texture->wrapMode = vk::TextureWrapMode::Clamp;
    return texture;
}

// Guards texture creation against a missing or incomplete picture: the buffer must hold exactly
// four bytes per pixel, so 100 x 50 needs 20000. Widening to size_t before multiplying keeps the
// product from overflowing int.
bool HasPicture(const std::shared_ptr<CachedImage>& image)
{
    return image && image->width > 0 && image->height > 0 &&
           image->rgba.size() == static_cast<size_t>(image->width) * image->height * 4;
}

// Accepts header items only: the kind's numeric value picks the name prefix, and Card would be 3,
// one past the end of the three prefixes. The index runs across all header kinds, giving names
// such as DateHeader_0, LevelHeader_1, DistanceHeader_2.
void AddHeader(vk::RectTransform* content, const MenuHistoryListItem& item, int index)
{
    static constexpr const char* prefixes[] = {"DateHeader_", "LevelHeader_", "DistanceHeader_"};
    const int level = static_cast<int>(item.kind);
    vk::RectTransform* row = vk::ui::CreateElement(content->gameObject()->scene(), prefixes[level] + std::to_string(index),
                                                   content->gameObject());
    row->gameObject()->AddComponent<vk::LayoutElement>()->preferredHeight = level == 0 ? 76.0f : 58.0f;
    const int size = level == 0 ? 24 : level == 1 ? 20 : 18;
    const vk::Color colour = level == 0 ? MenuColours::Accent : level == 1 ? MenuColours::Text : MenuColours::Muted;
    vk::Text* text = CreateMenuText(row->gameObject(), "Text", item.text, size, vk::TextAnchor::LowerLeft, colour);
    // Each level is indented 28 units further: dates start at 10, levels at 38, distances at 66.
    text->rectTransform()->SetOffsetMin({10.0f + 28.0f * level, 4});
    if (level == 0)
        text->fontStyle = vk::FontStyle::Bold;
}

// Expects a live content object, which the rebuild checks before it adds cards. The index is the
// entry's place in the sorted vector, not its place under its header.
void AddCard(const MenuHistoryScreen& screen, const RoundHistoryEntryData& entry, int index)
{
    vk::RectTransform* content = screen.content.Get();
    vk::Scene& scene = content->gameObject()->scene();
    vk::RectTransform* card = vk::ui::CreateElement(scene, "HistoryCard_" + std::to_string(index), content->gameObject());
    card->gameObject()->AddComponent<vk::LayoutElement>()->preferredHeight = CardHeight;
    vk::ui::AddImage(card->gameObject(), MenuColours::Secondary)->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);

    const bool plinking = IsHistoryTimedPlinking(&entry);
    // A plinking card has no thumbnail, so its text starts near the left edge. Otherwise the text
    // starts at 256: the thumbnail spans 24 to 224, leaving a gap of 32.
    const float textLeft = plinking ? 28.0f : ThumbnailSide + 56.0f;
    const std::string title = vk::Format(plinking ? "{0}   Plinking Score {1}" : "{0}   Score {1}",
                                         FormatHistoryLocalTime(entry.timestampUnixSeconds), FormatHistoryScore(&entry));
    vk::Text* titleText = CreateMenuText(card->gameObject(), "Title", title, 22, vk::TextAnchor::UpperLeft, MenuColours::Text);
    titleText->fontStyle = vk::FontStyle::Bold;
    // This must come before the two offset calls, which read back the vertical offsets set here
    // and replace only the horizontal ones.
    PlaceFromTop(titleText->rectTransform(), 18, 50, 0);
    titleText->rectTransform()->SetOffsetMin({textLeft, titleText->rectTransform()->offsetMin().y});
    titleText->rectTransform()->SetOffsetMax({-24, titleText->rectTransform()->offsetMax().y});

    // Older records do not say which pistol shot them.
    std::string details = TrimText(entry.weaponName);
    if (!details.empty())
        details += "\n";
    if (plinking) {
        details += BuildHistoryPlinkingSummaryText(&entry) + "\n" + GetHistoryTimeProfileLabel(&entry);
    } else {
        // A group of 1.5 inches reads "Group 1.50 in". The completion label joins the same line
        // after three spaces, and only when it is not empty.
        details += entry.hasGroup ? vk::Format("Group {0:0.00} in", entry.groupInches) : std::string("group -");
        if (const std::string completion = FormatHistoryCompletionLabel(&entry); !completion.empty())
            details += "   " + completion;
        details += "\n" + GetHistoryTimeProfileLabel(&entry);
    }
    vk::Text* body = CreateMenuText(card->gameObject(), "Details", details, 17, vk::TextAnchor::UpperLeft, MenuColours::Muted);
    body->rectTransform()->SetOffsetMin({textLeft, 16});
    body->rectTransform()->SetOffsetMax({-24, -76});
    // Long details shrink down to size 12 to fit. The upper limit is the text's own size, so short
    // details are not enlarged.
    body->resizeTextForBestFit = true;
    body->resizeTextMinSize = 12;
    body->resizeTextMaxSize = body->fontSize;

    if (plinking)
        return;
    // The thumbnail (or its stand-in) opens the preview either way; the preview says when there is none.
    vk::Button* thumb = CreateMenuButton(card->gameObject(), "Thumbnail", "", 16, vk::Color(0.07f, 0.08f, 0.11f, 1));
    auto* thumbRect = thumb->gameObject()->GetComponent<vk::RectTransform>();
    // With anchor and pivot both at the card's left middle, the position below is simply the gap
    // from the left edge, and the button stays vertically centred whatever the card height.
    thumbRect->anchorMin = thumbRect->anchorMax = thumbRect->pivot = {0, 0.5f};
    thumbRect->sizeDelta = {float(ThumbnailSide), float(ThumbnailSide)};
    thumbRect->anchoredPosition = {24, 0};
    // The picture is decoded only once the card scrolls into view.
    if (MenuHistoryThumbnailLoader* loader = screen.thumbnails.Get(); loader && !entry.targetSnapshotFile.empty())
        loader->Add(thumbRect, entry.targetSnapshotFile);
    else
        FillHistoryThumbnail(thumbRect, entry.targetSnapshotFile, ThumbnailInnerSide);
    // The entry is captured by value because the vector it comes from belongs to the rebuild call
    // and is gone by the time the player taps.
    thumb->onClick.Add([screen, entry] { screen.OpenPreview(entry); });
}

} // namespace

std::string FormatHistoryLocalDate(std::int64_t unixSeconds)
{
    const std::tm t = LocalTime(unixSeconds);
    // A four-digit year needs ten characters and the terminator. The size matters because strftime
    // leaves the buffer's contents unspecified when the result does not fit.
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &t);
    return buffer;
}

std::string FormatHistoryLocalTime(std::int64_t unixSeconds)
{
    const std::tm t = LocalTime(unixSeconds);
    // Five characters and the terminator fit; the hour is on the 24-hour clock.
    char buffer[8];
    std::strftime(buffer, sizeof buffer, "%H:%M", &t);
    return buffer;
}

// Groups are created when their first entry turns up, so walking the sorted entries puts each
// group in the order of its newest round. With one date and level and distances 10, 25, 10, the
// result is the date, the level, "10 yd" with cards 0 and 2, then "25 yd" with card 1. Cards are
// therefore newest first within a distance, not down the whole list.
std::vector<MenuHistoryListItem> BuildMenuHistoryListItems(std::vector<RoundHistoryEntryData>& entries)
{
    // Sorts the caller's vector in place. The card indices stored below refer to this order, so
    // the caller must not reorder or trim the entries before using them.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.timestampUnixSeconds > b.timestampUnixSeconds;
    });
    struct DistanceGroup {
        int yards;
        std::vector<int> cards;
    };
    struct LevelGroup {
        std::string label;
        std::vector<DistanceGroup> distances;
    };
    struct DateGroup {
        std::string date;
        std::vector<LevelGroup> levels;
    };
    std::vector<DateGroup> dates;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const RoundHistoryEntryData& entry = entries[static_cast<size_t>(i)];
        const std::string date = FormatHistoryLocalDate(entry.timestampUnixSeconds);
        const std::string level = GetHistoryLevelLabel(&entry);
        auto d = std::find_if(dates.begin(), dates.end(), [&](const DateGroup& g) { return g.date == date; });
        // The iterator is taken from insert because growing the vector can move its elements and
        // invalidate the earlier one. The level and distance lookups below follow the same
        // pattern.
        if (d == dates.end())
            d = dates.insert(dates.end(), DateGroup{date, {}});
        auto l = std::find_if(d->levels.begin(), d->levels.end(), [&](const LevelGroup& g) { return g.label == level; });
        if (l == d->levels.end())
            l = d->levels.insert(d->levels.end(), LevelGroup{level, {}});
        auto y = std::find_if(l->distances.begin(), l->distances.end(), [&](const DistanceGroup& g) { return g.yards == entry.yards; });
        if (y == l->distances.end())
            y = l->distances.insert(l->distances.end(), DistanceGroup{entry.yards, {}});
        y->cards.push_back(i);
    }
    std::vector<MenuHistoryListItem> items;
    using Kind = MenuHistoryListItem::Kind;
    // Flattens the tree depth first, each header directly before what belongs to it. Headers carry
    // index -1 since they stand for no single entry.
    for (const DateGroup& date : dates) {
        items.push_back({Kind::DateHeader, date.date, -1});
        for (const LevelGroup& level : date.levels) {
            items.push_back({Kind::LevelHeader, level.label, -1});
            for (const DistanceGroup& distance : level.distances) {
                items.push_back({Kind::DistanceHeader, vk::Format("{0} yd", distance.yards), -1});
                for (int card : distance.cards)
                    items.push_back({Kind::Card, "", card});
            }
        }
    }
    return items;
}

// Reads the overlay's own active flag, not that of its parents. An overlay that no longer exists
// counts as closed.
bool MenuHistoryScreen::IsPreviewOpen() const
{
    const vk::SceneObject* o = preview.Get();
    return o && o->activeSelf();
}

// Loads the snapshot during the call, before the overlay appears. If one of the three widgets is
// gone it returns without changing anything.
void MenuHistoryScreen::OpenPreview(const RoundHistoryEntryData& entry) const
{
    vk::SceneObject* overlay = preview.Get();
    vk::UiRawImage* image = previewImage.Get();
    vk::Text* message = previewMessage.Get();
    if (!overlay || !image || !message)
        return;
    const auto picture = LoadRoundHistoryTexture(entry.targetSnapshotFile);
    const bool shown = HasPicture(picture);
    // Exactly one of picture and message is active, so nothing from the previously previewed round
    // shows through.
    image->gameObject()->SetActive(shown);
    message->gameObject()->SetActive(!shown);
    if (shown) {
        image->texture = MakeTexture(*picture);
        // The largest box of the picture's shape inside the preview's 920 x 1180 area.
        const float aspect = float(picture->width) / float(std::max(picture->height, 1));
        // A 1000 x 500 picture has aspect 2 and becomes 920 x 460, limited by width. A 500 x 1000
        // picture has aspect 0.5 and becomes 590 x 1180, limited by height.
        const float width = std::min(920.0f, 1180.0f * aspect);
        image->rectTransform()->sizeDelta = {width, width / aspect};
    } else {
        image->texture = nullptr;
    }
    // Later siblings draw over earlier ones, so the overlay is moved to the end each time in case
    // others were added after it.
    overlay->transform().SetAsLastSibling();
    overlay->SetActive(true);
}

// Also drops the texture, so the hidden widget does not hold on to a full-size picture. Either
// reference may be gone; each is checked separately.
void MenuHistoryScreen::ClosePreview() const
{
    if (vk::SceneObject* overlay = preview.Get())
        overlay->SetActive(false);
    if (vk::UiRawImage* image = previewImage.Get())
        image->texture = nullptr;
}

// The panel and the overlay are siblings under the given parent. Hiding the panel therefore does
// not hide an open preview, which has its own ClosePreview.
MenuHistoryScreen BuildMenuHistoryPanel(vk::SceneObject* parent, std::function<void()> onBack)
{
    vk::Scene& scene = parent->scene();
    MenuHistoryScreen screen;
    vk::RectTransform* panel = CreateFullscreenRectTransform(parent, "HistoryPanel");
    screen.panel = panel->gameObject();

    vk::Text* title = CreateMenuText(panel->gameObject(), "Title", "Round History", 34, vk::TextAnchor::MiddleCenter,
                                     MenuColours::Accent);
    title->fontStyle = vk::FontStyle::Bold;
    PlaceFromTop(title->rectTransform(), 40, 100, 200);
    vk::Button* back = CreateMenuButton(panel->gameObject(), "BackButton", "Back", 22, MenuColours::Secondary);
    auto* backRect = back->gameObject()->GetComponent<vk::RectTransform>();
    backRect->anchorMin = backRect->anchorMax = backRect->pivot = {0, 1};
    backRect->sizeDelta = {180, 88};
    backRect->anchoredPosition = {30, -46};
    // Calling an empty std::function throws, so without a handler the button simply gets no
    // action.
    if (onBack)
        back->onClick.Add(onBack);

    // A second copy of the game on the same data folder records nothing; the player learns it here.
    const vk::Engine* engine = vk::Engine::Current();
    // Without a running engine there is no folder to ask about, and the ordinary hint is shown.
    const bool recording = !engine || engine->dataDirectoryWritable();
    vk::Text* hint = CreateMenuText(panel->gameObject(), "HistoryHint",
                                    recording ? "Tap a bullseye thumbnail to inspect the shot pattern."
                                              : "Another Velkaro is using this data folder: rounds of this run are not recorded.",
                                    17, vk::TextAnchor::MiddleCenter, recording ? MenuColours::Muted : MenuColours::Accent);
    PlaceFromTop(hint->rectTransform(), 150, 60, 40);

    vk::ScrollRect* list = vk::ui::CreateVerticalScrollView(scene, "HistoryList", panel->gameObject(), 14);
    auto* listRect = list->gameObject()->GetComponent<vk::RectTransform>();
    listRect->Stretch();
    listRect->SetOffsetMin({36, 40});
    // The top 230 units stay free for the title, the back button and the hint.
    listRect->SetOffsetMax({-36, -230});
    screen.list = list;
    screen.content = list->content.Get();
    // The loader compares card frames with this viewport and must fill them at the same inner size
    // that AddCard uses when it fills a frame directly.
    auto* loader = list->gameObject()->AddComponent<MenuHistoryThumbnailLoader>();
    loader->viewport = list->viewport;
    loader->thumbnailSide = ThumbnailInnerSide;
    screen.thumbnails = loader;

    vk::Text* empty = CreateMenuText(panel->gameObject(), "EmptyText", "No completed rounds yet.", 24,
                                     vk::TextAnchor::MiddleCenter, MenuColours::Muted);
    PlaceFromTop(empty->rectTransform(), 400, 120, 60);
    screen.emptyText = empty;

    // The preview covers the whole menu, above the list.
    vk::RectTransform* overlay = CreateFullscreenRectTransform(parent, "HistoryPreviewOverlay");
    // The dimmed background takes the taps, so they do not reach the list underneath. The picture
    // on top is left out of hit testing.
    vk::ui::AddImage(overlay->gameObject(), vk::Color(0, 0, 0, 0.88f))->raycastTarget = true;
    vk::RectTransform* imageRect = vk::ui::CreateElement(scene, "PreviewImage", overlay->gameObject());
    // Only a starting size: OpenPreview changes the size to suit the picture and leaves the centre
    // where it is placed here.
    PlaceCentred(imageRect, {920, 920}, {0, 80});
    auto* image = imageRect->gameObject()->AddComponent<vk::UiRawImage>();
    image->raycastTarget = false;
    vk::Text* message = CreateMenuText(overlay->gameObject(), "PreviewMessage", "No target snapshot available for this round.",
                                       24, vk::TextAnchor::MiddleCenter, MenuColours::Text);
    PlaceCentred(message->rectTransform(), {900, 200}, {0, 80});
    vk::Button* close = CreateMenuButton(overlay->gameObject(), "CloseButton", "Close", 24, MenuColours::Button);
    auto* closeRect = close->gameObject()->GetComponent<vk::RectTransform>();
    closeRect->anchorMin = closeRect->anchorMax = closeRect->pivot = {0.5f, 0};
    closeRect->sizeDelta = {380, 100};
    closeRect->anchoredPosition = {0, 60};
    overlay->gameObject()->SetActive(false);
    screen.preview = overlay->gameObject();
    screen.previewImage = image;
    screen.previewMessage = message;
    // The callback copies the screen, so this has to follow the assignments of the preview fields;
    // a copy taken earlier would hold empty references and close nothing.
    close->onClick.Add([screen] { screen.ClosePreview(); });

    panel->gameObject()->SetActive(false);
    return screen;
}

// Takes the entries by value because building the items sorts them; the caller's own order is
// untouched.
void RebuildMenuHistoryList(const MenuHistoryScreen& screen, std::vector<RoundHistoryEntryData> entries)
{
    vk::RectTransform* content = screen.content.Get();
    if (!content)
        return;
    // The old cards go and the loader's queue is emptied with them, so no request for a removed
    // frame remains when new cards register theirs.
    DestroyChildren(content->gameObject());
    if (MenuHistoryThumbnailLoader* loader = screen.thumbnails.Get())
        loader->Clear();
    AddDrillProgressCharts(content, entries);
    const std::vector<MenuHistoryListItem> items = BuildMenuHistoryListItems(entries);
    int headers = 0;
    for (const MenuHistoryListItem& item : items) {
        // The index is looked up in the same vector that was just sorted, which is what makes it
        // point at the right round.
        if (item.kind == MenuHistoryListItem::Kind::Card)
            AddCard(screen, entries[static_cast<size_t>(item.entryIndex)], item.entryIndex);
        else
            AddHeader(content, item, headers++);
    }
    if (vk::Text* empty = screen.emptyText.Get())
        empty->gameObject()->SetActive(entries.empty());
    // A vertical position of 1 is the top of the list, so each rebuild starts there and not where
    // the player last scrolled.
    if (vk::ScrollRect* list = screen.list.Get())
        list->SetNormalizedPosition({0, 1});
}

} // namespace velkaro::RuntimeBootstrap
