/*
 * Shows the course targets' results as a grid of text cells over the screen's centre. Data moves
 * in two steps: the functions at the bottom turn the target summaries into plain cells in the
 * shared HUD state, and the component copies those cells into text controls. Each LateUpdate
 * rebuilds the cells if the summaries' generation moved, refreshes them, shows or hides the
 * overlay, and only then touches the controls. BuildPlinkingTargetGridOverlay must run first,
 * since the layout needs the overlay size it records.
 */
#include "UI/PlinkingTargetGrid.h"

#include "Content/IdText.h"
#include "Content/RoundRules.h"
#include "Range/PlinkingSummaries.h"
#include "Range/PlinkingTargetSummary.h"
#include "Range/RangeState.h"
#include "UI/HudState.h"
#include "UI/HudWidgets.h"
#include "UI/PlinkingTargetGridCell.h"
#include "UI/TargetMagnifierUi.h"
#include "UI/TargetMagnifierView.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <memory>
#include <string>

namespace velkaro {

namespace {

// Dim enough that white and gold cells read over the lit steel behind them.
constexpr vk::Color GridBacking{0, 0, 0, 0.55f};

vk::Text* CreateCell(vk::SceneObject* overlay, const PlinkingTargetGridCell& cell)
{
    vk::Text* text = RuntimeBootstrap::CreateBottomText(overlay, cell.name, PlinkingTargetGridCell::FontSize,
                                                        vk::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                        {180, 80}, {0, 0}, PlinkingTargetGridCell::FrontRowColor);
    text->fontStyle = vk::FontStyle::Bold;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = RuntimeBootstrap::ScaleUiFontSize(PlinkingTargetGridCell::MinFontSize);
    text->resizeTextMaxSize = RuntimeBootstrap::ScaleUiFontSize(PlinkingTargetGridCell::MaxFontSize);
    // Long names ("Spinning Plate Rack") wrap rather than shrink their cell's text below the others'.
    text->horizontalOverflow = vk::HorizontalWrapMode::Wrap;
    text->verticalOverflow = vk::VerticalWrapMode::Overflow;
    text->raycastTarget = false;
    // Starts hidden at the overlay's centre; LateUpdate places it and shows it once its cell is
    // visible.
    text->gameObject()->SetActive(false);
    return text;
}

} // namespace

void PlinkingTargetGrid::LateUpdate()
{
    vk::SceneObject* grid = overlay.Get();
    if (!grid)
        return;
    // The summaries change with the round (a course built, a plate hit); the cells follow them here,
    // once a frame, after every change of the frame has happened.
    if (cellsGeneration_ != RuntimeBootstrap::rangeState.plinking.generation) {
        cellsGeneration_ = RuntimeBootstrap::rangeState.plinking.generation;
        RuntimeBootstrap::BuildPlinkingTargetGridTexts();
    }
    // Must follow the rebuild, which leaves the cells empty and hidden; in the other order the
    // overlay would stand blank for a frame.
    RuntimeBootstrap::RefreshPlinkingTargetGridTexts();
    const bool visible = RuntimeBootstrap::hudState.plinkingGrid.plinkingTargetGridOverlayVisible;
    if (grid->activeSelf() != visible)
        grid->SetActive(visible);
    if (!visible)
        return;

    // Controls are matched to cells by count and name only. Names are just numbers, so a new
    // course with as many targets keeps its controls and merely gets new texts.
    const auto& cells = RuntimeBootstrap::hudState.plinkingGrid.plinkingTargetGridTexts;
    bool same = texts_.size() == cells.size();
    for (size_t i = 0; same && i < cells.size(); ++i)
        same = texts_[i] && cells[i] && texts_[i]->gameObject()->name() == cells[i]->name;
    if (!same) {
        // Destroyed at once, so old controls don't stand beside new ones of the same names.
        for (auto it = texts_.rbegin(); it != texts_.rend(); ++it)
            if (vk::Text* old = it->Get())
                scene().DestroyImmediate(old->gameObject());
        texts_.clear();
        for (const auto& cell : cells)
            texts_.push_back(cell ? CreateCell(grid, *cell) : nullptr);
    }
    // Tracks whether the common font size must be worked out again; new controls always need it.
    // Visibility needs no test of its own, because a cell that is hidden has its text cleared too.
    // Each comparison has to come before the assignment that would make both sides equal.
    bool changed = !same;
    for (size_t i = 0; i < cells.size(); ++i) {
        vk::Text* text = texts_[i].Get();
        const PlinkingTargetGridCell* cell = cells[i].get();
        if (!text || !cell)
            continue;
        changed = changed || text->text != cell->text;
        text->text = cell->text;
        text->color = cell->color;
        // A cell that never got a place leaves its control at the 180 x 80 box CreateCell gave it.
        if (cell->hasLayout) {
            vk::RectTransform* rect = text->rectTransform();
            changed = changed || rect->anchoredPosition != cell->anchoredPosition || rect->sizeDelta != cell->size;
            rect->anchoredPosition = cell->anchoredPosition;
            rect->sizeDelta = cell->size;
        }
        if (text->gameObject()->activeSelf() != cell->visible)
            text->gameObject()->SetActive(cell->visible);
    }
    // Runs after the loop because the fit depends on the final texts, sizes and active states.
    if (changed)
        MatchCellSizes();
}

void PlinkingTargetGrid::MatchCellSizes()
{
    // Each cell fits its own text best; the row reads as one table when all take the smallest fit.
    const int largest = RuntimeBootstrap::ScaleUiFontSize(PlinkingTargetGridCell::MaxFontSize);
    // Each shown control first gets the full limit back, or the last common size would cap its fit
    // and the row could only ever shrink. Fits of 90, 70 and 81 then make 70 the limit for all.
    int common = largest;
    for (const vk::Ref<vk::Text>& ref : texts_)
        if (vk::Text* text = ref.Get(); text && text->gameObject()->activeSelf()) {
            text->resizeTextMaxSize = largest;
            common = std::min(common, text->resolvedFontSize());
        }
    // Hidden controls take the limit as well, though they had no say in it; with none shown, it
    // stays at the largest size.
    for (const vk::Ref<vk::Text>& ref : texts_)
        if (vk::Text* text = ref.Get())
            text->resizeTextMaxSize = common;
}

namespace RuntimeBootstrap {

namespace {

// The front row's cells stand above the overlay's middle, the back row's below, each row's height a
// share of the overlay's.
constexpr float FrontRowY = 0.18f, BackRowY = -0.18f;
// A height of 1000 gives 220, while 300 gives 66 and is raised to 80. The layout and
// PlinkingTargetGridTop share this, so the reported top matches the cells.
float FrontRowHeight(float h) { return std::max(0.22f * h, 80.0f); }

bool IsRoundCompletePanelShown()
{
    const vk::SceneObject* panel = hudState.hud.roundCompletePanel.Get();
    return panel && panel->activeInHierarchy();
}

} // namespace

void BuildPlinkingTargetGridTexts()
{
    hudState.plinkingGrid.plinkingTargetGridTexts.clear();
    for (std::size_t i = 0; i < rangeState.plinking.plinkingTargetSummaries.size(); ++i) {
        auto cell = std::make_shared<PlinkingTargetGridCell>();
        // The number is the cell's place in the filling order, not a summary's index: the refresh
        // fills front-row cells first.
        cell->name = vk::Format("PlinkingTargetLabel_{0}", static_cast<long long>(i + 1));
        hudState.plinkingGrid.plinkingTargetGridTexts.push_back(std::move(cell));
    }
}

void RefreshPlinkingTargetGridTexts()
{
    const bool shown = IsTimedPlinkingLevel() && !rangeState.plinking.plinkingTargetSummaries.empty() &&
                       (IsMagnifierTargetHeld() || IsRoundCompletePanelShown());
    // Written before the size check, so the overlay can be hidden even when no size is known.
    // While hidden, the cells keep their last contents.
    hudState.plinkingGrid.plinkingTargetGridOverlayVisible = shown;
    const float w = hudState.plinkingGrid.plinkingTargetGridOverlayWidth, h = hudState.plinkingGrid.plinkingTargetGridOverlayHeight;
    if (!shown || w <= 0 || h <= 0)
        return;

    std::vector<int> front, back;
    // Splits the display order into double-points targets at the back and the others in front,
    // keeping the order within each row. The indices are used unchecked and must be valid for the
    // summaries.
    for (int index : GetPlinkingTargetDisplayOrder())
        (rangeState.plinking.plinkingTargetSummaries[static_cast<std::size_t>(index)]->isDoublePoints ? back : front).push_back(index);
    std::vector<float> frontOffsets, backOffsets;
    // Offsets run from the overlay's centre to a cell's centre. At w = 1000 three cells sit at
    // -280, 0 and 280, each 260 wide, which leaves gaps of 20.
    switch (front.size()) {
    case 1: frontOffsets = {0}; break;
    case 2: frontOffsets = {-0.28f * w, 0.28f * w}; break;
    case 3: frontOffsets = {-0.28f * w, 0, 0.28f * w}; break;
    default: break;
    }
    // A lone back cell takes the left place, not the middle. At w = 1000 two cells sit at -140 and
    // 140, each 240 wide, with a gap of 40.
    switch (back.size()) {
    case 1: backOffsets = {-0.14f * w}; break;
    case 2: backOffsets = {-0.14f * w, 0.14f * w}; break;
    default: break;
    }

    auto& cells = hudState.plinkingGrid.plinkingTargetGridTexts;
    std::size_t next = 0;
    // Both calls advance the same `next`, so the back row continues in the cells after the front
    // row's.
    auto place = [&](const std::vector<int>& row, const std::vector<float>& offsets, vk::Vec2 size, float y) {
        for (std::size_t i = 0; i < row.size() && next < cells.size(); ++i, ++next) {
            PlinkingTargetGridCell* cell = cells[next].get();
            if (!cell)
                continue;
            const PlinkingTargetSummary& summary = *rangeState.plinking.plinkingTargetSummaries[static_cast<std::size_t>(row[i])];
            // A target beyond the row's offsets still gets its text and is shown, but keeps
            // whatever place its cell had. A row of four in front has no offsets at all, so this
            // applies to all four.
            if (i < offsets.size()) {
                cell->hasLayout = true;
                cell->anchoredPosition = {offsets[i], y};
                cell->size = size;
            }
            const std::string label = IsBlankText(summary.label) ? std::string("Target") : summary.label;
            // Three hits at 10 points on an unnamed target read "Target" with "3x10" below.
            cell->text = vk::Format("{0}\n{1}x{2}", label, summary.hitCount, summary.pointsPerHit);
            cell->color = summary.isDoublePoints ? PlinkingTargetGridCell::BackRowColor : PlinkingTargetGridCell::FrontRowColor;
            cell->visible = true;
        }
    };
    // At h = 1000 the front row spans 70 to 290 above the centre and the back row 80 to 280 below
    // it.
    place(front, frontOffsets, {std::max(0.26f * w, 180.0f), FrontRowHeight(h)}, FrontRowY * h);
    place(back, backOffsets, {std::max(0.24f * w, 180.0f), std::max(0.2f * h, 76.0f)}, BackRowY * h);
    // Cells without a target are blanked, so no earlier result stays in them.
    for (; next < cells.size(); ++next)
        if (cells[next]) {
            cells[next]->text.clear();
            cells[next]->visible = false;
        }
}

float PlinkingTargetGridTop()
{
    const float h = hudState.plinkingGrid.plinkingTargetGridOverlayHeight;
    // Row centre plus half its height: h = 1000 gives 180 + 110 = 290, and h = 300, with the 80
    // minimum, gives 54 + 40 = 94.
    return h > 0 ? FrontRowY * h + 0.5f * FrontRowHeight(h) : 0;
}

void BuildPlinkingTargetGridOverlay(vk::SceneObject* parent)
{
    // Reset before the parent check, so a call without a parent still drops the old handle.
    hudState.plinkingGrid.plinkingTargetGridOverlay = nullptr;
    hudState.plinkingGrid.plinkingTargetGridOverlayVisible = false;
    if (!parent)
        return;
    vk::Scene& scene = parent->scene();
    if (vk::Transform* existing = parent->transform().Find("PlinkingTargetGridOverlay"))
        scene.DestroyImmediate(&existing->gameObject());
    // The component sits on the parent and doesn't go with the overlay; left in place, it would
    // run beside the new one.
    if (PlinkingTargetGrid* old = parent->GetComponent<PlinkingTargetGrid>())
        scene.DestroyImmediate(old);

    // The square a plinking level gives the magnified view, in the canvas's units.
    vk::Vec2 screen{1080, 1920};
    if (vk::Engine* engine = vk::Engine::Current())
        screen = {float(engine->input().screenWidth()), float(engine->input().screenHeight())};
    const vk::Canvas* canvas = parent->GetComponentInParent<vk::Canvas>();
    const float scale = canvas ? canvas->ScaleFactorFor(screen) : 1;
    // Pixels become canvas units: 1000 pixels at a scale of 2 give 500. The lower bound keeps a
    // zero scale from dividing by zero.
    const vk::Vec2 size = TargetMagnifierView::ComputeViewSize(1, 1, screen, true) / std::max(scale, 1e-4f);

    vk::RectTransform* rect = vk::ui::CreateElement(scene, "PlinkingTargetGridOverlay", parent, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                    size, {0, 0});
    vk::UiImage* backing = vk::ui::AddImage(rect->gameObject(), GridBacking);
    backing->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);
    // Touches pass through the backing to whatever lies beneath.
    backing->raycastTarget = false;
    rect->gameObject()->SetActive(false);
    hudState.plinkingGrid.plinkingTargetGridOverlay = rect->gameObject();
    hudState.plinkingGrid.plinkingTargetGridOverlayWidth = size.x;
    hudState.plinkingGrid.plinkingTargetGridOverlayHeight = size.y;
    parent->AddComponent<PlinkingTargetGrid>()->overlay = rect->gameObject();
    // Comes after the size is recorded, because the refresh lays out nothing while width or height
    // is 0.
    RefreshPlinkingTargetGridTexts();
}

} // namespace RuntimeBootstrap
} // namespace velkaro
