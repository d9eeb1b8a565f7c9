#pragma once
// Builds the tutorial panel of a round's heads-up display and hosts its GameplayTutorialOverlay on the
// display's root. Called by BuildGameplayHud; the panel and component die with the display.
namespace vk {
class SceneObject;
}

namespace velkaro {

class GameplayTutorialOverlay;
class WeaponController;
class WeaponState;
class RangeGestureInput;
class WeaponView;

namespace RuntimeBootstrap {

// None when host or parent is missing, in the sight calibration round (`calibration`), or when the
// tutorial is off.
GameplayTutorialOverlay* BuildGameplayTutorialOverlay(vk::SceneObject* host, vk::SceneObject* parent,
                                                      WeaponController* weapon, WeaponState* weaponState,
                                                      RangeGestureInput* gestureInput, WeaponView* weaponView, bool calibration);

} // namespace RuntimeBootstrap
} // namespace velkaro
