#include "UI/HudSessionQueries.h"

#include "Content/RoundRules.h"
#include "Session/RuntimeBootstrapState.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

bool TryGetRoundTimerSeconds(float& remaining)
{
    remaining = state.activeRoundUsesTimer ? std::max(state.activeRoundTimeRemainingSeconds, 0.0f) : 0.0f;
    return state.activeRoundUsesTimer;
}

bool IsTimedPlinkingRoundActive() { return state.gameStarted && IsTimedPlinkingLevel(state.activeLevelDefinition.get()); }

bool IsCalibrationModeActive() { return state.gameStarted && state.debugSightAdjustActive; }

bool ShouldShowGameplayScoreHud()
{
    if (!state.gameStarted || IsTimedPlinkingRoundActive() || IsCalibrationModeActive())
        return false;
    const vk::SceneObject* magnifier = state.magnifierOverlay.Get();
    if (!magnifier || !magnifier->activeInHierarchy())
        return false;
    const vk::SceneObject* panel = state.roundCompletePanel.Get();
    if (panel && panel->activeInHierarchy())
        return true;
    return state.magnifierTargetHeld;
}

} // namespace velkaro::RuntimeBootstrap
