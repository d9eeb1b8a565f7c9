/*
 * Stores the held state before HoldChanged fires, and ignores repeated values.
 */
#include "UI/HoldButton.h"

namespace velkaro {

void HoldButton::SetHeld(bool held)
{
    if (isHeld == held)
        return;
    isHeld = held;
    HoldChanged.Invoke(held);
}

} // namespace velkaro
