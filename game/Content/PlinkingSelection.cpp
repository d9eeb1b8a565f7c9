/*
 * Holds the timed plinking course as two id lists in contentState.selection: the chosen plates in
 * order, and those of them that stand in the back row. Loading, setting and toggling edit these
 * lists and then pass them through NormalizeTimedPlinkingTargetSelections, which checks them
 * against the catalog, refills the back row, recounts the targets and makes the first plate the
 * active target. The queries and the menu label normalise first too, so they also write to the
 * shared state. The toggles store their result; the other paths leave the settings store alone.
 * The target catalog has to be resolved first, since with no plates on offer both lists are
 * emptied.
 */
#include "Content/PlinkingSelection.h"

#include "Content/CatalogConstants.h"
#include "Content/ContentState.h"
#include "Content/IdText.h"
#include "Content/LevelCatalog.h"
#include "Runtime/StoredSettings.h"
#include "engine/core/Format.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

namespace {

// Changing either key orphans the courses players have already stored, which then load as the
// default course.
constexpr const char* SelectedTargetsKey = "gyro.plinking.selected_targets";
constexpr const char* SelectedBackTargetsKey = "gyro.plinking.selected_back_targets";

// Ids "a" and "b" are stored as "a|b", so an id must not contain a bar itself. Flushing is left to
// the caller, which saves once after both lists.
void StoreIds(vk::SettingsStore& settings, const char* key, const std::vector<std::string>& ids)
{
    // An empty list is stored as an absent key.
    if (ids.empty()) {
        settings.DeleteKey(key);
        return;
    }
    std::string joined;
    for (const auto& id : ids)
        joined += (joined.empty() ? "" : "|") + id;
    settings.SetString(key, joined);
}

} // namespace

void LoadTimedPlinkingTargetSelectionPreferences()
{
    // Both lists are filled before normalising, because a back row id survives only if its plate
    // is among the selected ones. Without a settings store both parse as empty and the default
    // course results.
    vk::SettingsStore* settings = StoredSettings();
    contentState.selection.selectedPlinkingTargetIds = ParseStoredTargetIds(settings ? settings->GetString(SelectedTargetsKey) : "");
    contentState.selection.selectedPlinkingBackRowTargetIds = ParseStoredTargetIds(settings ? settings->GetString(SelectedBackTargetsKey) : "");
    NormalizeTimedPlinkingTargetSelections(false);
}

void SaveTimedPlinkingTargetSelectionPreferences()
{
    vk::SettingsStore* settings = StoredSettings();
    if (!settings)
        return;
    StoreIds(*settings, SelectedTargetsKey, contentState.selection.selectedPlinkingTargetIds);
    StoreIds(*settings, SelectedBackTargetsKey, contentState.selection.selectedPlinkingBackRowTargetIds);
    settings->Save();
}

std::vector<std::string> ParseStoredTargetIds(std::string_view serialized)
{
    std::vector<std::string> ids;
    if (IsBlankText(serialized))
        return ids;
    std::size_t start = 0;
    // The test is "<=" so that text ending in a bar still ends cleanly: for "a|" the second pass
    // starts at 2, the size, finds an empty piece and skips it. A missing bar is cut to the size,
    // which makes the last id run to the end. "a| |A|b" gives a and b.
    while (start <= serialized.size()) {
        const std::size_t bar = std::min(serialized.find('|', start), serialized.size());
        std::string id = TrimText(serialized.substr(start, bar - start));
        if (!id.empty() && !ListContainsTargetId(&ids, id))
            ids.push_back(std::move(id));
        start = bar + 1;
    }
    return ids;
}

bool ListContainsTargetId(const std::vector<std::string>* targetIds, std::string_view targetId)
{
    // A null list or a blank id counts as not contained, so callers need not test for either.
    if (!targetIds || IsBlankText(targetId))
        return false;
    return std::any_of(targetIds->begin(), targetIds->end(), [&](const std::string& id) { return IdsMatch(id, targetId); });
}

void RemoveTargetId(std::vector<std::string>* targetIds, std::string_view targetId)
{
    if (!targetIds || IsBlankText(targetId))
        return;
    // Removes each matching entry, not just the first, under the same id comparison that
    // ListContainsTargetId uses.
    std::erase_if(*targetIds, [&](const std::string& id) { return IdsMatch(id, targetId); });
}

std::vector<std::string> GetDefaultTimedPlinkingTargetIds()
{
    std::vector<std::string> ids;
    for (const auto& option : GetTimedPlinkingTargetOptions()) {
        // The cap is tested before adding, so the list stops at the maximum; with fewer plates in
        // the catalog it is simply shorter, and with none it is empty.
        if (static_cast<int>(ids.size()) >= TimedPlinkingSelectionMaxCount)
            break;
        ids.push_back(TrimText(option->targetId));
    }
    return ids;
}

