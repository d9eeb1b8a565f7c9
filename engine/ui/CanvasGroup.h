#pragma once
// Transparency and input switch for a whole subtree: alpha multiplies into every graphic below;
// without `interactable` the controls below ignore presses; without `blocksRaycasts` the graphics
// below are invisible to pointers (touches go through to what lies beneath, or to the game).
// Nested groups multiply and combine.
#include "engine/core/Component.h"

namespace vk {

class SceneObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The combined effect of every enabled group on the object and its ancestors.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const SceneObject* object);

    bool WantsUpdate() const override { return false; }
};

// Clips drawing and hit testing of everything below to this element's rectangle (its screen box).
class RectMask : public Component {
public:
    bool WantsUpdate() const override { return false; }
};

} // namespace vk
