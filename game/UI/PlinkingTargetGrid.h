#pragma once
// The plinking grid overlay on screen: one text control "PlinkingTargetLabel_{n}" per cell of
// RuntimeBootstrap::hudState.plinkingGrid.plinkingTargetGridTexts, one per course target summary
// (PlinkingSummaries.h), laid out and shown by the functions below. BuildPlinkingTargetGridOverlay puts the overlay under the
// heads-up display beside the magnified view, not inside it: a plinking round never shows that view,
// and the per-target cells are the plinking result's own picture. The component sits on the overlay's
// parent, which stays active while the overlay comes and goes, and syncs the controls after all
// per-frame updates; overlay and controls die with the display.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace vk {
class SceneObject;
class Text;
} // namespace vk

namespace velkaro {

class PlinkingTargetGrid : public vk::Component {
public:
    vk::Ref<vk::SceneObject> overlay;

    void LateUpdate() override;

private:
    void MatchCellSizes();

    std::vector<vk::Ref<vk::Text>> texts_;
    int cellsGeneration_ = -1;
};

namespace RuntimeBootstrap {

// Under `parent`: the hidden overlay "PlinkingTargetGridOverlay", a dimmed square of the screen's
// shorter side at the centre (recorded as hudState.plinkingGrid.plinkingTargetGridOverlay, its size in canvas units as
// plinkingTargetGridOverlayWidth/Height), with the PlinkingTargetGrid that shows it. Replaces an
// earlier one; nothing without a parent.
void BuildPlinkingTargetGridOverlay(vk::SceneObject* parent);

// One empty, hidden cell "PlinkingTargetLabel_{n}" per course target summary, replacing the old cells.
void BuildPlinkingTargetGridTexts();
// Shows the overlay (plinkingTargetGridOverlayVisible) only in the timed plinking mode with summaries
// while the magnifier is held or the round-complete panel is visible, and then lays the cells out on
// the overlay's size: up to three front cells above the middle, two back cells below.
void RefreshPlinkingTargetGridTexts();
// How far above the overlay's centre its top row of cells reaches, in canvas units (0 without an
// overlay): what stands above the grid keeps clear of it.
float PlinkingTargetGridTop();

} // namespace RuntimeBootstrap
} // namespace velkaro