void SetTimedPlinkingCourse(std::vector<std::string> frontRow, std::vector<std::string> backRow)
{
    // The back row is copied into the selection before it is moved away, so its plates count as
    // selected. Front A, B with back C gives the selection A, B, C and the back row C. If the
    // joined list is too long, the plates at its end, the back row's, are the ones cut.
    frontRow.insert(frontRow.end(), backRow.begin(), backRow.end());
    contentState.selection.selectedPlinkingTargetIds = std::move(frontRow);
    contentState.selection.selectedPlinkingBackRowTargetIds = std::move(backRow);
    NormalizeTimedPlinkingTargetSelections(false);
}

int SelectFirstTimedPlinkingTargets(int count)
{
    std::vector<std::string> ids = GetDefaultTimedPlinkingTargetIds();
    // The guard keeps an empty list away from std::clamp, whose upper bound would then be 0, below
    // the lower bound of 1, which is undefined. A count of 0 becomes 1.
    if (ids.size() > 1)
        ids.resize(static_cast<std::size_t>(std::clamp(count, 1, static_cast<int>(ids.size()))));
    SetTimedPlinkingCourse(std::move(ids), {});
    // Read back after normalising, so the result is the course as settled: 0 when the catalog has
    // no plates.
    return static_cast<int>(contentState.selection.selectedPlinkingTargetIds.size());
}

// The selection is settled first and the back row second, since the back row may hold selected
// plates only. Running it again on its own result changes nothing in the lists, which lets each
// query call it freely.
void NormalizeTimedPlinkingTargetSelections(bool savePreferences)
{
    std::vector<std::string> available;
    for (const auto& option : GetTimedPlinkingTargetOptions())
        available.push_back(TrimText(option->targetId));
    // With nothing to choose from the count becomes 0, and the active target stays as it was.
    if (available.empty()) {
        contentState.selection.selectedPlinkingTargetIds.clear();
        contentState.selection.selectedPlinkingBackRowTargetIds.clear();
        CountActivePlinkingTargets(true);
        return;
    }

    // Kept ids take the catalog's spelling, so a stored "PLINKING_POPPER" reads back as the plate's id.
    const auto availableSpelling = [&](const std::string& id) -> const std::string* {
        const auto it = std::find_if(available.begin(), available.end(), [&](const std::string& a) { return IdsMatch(a, id); });
        // The pointer leads into the available list, which must not change while the result is in
        // use.
        return it == available.end() ? nullptr : &*it;
    };

    const std::size_t cap = std::min<std::size_t>(available.size(), TimedPlinkingSelectionMaxCount);
    std::vector<std::string> selection;
    for (const auto& id : contentState.selection.selectedPlinkingTargetIds) {
        if (selection.size() >= cap)
            break;
        const std::string* known = availableSpelling(id);
        if (known && !ListContainsTargetId(&selection, *known))
            selection.push_back(*known);
    }
    // Reached when none of the chosen ids is known to the catalog, or none was chosen; a course is
    // thus not left empty while plates exist.
    if (selection.empty())
        selection = GetDefaultTimedPlinkingTargetIds();

    // The front row holds three plates; the rest must stand at the back.
    const std::size_t required = selection.size() > TimedPlinkingFrontRowCapacity ? selection.size() - TimedPlinkingFrontRowCapacity : 0;
    // The most that may stand at the back, whereas the required number is the least: three plates
    // require none, four require one and five require two.
    const std::size_t backCapacity = TimedPlinkingBackRowCapacity;

    std::vector<std::string> backRow;
    for (const auto& id : contentState.selection.selectedPlinkingBackRowTargetIds) {
        if (backRow.size() >= backCapacity)
            break;
        // The player's own back row choices are kept first, in the selection's spelling; the
        // filling below adds only what is still lacking.
        const auto it = std::find_if(selection.begin(), selection.end(), [&](const std::string& s) { return IdsMatch(s, id); });
        if (it != selection.end() && !ListContainsTargetId(&backRow, *it))
            backRow.push_back(*it);
    }

    // Fill the back row with the 4th and 5th plates first, then from the last plate backwards.
    std::vector<std::string> candidates;
    // Indices 3 and 4 are the 4th and 5th plates. With P1 to P5 and an empty back row, P4 and P5
    // go back; if the player had put P1 there, P1 stays and P4 joins it.
    for (std::size_t i = 3; i < selection.size() && i < 5; ++i)
        candidates.push_back(selection[i]);
    candidates.insert(candidates.end(), selection.rbegin(), selection.rend());
    for (const auto& id : candidates) {
        if (backRow.size() >= required)
            break;
        if (!ListContainsTargetId(&backRow, id))
            backRow.push_back(id);
    }
    // Takes effect only if more plates are required at the back than it has places for; the
    // earliest entries then go.
    while (backRow.size() > backCapacity)
        backRow.erase(backRow.begin());

    contentState.selection.selectedPlinkingTargetIds = std::move(selection);
    contentState.selection.selectedPlinkingBackRowTargetIds = std::move(backRow);
    CountActivePlinkingTargets(true);
    // The active target follows the first plate, so removing or replacing that plate also changes
    // the active target.
    if (!contentState.selection.selectedPlinkingTargetIds.empty())
        SetActiveTargetDefinition(FindTargetDefinitionById(contentState.selection.selectedPlinkingTargetIds.front()));
    if (savePreferences)
        SaveTimedPlinkingTargetSelectionPreferences();
}

