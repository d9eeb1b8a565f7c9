#pragma once
// A pressable control: raises onClick on a press and release over it while interactable (and inside
// interactable groups). It tints its target graphic (the image on its object unless set) by state:
// normal, highlighted (pointer over it), pressed, disabled.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"

namespace vk {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;
    Event<> onClick;

    // Own switch and every transparency group above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    std::uint32_t pointerEvents() const override { return PointerEnter | PointerExit | PointerDown | PointerUp | PointerClick; }
    void OnPointerEnter(const PointerEventData&) override { hovered_ = true; }
    void OnPointerExit(const PointerEventData&) override { hovered_ = false; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
    void OnPointerClick(const PointerEventData&) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool hovered_ = false, pressed_ = false;
    mutable CanvasGroupEffectCache groups_;
};

} // namespace vk
