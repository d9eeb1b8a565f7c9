#pragma once
// Transparency and input switch for a whole subtree: alpha multiplies into every graphic below;
// without `interactable` the controls below ignore presses; without `blocksRaycasts` the graphics
// below are invisible to pointers (touches go through to what lies beneath, or to the game).
// Nested groups multiply and combine.
#include "engine/ui/UiComponent.h"

namespace vk {

class SceneObject;

class CanvasGroup : public UiComponent {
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

// EffectOn for a component that asks every frame: the groups along the chain are found once and
// kept while the chain and the set of UI components stay the same.
class CanvasGroupEffectCache {
public:
    CanvasGroup::Effect EffectOn(const SceneObject* object);

private:
    AncestorChain chain_;
    std::vector<Ref<CanvasGroup>> groups_; // the object's first, then upwards, each in component order
};

// Clips drawing and hit testing of everything below to this element's rectangle (its screen box).
class RectMask : public UiComponent {
public:
    bool WantsUpdate() const override { return false; }
};

} // namespace vk
