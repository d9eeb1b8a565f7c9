/*
 * Pointer events set the hovered and pressed flags, and LateUpdate turns these and the
 * interactable state into a tint.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace vk {

bool Button::IsInteractable() const { return interactable && groups_.EffectOn(gameObject()).interactable; }

void Button::Awake()
{
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

void Button::OnPointerDown(const PointerEventData&)
{
    if (IsInteractable())
        pressed_ = true;
}

void Button::OnPointerClick(const PointerEventData&)
{
    // Tested again here because the button may have been switched off since the press.
    if (IsInteractable())
        onClick.Invoke();
}

void Button::OnDisable()
{
    // Keeps a button disabled in mid-press from coming back pressed or highlighted.
    hovered_ = pressed_ = false;
    if (Graphic* g = targetGraphic.Get())
        g->tint = Color::White();
}

void Button::LateUpdate()
{
    Graphic* g = targetGraphic.Get();
    if (!g)
        return;
    // The order is the priority: a button both hovered and pressed shows pressedColor.
    if (!IsInteractable())
        g->tint = colors.disabledColor;
    else if (pressed_)
        g->tint = colors.pressedColor;
    else if (hovered_)
        g->tint = colors.highlightedColor;
    else
        g->tint = colors.normalColor;
}

} // namespace vk
