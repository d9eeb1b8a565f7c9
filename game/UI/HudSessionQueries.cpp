#include "UI/HudSessionQueries.h"

#include "Content/RoundRules.h"
#include "Session/RuntimeBootstrapState.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

bool TryGetRoundTimerSeconds(float& remaining)
{
    remaining = state.round.activeRoundUsesTimer ? std::max(state.round.activeRoundTimeRemainingSeconds, 0.0f) : 0.0f;
    return state.round.activeRoundUsesTimer;
}

bool IsTimedPlinkingRoundActive() { return state.round.gameStarted && IsTimedPlinkingLevel(state.selection.activeLevelDefinition.get()); }

bool IsCalibrationModeActive() { return state.round.gameStarted && state.selection.debugSightAdjustActive; }

bool ShouldShowGameplayScoreHud()
{
    if (!state.round.gameStarted || IsTimedPlinkingRoundActive() || IsCalibrationModeActive())
        return false;
    const vk::SceneObject* magnifier = state.magnifier.magnifierOverlay.Get();
    if (!magnifier || !magnifier->activeInHierarchy())
        return false;
    const vk::SceneObject* panel = state.hud.roundCompletePanel.Get();
    if (panel && panel->activeInHierarchy())
        return true;
    return state.magnifier.magnifierTargetHeld;
}

} // namespace velkaro::RuntimeBootstrap