void CountActivePlinkingTargets(bool courseLevel)
{
    // Off a course level the selected plates are kept but do not count; the round stands one
    // target.
    contentState.selection.activePlinkingTargetCount =
        courseLevel ? static_cast<int>(contentState.selection.selectedPlinkingTargetIds.size()) : 1;
}

std::vector<TimedPlinkingSelectionEntry> GetSelectedTimedPlinkingTargetSelections()
{
    // Normalising comes before the loop because it replaces the very list the loop walks.
    NormalizeTimedPlinkingTargetSelections(false);
    std::vector<TimedPlinkingSelectionEntry> entries;
    for (const auto& id : contentState.selection.selectedPlinkingTargetIds)
        if (auto definition = FindTargetDefinitionById(id))
            entries.push_back({std::move(definition), ListContainsTargetId(&contentState.selection.selectedPlinkingBackRowTargetIds, id)});
    return entries;
}

std::vector<std::shared_ptr<TargetDefinition>> GetSelectedTimedPlinkingTargetDefinitions()
{
    std::vector<std::shared_ptr<TargetDefinition>> definitions;
    for (auto& entry : GetSelectedTimedPlinkingTargetSelections())
        definitions.push_back(std::move(entry.definition));
    return definitions;
}

bool IsTimedPlinkingTargetSelected(std::string_view targetId)
{
    NormalizeTimedPlinkingTargetSelections(false);
    return ListContainsTargetId(&contentState.selection.selectedPlinkingTargetIds, targetId);
}

bool IsTimedPlinkingTargetInBackRow(std::string_view targetId)
{
    NormalizeTimedPlinkingTargetSelections(false);
    return ListContainsTargetId(&contentState.selection.selectedPlinkingBackRowTargetIds, targetId);
}

bool ToggleTimedPlinkingTargetSelection(const TargetDefinition* definition)
{
    if (!definition || IsBlankText(definition->targetId))
        return false;
    // Normalised before the checks, so that unknown or repeated ids neither take up one of the
    // places nor pass for the last plate.
    NormalizeTimedPlinkingTargetSelections(false);
    const std::string id = TrimText(definition->targetId);
    if (ListContainsTargetId(&contentState.selection.selectedPlinkingTargetIds, id)) {
        if (contentState.selection.selectedPlinkingTargetIds.size() <= 1)
            return false;
        // Leaves both lists, as a back row plate must be a selected one.
        RemoveTargetId(&contentState.selection.selectedPlinkingTargetIds, id);
        RemoveTargetId(&contentState.selection.selectedPlinkingBackRowTargetIds, id);
    } else {
        if (static_cast<int>(contentState.selection.selectedPlinkingTargetIds.size()) >= TimedPlinkingSelectionMaxCount)
            return false;
        // The new plate goes to the end of the order. As a fourth plate with an empty back row, it
        // is sent to the back by the normalising below.
        contentState.selection.selectedPlinkingTargetIds.push_back(id);
    }
    NormalizeTimedPlinkingTargetSelections(true);
    return true;
}

bool ToggleTimedPlinkingBackRowSelection(const TargetDefinition* definition)
{
    if (!definition || IsBlankText(definition->targetId))
        return false;
    NormalizeTimedPlinkingTargetSelections(false);
    const std::string id = TrimText(definition->targetId);
    if (!ListContainsTargetId(&contentState.selection.selectedPlinkingTargetIds, id))
        return false;
    auto& backRow = contentState.selection.selectedPlinkingBackRowTargetIds;
    // A plate taken out stays out only if the front row has room. With four plates and P4 alone at
    // the back, P4 is put straight back; with P4 and P2 there, P4 can leave, because P2 fills the
    // one required place.
    if (ListContainsTargetId(&backRow, id)) {
        RemoveTargetId(&backRow, id);
    } else {
        if (static_cast<int>(backRow.size()) >= TimedPlinkingBackRowCapacity) {
            // A full back row gives up its earliest plate instead of refusing: P4, P5 with P1
            // added becomes P5, P1.
            const auto other = std::find_if(backRow.begin(), backRow.end(), [&](const std::string& b) { return !IdsMatch(b, id); });
            if (other != backRow.end())
                backRow.erase(other);
        }
        backRow.push_back(id);
    }
    NormalizeTimedPlinkingTargetSelections(true);
    return true;
}

std::string BuildTimedPlinkingMenuLabel()
{
    NormalizeTimedPlinkingTargetSelections(false);
    return vk::Format("Plinking Targets: {0} selected | {1} x2", contentState.selection.selectedPlinkingTargetIds.size(),
                      contentState.selection.selectedPlinkingBackRowTargetIds.size());
}

} // namespace velkaro::RuntimeBootstrap
