/*
 * Fills the level and target catalogs and keeps the active level, target and distance in step with
 * one another. All of it works on the shared contentState, and the setters also write the chosen
 * ids back to the active configuration. Levels are resolved before targets, because the target
 * step falls back on the active level's default target and then aligns with that level. A change
 * of level is followed by the same alignment, which the level setter does not do by itself; stored
 * menu choices are restored once the catalogs are filled.
 */
#include "Content/LevelCatalog.h"

#include "Content/BuiltInTargets.h"
#include "Content/CatalogConstants.h"
#include "Content/ContentState.h"
#include "Content/GameConstants.h"
#include "Content/IdText.h"
#include "Content/PlinkingSelection.h"
#include "Content/RoundRules.h"
#include "Runtime/StoredSettings.h"
#include "engine/core/Math.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

namespace {

// Written by SaveLastLevelPreference and read by RestoreLastMenuSelections; a changed key would
// lose the choice already stored.
constexpr const char* LastLevelIdKey = "gyro.menu.last_level_id";

// Appends the definitions that exist and are not yet in the list (the same definition twice is one entry).
template <typename Definition>
void AppendDistinct(std::vector<std::shared_ptr<Definition>>& list, const std::vector<std::shared_ptr<Definition>>& source)
{
    for (const auto& definition : source)
        if (definition && std::find(list.begin(), list.end(), definition) == list.end())
            list.push_back(definition);
}

// Without an engine the result is empty, which sends the caller on to its built-in definitions.
template <typename Definition>
std::vector<std::shared_ptr<Definition>> LoadFolder(std::string_view folder)
{
    std::vector<std::shared_ptr<Definition>> loaded;
    if (vk::Engine* engine = vk::Engine::Current())
        for (const std::string& path : engine->resources().List(folder))
            if (auto definition = Definition::Load(path))
                loaded.push_back(std::move(definition));
    return loaded;
}

// An empty list also gives 0, which is no valid index there, so callers make sure that the list
// has entries before using the result.
int ClampIndex(int index, std::size_t count) { return count == 0 ? 0 : std::clamp(index, 0, static_cast<int>(count) - 1); }

// Compares pointers, not ids: another object with the same id is not found and gives -1.
template <typename Definition>
int IndexOf(const std::vector<std::shared_ptr<Definition>>& list, const std::shared_ptr<Definition>& definition)
{
    const auto it = std::find(list.begin(), list.end(), definition);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The remainder of a negative number is negative in C++, hence the second step: index -1 of 3
// gives -1, then 2, the last entry. The count must not be 0.
int Wrap(int index, int count) { return ((index % count) + count) % count; }

} // namespace

// Used when neither the configuration nor the folder gives a level. Its ranges must stay ordered,
// 10 to 50 yards around 25 and 4 to 9 targets around 7, since std::clamp needs a minimum no
// greater than its maximum.
std::shared_ptr<RangeLevelDefinition> CreateFallbackLevelDefinition()
{
    auto level = std::make_shared<RangeLevelDefinition>();
    level->levelId = "indoor_range";
    level->displayName = "Indoor Range - Bullseye 10 shots";
    level->defaultTargetId = std::string(BullseyeTargetId);
    level->allowedTargetIds = {std::string(BullseyeTargetId)};
    level->layout = RangeLayoutKind::IndoorRange;
    level->gameMode = LevelGameMode::Bullseye;
    level->defaultDistanceYards = 25;
    level->minimumDistanceYards = 10;
    level->maximumDistanceYards = 50;
    level->shotsPerRound = 10;
    level->timeLimitSeconds = 40;
    level->defaultTargetCount = 7;
    level->minimumTargetCount = 4;
    level->maximumTargetCount = 9;
    return level;
}

// The sources are tried in turn, configuration, folder, built-in level, and a later one counts
// only while the list is still empty. The list therefore ends with at least one level, which the
// indexing below relies on.
void ResolveLevelCatalog(GameConfig* config)
{
    auto& levels = contentState.catalog.availableLevels;
    levels.clear();
    if (config)
        AppendDistinct(levels, config->levelDefinitions);
    if (levels.empty())
        AppendDistinct(levels, LoadFolder<RangeLevelDefinition>(LevelDefinitionsResourceFolder));
    if (levels.empty())
        levels.push_back(CreateFallbackLevelDefinition());

    // The first level stands when the configured id matches none.
    contentState.selection.activeLevelIndex = 0;
    if (config)
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (IdsMatch(levels[i]->levelId, config->selectedLevelId)) {
                contentState.selection.activeLevelIndex = static_cast<int>(i);
                break;
            }
    contentState.selection.activeLevelIndex = ClampIndex(contentState.selection.activeLevelIndex, levels.size());
    contentState.selection.activeLevelDefinition = levels[static_cast<std::size_t>(contentState.selection.activeLevelIndex)];
    // Stores the id of the level really chosen, so an unknown configured id does not linger.
    if (config)
        config->selectedLevelId = TrimText(contentState.selection.activeLevelDefinition->levelId);
}

// Uses the same order of sources as the levels. The configured target id is wanted first, then the
// active level's default, then the first entry; the final alignment may still replace that choice
// with one the level allows.
void ResolveTargetCatalog(GameConfig* config)
{
    auto& targets = contentState.catalog.availableTargets;
    targets.clear();
    // Cleared so that a target of the previous catalog cannot stay active.
    contentState.selection.activeTargetDefinition = nullptr;
    if (config)
        AppendDistinct(targets, config->targetDefinitions);
    if (targets.empty())
        AppendDistinct(targets, LoadFolder<TargetDefinition>(TargetDefinitionsResourceFolder));
    if (targets.empty())
        targets = CreateFallbackTargetDefinitions();
    EnsureBullseyeTargetDefinition();
    EnsureTimedPlinkingTargetDefinitions();

    std::string wanted = config ? TrimText(config->selectedTargetId) : std::string();
    if (wanted.empty())
        wanted = TrimText(GetActiveLevelDefinition()->defaultTargetId);
    int index = 0;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (IdsMatch(targets[i]->targetId, wanted)) {
            index = static_cast<int>(i);
            break;
        }
    SetActiveTargetDefinition(targets[static_cast<std::size_t>(ClampIndex(index, targets.size()))]);

    LoadTimedPlinkingTargetSelectionPreferences();
    AlignActiveTargetWithLevel();
    ApplyLevelTargetCountDefaults();
}

// Fills an empty selection on first use, from the catalog or else with the fallback level. The
// fallback is kept in the selection but not added to the catalog, so later calls return the same
// object.
std::shared_ptr<RangeLevelDefinition> GetActiveLevelDefinition()
{
    if (!contentState.selection.activeLevelDefinition) {
        if (contentState.catalog.availableLevels.empty()) {
            contentState.selection.activeLevelDefinition = CreateFallbackLevelDefinition();
        } else {
            contentState.selection.activeLevelIndex = ClampIndex(contentState.selection.activeLevelIndex, contentState.catalog.availableLevels.size());
            contentState.selection.activeLevelDefinition = contentState.catalog.availableLevels[static_cast<std::size_t>(contentState.selection.activeLevelIndex)];
        }
    }
    return contentState.selection.activeLevelDefinition;
}

// Null is ignored. A level outside the catalog becomes active but leaves the index where it was,
// so stepping continues from the last catalog level. Callers still have to align the target and
// apply the count and distance defaults.
void SetActiveLevelDefinition(const std::shared_ptr<RangeLevelDefinition>& definition)
{
    if (!definition)
        return;
    if (const int index = IndexOf(contentState.catalog.availableLevels, definition); index >= 0)
        contentState.selection.activeLevelIndex = index;
    contentState.selection.activeLevelDefinition = definition;
    if (contentState.catalog.activeConfig)
        contentState.catalog.activeConfig->selectedLevelId = TrimText(definition->levelId);
    // Comes last, as the saving reads the id back from the active level.
    SaveLastLevelPreference();
}

void SaveLastLevelPreference()
{
    vk::SettingsStore* settings = StoredSettings();
    if (!settings)
        return;
    const std::string id = TrimText(GetActiveLevelDefinition()->levelId);
    // A blank id removes the key, so that the next restore finds no stored level.
    if (id.empty())
        settings->DeleteKey(LastLevelIdKey);
    else
        settings->SetString(LastLevelIdKey, id);
    settings->Save();
}

// Blank ids are refused on both sides because IdsMatch takes two blanks as equal; a target without
// an id would otherwise answer a blank request.
std::shared_ptr<TargetDefinition> FindTargetDefinitionById(std::string_view targetId)
{
    if (IsBlankText(targetId))
        return nullptr;
    for (const auto& target : contentState.catalog.availableTargets)
        if (target && !IsBlankText(target->targetId) && IdsMatch(target->targetId, targetId))
            return target;
    return nullptr;
}

std::shared_ptr<TargetDefinition> GetActiveTargetDefinition()
{
    if (!contentState.selection.activeTargetDefinition) {
        if (contentState.catalog.availableTargets.empty()) {
            contentState.selection.activeTargetDefinition = GetBullseyePaperTargetDefinition();
        } else {
            contentState.selection.activeTargetIndex = ClampIndex(contentState.selection.activeTargetIndex, contentState.catalog.availableTargets.size());
            contentState.selection.activeTargetDefinition = contentState.catalog.availableTargets[static_cast<std::size_t>(contentState.selection.activeTargetIndex)];
        }
    }
    return contentState.selection.activeTargetDefinition;
}

// Follows the level setter, except that the choice reaches only the active configuration and not
// the settings store.
void SetActiveTargetDefinition(const std::shared_ptr<TargetDefinition>& definition)
{
    if (!definition)
        return;
    if (const int index = IndexOf(contentState.catalog.availableTargets, definition); index >= 0)
        contentState.selection.activeTargetIndex = index;
    contentState.selection.activeTargetDefinition = definition;
    if (contentState.catalog.activeConfig)
        contentState.catalog.activeConfig->selectedTargetId = TrimText(definition->targetId);
}

// The target the round shoots at, which can differ from the active one. Calibration is tested
// first, so it overrides the level's mode.
std::shared_ptr<TargetDefinition> GetResolvedGameplayTargetDefinition()
{
    if (contentState.selection.debugSightAdjustActive)
        return GetCalibrationTargetDefinition();
    if (IsTimedPlinkingLevel())
        return GetActiveTargetDefinition();
    // A level built around one reactive target (the watermelon) shoots at it; every other level at the B6.
    if (auto reactive = FindLevelReactiveTarget(GetActiveLevelDefinition().get()))
        return reactive;
    return GetBullseyePaperTargetDefinition();
}

// Moves the active target to one that the active level offers; to be called after each change of
// level.
void AlignActiveTargetWithLevel()
{
    const auto options = GetTargetOptionsForActiveLevel();
    if (options.empty())
        return;
    if (IsTimedPlinkingLevel()) {
        NormalizeTimedPlinkingTargetSelections(false);
        // The first selected id becomes the active target. An id missing from the catalog gives
        // null, which the setter ignores.
        if (!contentState.selection.selectedPlinkingTargetIds.empty())
            SetActiveTargetDefinition(FindTargetDefinitionById(contentState.selection.selectedPlinkingTargetIds.front()));
        return;
    }
    // A front entry that is not paper is the level's own reactive target, and the only option
    // there.
    if (options.front()->visualStyle != TargetVisualStyle::Paper) {
        SetActiveTargetDefinition(options.front());
        return;
    }
    auto bullseye = FindTargetDefinitionById(BullseyeTargetId);
    SetActiveTargetDefinition(bullseye ? bullseye : options.front());
}

bool TrySelectActiveLevelRelative(int delta)
{
    const int count = static_cast<int>(contentState.catalog.availableLevels.size());
    if (delta == 0 || count < 2)
        return false;
    const int index = Wrap(ClampIndex(contentState.selection.activeLevelIndex, contentState.catalog.availableLevels.size()) + delta, count);
    if (auto level = contentState.catalog.availableLevels[static_cast<std::size_t>(index)]) {
        // The order counts: the target, count and distance steps all read the active level, so it
        // must be set first.
        SetActiveLevelDefinition(level);
        AlignActiveTargetWithLevel();
        ApplyLevelTargetCountDefaults();
        ApplyLevelDistanceDefaults();
    }
    return true;
}

bool TrySelectActiveTargetRelative(int delta)
{
    const auto options = GetTargetOptionsForActiveLevel();
    const int count = static_cast<int>(options.size());
    // Outside timed plinking a level offers a single target, so the count test already stops the
    // step.
    if (delta == 0 || count < 2 || IsTargetSelectionLockedByLevel())
        return false;
    // An active target that is not among the options gives -1 and is treated as the first, so a
    // step of 1 goes to the second option.
    const int position = std::max(IndexOf(options, GetActiveTargetDefinition()), 0);
    SetActiveTargetDefinition(options[static_cast<std::size_t>(Wrap(position + delta, count))]);
    return true;
}

std::vector<std::shared_ptr<TargetDefinition>> GetTargetOptionsForLevel(const RangeLevelDefinition* level)
{
    if (IsTimedPlinkingLevel(level))
        return GetTimedPlinkingTargetOptions();
    // A null level stands for the active one and is replaced here, since FindLevelReactiveTarget
    // answers null with no target.
    if (auto reactive = FindLevelReactiveTarget(level ? level : GetActiveLevelDefinition().get()))
        return {std::move(reactive)};
    return {GetBullseyePaperTargetDefinition()};
}

// A reactive target is a level's default target whose style is not paper. Timed plinking levels
// have none, as they choose from their own list.
std::shared_ptr<TargetDefinition> FindLevelReactiveTarget(const RangeLevelDefinition* level)
{
    if (!level || level->gameMode == LevelGameMode::TimedPlinking)
        return nullptr;
    auto target = FindTargetDefinitionById(level->defaultTargetId);
    return target && target->visualStyle != TargetVisualStyle::Paper ? target : nullptr;
}

std::vector<std::shared_ptr<TargetDefinition>> GetTargetOptionsForActiveLevel() { return GetTargetOptionsForLevel(nullptr); }

// The result follows the order table, not the catalog. Ids the catalog lacks are left out, and two
// ids that lead to one definition give one entry.
std::vector<std::shared_ptr<TargetDefinition>> GetTimedPlinkingTargetOptions()
{
    std::vector<std::shared_ptr<TargetDefinition>> options;
    for (std::string_view id : TimedPlinkingTargetOrder) {
        auto target = FindTargetDefinitionById(id);
        if (target && std::find(options.begin(), options.end(), target) == options.end())
            options.push_back(std::move(target));
    }
    return options;
}

// Needs the level catalog filled. Without a stored id, or with one that no longer matches, the
// active level stays and only the target count defaults are applied.
void RestoreLastMenuSelections()
{
    vk::SettingsStore* settings = StoredSettings();
    const std::string stored = settings ? TrimText(settings->GetString(LastLevelIdKey)) : std::string();
    if (!stored.empty())
        for (const auto& level : contentState.catalog.availableLevels)
            if (level && !IsBlankText(level->levelId) && IdsMatch(level->levelId, stored)) {
                SetActiveLevelDefinition(level);
                AlignActiveTargetWithLevel();
                ApplyLevelDistanceDefaults();
                break;
            }
    ApplyLevelTargetCountDefaults();
}

// Carries the current distance over to a new level in whole yards: 22.86 m is 25 yd, which a 10 to
// 20 yd level cuts to 20. A distance that rounds to 0 or less counts as unset and takes the
// level's default, as does any distance on a level that locks it.
void ApplyLevelDistanceDefaults()
{
    // In float, as the distance is held: 7.5 yd stored as metres converts back to exactly 7.5.
    const int rounded = vk::math::RoundHalfToEven(contentState.selection.targetDistance / YardToMeters);
    int yards = 0;
    if (IsDistanceSelectionLockedByLevel()) {
        yards = GetLevelDefaultDistanceYards();
    } else {
        yards = rounded > 0 ? rounded : GetLevelDefaultDistanceYards();
        yards = std::clamp(yards, GetLevelMinimumDistanceYards(), GetLevelMaximumDistanceYards());
    }
    SelectTargetDistance(static_cast<float>(yards) * YardToMeters);
}

// Only the flag changes; the active target is kept, so ending calibration brings the earlier
// choice back.
void SelectCalibrationRound(bool calibrate) { contentState.selection.debugSightAdjustActive = calibrate; }

// Takes metres and checks no range; callers clamp in yards beforehand.
void SelectTargetDistance(float meters) { contentState.selection.targetDistance = meters; }

} // namespace velkaro::RuntimeBootstrap
