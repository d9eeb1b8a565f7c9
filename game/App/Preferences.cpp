/*
 * Defines the preference hooks with empty bodies, so calling them reads nothing and changes
 * nothing.
 */
#include "App/Preferences.h"

namespace velkaro::RuntimeBootstrap {

void LoadGameplayScreenOrientationPreference() {}
void LoadAimSensitivityPreference() {}
void LoadGraphicsQualityPreference() {}
void ApplyGraphicsQualityPreference() {}
void ApplyAimSensitivityPreference(AimSolver*) {}

} // namespace velkaro::RuntimeBootstrap
