#include "UI/PlinkingTargetGrid.h"

#include "Range/PlinkingSummaries.h"
#include "Range/PlinkingTargetGridCell.h"
#include "Session/RuntimeBootstrapState.h"
#include "UI/HudWidgets.h"
#include "UI/TargetMagnifierView.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace velkaro {

using RuntimeBootstrap::state;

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
    text->gameObject()->SetActive(false);
    return text;
}

} // namespace

void PlinkingTargetGrid::LateUpdate()
{
    vk::SceneObject* grid = overlay.Get();
    if (!grid)
        return;
    const bool visible = state.plinking.plinkingTargetGridOverlayVisible;
    if (grid->activeSelf() != visible)
        grid->SetActive(visible);
    if (!visible)
        return;

    const auto& cells = state.plinking.plinkingTargetGridTexts;
    bool same = texts_.size() == cells.size();
    for (size_t i = 0; same && i < cells.size(); ++i)
        same = texts_[i] && cells[i] && texts_[i]->gameObject()->name() == cells[i]->name;
    if (!same) {
        for (auto it = texts_.rbegin(); it != texts_.rend(); ++it)
            if (vk::Text* old = it->Get())
                scene().DestroyImmediate(old->gameObject());
        texts_.clear();
        for (const auto& cell : cells)
            texts_.push_back(cell ? CreateCell(grid, *cell) : nullptr);
    }
    bool changed = !same;
    for (size_t i = 0; i < cells.size(); ++i) {
        vk::Text* text = texts_[i].Get();
        const PlinkingTargetGridCell* cell = cells[i].get();
        if (!text || !cell)
            continue;
        changed = changed || text->text != cell->text;
        text->text = cell->text;
        text->color = cell->color;
        if (cell->hasLayout) {
            vk::RectTransform* rect = text->rectTransform();
            changed = changed || rect->anchoredPosition != cell->anchoredPosition || rect->sizeDelta != cell->size;
            rect->anchoredPosition = cell->anchoredPosition;
            rect->sizeDelta = cell->size;
        }
        if (text->gameObject()->activeSelf() != cell->visible)
            text->gameObject()->SetActive(cell->visible);
    }
    if (changed)
        MatchCellSizes();
}

void PlinkingTargetGrid::MatchCellSizes()
{
    // Each cell fits its own text best; the row reads as one table when all take the smallest fit.
    const int largest = RuntimeBootstrap::ScaleUiFontSize(PlinkingTargetGridCell::MaxFontSize);
    int common = largest;
    for (const vk::Ref<vk::Text>& ref : texts_)
        if (vk::Text* text = ref.Get(); text && text->gameObject()->activeSelf()) {
            text->resizeTextMaxSize = largest;
            common = std::min(common, text->resolvedFontSize());
        }
    for (const vk::Ref<vk::Text>& ref : texts_)
        if (vk::Text* text = ref.Get())
            text->resizeTextMaxSize = common;
}

namespace RuntimeBootstrap {

void BuildPlinkingTargetGridOverlay(vk::SceneObject* parent)
{
    state.plinking.plinkingTargetGridOverlay = nullptr;
    state.plinking.plinkingTargetGridOverlayVisible = false;
    if (!parent)
        return;
    vk::Scene& scene = parent->scene();
    if (vk::Transform* existing = parent->transform().Find("PlinkingTargetGridOverlay"))
        scene.DestroyImmediate(&existing->gameObject());
    if (PlinkingTargetGrid* old = parent->GetComponent<PlinkingTargetGrid>())
        scene.DestroyImmediate(old);

    // The square a plinking level gives the magnified view, in the canvas's units.
    vk::Vec2 screen{1080, 1920};
    if (vk::Engine* engine = vk::Engine::Current())
        screen = {float(engine->input().screenWidth()), float(engine->input().screenHeight())};
    const vk::Canvas* canvas = parent->GetComponentInParent<vk::Canvas>();
    const float scale = canvas ? canvas->ScaleFactorFor(screen) : 1;
    const vk::Vec2 size = TargetMagnifierView::ComputeViewSize(1, 1, screen, true) / std::max(scale, 1e-4f);

    vk::RectTransform* rect = vk::ui::CreateElement(scene, "PlinkingTargetGridOverlay", parent, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                    size, {0, 0});
    vk::UiImage* backing = vk::ui::AddImage(rect->gameObject(), GridBacking);
    backing->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);
    backing->raycastTarget = false;
    rect->gameObject()->SetActive(false);
    state.plinking.plinkingTargetGridOverlay = rect->gameObject();
    state.plinking.plinkingTargetGridOverlayWidth = size.x;
    state.plinking.plinkingTargetGridOverlayHeight = size.y;
    parent->AddComponent<PlinkingTargetGrid>()->overlay = rect->gameObject();
    RefreshPlinkingTargetGridTexts();
}

} // namespace RuntimeBootstrap
} // namespace velkaro
