#pragma once
// The heads-up display's per-frame text driver: writes the score line (also on the magnifier's preview
// line), the round timer, the ammunition count, the level line and the hint, shows the "BE CAREFUL!"
// warning after a round fired with the gun side-on, and shows or hides the guide graphics. Lives on the
// display root built by BuildGameplayHud for one round; every line is skipped when its source or its
// text is missing.
#include "UI/LabelInputs.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace vk {
class Text;
}

namespace velkaro {

class ScoreSystem;
class WeaponState;
class WeaponController;
class TargetSystem;

class UIOverlay : public vk::Component {
public:
    static constexpr vk::Color TextColor{0.95f, 0.95f, 0.95f, 0.95f};
    static constexpr vk::Color TimerLowColor{1, 0.28f, 0.22f, 0.98f};

    vk::Ref<ScoreSystem> scoreSystem;
    vk::Ref<WeaponState> weaponState;
    vk::Ref<TargetSystem> targetSystem;
    vk::Ref<WeaponController> weapon;
    vk::Ref<vk::Text> scoreText, previewScoreText, ammoText, timerText, levelText, hintText, warningText;
    vk::Ref<vk::SceneObject> rackGuide, reloadGuide, ejectGuide;
    float warningDuration = 1.1f;
    float startupHintDuration = 2.5f;
    std::string startupHint = "Hold the phone vertically straight to align the iron sights.";
    float warningUntil = 0;
    float startupHintUntil = 0;

    void Configure(ScoreSystem* system, WeaponState* state, TargetSystem* targets, WeaponController* controller,
                   vk::Text* score, vk::Text* previewScore, vk::Text* ammo, vk::Text* timer, vk::Text* level,
                   vk::Text* hint, vk::Text* warning, vk::SceneObject* rack, vk::SceneObject* reload,
                   vk::SceneObject* eject);
    // A round fired while the gun is turned side-on.
    void HandleOperationShot();

    // The hint for a weapon state (the start-up hint is not included).
    static std::string_view GetWeaponHint(const WeaponState& state);
    static std::string FormatTimer(float remaining);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Attach();
    void Detach();
    vk::Ref<WeaponController> boundController_;
    vk::EventHandle operationShotHandle_ = 0;
    // The lines as last formatted, and what they were formatted from.
    LabelInputs<bool, int, int, bool, float, bool> scoreInputs_;
    std::string scoreLine_;
    LabelInputs<float> timerInputs_;
    std::string timerLine_;
    LabelInputs<int, int> ammoInputs_;
    std::string ammoLine_;
};

} // namespace velkaro
