#pragma once
// The player's stored preferences. (Interim form: the complete preferences replace this.)

namespace velkaro {
class AimSolver;
}

namespace velkaro::RuntimeBootstrap {

void LoadGameplayScreenOrientationPreference();
void LoadAimSensitivityPreference();
void LoadGraphicsQualityPreference();
void ApplyGraphicsQualityPreference();
void ApplyAimSensitivityPreference(AimSolver* aim);

} // namespace velkaro::RuntimeBootstrap
