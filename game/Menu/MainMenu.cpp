/*
 * Builds the main menu and runs it until a round starts. BuildMenu creates one shared state, fills
 * it with panels, rows and popups, and hands it to the button closures. A choice made there goes
 * into contentState, and the Rebuild and Refresh functions then redraw lists and rows from it; the
 * distance is held in the menu's own state and handed on by StartGame. A late update action
 * compares the selection with what was last drawn, which catches changes made elsewhere. StartGame
 * works once: it settles the round's settings, removes the menu and calls onStart.
 */
#include "Menu/MainMenu.h"

#include "Content/ContentState.h"
#include "Content/DrillCatalog.h"
#include "Content/GameConstants.h"
#include "Content/IdText.h"
#include "Content/LevelCatalog.h"
#include "Content/PlinkingSelection.h"
#include "Content/Preferences.h"
#include "Content/RoundRules.h"
#include "Content/TimeProfiles.h"
#include "Content/VolumeAndTextPreferences.h"
#include "Content/WeaponCatalog.h"
#include "History/RoundHistory.h"
#include "History/RoundHistoryLabels.h"
#include "Menu/MenuHistoryScreen.h"
#include "Menu/MenuRules.h"
#include "Menu/MenuWeaponShowcase.h"
#include "Menu/MenuWidgets.h"
#include "Runtime/RunningEngine.h"
#include "UI/HudWidgets.h"
#include "UI/StartupComponents.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <span>

