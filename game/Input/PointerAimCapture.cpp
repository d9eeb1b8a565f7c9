/*
 * Sets the input's pointer capture each frame from a test of the aiming pose and a toggle the
 * player flips. The toggle lasts only while the pose does, so returning to the pose captures the
 * pointer again. OnDisable frees the pointer itself, because a disabled component gets no Update
 * to do it.
 */
#include "Input/PointerAimCapture.h"

#include "Input/AimSolver.h"
#include "Input/RangeGestureInput.h"
#include "engine/runtime/Engine.h"

namespace velkaro {

namespace {
vk::Input* CurrentInput()
{
    vk::Engine* engine = vk::Engine::Current();
    return engine ? &engine->input() : nullptr;
}
} // namespace

void PointerAimCapture::Configure(RangeGestureInput* gestures, AimSolver* aim, std::function<bool()> roundTakesInputQuery)
{
    // Null arguments and an empty query keep what was set before.
    if (gestures)
        gestureInput = gestures;
    if (aim)
        aimSolver = aim;
    if (roundTakesInputQuery)
        roundTakesInput = std::move(roundTakesInputQuery);
}

bool PointerAimCapture::IsAimingWithPointer() const
{
    const vk::Input* input = CurrentInput();
    const RangeGestureInput* gestures = gestureInput.Get();
    const AimSolver* aim = aimSolver.Get();
    // A missing aim solver counts as a free aim, but a missing gesture input or query means no
    // capture.
    return input && !input->gyroAvailable() && gestures && !gestures->IsGunRotated() && (!aim || !aim->IsFixedAim()) &&
           roundTakesInput && roundTakesInput();
}

void PointerAimCapture::Update()
{
    vk::Input* input = CurrentInput();
    if (!input)
        return;
    const bool aiming = IsAimingWithPointer();
    if (!aiming)
        releasedByPlayer_ = false;
    else if (input->GetMouseButtonDown(1) || input->GetKeyDown(releaseKey))
        releasedByPlayer_ = !releasedByPlayer_;
    input->SetPointerCaptured(aiming && !releasedByPlayer_);
}

void PointerAimCapture::OnDisable()
{
    releasedByPlayer_ = false;
    if (vk::Input* input = CurrentInput())
        input->SetPointerCaptured(false);
}

} // namespace velkaro
