#pragma once
// HammerPoseOverride is an optional component a gun model may carry when its hammer was modelled
// cocked but the presentation expects the rest pose to be hammer-down: it turns the hammer node by the
// drop rotation when it is created (applyOnAwake) and each time it is enabled (applyOnEnable). Each
// application turns it again, so enable it once per model copy. The weapon view then takes the turned
// pose as its rest (hammer-down) pose.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace velkaro {

class HammerPoseOverride : public vk::Component {
public:
    std::string hammerNameContains = "hammer"; // blank: "hammer"
    vk::Vec3 hammerDownEuler{-60.622f, 8.39f, -10.507f};
    vk::Vec3 hammerDropEuler{0, 0, 0}; // used instead of hammerDownEuler when set
    bool useAxisDrop = false;
    vk::Vec3 hammerDropAxisLocal{-1, 0, 0};
    float hammerDropAngle = 60.622f;
    bool applyOnAwake = true;
    bool applyOnEnable = true;
    vk::Ref<vk::SceneObject> hammer; // cached on first use

    // The rotation applied to the hammer's local rotation (local = local · drop).
    vk::Quat GetDropRotation() const;
    // Turns the hammer by the drop rotation once; false without a hammer under this object.
    bool Apply();
    vk::SceneObject* FindHammer();

    void Awake() override;
    void OnEnable() override;
    bool WantsUpdate() const override { return false; }
};

} // namespace velkaro
