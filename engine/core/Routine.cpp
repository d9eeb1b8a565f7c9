/*
 * Records on a routine's promise what it waits for and when the wait began; resuming it is left to
 * whoever reads those fields. The stamps come from the one RoutineClock, which must therefore be
 * up to date before a routine runs.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineClock.h"

namespace vk {

RoutineClock& RoutineClock::Current()
{
    static RoutineClock clock;
    return clock;
}

// Kept rather than logged here: an awaiting routine gets it back from its co_await, and the scene logs
// what reaches a routine it runs.
void Routine::promise_type::unhandled_exception() noexcept { exception = std::current_exception(); }

static void MarkYield(Routine::promise_type& p, RoutineWait wait, double seconds)
{
    const RoutineClock& clock = RoutineClock::Current();
    p.wait = wait;
    p.yieldedAtFrame = clock.frame;
    p.yieldedAtFixedStep = clock.fixedStep;
    p.yieldedInEndOfFrame = clock.inEndOfFrame;
    // Timed waits store an absolute deadline: 0.5 seconds begun at time 10 gives 10.5.
    if (wait == RoutineWait::Seconds)
        p.resumeAt = clock.time + seconds;
    else if (wait == RoutineWait::SecondsRealtime)
        p.resumeAt = clock.realtime + seconds;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept { MarkYield(h.promise(), wait, seconds); }

bool Routine::ChildAwaiter::await_ready()
{
    if (!child)
        return true;
    // A child starts suspended, so this runs it to its first wait; if it finishes there, the
    // parent carries on without suspending.
    child.resume();
    return child.done();
}

void Routine::ChildAwaiter::await_suspend(Handle parent) noexcept
{
    auto& p = parent.promise();
    p.wait = RoutineWait::Child;
    p.child = child;
    child.promise().parent = parent;
}

void Routine::ChildAwaiter::await_resume()
{
    if (child && child.promise().exception)
        std::rethrow_exception(child.promise().exception);
}

} // namespace vk