namespace velkaro::RuntimeBootstrap {

namespace {

// A desktop window names its own controls where the phone's texts name the volume keys and the gyroscope.
bool DesktopWords()
{
    // With no engine running, the phone's wording is used.
    vk::Engine* engine = vk::Engine::Current();
    return engine && engine->platform().desktopControls;
}

constexpr float Inset = 40;
constexpr float MaxPopupHeight = 1500;

// Everything one built menu shares between its buttons; owned by their closures, so it lives exactly
// as long as the menu's objects.
struct MainMenuState {
    // Handles to scene objects. SetVisible and the other helpers test Get() and skip a null, so a
    // refresh does no harm when an object is gone.
    vk::Ref<vk::SceneObject> root, mainPanel, settingsPanel, showcaseArea, quitConfirm;
    std::function<void()> onStart;
    bool compactMenu = false;
    // 0 is the main view, 1 the settings and 2 the history. ShowMenuView writes it and the back
    // gesture reads it.
    int currentMenuView = 0;
    // The distance chosen in the menu but not yet applied to the round. Picking an option changes
    // only this number, and StartGame turns it into the distance of the round.
    int selectedDistanceYards = 25;
    // Set once by StartGame and not reset. It blocks a second start, the delayed building of the
    // showcase and the redrawing after a change of selection.
    bool started = false;
    // BuildMenu replaces both popup sizes according to the screen before any option list is
    // filled.
    float popupOptionHeight = 96;
    int popupOptionFontSize = 26;
    MenuRow levelRow, typeRow, timeRow, distanceRow, targetCountRow;
    MenuRow orientationRow, sensitivityRow, heightRow, ironSightRow, qualityRow, tutorialRow, volumeRow, textSizeRow;
    MenuRow dryFireRow, dryFireRecockRow;
    vk::Ref<vk::Button> startButton;
    MenuPopup typePopup, timePopup, distancePopup, plinkingPopup, heightPopup;
    MenuHistoryScreen history;
};
using Menu = std::shared_ptr<MainMenuState>;

// A row whose text object is missing is skipped without an error.
void SetRowValue(const MenuRow& row, const std::string& text)
{
    if (vk::Text* value = row.value.Get())
        value->text = text;
}

void SetVisible(const vk::Ref<vk::SceneObject>& object, bool visible)
{
    if (vk::SceneObject* o = object.Get())
        o->SetActive(visible);
}

// Converts the selected distance from metres to whole yards, with halves going to the even number,
// before snapping. At 0.9144 m to the yard, 22.86 m enters the snapping as 25.
int CurrentSnappedDistance()
{
    return SnapDistanceYards(vk::math::RoundHalfToEven(double(contentState.selection.targetDistance) / double(YardToMeters)));
}

// What the set-up rows were last drawn from.
struct ShownSelection {
    // These addresses serve as identities and are only compared, so the record doesn't keep the
    // definitions alive. Editing a definition in place doesn't count as a change.
    const void *level = nullptr, *target = nullptr, *drill = nullptr;
    float distance = 0;
    int bullseyeTime = 0, plinkingTime = 0, plinkingCount = 0;
    // Compares every field, so a field added above takes part at once, but CurrentSelection must
    // fill it too. The distance is copied without arithmetic, which makes exact float comparison
    // sound here.
    bool operator==(const ShownSelection&) const = default;
};

// The values must stand in the order of the fields of ShownSelection. The three pointers convert
// to the same type and the last three are all integers, so swapping two of a kind would still
// compile.
ShownSelection CurrentSelection()
{
    const SelectionState& s = contentState.selection;
    return {s.activeLevelDefinition.get(), s.activeTargetDefinition.get(), GetActiveDrill().get(), s.targetDistance,
            s.selectedBullseyeTimeProfileIndex, s.selectedPlinkingTimeProfileIndex, s.activePlinkingTargetCount};
}

// ---------------------------------------------------------------- views and rows

void RefreshSettingsRows(const Menu& menu)
{
    // Covers six of the ten settings rows. Orientation, sensitivity, height and quality are
    // written when the menu is built and by their own choices, so a change to those from elsewhere
    // needs its own row update.
    SetRowValue(menu->ironSightRow, GetIronSightsCalibrationLabel());
    SetRowValue(menu->tutorialRow, GetGameplayTutorialLabel(IsGameplayTutorialEnabled()));
    SetRowValue(menu->volumeRow, GetMasterVolumeLabel(contentState.preferences.masterVolumePercent));
    SetRowValue(menu->textSizeRow, GetTextSizeLabel(contentState.preferences.textSizeMode));
    SetRowValue(menu->dryFireRow, GetDryFireLabel(IsDryFireEnabled()));
    SetRowValue(menu->dryFireRecockRow, GetDryFireRecockLabel(IsDryFireRecockEnabled()));
}

// Shows one of the three views and hides the other two; a number other than 0, 1 or 2 would hide
// them all. The settings rows are drawn again on entry, because their values may have changed
// while the panel was hidden. Open popups aren't touched.
void ShowMenuView(const Menu& menu, int view)
{
    menu->currentMenuView = view;
    SetVisible(menu->mainPanel, view == 0);
    SetVisible(menu->settingsPanel, view == 1);
    SetVisible(menu->history.panel, view == 2);
    if (view == 1)
        RefreshSettingsRows(menu);
}

// Redraws the set-up rows and the weapon figures from the current selection. An active drill takes
// precedence over the level for the type and time labels. The text of the distance row is left to
// RefreshDistanceUi, because it shows the menu's own pending value.
void RefreshSelectionRows(const Menu& menu)
{
    const RangeLevelDefinition* level = GetActiveLevelDefinition().get();
    const bool plinking = IsTimedPlinkingLevel(level);

    const auto drill = GetActiveDrill();
    SetRowValue(menu->typeRow, drill ? GetMenuDrillLabel(*drill) : GetMenuTypeLabel(level));
    // There must be something to switch to: a second level, or at least one drill beside a single
    // level.
    menu->typeRow.SetInteractable(contentState.catalog.availableLevels.size() > 1 || !GetDrillCatalog().empty());

    SetRowValue(menu->timeRow, drill ? GetMenuDrillParLabel(*drill) : GetMenuTimeLabel(level));
    // A drill brings its own par time, so the row is dead while one is active. Otherwise a level
    // needs at least two time profiles before the button does anything.
    menu->timeRow.SetInteractable(!drill && GetTimeProfilesForLevel(level).size() > 1);

    // The distance row and the target count row occupy the same place on the panel. Their
    // visibility must stay opposite, or they would cover each other.
    SetVisible(menu->distanceRow.root, !plinking);
    // A level that fixes its distance has nothing to choose.
    menu->distanceRow.SetInteractable(!plinking && !IsDistanceSelectionLockedByLevel() && !drill);

    SetVisible(menu->targetCountRow.root, plinking);
    if (plinking) {
        // With a fixed set of targets the label gains \" (Fixed)\" and the button is dead. It is
        // also dead when there are no targets to offer.
        const bool locked = IsTargetSelectionLockedByLevel();
        SetRowValue(menu->targetCountRow, BuildTimedPlinkingMenuLabel() + (locked ? " (Fixed)" : ""));
        menu->targetCountRow.SetInteractable(!locked && !GetTimedPlinkingTargetOptions().empty());
    }

    // The showcase is built a frame after the rest of the menu, so the first refresh finds no
    // StatsBody and skips this step. The path depends on the object names inside the showcase;
    // renaming one there would leave the figures blank or stale without an error.
    if (vk::SceneObject* area = menu->showcaseArea.Get())
        if (vk::Transform* body = area->transform().Find("WeaponShowcase/WeaponStatsPanel/StatsBody"))
            if (auto* text = body->gameObject().GetComponent<vk::Text>())
                text->text = BuildMenuWeaponStats();
}

// Moves the highlight by recolouring existing buttons instead of rebuilding the list. The match is
// by object name, so the caller must form the name just as the code that created the option did. A
// name that matches nothing leaves all options in the secondary colour.
void RestyleOptions(const MenuPopup& popup, const std::string& selectedName)
{
    vk::RectTransform* content = popup.content.Get();
    if (!content)
        return;
    for (vk::Transform* child : content->gameObject()->transform().children())
        if (auto* button = child->gameObject().GetComponent<vk::Button>())
            SetMenuButtonColour(button, child->gameObject().name() == selectedName ? MenuColours::Selected
                                                                                    : MenuColours::Secondary);
}

// Brings the distance row and the highlight in its popup into line with the pending distance. An
// exception ends the refresh with a warning in the log and leaves the menu running.
void RefreshDistanceUi(const Menu& menu)
{
    try {
        // The snapped number replaces the pending one, so the row, the highlight and the later
        // start of the round work from the same value.
        menu->selectedDistanceYards = SnapDistanceYards(menu->selectedDistanceYards);
        SetRowValue(menu->distanceRow, vk::Format("{0} yd", menu->selectedDistanceYards));
        if (vk::Button* start = menu->startButton.Get())
            start->interactable = true;
        RestyleOptions(menu->distancePopup, vk::Format("DistanceOption_{0}", menu->selectedDistanceYards));
    } catch (const std::exception& e) {
        vk::Log::Warning("MenuDistance", std::string("Failed to refresh distance UI: ") + e.what());
    }
}

// ---------------------------------------------------------------- option lists

void RebuildLevelOptions(const Menu& menu);
// Declared ahead because handlers and lists refer to each other: choosing a level rebuilds the
// level list, whose buttons choose a level. The time and target lists also rebuild themselves from
// their own buttons.
void RebuildTimeOptions(const Menu& menu);
void RebuildDistanceOptions(const Menu& menu);
void RebuildTargetCountOptions(const Menu& menu);

// Shared last step of choosing a level or a drill. The pending distance is taken from the new
// selection first, because rebuilding the distance list also draws the row and the highlight from
// it. The set-up rows come after the lists, and the popup closes last.
void RefreshAfterTypeChoice(const Menu& menu)
{
    menu->selectedDistanceYards = CurrentSnappedDistance();
    RebuildLevelOptions(menu);
    RebuildTimeOptions(menu);
    RebuildDistanceOptions(menu);
    RebuildTargetCountOptions(menu);
    RefreshDistanceUi(menu);
    RefreshSelectionRows(menu);
    menu->typePopup.Close();
}

// A drill sets its own level, target and distance (the distance row then stays as it is).
void ChooseDrill(const Menu& menu, const std::shared_ptr<DrillDefinition>& drill)
{
    // If the drill is refused, nothing is redrawn and the popup stays open with the earlier
    // choice.
    if (SetActiveDrill(drill))
        RefreshAfterTypeChoice(menu);
}

void ChooseLevel(const Menu& menu, const std::shared_ptr<RangeLevelDefinition>& level)
{
    // The order matters. The drill is dropped first, because it would otherwise go on deciding
    // labels and locks. The new level must be active before the next three calls, which fit the
    // target, the target count and the distance to the active level, and the refresh then reads
    // the finished selection.
    SetActiveDrill(nullptr);
    SetActiveLevelDefinition(level);
    AlignActiveTargetWithLevel();
    ApplyLevelTargetCountDefaults();
    ApplyLevelDistanceDefaults();
    RefreshAfterTypeChoice(menu);
}

// Refills the type popup with levels followed by drills. Option names carry the catalogue index,
// so an empty slot leaves a gap: with slot 1 empty, the names go from LevelOption_0 to
// LevelOption_2.
void RebuildLevelOptions(const Menu& menu)
{
    const MenuPopup& popup = menu->typePopup;
    popup.ClearOptions();
    const auto active = GetActiveLevelDefinition();
    const auto activeDrill = GetActiveDrill();
    for (size_t i = 0; i < contentState.catalog.availableLevels.size(); ++i) {
        const auto level = contentState.catalog.availableLevels[i];
        if (!level)
            continue;
        // A level is highlighted only while no drill is active, since a drill sets a level too and
        // both entries would light up. The closure holds its own shared pointer to the level, so
        // the definition lives at least as long as the button's handler.
        AddMenuOption(popup, vk::Format("LevelOption_{0}", int(i)), GetMenuTypeLabel(level.get()), menu->popupOptionHeight,
                      menu->popupOptionFontSize, level == active && !activeDrill, [menu, level] { ChooseLevel(menu, level); });
    }
    // The drills follow the round types.
    for (const auto& drill : GetDrillCatalog())
        AddMenuOption(popup, "DrillOption_" + drill->drillId, GetMenuDrillLabel(*drill), menu->popupOptionHeight,
                      menu->popupOptionFontSize, drill == activeDrill, [menu, drill] { ChooseDrill(menu, drill); });
    popup.FitToOptions(int(contentState.catalog.availableLevels.size() + GetDrillCatalog().size()), menu->popupOptionHeight, MaxPopupHeight);
}

void RebuildTimeOptions(const Menu& menu)
{
    const MenuPopup& popup = menu->timePopup;
    popup.ClearOptions();
    const auto level = GetActiveLevelDefinition();
    const auto profiles = GetTimeProfilesForLevel(level.get());
    // The index is a position in this level's own profile list and means nothing for another
    // level, which is why the list is rebuilt whenever the level changes.
    const int selected = GetSelectedTimeProfileIndexForLevel(level.get());
    for (size_t i = 0; i < profiles.size(); ++i) {
        const int index = int(i);
        AddMenuOption(popup, vk::Format("TimeOption_{0}_{1}", index, profiles[i].id), FormatTimeProfileLabel(profiles[i]),
                      menu->popupOptionHeight, menu->popupOptionFontSize, index == selected, [menu, index] {
                          // The level is looked up at the press instead of being captured with the
                          // index. Rebuilding the list then moves the highlight, so it is right
                          // when the popup is opened again.
                          SetSelectedTimeProfileIndexForLevel(index, GetActiveLevelDefinition().get());
                          RebuildTimeOptions(menu);
                          RefreshSelectionRows(menu);
                          menu->timePopup.Close();
                      });
    }
    popup.FitToOptions(int(profiles.size()), menu->popupOptionHeight, MaxPopupHeight);
}

// Refills the distance popup. Options are created without a highlight, since RefreshDistanceUi
// decides which one gets it.
void RebuildDistanceOptions(const Menu& menu)
{
    const MenuPopup& popup = menu->distancePopup;
    popup.ClearOptions();
    const std::vector<int> options = GetMenuDistanceOptions();
    for (int yards : options)
        AddMenuOption(popup, vk::Format("DistanceOption_{0}", yards), vk::Format("{0} yd", yards), menu->popupOptionHeight,
                      menu->popupOptionFontSize, false, [menu, yards] {
                          // Only the pending distance changes here, not the shared selection. The
                          // list itself stays valid, so a refresh is enough and no rebuild is
                          // needed.
                          menu->selectedDistanceYards = SnapDistanceYards(yards);
                          RefreshDistanceUi(menu);
                          menu->distancePopup.Close();
                      });
    popup.FitToOptions(int(options.size()), menu->popupOptionHeight, MaxPopupHeight);
    // Has to follow the loop, because it recolours the buttons just created.
    RefreshDistanceUi(menu);
}

std::string TargetName(const TargetDefinition& target)
{
    // A display name made only of blanks counts as missing, and the target's id is shown in its
    // place.
    const std::string name = TrimText(target.displayName);
    return name.empty() ? target.targetId : name;
}

// Builds one line of the plinking popup: a check box, the name, a state text and an x2 button.
// When the limit is reached, selected lines stay usable so that one can be released, while the
// others go dead. With five of five chosen, a sixth target can't be ticked until one is cleared.
void AddPlinkingTargetRow(const Menu& menu, const std::shared_ptr<TargetDefinition>& target, int cap, bool full)
{
    vk::RectTransform* content = menu->plinkingPopup.content.Get();
    const bool selected = IsTimedPlinkingTargetSelected(target->targetId);
    // Being in the back row counts only for a selected target, so an unselected one never shows
    // the x2 state.
    const bool backRow = selected && IsTimedPlinkingTargetInBackRow(target->targetId);
    const bool canToggle = selected || !full;
    // Used by both the line and its check box. It rebuilds the whole list, because one tick can
    // change the title, the limit and the state of every other line. The popup stays open so that
    // several targets can be picked in a row.
    auto toggle = [menu, target] {
        ToggleTimedPlinkingTargetSelection(target.get());
        RebuildTargetCountOptions(menu);
        RefreshSelectionRows(menu);
    };

    // The label is empty because name and state get texts of their own below. The extra 16 of
    // height has to match the row height given to FitToOptions in RebuildTargetCountOptions.
    vk::Button* row = AddMenuOption(menu->plinkingPopup, "PlinkingTargetOption_" + target->targetId, "",
                                    menu->popupOptionHeight + 16, menu->popupOptionFontSize, selected, toggle);
    if (!row || !content)
        return;
    row->interactable = canToggle;
    vk::SceneObject* o = row->gameObject();
    vk::Scene& scene = o->scene();

    vk::Button* check = CreateMenuButton(o, "CheckBox", "", 20, vk::Color(0.06f, 0.07f, 0.1f, 1));
    auto* checkRect = check->gameObject()->GetComponent<vk::RectTransform>();
    checkRect->anchorMin = checkRect->anchorMax = checkRect->pivot = {0, 0.5f};
    checkRect->sizeDelta = {64, 64};
    checkRect->anchoredPosition = {22, 0};
    // The check box is a button of its own on top of the line, so it needs the same lock and the
    // same handler; otherwise pressing the box and pressing the line would differ.
    check->interactable = canToggle;
    check->onClick.Add(toggle);
    vk::RectTransform* mark = vk::ui::CreateElement(scene, "Mark", check->gameObject());
    PlaceCentred(mark, {38, 38}, {0, 0});
    // The mark lies over the check box and mustn't take the press meant for it.
    vk::ui::AddImage(mark->gameObject(), MenuColours::Accent)->raycastTarget = false;
    mark->gameObject()->SetActive(selected);

    vk::Text* name = CreateMenuText(o, "Name", TargetName(*target), 19, vk::TextAnchor::MiddleLeft, MenuColours::Text);
    name->rectTransform()->anchorMax = {0.62f, 1};
    // The check box spans 22 to 86 from the left edge, so the name starts 20 clear of it and ends
    // at 62 percent of the width, where the state text begins.
    name->rectTransform()->SetOffsetMin({106, 4});
    name->rectTransform()->SetOffsetMax({0, -4});
    name->resizeTextForBestFit = true;
    name->resizeTextMinSize = 12;
    name->resizeTextMaxSize = name->fontSize;

    // The first match wins. A back row target is also selected, so it must be tested first, and
    // the limit message can only appear on a line that isn't selected.
    const std::string stateText = backRow    ? std::string("Back row x2")
                                  : selected ? std::string("Front row")
                                  : full     ? vk::Format("Max {0} selected", cap)
                                             : std::string("Tap to select");
    vk::Text* status = CreateMenuText(o, "State", stateText, 16, vk::TextAnchor::MiddleLeft,
                                      selected ? MenuColours::Text : MenuColours::Muted);
    status->rectTransform()->anchorMin = {0.62f, 0};
    status->rectTransform()->SetOffsetMin({8, 4});
    // The x2 button takes up 14 to 110 from the right edge; ending the text at 120 leaves a gap of
    // 10.
    status->rectTransform()->SetOffsetMax({-120, -4});
    status->resizeTextForBestFit = true;
    status->resizeTextMinSize = 11;
    status->resizeTextMaxSize = status->fontSize;

    vk::Button* x2 = CreateMenuButton(o, "X2Button", "x2", 20, backRow ? MenuColours::Accent : MenuColours::Button);
    auto* x2Rect = x2->gameObject()->GetComponent<vk::RectTransform>();
    x2Rect->anchorMin = x2Rect->anchorMax = x2Rect->pivot = {1, 0.5f};
    x2Rect->sizeDelta = {96, 72};
    x2Rect->anchoredPosition = {-14, 0};
    // A target has to be selected before it can be moved to the back row.
    SetMenuButtonInteractable(x2, selected);
    x2->onClick.Add([menu, target] {
        ToggleTimedPlinkingBackRowSelection(target.get());
        RebuildTargetCountOptions(menu);
        RefreshSelectionRows(menu);
    });
}

void RebuildTargetCountOptions(const Menu& menu)
{
    const MenuPopup& popup = menu->plinkingPopup;
    popup.ClearOptions();
    const auto options = GetTimedPlinkingTargetOptions();
    // The limit is five, or fewer when fewer targets exist: eight on offer give 5, three give 3.
    // The title and the lock on the lines both use it.
    const int cap = std::min(5, int(options.size()));
    const int selectedCount = int(GetSelectedTimedPlinkingTargetSelections().size());
    const int backCount = int(contentState.selection.selectedPlinkingBackRowTargetIds.size());
    if (vk::Text* title = popup.title.Get())
        title->text = vk::Format("Plinking Targets ({0}/{1}, x2 {2}/{3})", selectedCount, cap, backCount, 2);
    for (const auto& target : options)
        if (target)
            AddPlinkingTargetRow(menu, target, cap, selectedCount >= cap);
    popup.FitToOptions(int(options.size()), menu->popupOptionHeight + 16, MaxPopupHeight);
}

float NormalizeHeightFeet(float feet)
{
    // Rounds to a tenth of a foot first and clamps afterwards. 5.83 becomes 5.8, and 5.25 becomes
    // 5.2 because halves go to the even tenth. 4.6 ends at 5.0 and 7.3 at 7.0.
    return std::clamp(float(vk::math::RoundHalfToEven(double(feet) * 10.0)) / 10.0f, 5.0f, 7.0f);
}

// Changes only the label and neither applies nor stores a height, which lets BuildMenu show the
// stored preference without altering it.
void ShowHeight(const Menu& menu, float feet)
{
    SetRowValue(menu->heightRow, vk::Format("Player Height: {0:0.0} ft", NormalizeHeightFeet(feet)));
}

void ApplyHeightSelection(const Menu& menu, float feet, bool save)
{
    ShowHeight(menu, feet);
    // The applied height comes from the same rounded value as the label, so the two agree after a
    // choice.
    ApplyPlayerHeightInches(ConvertPlayerHeightFeetToInches(NormalizeHeightFeet(feet)), save);
}

// Run when the menu is built and again each time the height row is pressed. The second run is what
// moves the highlight, since choosing a height closes the popup without rebuilding its list.
void RebuildHeightOptions(const Menu& menu)
{
    const MenuPopup& popup = menu->heightPopup;
    popup.ClearOptions();
    const float current = GetPlayerHeightFeet(GetPlayerHeightInches());
    const std::vector<float> options = GetMenuHeightOptionsFeet();
    // The option is matched within half a step instead of by equality, because tenths have no
    // exact float form. A height of 5.83 marks 5.8, which is 0.03 away, and not 5.9, which is 0.07
    // away.
    for (float feet : options)
        AddMenuOption(popup, vk::Format("HeightOption_{0:0.0}", feet), vk::Format("{0:0.0} ft", feet), menu->popupOptionHeight,
                      menu->popupOptionFontSize, std::abs(feet - current) < 0.05f, [menu, feet] {
                          ApplyHeightSelection(menu, feet, true);
                          menu->heightPopup.Close();
                      });
    popup.FitToOptions(int(options.size()), menu->popupOptionHeight, MaxPopupHeight);
}

void OpenPopup(const MenuPopup& popup)
{
    popup.Open();
    // The layout is brought up to date before the scroll position is set, because a normalized
    // position depends on the size of the content, and the list may have just been refilled or
    // shown for the first time.
    if (vk::ScrollRect* list = popup.list.Get()) {
        if (vk::SceneObject* o = popup.root.Get())
            vk::Canvas::ForceUpdateCanvases(o->scene());
        list->SetNormalizedPosition({0, 1});
    }
}

// ---------------------------------------------------------------- start, back, quit

void StartGame(const Menu& menu, bool debugPreset)
{
    // The menu's objects last until the end of the frame, so a button and the platform's start
    // request could both arrive before they are gone. Calls after the first do nothing.
    if (menu->started)
        return;
    menu->started = true;
    LoadPlayerHeightPreference();
    if (debugPreset) {
        // The preset for calibrating the sights uses a fixed 25 yards. It ignores the distance
        // chosen in the menu and doesn't align the target with the level.
        SelectTargetDistance(25 * YardToMeters);
    } else {
        AlignActiveTargetWithLevel();
        // Here the menu's pending distance becomes the distance of the round. The target is
        // aligned with the level beforehand.
        SelectTargetDistance(GetMenuStartDistanceMeters(menu->selectedDistanceYards));
    }
    // Called on both paths, so that an ordinary start passes false just as a calibration start
    // passes true.
    SelectCalibrationRound(debugPreset);
    // Switched off now, gone at the end of the frame: this may run inside one of the menu's own buttons.
    if (vk::SceneObject* root = menu->root.Get()) {
        root->SetActive(false);
        root->scene().Destroy(root);
    }
    // Comes last, when the round's settings are in place and the menu is already switched off. An
    // empty callback is allowed.
    if (menu->onStart)
        menu->onStart();
}

void ShowQuitConfirm(const Menu& menu)
{
    if (vk::SceneObject* overlay = menu->quitConfirm.Get()) {
        // The popups are created after this overlay under the same parent. Moving it to the end
        // puts the question above them.
        overlay->transform().SetAsLastSibling();
        overlay->SetActive(true);
    }
}

void HideQuitConfirm(const Menu& menu) { SetVisible(menu->quitConfirm, false); }

// Takes a snapshot of what is open and lets ResolveMenuBackAction pick a single step, so one
// gesture undoes one thing. The order of precedence lives in that function; a new popup needs a
// flag here as well as an action and a case in the switch.
void TryHandleMenuBackGesture(const Menu& menu)
{
    MenuOpenState open;
    open.currentView = menu->currentMenuView;
    open.quitConfirmOpen = menu->quitConfirm.Get() && menu->quitConfirm.Get()->activeSelf();
    open.historyPreviewOpen = menu->history.IsPreviewOpen();
    open.heightPopupOpen = menu->heightPopup.IsOpen();
    open.plinkingPopupOpen = menu->plinkingPopup.IsOpen();
    open.distancePopupOpen = menu->distancePopup.IsOpen();
    open.timePopupOpen = menu->timePopup.IsOpen();
    open.typePopupOpen = menu->typePopup.IsOpen();
    switch (ResolveMenuBackAction(open)) {
    case MenuBackAction::HideQuitConfirm: HideQuitConfirm(menu); break;
    case MenuBackAction::CloseHistoryPreview: menu->history.ClosePreview(); break;
    case MenuBackAction::CloseHeightPopup: menu->heightPopup.Close(); break;
    case MenuBackAction::ClosePlinkingPopup: menu->plinkingPopup.Close(); break;
    case MenuBackAction::CloseDistancePopup: menu->distancePopup.Close(); break;
    case MenuBackAction::CloseTimePopup: menu->timePopup.Close(); break;
    case MenuBackAction::CloseTypePopup: menu->typePopup.Close(); break;
    case MenuBackAction::ShowMainView: ShowMenuView(menu, 0); break;
    case MenuBackAction::ShowQuitConfirm: ShowQuitConfirm(menu); break;
    }
}

// ---------------------------------------------------------------- building

vk::Button* PlaceButton(vk::Button* button, float top, float height, float left, float right)
{
    // Hangs the button from the parent's top edge and stretches it between the side margins.
    // Upward is positive, so distances from the top are negated: a top of 46 and a height of 88
    // give offsets of -46 and -134.
    auto* rect = button->gameObject()->GetComponent<vk::RectTransform>();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->SetOffsetMin({left, -top - height});
    rect->SetOffsetMax({-right, -top});
    return button;
}

vk::Text* BuildTitle(vk::SceneObject* panel, const char* name, const char* text, float top)
{
    vk::Text* title = CreateMenuText(panel, name, text, 34, vk::TextAnchor::MiddleCenter, MenuColours::Accent);
    title->fontStyle = vk::FontStyle::Bold;
    // The side margin of 220 keeps the title clear of the Back button, whose right edge is at 210.
    PlaceFromTop(title->rectTransform(), top, 100, 220);
    return title;
}

void BuildHowToPlay(vk::SceneObject* panel, float top, float height)
{
    vk::Scene& scene = panel->scene();
    vk::RectTransform* strip = vk::ui::CreateElement(scene, "HowToPlay", panel);
    PlaceFromTop(strip, top, height, Inset);
    vk::ui::AddImage(strip->gameObject(), MenuColours::Card)->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);
    vk::Text* title = CreateMenuText(strip->gameObject(), "Title", "How to Play", 20, vk::TextAnchor::MiddleCenter,
                                     MenuColours::Muted);
    PlaceFromTop(title->rectTransform(), 10, 46, 20);
    struct Item {
        const char *name, *badge, *caption;
    };
    static constexpr Item phone[] = {
        {"VolumeItem", "VOL", "Volume Fire"}, {"SwipeItem", "<->", "Swipe Pistol"}, {"ResetItem", "RST", "Reset View Button"}};
    // The desktop's stand-ins, and the captured pointer that a newcomer would not guess.
    static constexpr Item desktop[] = {{"VolumeItem", "SPACE", "Fire"},
                                       {"SwipeItem", "DRAG <->", "Turn the pistol"},
                                       {"PointerItem", "MOUSE", "Aim; right-click frees"},
                                       {"ResetItem", "R", "Reset view"}};
    // The span lets one loop serve lists of different lengths, three items for the phone and four
    // for the desktop.
    const std::span<const Item> items = DesktopWords() ? std::span<const Item>(desktop) : std::span<const Item>(phone);
    const float count = float(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        vk::RectTransform* item = vk::ui::CreateElement(scene, items[i].name, strip->gameObject());
        // Each item gets an equal share of the width. With four items, the second runs from 0.25
        // to 0.5.
        item->anchorMin = {float(i) / count, 0};
        item->anchorMax = {float(i + 1) / count, 1};
        item->SetOffsetMin({10, 12});
        // The title reaches 56 below the top of the strip, so the items start at 60.
        item->SetOffsetMax({-10, -60});
        vk::Text* badge = CreateMenuText(item->gameObject(), "Badge", items[i].badge, 22, vk::TextAnchor::MiddleCenter,
                                         MenuColours::Accent);
        badge->fontStyle = vk::FontStyle::Bold;
        // The badge is cut to the upper half of its item, and the caption below to the lower half.
        badge->rectTransform()->anchorMin = {0, 0.5f};
        vk::Text* caption = CreateMenuText(item->gameObject(), "Caption", items[i].caption, 16, vk::TextAnchor::MiddleCenter,
                                           MenuColours::Text);
        caption->rectTransform()->anchorMax = {1, 0.5f};
        caption->resizeTextForBestFit = true;
        caption->resizeTextMinSize = 11;
        caption->resizeTextMaxSize = caption->fontSize;
    }
}

void BuildMainPanel(const Menu& menu, vk::SceneObject* safeArea, const LastRoundResult& lastRound)
{
    vk::Scene& scene = safeArea->scene();
    vk::RectTransform* panel = CreateFullscreenRectTransform(safeArea, "MainPanel");
    vk::SceneObject* p = panel->gameObject();
    menu->mainPanel = p;
    const bool compact = menu->compactMenu;

    vk::Text* brand = CreateMenuText(p, "MenuTitle", "VELKARO", 40, vk::TextAnchor::MiddleCenter, MenuColours::Accent);
    brand->fontStyle = vk::FontStyle::Bold;
    PlaceFromTop(brand->rectTransform(), 16, 96, Inset);

    // A running distance from the top; each block adds its height and a gap. In the ordinary
    // layout the showcase starts at 124, the rows at 728, the last result at 1230, the start
    // button at 1296, the two small buttons at 1444 and the help strip at 1572, ending at 1752.
    // Changing one height moves everything below it.
    float y = 124;
    const float showcaseHeight = compact ? 680.0f : 580.0f;
    vk::RectTransform* area = vk::ui::CreateElement(scene, "WeaponShowcaseArea", p);
    PlaceFromTop(area, y, showcaseHeight, Inset);
    menu->showcaseArea = area->gameObject();
    y += showcaseHeight + 24;

    const float rowHeight = compact ? 124.0f : 110.0f, rowStep = rowHeight + 14;
    // The handler keeps a pointer to the member and not the popup itself, because the popups are
    // built only after this panel. It looks the popup up when pressed; a copy taken now would
    // still be empty.
    auto open = [menu](MenuPopup MainMenuState::*popup) { return [menu, popup] { OpenPopup((*menu).*popup); }; };
    menu->levelRow = BuildMenuRow(p, "LevelRow", "", "", 21, nullptr);
    menu->typeRow = BuildMenuRow(p, "TargetRow", "Type", "Change", 21, open(&MainMenuState::typePopup));
    menu->timeRow = BuildMenuRow(p, "TimeRow", "Time", "Change", 21, open(&MainMenuState::timePopup));
    menu->distanceRow = BuildMenuRow(p, "DistanceRow", "Distance", "Change", 21, open(&MainMenuState::distancePopup));
    menu->targetCountRow = BuildMenuRow(p, "TargetCountRow", "", "Select", 19, open(&MainMenuState::plinkingPopup));
    int index = 0;
    for (MenuRow* row : {&menu->levelRow, &menu->typeRow, &menu->timeRow, &menu->distanceRow, &menu->targetCountRow}) {
        // The index stops at 3, which puts the distance and target count rows into the same fourth
        // place. That is why the five rows take up only four steps of height below.
        PlaceFromTop(row->root.Get()->GetComponent<vk::RectTransform>(), y + rowStep * float(std::min(index, 3)), rowHeight, Inset);
        ++index;
    }
    // This row is a plain caption: it has no handler, and its button is locked and hidden.
    SetRowValue(menu->levelRow, "Level: Basic Indoor Range");
    menu->levelRow.SetInteractable(false);
    SetVisible(menu->levelRow.button.Get()->gameObject(), false);
    y += rowStep * 4 + 6;

    std::string last;
    // A negative score means there is no last round to report. The text is then empty but its
    // space is kept, so the buttons below don't move. Plinking shows the bare score, other rounds
    // also their X count.
    if (lastRound.score >= 0)
        last = lastRound.timedPlinking ? vk::Format("Last Round: Plinking Score {0}", lastRound.score)
                                       : "Last Round: Score " + FormatScore(lastRound.score, lastRound.xCount);
    vk::Text* lastText = CreateMenuText(p, "LastRoundText", last, 20, vk::TextAnchor::MiddleCenter, MenuColours::Muted);
    PlaceFromTop(lastText->rectTransform(), y, 56, Inset);
    y += 66;

    vk::Button* start = CreateMenuButton(p, "StartRoundButton", "Start Round", 34, MenuColours::Start);
    PlaceButton(start, y, compact ? 140.0f : 128.0f, Inset, Inset);
    start->onClick.Add([menu] { StartGame(menu, false); });
    menu->startButton = start;
    y += (compact ? 140.0f : 128.0f) + 20;

    vk::Button* preferences = CreateMenuButton(p, "PreferencesButton", "Preferences", 24, MenuColours::Button);
    vk::Button* historyButton = CreateMenuButton(p, "HistoryButton", "History", 24, MenuColours::Button);
    for (vk::Button* b : {preferences, historyButton}) {
        auto* rect = b->gameObject()->GetComponent<vk::RectTransform>();
        const bool left = b == preferences;
        rect->anchorMin = {left ? 0.0f : 0.5f, 1};
        rect->anchorMax = {left ? 0.5f : 1.0f, 1};
        rect->pivot = {0.5f, 1};
        // Each button fills one half of the width, less the outer margin and 10 at the middle,
        // which leaves a gap of 20 between them.
        rect->SetOffsetMin({left ? Inset : 10, -y - 104});
        rect->SetOffsetMax({left ? -10 : -Inset, -y});
    }
    preferences->onClick.Add([menu] { ShowMenuView(menu, 1); });
    historyButton->onClick.Add([menu] {
        // The history is loaded again at each opening, before the view is shown, so the list isn't
        // limited to what was stored when the menu was built.
        RebuildMenuHistoryList(menu->history, LoadRoundHistory());
        ShowMenuView(menu, 2);
    });
    y += 104 + 24;

    BuildHowToPlay(p, y, compact ? 210.0f : 180.0f);
}

void BuildSettingsPanel(const Menu& menu, vk::SceneObject* safeArea)
{
    vk::RectTransform* panel = CreateFullscreenRectTransform(safeArea, "PreferencesPanel");
    vk::SceneObject* p = panel->gameObject();
    menu->settingsPanel = p;
    BuildTitle(p, "Title", "Settings", 40);
    vk::Button* back = CreateMenuButton(p, "BackButton", "Back", 22, MenuColours::Secondary);
    PlaceButton(back, 46, 88, 30, 0);
    auto* backRect = back->gameObject()->GetComponent<vk::RectTransform>();
    // PlaceButton has stretched the button across the panel. Moving the right anchor to the left
    // edge turns the offsets into fixed positions, from 30 to 210, a width of 180.
    backRect->anchorMax = {0, 1};
    backRect->SetOffsetMax({210, -46});
    back->onClick.Add([menu] { ShowMenuView(menu, 0); });

    // The row starts without text, which is filled in at the end of BuildMenu. As in the other
    // toggling rows below, the press changes the preference first and then draws the label from
    // the stored value, so the row shows what was really set.
    menu->orientationRow = BuildMenuRow(p, "ScreenOrientationRow", "", "Change", 19, [menu] {
        ToggleGameplayScreenOrientation();
        SetRowValue(menu->orientationRow, GetGameplayScreenOrientationLabel(contentState.preferences.gameplayScreenOrientationMode, DesktopWords()));
    });
    menu->sensitivityRow = BuildMenuRow(p, "AimSensitivityRow", "", "Change", 19, [menu] {
        CycleAimSensitivityPreference();
        SetRowValue(menu->sensitivityRow, GetAimSensitivityLabel(contentState.preferences.aimSensitivityMode, DesktopWords()));
    });
    menu->heightRow = BuildMenuRow(p, "PlayerHeightRow", "", "Change", 19, [menu] {
        // Filled again before opening, so that the highlight follows the height in force now.
        RebuildHeightOptions(menu);
        OpenPopup(menu->heightPopup);
    });
    // Doesn't open a setting: it leaves the menu and starts a round with the calibration preset.
    menu->ironSightRow = BuildMenuRow(p, "IronSightRow", "", "Calibrate", 19, [menu] { StartGame(menu, true); });
    menu->qualityRow = BuildMenuRow(p, "GraphicsQualityRow", "", "Change", 19, [menu] {
        CycleGraphicsQualityPreference();
        SetRowValue(menu->qualityRow, GetGraphicsQualityLabel(contentState.preferences.graphicsQualityMode));
    });
    menu->tutorialRow = BuildMenuRow(p, "GameplayTutorialRow", "", "Toggle", 19, [menu] {
        ToggleGameplayTutorial();
        SetRowValue(menu->tutorialRow, GetGameplayTutorialLabel(IsGameplayTutorialEnabled()));
    });
    menu->volumeRow = BuildMenuRow(p, "MasterVolumeRow", "", "Change", 19, [menu] {
        CycleMasterVolumePreference();
        SetRowValue(menu->volumeRow, GetMasterVolumeLabel(contentState.preferences.masterVolumePercent));
    });
    menu->textSizeRow = BuildMenuRow(p, "TextSizeRow", "", "Change", 19, [menu] {
        ToggleTextSizePreference();
        SetRowValue(menu->textSizeRow, GetTextSizeLabel(contentState.preferences.textSizeMode));
        // The canvas got its text size when it was built, so the new preference has to be applied
        // to it again to be seen at once.
        if (vk::SceneObject* root = menu->root.Get())
            if (auto* canvas = root->GetComponent<vk::Canvas>())
                ApplyTextSizePreference(*canvas);
    });
    menu->dryFireRow = BuildMenuRow(p, "DryFireRow", "", "Toggle", 19, [menu] {
        ToggleDryFire();
        SetRowValue(menu->dryFireRow, GetDryFireLabel(IsDryFireEnabled()));
    });
    menu->dryFireRecockRow = BuildMenuRow(p, "DryFireRecockRow", "", "Toggle", 19, [menu] {
        ToggleDryFireRecock();
        SetRowValue(menu->dryFireRecockRow, GetDryFireRecockLabel(IsDryFireRecockEnabled()));
    });
    // Ten rows of up to two lines each: low enough that all of them fit on a phone's screen.
    const float rowHeight = menu->compactMenu ? 140.0f : 124.0f;
    // Ten rows with a gap of 14 end at 1556 in the ordinary layout and at 1716 in the compact one.
    // The loop places the rows through the shared state, so all of them must have been built and
    // stored above.
    float y = 190;
    for (const MenuRow* row : {&menu->orientationRow, &menu->sensitivityRow, &menu->heightRow, &menu->ironSightRow,
                               &menu->qualityRow, &menu->tutorialRow, &menu->volumeRow, &menu->textSizeRow, &menu->dryFireRow,
                               &menu->dryFireRecockRow}) {
        PlaceFromTop(row->root.Get()->GetComponent<vk::RectTransform>(), y, rowHeight, Inset);
        y += rowHeight + 14;
    }
    p->SetActive(false);
}

void BuildQuitConfirm(const Menu& menu, vk::SceneObject* safeArea)
{
    vk::Scene& scene = safeArea->scene();
    vk::RectTransform* overlay = CreateFullscreenRectTransform(safeArea, "QuitConfirmOverlay");
    // The dimmed image covers the whole area and takes presses itself, so the menu behind can't be
    // used while the question is open.
    vk::ui::AddImage(overlay->gameObject(), MenuColours::Dim)->raycastTarget = true;
    vk::RectTransform* card = vk::ui::CreateElement(scene, "QuitCard", overlay->gameObject());
    PlaceCentred(card, {820, 480}, {0, 0});
    vk::ui::AddImage(card->gameObject(), MenuColours::Card)->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);
    vk::Text* title = CreateMenuText(card->gameObject(), "Title", "Quit App?", 32, vk::TextAnchor::MiddleCenter,
                                     MenuColours::Accent);
    title->fontStyle = vk::FontStyle::Bold;
    PlaceFromTop(title->rectTransform(), 40, 80, 30);
    vk::Text* body = CreateMenuText(card->gameObject(), "Body", "Do you want to exit Velkaro?", 22,
                                    vk::TextAnchor::MiddleCenter, MenuColours::Text);
    PlaceFromTop(body->rectTransform(), 140, 110, 40);
    vk::Button* yes = CreateMenuButton(card->gameObject(), "YesButton", "Yes", 26, vk::Color(0.55f, 0.18f, 0.16f, 1));
    vk::Button* no = CreateMenuButton(card->gameObject(), "NoButton", "No", 26, MenuColours::Button);
    for (vk::Button* b : {yes, no}) {
        auto* rect = b->gameObject()->GetComponent<vk::RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0};
        rect->sizeDelta = {320, 100};
        // Two buttons 320 wide, centred 180 to either side of the middle, leave 40 between them.
        rect->anchoredPosition = {b == yes ? -180.0f : 180.0f, 44};
    }
    yes->onClick.Add([] { RequestApplicationQuit(); });
    no->onClick.Add([menu] { HideQuitConfirm(menu); });
    overlay->gameObject()->SetActive(false);
    menu->quitConfirm = overlay->gameObject();
}

} // namespace

