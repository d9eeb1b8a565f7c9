#pragma once
// One text cell of the plinking grid overlay (label, hits and points of one course target) as the
// grid lays it out (PlinkingTargetGrid.h). RuntimeBootstrap::hudState.plinkingGrid.plinkingTargetGridTexts
// holds one per course target summary; the
// heads-up display that owns the overlay turns each into a text control of its name, placed at
// `anchoredPosition` (centred anchor and pivot) with `size`, drawn bold, centred, in `color`, at
// FontSize (best fit between MinFontSize and MaxFontSize), all three scaled by the UI scale.
#include "engine/core/Math.h"

#include <string>

namespace velkaro {

struct PlinkingTargetGridCell {
    static constexpr int FontSize = 52;
    static constexpr int MinFontSize = 18;
    static constexpr int MaxFontSize = 64;
    static constexpr vk::Color FrontRowColor{0.96f, 0.98f, 1, 1};
    static constexpr vk::Color BackRowColor{1, 0.92f, 0.62f, 1};

    std::string name; // "PlinkingTargetLabel_{0}", 1-based
    std::string text;
    vk::Color color = FrontRowColor;
    // Unset until a layout gives the cell a place; a cell without an offset keeps its last one.
    bool hasLayout = false;
    vk::Vec2 anchoredPosition{0, 0};
    vk::Vec2 size{0, 0};
    bool visible = false;
};

} // namespace velkaro
