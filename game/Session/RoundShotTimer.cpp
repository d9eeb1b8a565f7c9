/*
 * Hangs a shot timer under the range object, wires its sounds, and turns its shots into the table
 * and text of the result panel. The timer is looked up through the active range at each use, so no
 * pointer to it is kept here. Showing the result first makes room by shrinking the magnified
 * target and then fills the list; a later change in the shots only refills it. The list's presence
 * in the panel is the sign that a result is up.
 */
#include "Session/RoundShotTimer.h"

#include "Content/DrillCatalog.h"
#include "Content/IdText.h"
#include "Content/LevelCatalog.h"
#include "Content/TargetDefinition.h"
#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "History/DrillProgress.h"
#include "Input/RangeGestureInput.h"
#include "Session/RangeSession.h"
#include "Session/RangeSessionContext.h"
#include "Session/RuntimeBootstrapState.h"
#include "Targets/ScoreSystem.h"
#include "Training/CoachingAdvice.h"
#include "Training/ShotTimer.h"
#include "Training/ShotTimerBeep.h"
#include "Training/ShotTimerListText.h"
#include "Training/ShotTraceLines.h"
#include "UI/HudWidgets.h"
#include "UI/TargetMagnifierUi.h"
#include "Weapons/BallisticsSystem.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {
namespace {

constexpr float RowHeight = 26;
constexpr int FontSize = 24;
const vk::Color ListColour{0.93f, 0.94f, 0.96f, 1};

// Left and right are fractions of the parent's width; with zero offsets the column fills that
// strip from top to bottom.
vk::Text* AddColumn(vk::SceneObject* parent, const char* name, float left, float right, vk::TextAnchor alignment)
{
    vk::RectTransform* rt = vk::ui::CreateElement(parent->scene(), name, parent);
    rt->anchorMin = {left, 0};
    rt->anchorMax = {right, 1};
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    vk::Text* text = vk::ui::AddText(rt->gameObject(), "", FontSize, alignment, ListColour);
    text->supportRichText = true;
    // One text holds a whole column, so a wrapped entry would push its later rows out of line with
    // the neighbouring columns.
    text->horizontalOverflow = vk::HorizontalWrapMode::Overflow;
    text->verticalOverflow = vk::VerticalWrapMode::Overflow;
    text->lineSpacing = 1;
    return text;
}

const ScoreSystem* FindScoreSystem()
{
    const auto context = CurrentSessionContext();
    return context ? context->scoreSystem.Get() : nullptr;
}

} // namespace

ShotTimer* BuildRoundShotTimer(vk::SceneObject* range, const RangeSessionContext& context, bool startNow)
{
    if (!range)
        return nullptr;
    vk::SceneObject* object = range->scene().CreateObject("ShotTimer", &range->transform());
    auto* timer = object->AddComponent<ShotTimer>();
    timer->Configure(context.weapon.Get(), context.ballistics.Get(), context.scoreSystem.Get(),
                     context.weaponState.Get(), context.gestureInput.Get(), state.range.activeTargetTransform.Get());
    // A sight-adjust session counts as having no drill, so it gets no par time and, unless
    // startNow is set, no beeps.
    const auto drill = state.selection.debugSightAdjustActive ? nullptr : GetActiveDrill();
    if (drill)
        timer->SetParSeconds(drill->parSeconds);
    // A range timer beeps the start of a timed round or a drill, and a drill's par.
    if (drill || startNow) {
        auto* speaker = object->AddComponent<vk::AudioSource>();
        speaker->spatialBlend = 0;
        // The handlers hold a reference instead of the raw pointer, so a signal raised after the
        // speaker is gone stays silent.
        const vk::Ref<vk::AudioSource> ref(speaker);
        const auto beep = [ref] {
            if (vk::AudioSource* s = ref.Get())
                s->PlayOneShot(ShotTimerBeep::Clip());
        };
        timer->StartSignalled.Add(beep);
        timer->ParReached.Add(beep);
    }
    // Flights that land after the result is up complete its list and traces.
    timer->ShotsChanged.Add([] { RefreshRoundShotTimerResult(); });
    // Comes last, so that the start beep and the refresh are already attached when the signal goes
    // out.
    if (startNow)
        timer->StartSignal();
    return timer;
}

