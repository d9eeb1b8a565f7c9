#include "UI/RepeatButton.h"

#include "engine/core/Time.h"

namespace velkaro {

void RepeatButton::OnPointerDown(const vk::PointerEventData&)
{
    Fire();
    held = true;
    nextFireTime = time().unscaledTime + Interval();
}

void RepeatButton::Update()
{
    if (!held)
        return;
    const double now = time().unscaledTime;
    if (now + 1e-9 < nextFireTime)
        return;
    Fire();
    // Keep to the press's rhythm; after a long stall start a fresh interval instead of catching up.
    nextFireTime += Interval();
    if (nextFireTime <= now)
        nextFireTime = now + Interval();
}

} // namespace velkaro
