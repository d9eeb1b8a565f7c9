#pragma once
// The targets the game always has, whatever the assets say: the "b6" bullseye, the "b8p" calibration
// bullseye and the eight timed plinking plates, plus the fallback set used when no target asset exists.
// The Ensure functions work on the target catalog (RuntimeBootstrap::contentState.catalog.availableTargets): an entry
// with the id is overwritten with the built-in values, a missing one is appended.
#include "Content/TargetDefinition.h"

#include <memory>
#include <string_view>
#include <vector>

namespace velkaro::RuntimeBootstrap {

// Id, name, texture, ring scoring, paper sizes and fresh rings of a paper bullseye.
void ApplyPaperBullseyeTargetDefaults(TargetDefinition& definition, std::string_view targetId, std::string_view displayName);
// "b6", "plinking_steel", "watermelon": the catalog when no target asset exists at all.
std::vector<std::shared_ptr<TargetDefinition>> CreateFallbackTargetDefinitions();

std::shared_ptr<TargetDefinition> EnsureBullseyeTargetDefinition();
std::shared_ptr<TargetDefinition> EnsureCalibrationTargetDefinition();
// All eight plinking targets, with their points and hit radii.
void EnsureTimedPlinkingTargetDefinitions();
std::shared_ptr<TargetDefinition> EnsureTimedPlinkingTargetDefinition(std::string_view targetId, std::string_view displayName,
                                                                      int flatScore, float reactiveRadiusMeters);

// The "b6" entry, ensured first.
std::shared_ptr<TargetDefinition> GetBullseyePaperTargetDefinition();
// The "b8p" entry, ensured first.
std::shared_ptr<TargetDefinition> GetCalibrationTargetDefinition();

} // namespace velkaro::RuntimeBootstrap