ShotTimer* FindRoundShotTimer()
{
    vk::SceneObject* range = state.scene.activeRange.Get();
    return range ? range->GetComponentInChildren<ShotTimer>(true) : nullptr;
}

// Returns a copy, so the records stay valid after the range and its timer are destroyed.
std::vector<ShotRecord> GetRoundShotRecords()
{
    const ShotTimer* timer = FindRoundShotTimer();
    return timer ? timer->Shots() : std::vector<ShotRecord>{};
}

namespace {

// Room for the drill's line, the two summary lines and a coaching line of up to two, whether or not
// they show yet: the last flights may still land after the result is up.
constexpr int SummaryLines = 5;
// Height kept free at the bottom of the panel, 128 in all; the list starts right above it.
constexpr float ButtonArea = 24 + 92 + 12;

// One row per shot, one for the column headings and the summary rows. The 28 covers 12 above the
// table, 10 below the summary and 6 between them. Five shots give (5 + 1 + 5) * 26 + 28 = 314.
float ListHeight(std::size_t shots) { return static_cast<float>(shots + 1 + SummaryLines) * RowHeight + 28; }

// Rebuilds traces and list from scratch, so it can run again whenever the shots change.
void FillResult(vk::SceneObject* panel, const ShotTimer* timer)
{
    ShotTraceLines::Build(state.range.activeTargetTransform.Get(), timer->Shots());

    // The old list must be gone at once, as the new one takes the same name and is found by it.
    if (vk::Transform* old = panel->transform().Find("ShotTimerList"))
        panel->scene().DestroyImmediate(&old->gameObject());
    const std::vector<ShotRecord>& shots = timer->Shots();
    if (shots.empty())
        return;
    const auto target = GetResolvedGameplayTargetDefinition();
    // Without a target definition the table falls back to ring scoring.
    const bool ringScoring = !target || target->scoringMode == TargetScoringMode::RingScore;
    const std::string coaching = CoachingAdvice::BuildCoachingLine(shots, timer->DistanceMeters());
    std::string summary = ShotTimerListText::BuildSummary(shots, timer->ParSeconds());
    // The first shot decides for the whole list whether it is shown as dry fire.
    const bool dryFire = shots.front().dryFire;
    if (dryFire) {
        // Practice without a score: no drill verdict or personal best either.
        summary = "<b>Dry fire</b> | " + std::to_string(shots.size()) + (shots.size() == 1 ? " press" : " presses") +
                  ", no score\n" + summary;
    } else if (const auto drill = GetActiveDrill()) {
        const ScoreSystem* scores = FindScoreSystem();
        const int score = scores ? scores->Score : 0;
        const bool passed = IsDrillPassed(*drill, score, shots);
        std::string line = std::string(passed ? "<color=#6ee07a>" : "<color=#ff6a6a>") +
                           BuildDrillResultLine(*drill, score, shots) + "</color>";
        const auto weapon = GetActiveWeaponDefinition();
        const int best = GetDrillPersonalBest(drill->drillId, weapon ? TrimText(weapon->weaponId) : "");
        // A negative best means no stored record. With a best of 80, a score of 85 reads as new
        // and 80 as the existing best. The stored best must not yet include this round, or the
        // score could never exceed it.
        line += best < 0 ? " | First record" : score > best ? " | New personal best (was " + std::to_string(best) + ")"
                                                           : " | Personal best " + std::to_string(best);
        summary = line + "\n" + summary;
    }
    const float rows = static_cast<float>(shots.size() + 1);
    const float listHeight = ListHeight(shots.size());
    vk::RectTransform* list = vk::ui::CreateElement(panel->scene(), "ShotTimerList", panel);
    list->anchorMin = {0, 0};
    list->anchorMax = {1, 0};
    list->pivot = {0.5f, 0};
    list->sizeDelta = {-24, listHeight};
    list->anchoredPosition = {0, ButtonArea};
    vk::ui::AddImage(list->gameObject(), vk::Color{0.03f, 0.05f, 0.09f, 0.82f})->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);

