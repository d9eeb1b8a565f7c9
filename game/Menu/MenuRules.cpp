/*
 * Answers the main menu's questions from the arguments and the active level's rules, leaving it to
 * the caller to act on the result. Distances are chosen in whole yards and turned into metres only
 * for the start of the round.
 */
#include "Menu/MenuRules.h"

#include "Content/GameConstants.h"
#include "Content/IdText.h"
#include "Content/LevelCatalog.h"
#include "Content/RoundRules.h"
#include "Content/TargetDefinition.h"
#include "Content/TimeProfiles.h"
#include "Range/RangeEnvironmentBuilder.h"
#include "engine/core/Math.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

bool IsCompactMenu(int screenWidth, int screenHeight)
{
    // 1080 x 2400 gives about 2.22 and is compact; 1080 x 1920 gives about 1.78 and is not.
    return double(screenHeight) / double(std::max(screenWidth, 1)) >= 1.9;
}

int SnapDistanceYards(int yards, int minimumYards, int maximumYards, int defaultYards, bool locked)
{
    if (locked)
        return defaultYards;
    // 12 yards becomes 10 and 13 becomes 15; whole yards never fall exactly on a half.
    const int snapped = static_cast<int>(vk::math::RoundHalfToEven(double(yards) / 5.0)) * 5;
    // Clamping comes last, so a limit that is not a multiple of 5 can itself be the result.
    return std::max(minimumYards, std::min(snapped, maximumYards));
}

int SnapDistanceYards(int yards)
{
    return SnapDistanceYards(yards, GetLevelMinimumDistanceYards(), GetLevelMaximumDistanceYards(),
                             GetLevelDefaultDistanceYards(), IsDistanceSelectionLockedByLevel());
}

// Options count up from the minimum, which need not be a multiple of 5. The small tolerance keeps
// a cap computed as 99.9999 yards from being cut to 99. A minimum above the cap gives an empty
// list.
std::vector<int> GetMenuDistanceOptions()
{
    std::vector<int> options;
    // No option the range cannot place.
    const int maximum = std::min(GetLevelMaximumDistanceYards(), static_cast<int>(MaxTargetDistanceMeters / YardToMeters + 0.001f));
    for (int yards = GetLevelMinimumDistanceYards(); yards <= maximum; yards += 5)
        options.push_back(yards);
    return options;
}

float GetMenuStartDistanceMeters(int selectedYards)
{
    const float low = float(GetLevelMinimumDistanceYards()) * YardToMeters;
    const float high = std::min(float(GetLevelMaximumDistanceYards()) * YardToMeters, MaxTargetDistanceMeters);
    // The lower bound is applied last, so it wins if the cap lies below it.
    return std::max(low, std::min(float(selectedYards) * YardToMeters, high));
}

std::string GetMenuTypeLabel(const RangeLevelDefinition* level)
{
    // Plinking is tested first, so it takes precedence over a reactive target.
    if (IsTimedPlinkingLevel(level))
        return "Plinking";
    if (const auto reactive = FindLevelReactiveTarget(level ? level : GetActiveLevelDefinition().get()))
        return TrimText(reactive->displayName);
    return "Bullseye 10 shots";
}

std::string GetMenuTimeLabel(const RangeLevelDefinition* level)
{
    return FormatTimeProfileLabel(GetActiveTimeProfile(level));
}

std::vector<float> GetMenuHeightOptionsFeet()
{
    std::vector<float> feet;
    // Counting whole tenths avoids the drift of repeatedly adding 0.1 and makes sure 7.0 is
    // included, 21 values in all.
    for (int tenths = 50; tenths <= 70; ++tenths)
        feet.push_back(float(tenths) / 10.0f);
    return feet;
}

// The order of the checks is the priority: one press undoes one layer, and a popup open in
// settings closes before the view changes.
MenuBackAction ResolveMenuBackAction(const MenuOpenState& open)
{
    if (open.quitConfirmOpen)
        return MenuBackAction::HideQuitConfirm;
    if (open.historyPreviewOpen)
        return MenuBackAction::CloseHistoryPreview;
    if (open.heightPopupOpen)
        return MenuBackAction::CloseHeightPopup;
    if (open.plinkingPopupOpen)
        return MenuBackAction::ClosePlinkingPopup;
    if (open.distancePopupOpen)
        return MenuBackAction::CloseDistancePopup;
    if (open.timePopupOpen)
        return MenuBackAction::CloseTimePopup;
    if (open.typePopupOpen)
        return MenuBackAction::CloseTypePopup;
    if (open.currentView != 0)
        return MenuBackAction::ShowMainView;
    return MenuBackAction::ShowQuitConfirm;
}

} // namespace velkaro::RuntimeBootstrap
