/*
 * Puts a message up by activating the text's object and stamping a deadline on the unscaled clock,
 * which Update checks; the object's active flag is the only record that a message is showing.
 */
#include "UI/CalibrationToast.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace velkaro {

void CalibrationToast::Show(const std::string& message)
{
    vk::Text* label = text.Get();
    if (!label)
        return;
    label->text = message;
    label->gameObject()->SetActive(true);
    // A Show during an earlier message replaces its text and starts the full hold again.
    hideAtUnscaledTime = time().unscaledTime + std::max(holdSeconds, 0.1f);
}

bool CalibrationToast::IsShowing() const
{
    const vk::Text* label = text.Get();
    return label && label->gameObject()->activeSelf();
}

void CalibrationToast::Update()
{
    vk::Text* label = text.Get();
    if (label && label->gameObject()->activeSelf() && time().unscaledTime >= hideAtUnscaledTime)
        label->gameObject()->SetActive(false);
}

} // namespace velkaro