// Builds the whole menu under parent and returns its root object, or null without a parent. Panels
// and popups must exist before the lists are filled, and the rows are refreshed after that. The
// shared state has no other owner than the closures registered along the way.
vk::SceneObject* BuildMenu(vk::SceneObject* parent, std::function<void()> onStart, const LastRoundResult& lastRound)
{
    if (!parent)
        return nullptr;
    vk::Scene& scene = parent->scene();
    EnsureEventSystem(parent);
    auto menu = std::make_shared<MainMenuState>();
    menu->onStart = std::move(onStart);
    // The layout is chosen once from the screen size at this moment; turning or resizing the
    // screen later doesn't rebuild the menu. Without an engine the ordinary layout is used.
    if (vk::Engine* engine = vk::Engine::Current())
        menu->compactMenu = IsCompactMenu(engine->input().screenWidth(), engine->input().screenHeight());
    menu->popupOptionHeight = menu->compactMenu ? 108.0f : 96.0f;
    menu->popupOptionFontSize = menu->compactMenu ? 28 : 26;

    vk::Canvas* canvas = vk::ui::CreateCanvas(scene, "MainMenu", parent, {1080, 1920}, 0.5f);
    ApplyTextSizePreference(*canvas);
    vk::SceneObject* root = canvas->gameObject();
    menu->root = root;
    vk::ui::AddImage(CreateFullscreenRectTransform(root, "MenuBackground")->gameObject(), MenuColours::Background)
        ->raycastTarget = true;
    vk::SceneObject* safeArea = CreateSafeAreaRoot(root, "MenuSafeArea", false)->gameObject();

    // The three views and the quit question.
    BuildMainPanel(menu, safeArea, lastRound);
    BuildSettingsPanel(menu, safeArea);
    menu->history = BuildMenuHistoryPanel(safeArea, [menu] { ShowMenuView(menu, 0); });
    BuildQuitConfirm(menu, safeArea);

    // The main view's rows and their popups.
    const vk::Vec2 popupSize{940, 900};
    // Created after the panels under the same parent, which places them later in the sibling
    // order. Their sizes are adjusted when the lists are filled.
    menu->typePopup = BuildMenuPopup(safeArea, "LevelPopup", "Select Type", popupSize);
    menu->timePopup = BuildMenuPopup(safeArea, "TimePopup", "Select Time", popupSize);
    menu->distancePopup = BuildMenuPopup(safeArea, "DistancePopup", "Select Target Distance", popupSize);
    menu->plinkingPopup = BuildMenuPopup(safeArea, "PlinkingTargetsPopup", "Plinking Targets", popupSize);
    menu->heightPopup = BuildMenuPopup(safeArea, "HeightPopup", "Select Player Height", popupSize);
    // Must come before the distance list is filled, because that step draws the row and the
    // highlight from this number.
    menu->selectedDistanceYards = CurrentSnappedDistance();
    RebuildLevelOptions(menu);
    RebuildTimeOptions(menu);
    RebuildDistanceOptions(menu);
    RebuildTargetCountOptions(menu);
    RebuildHeightOptions(menu);
    ShowMenuView(menu, 0);
    RefreshSelectionRows(menu);

    // The stored preferences on the settings rows, without storing them again.
    const int inches = LoadPlayerHeightPreference();
    SetRowValue(menu->orientationRow, GetGameplayScreenOrientationLabel(contentState.preferences.gameplayScreenOrientationMode, DesktopWords()));
    SetRowValue(menu->sensitivityRow, GetAimSensitivityLabel(contentState.preferences.aimSensitivityMode, DesktopWords()));
    SetRowValue(menu->qualityRow, GetGraphicsQualityLabel(contentState.preferences.graphicsQualityMode));
    // Only shown: the tenth of a foot is coarser than the stored inch (69 in shows as 5.8 ft, which
    // would read back as 70 in), so the stored height is applied as it is.
    ShowHeight(menu, GetPlayerHeightFeet(inches));
    RefreshSettingsRows(menu);

    // The showcase's render rig is built a frame later, once the menu is in place.
    root->AddComponent<DeferredMenuInitializer>()->Configure([menu] {
        // A start may come within the frame of delay. The menu is then on its way out, and
        // building a render rig for it would be wasted.
        vk::SceneObject* area = menu->showcaseArea.Get();
        if (!area || menu->started)
            return;
        if (vk::SceneObject* showcase = BuildMenuWeaponShowcase(area, menu->compactMenu, [menu] { RefreshSelectionRows(menu); }))
            showcase->transform().SetAsFirstSibling();
    });

    // The choices can also change past the menu's own buttons (a script's select): the rows follow the
    // selection whenever it is not what they were drawn from.
    root->AddComponent<LateUpdateAction>()->Configure([menu, shown = CurrentSelection()]() mutable {
        // The closure keeps its own record of the last drawn selection from frame to frame,
        // starting with the one the rows were drawn from above. On most frames the two are equal
        // and the work ends here.
        const ShownSelection now = CurrentSelection();
        if (now == shown || menu->started)
            return;
        // A new level or drill offers other times, distances and targets; the lists are rebuilt only
        // then, so an open list that chose a time or a count is not rebuilt under the finger.
        if (now.level != shown.level || now.drill != shown.drill) {
            RebuildLevelOptions(menu);
            RebuildTimeOptions(menu);
            RebuildDistanceOptions(menu);
            RebuildTargetCountOptions(menu);
        }
        // Recorded before the redraw; without this the same difference would be found again in
        // every later frame.
        shown = now;
        menu->selectedDistanceYards = CurrentSnappedDistance();
        RefreshDistanceUi(menu);
        RefreshSelectionRows(menu);
    });

    // The back gesture and the platform's start request act on this menu.
    root->AddComponent<BackActionListener>()->Configure([menu] { TryHandleMenuBackGesture(menu); });
    // Takes the same path as the Start Round button, and the started flag keeps the two from
    // starting twice.
    root->AddComponent<MenuStartListener>()->Configure([menu] { StartGame(menu, false); });
    return root;
}

} // namespace velkaro::RuntimeBootstrap
