#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineClock.h"

#include <exception>

namespace vk {

RoutineClock& RoutineClock::Current()
{
    static RoutineClock clock;
    return clock;
}

void Routine::promise_type::unhandled_exception() noexcept
{
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("Routine", std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine", "Routine ended by an unknown exception.");
    }
}

static void MarkYield(Routine::promise_type& p, RoutineWait wait, double seconds)
{
    const RoutineClock& clock = RoutineClock::Current();
    p.wait = wait;
    p.yieldedAtFrame = clock.frame;
    p.yieldedAtFixedStep = clock.fixedStep;
    p.yieldedInEndOfFrame = clock.inEndOfFrame;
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

} // namespace vk