    vk::RectTransform* table = vk::ui::CreateElement(panel->scene(), "Columns", list->gameObject());
    table->anchorMin = {0, 1};
    table->anchorMax = {1, 1};
    table->pivot = {0.5f, 1};
    table->sizeDelta = {-32, rows * RowHeight};
    table->anchoredPosition = {0, -12};
    const ShotTimerListText::Columns columns = ShotTimerListText::BuildColumns(shots, ringScoring);
    // Column i spans Edges[i] to Edges[i + 1], so Time, at index 2, runs from 0.26 to 0.42 of the
    // width. The loop is bounded by the columns alone: a seventh column needs another name and
    // another edge here.
    static constexpr const char* Names[] = {"Shot", "Score", "Time", "Split", "Hold", "Break"};
    static constexpr float Edges[] = {0, 0.1f, 0.26f, 0.42f, 0.58f, 0.76f, 1};
    for (std::size_t i = 0; i < columns.size(); ++i)
        AddColumn(table->gameObject(), Names[i], Edges[i], Edges[i + 1], vk::TextAnchor::UpperCenter)->text = columns[i];

    vk::RectTransform* foot = vk::ui::CreateElement(panel->scene(), "Summary", list->gameObject());
    foot->anchorMin = {0, 0};
    foot->anchorMax = {1, 0};
    foot->pivot = {0.5f, 0};
    foot->sizeDelta = {-32, static_cast<float>(SummaryLines) * RowHeight};
    foot->anchoredPosition = {0, 10};
    // Aligned to the bottom, so a short summary leaves its spare rows next to the table and not
    // under the text.
    vk::Text* text = vk::ui::AddText(foot->gameObject(), summary, FontSize, vk::TextAnchor::LowerLeft, ListColour);
    text->supportRichText = true;
    text->horizontalOverflow = vk::HorizontalWrapMode::Wrap;
    if (!coaching.empty())
        text->text += "\n<color=#ffd24a>" + coaching + "</color>";
}


} // namespace

void ShowRoundShotTimerResult()
{
    vk::SceneObject* panel = state.hud.roundCompletePanel.Get();
    const ShotTimer* timer = FindRoundShotTimer();
    if (!panel || !timer || timer->Shots().empty())
        return;
    const float listHeight = ListHeight(timer->Shots().size());

    // The list goes under the magnified target, above the menu button: the view keeps its top edge and
    // aspect and gives up height for it (never below 45 % of its size).
    vk::RectTransform* view = GetMagnifierRect();
    vk::RectTransform* frame = view ? view->parentRect() : nullptr;
    auto* panelRect = panel->GetComponent<vk::RectTransform>();
    // The height check also protects the division by full.y below. If a rect is missing, the
    // layout stays as it is and the list is still filled.
    if (view && frame && panelRect && view->sizeDelta.y > 1) {
        const vk::Rect area = frame->rect();
        // Read from the current size, so a second run on the same view would shrink it further.
        // Late shots therefore go through RefreshRoundShotTimerResult, which leaves the layout
        // alone.
        const vk::Vec2 full = view->sizeDelta;
        const float top = std::max((area.height - full.y) / 2, 0.0f);
        // With an area 1600 high, a view of 900 by 900 and five shots, top is 350 and the height
        // 1600 - 350 - 314 - 128 - 8 = 800, within the limits of 405 and 900.
        const float height = std::clamp(area.height - top - listHeight - ButtonArea - 8, full.y * 0.45f, full.y);
        const vk::Vec2 size{height * full.x / full.y, height};
        view->anchorMin = view->anchorMax = view->pivot = {0.5f, 0.5f};
        view->sizeDelta = size;
        // Measured from the frame's centre, which the anchors above set. In the same example y is
        // 800 - 350 - 400 = 50, so the top edge stays 450 above the centre, where it was at full
        // size.
        view->anchoredPosition = {0, area.height / 2 - top - height / 2};
        panelRect->anchorMin = {0, 0};
        panelRect->anchorMax = {1, 1};
        panelRect->pivot = {0.5f, 0.5f};
        panelRect->SetOffsetMin({0, 0});
        panelRect->SetOffsetMax({0, 0});
    }
    FillResult(panel, timer);
}

// Attached to the timer's ShotsChanged, so it is also called during the round; without a list in
// the panel it does nothing then.
void RefreshRoundShotTimerResult()
{
    vk::SceneObject* panel = state.hud.roundCompletePanel.Get();
    const ShotTimer* timer = FindRoundShotTimer();
    if (panel && timer && panel->transform().Find("ShotTimerList"))
        FillResult(panel, timer);
}

} // namespace velkaro::RuntimeBootstrap
