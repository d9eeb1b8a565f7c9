#pragma once
// The plinking grid overlay on screen: one text control "PlinkingTargetLabel_{n}" per cell of
// RuntimeBootstrap::state.plinking.plinkingTargetGridTexts (PlinkingSummaries.h lays the cells out), shown while
// state.plinking.plinkingTargetGridOverlayVisible. BuildPlinkingTargetGridOverlay puts the overlay under the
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
};

namespace RuntimeBootstrap {

// Under `parent`: the hidden overlay "PlinkingTargetGridOverlay", a dimmed square of the screen's
// shorter side at the centre (recorded as state.plinking.plinkingTargetGridOverlay, its size in canvas units as
// state.plinking.plinkingTargetGridOverlayWidth/Height), with the PlinkingTargetGrid that shows it. Replaces an
// earlier one; nothing without a parent.
void BuildPlinkingTargetGridOverlay(vk::SceneObject* parent);

} // namespace RuntimeBootstrap
} // namespace velkaro
