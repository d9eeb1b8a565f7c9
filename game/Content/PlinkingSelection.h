#pragma once
// The timed plinking course the player picks in the menu: which plates are set up (at most five, in
// selection order; RuntimeBootstrap::contentState.selection.selectedPlinkingTargetIds) and which of them stand in the
// back row for double points (at most two; selectedPlinkingBackRowTargetIds). Every change and every
// read normalises the two lists against the plates the catalog offers, so stored ids that no longer
// exist, repeats and blanks drop out and the back row always holds what the front row cannot.
// Stored as ids joined by "|" under "gyro.plinking.selected_targets" / ".selected_back_targets".
#include "Content/TargetDefinition.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

struct TimedPlinkingSelectionEntry {
    std::shared_ptr<TargetDefinition> definition;
    bool isBackRow = false;
};

} // namespace velkaro

namespace velkaro::RuntimeBootstrap {

// Replaces both lists with the stored ones, normalised (without storing).
void LoadTimedPlinkingTargetSelectionPreferences();
void SaveTimedPlinkingTargetSelectionPreferences();
// Trimmed, non-blank ids in order, each once (ignoring case).
std::vector<std::string> ParseStoredTargetIds(std::string_view serialized);
bool ListContainsTargetId(const std::vector<std::string>* targetIds, std::string_view targetId);
void RemoveTargetId(std::vector<std::string>* targetIds, std::string_view targetId);
// The first five plates of the menu's order that the catalog has.
std::vector<std::string> GetDefaultTimedPlinkingTargetIds();
// Brings both lists to a valid course, makes the first plate the active target and counts the course's
// targets (CountActivePlinkingTargets); stores the lists when asked.
void NormalizeTimedPlinkingTargetSelections(bool savePreferences);
// How many targets the next round stands, activePlinkingTargetCount, written here only: on a course
// level its selected plates (none when the catalog has no plates), else the one target. Recounted when
// the course's plates change (above) and when the level changes (ApplyLevelTargetCountDefaults).
void CountActivePlinkingTargets(bool courseLevel);

std::vector<TimedPlinkingSelectionEntry> GetSelectedTimedPlinkingTargetSelections();
std::vector<std::shared_ptr<TargetDefinition>> GetSelectedTimedPlinkingTargetDefinitions();
bool IsTimedPlinkingTargetSelected(std::string_view targetId);
bool IsTimedPlinkingTargetInBackRow(std::string_view targetId);
// Adds or removes a plate; false when refused (the last plate, a sixth plate, no id).
bool ToggleTimedPlinkingTargetSelection(const TargetDefinition* definition);
// Moves a selected plate into or out of the back row; false when the plate is not selected.
bool ToggleTimedPlinkingBackRowSelection(const TargetDefinition* definition);
// Sets the course outright (plates in order, then the back row's, which are selected too) and settles it
// as on any change, without storing it.
void SetTimedPlinkingCourse(std::vector<std::string> frontRow, std::vector<std::string> backRow);
// The first `count` plates of the menu's order become the course (not stored); returns how many were set
// up: count held to 1..five and to the plates the catalog has.
int SelectFirstTimedPlinkingTargets(int count);
// "Plinking Targets: 5 selected | 2 x2".
std::string BuildTimedPlinkingMenuLabel();

} // namespace velkaro::RuntimeBootstrap
