/*
 * Turns the state of a round into the text and guides on the screen by polling once per frame.
 * Update reads the score, timer and weapon state, reformats a kept line when the values behind it
 * have changed, and hands it to helpers that touch the scene just on a difference. The side-on
 * shot arrives by event instead: Attach subscribes to the controller, and the handler stores a
 * deadline that Update compares with the clock. Configure may run before or after enabling, since
 * it and OnEnable both detach before they attach.
 */
#include "UI/UIOverlay.h"

#include "Targets/ScoreSystem.h"
#include "Targets/TargetSystem.h"
#include "UI/HudSessionQueries.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

namespace {

// Accepts a missing text, and skips SetActive when the object already has the wanted state, so
// Update can call it each frame.
void Show(vk::Text* text, bool shown)
{
    if (text && text->gameObject()->activeSelf() != shown)
        text->gameObject()->SetActive(shown);
}

void ShowObject(vk::SceneObject* o, bool shown)
{
    if (o && o->activeSelf() != shown)
        o->SetActive(shown);
}

// Compares first, so an unchanged line costs no string copy.
void SetText(vk::Text* text, std::string_view line)
{
    if (text && text->text != line)
        text->text = line;
}

} // namespace

void UIOverlay::Configure(ScoreSystem* system, WeaponState* state, TargetSystem* targets, WeaponController* controller,
                          vk::Text* score, vk::Text* previewScore, vk::Text* ammo, vk::Text* timer, vk::Text* level,
                          vk::Text* hint, vk::Text* warning, vk::SceneObject* rack, vk::SceneObject* reload,
                          vk::SceneObject* eject)
{
    // A null argument keeps the reference stored earlier, here and for the arguments below: a
    // second call can swap single parts but cannot clear one.
    if (system)
        scoreSystem = system;
    if (state)
        weaponState = state;
    if (targets)
        targetSystem = targets;
    if (controller)
        weapon = controller;
    if (score)
        scoreText = score;
    if (previewScore)
        previewScoreText = previewScore;
    if (ammo)
        ammoText = ammo;
    if (timer)
        timerText = timer;
    if (level)
        levelText = level;
    if (hint)
        hintText = hint;
    if (warning)
        warningText = warning;
    if (rack)
        rackGuide = rack;
    if (reload)
        reloadGuide = reload;
    if (eject)
        ejectGuide = eject;
    // The weapon may just have changed, so the subscription moves with it. While the overlay is
    // disabled nothing is bound, and OnEnable attaches later.
    Detach();
    if (IsActiveAndEnabled())
        Attach();
}

void UIOverlay::Attach()
{
    if (WeaponController* c = weapon.Get()) {
        // The callback captures this, so the handle is kept for Detach to remove it when the
        // overlay is disabled.
        operationShotHandle_ = c->OperationShotFired.Add([this] { HandleOperationShot(); });
        boundController_ = c;
    }
}

void UIOverlay::Detach()
{
    // Uses boundController_ and not weapon, because Configure has already overwritten weapon when
    // it calls this.
    if (WeaponController* c = boundController_.Get())
        c->OperationShotFired.Remove(operationShotHandle_);
    boundController_ = nullptr;
    operationShotHandle_ = 0;
}

void UIOverlay::OnEnable()
{
    Detach();
    Attach();
    // Each enabling starts the hint anew; a duration of 0 or less leaves the old deadline alone.
    if (startupHintDuration > 0)
        startupHintUntil = static_cast<float>(time().time) + startupHintDuration;
}

void UIOverlay::OnDisable() { Detach(); }

// Restarts the warning rather than extending it: with 1.1 s, shots at 10.0 and 10.5 end it at
// 11.6, not 12.2.
void UIOverlay::HandleOperationShot() { warningUntil = static_cast<float>(time().time) + warningDuration; }

// The first match wins, so the order matters: the training magazine is tested first to keep dry
// fire away from the live-round hints. The views returned point at string literals and stay valid.
std::string_view UIOverlay::GetWeaponHint(const WeaponState& s)
{
    const bool spareLeft = s.SpareMagazines() > 0;
    if (s.trainingMagazine) {
        if (!s.HasMagazine())
            return "Dry fire. Rotate right, bump up to seat the training mag.";
        if (!s.IsHammerCocked())
            return "Dry fire. Rotate right and rack the slide to re-cock.";
        return "Dry fire. Press the volume button and keep the sights still through the click.";
    }
    if (s.NeedsRack())
        return "Empty chamber. Rotate right, pull the slide fully rearward, release to chamber.";
    if (s.IsSlideLocked() && !s.HasMagazine() && spareLeft)
        return "Slide locked. Rotate right, seat a mag, then rack to chamber.";
    if (s.IsEmpty() && s.HasMagazine())
        return "Empty mag. Rotate right, press the mag release button on the grip.";
    if (!s.HasMagazine() && spareLeft)
        return "Rotate right, bump up to seat a mag, then rack to chamber.";
    return "Volume buttons fire. Swipe anywhere to rotate. Tap the mag release button to drop the mag.";
}

std::string UIOverlay::FormatTimer(float remaining)
{
    // Rounds up, so 9.2 shows as 10 and 0 appears only when the time has run out; a negative rest
    // also gives 0.
    return std::to_string(static_cast<long long>(std::ceil(std::max(remaining, 0.0f))));
}

void UIOverlay::Update()
{
    const float now = static_cast<float>(time().time);
    const bool calibration = RuntimeBootstrap::IsCalibrationModeActive();
    const bool plinking = RuntimeBootstrap::IsTimedPlinkingRoundActive();

    const WeaponState* state = weaponState.Get();
    if (const ScoreSystem* score = scoreSystem.Get()) {
        // Dry fire scores nothing: the line says so instead of a score of 0.
        const bool dryFire = state && state->trainingMagazine;
        // Written into the kept line: a hit landing while another bullet flies allocates nothing.
        if (scoreInputs_.Changed(plinking, score->Score, score->XCount, score->hasOffTargetShot, score->GroupInches, dryFire)) {
            if (dryFire)
                scoreLine_ = "Dry fire";
            else if (plinking)
                vk::FormatTo(scoreLine_, "Score: {0}", score->Score);
            else
                vk::FormatTo(scoreLine_, "Score: {0} | Group: {1}", score->DisplayScore(), score->DisplayGroup());
        }
        SetText(scoreText.Get(), scoreLine_);
        SetText(previewScoreText.Get(), scoreLine_);
    }

    if (vk::Text* timer = timerText.Get()) {
        float remaining = 0;
        const bool timed = RuntimeBootstrap::TryGetRoundTimerSeconds(remaining);
        if (calibration || !timed) {
            Show(timer, false);
        } else {
            Show(timer, true);
            // Rounded as FormatTimer does, so the line is rebuilt when the visible number changes
            // and not on each frame.
            const float shown = std::ceil(std::max(remaining, 0.0f));
            if (timerInputs_.Changed(shown))
                timerLine_ = FormatTimer(remaining);
            SetText(timer, timerLine_);
            // Judged on the rounded number, so colour and digits agree: 10.4 s shows 11 in the
            // normal colour, 10.0 s shows 10 in the low one.
            timer->color = shown > 10 ? TextColor : TimerLowColor;
        }
    }

    if (state)
        if (vk::Text* ammo = ammoText.Get()) {
            if (ammoInputs_.Changed(state->MagazineRounds(), state->ChamberRounds()))
                vk::FormatTo(ammoLine_, "{0} / {1}", state->MagazineRounds(), state->ChamberRounds());
            SetText(ammo, ammoLine_);
        }

    // The level line needs the lane target system, which this display is never given at a round start.
    if (state)
        if (vk::Text* hint = hintText.Get())
            SetText(hint, now < startupHintUntil ? std::string_view(startupHint) : GetWeaponHint(*state));

    if (vk::Text* warning = warningText.Get()) {
        const bool shown = now < warningUntil;
        Show(warning, shown);
        if (shown)
            SetText(warning, "BE CAREFUL!");
    }

    // Visibility is set apart from the text, which was written above even for a hidden line, so a
    // line that reappears is already current.
    Show(scoreText.Get(), plinking && !calibration);
    Show(previewScoreText.Get(), RuntimeBootstrap::ShouldShowGameplayScoreHud() && !calibration);

    if (state) {
        // Without a weapon state the guides keep their last visibility. They are not exclusive:
        // the rack and eject guides can show together.
        ShowObject(rackGuide.Get(), state->NeedsRack());
        ShowObject(reloadGuide.Get(), !state->HasMagazine() && state->SpareMagazines() > 0);
        ShowObject(ejectGuide.Get(), state->HasMagazine());
    }
}

} // namespace velkaro
