/*
 * Runs coroutines owned by a component through a real scene and checks when they resume, how they
 * end and what they leave behind. A routine runs inside StartRoutine up to its first wait, and
 * world.Step() then resumes it in the frame and phase its wait asks for. The probe component
 * records the current phase in a global, and routines write marks or log lines that are compared
 * as whole sequences, so a missing, extra or misplaced resume fails the test. A guard object
 * inside a routine's frame shows when that frame is destroyed.
 */
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "engine/core/Component.h"
#include "engine/core/RoutineFrames.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vk {
namespace {

// Where the frame is when a routine resumes: the frame number and the last callback the probe saw.
struct Mark {
    std::uint64_t frame;
    std::string phase;
    // Lets whole vectors of marks be compared at once, and the stream operator below makes a
    // mismatch readable in the test output.
    bool operator==(const Mark&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Mark& m) { return os << "{" << m.frame << "," << m.phase << "}"; }

// Shared by all worlds and kept between tests, so it is cleared before each new scene is used.
// Otherwise a mark could carry the phase of an earlier run.
std::string gPhase;

// First component of every scene here, so its callbacks bracket everyone else's.
class PhaseProbe : public Component {
public:
    std::function<void()> onFirstUpdate;
    void FixedUpdate() override { gPhase = "fixed"; }
    void Update() override
    {
        gPhase = "update";
        // The callback is taken out of the member before it is called, so it runs in one Update
        // only.
        if (onFirstUpdate)
            std::exchange(onFirstUpdate, nullptr)();
    }
    void LateUpdate() override { gPhase = "late"; }
};

class Host : public Component {};

// Sets a flag when the routine's frame is destroyed, to see that stopping really ends it. The flag is
// shared because a frame still running at the end of a test goes with the scene, after the test's locals.
using Flag = std::shared_ptr<bool>;
Flag MakeFlag() { return std::make_shared<bool>(false); }
// Declared as a local of a coroutine, it lives in the coroutine's frame. Its destructor runs when
// the body finishes, when an exception leaves it, or when the frame is destroyed while waiting.
struct FrameGuard {
    Flag destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// Pushes one mark per run, after the wait. Scene and marks are plain pointers, so both must
// outlive the wait.
Routine WaitOnce(WaitAwaiter wait, Scene* scene, std::vector<Mark>* marks)
{
    co_await wait;
    marks->push_back({scene->time().frameCount, gPhase});
}

// Never finishes by itself, so its end always comes from outside. The numbers count its resumes,
// and a missing number shows exactly where it was stopped. The name and the flag are passed by
// value, so the frame holds its own copies.
Routine Ticker(std::vector<std::string>* log, std::string name, Flag destroyed)
{
    FrameGuard guard{destroyed};
    log->push_back(name + ".start");
    for (int i = 1;; ++i) {
        co_await NextFrame();
        log->push_back(name + "." + std::to_string(i));
    }
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gPhase.clear();
        probe = world.scene().CreateObject("Probe")->AddComponent<PhaseProbe>();
        host = world.scene().CreateObject("Host")->AddComponent<Host>();
    }
    // Frames of 0.02 seconds keep the frame numbers expected in the tests easy to work out from
    // the wait times.
    void Step(int frames = 1) { world.Step(frames, 0.02f); }

    std::vector<std::string> log; // before the world, which may still hold routines writing to it
    test::TestWorld world;
    PhaseProbe* probe = nullptr;
    Host* host = nullptr;
};

TEST_F(RoutineTest, RunsSynchronouslyUpToTheFirstWait)
{
    const Flag destroyed = MakeFlag();
    const RoutineId id = host->StartRoutine(Ticker(&log, "t", destroyed));
    // An id of 0 means that no routine is running after the call, so a real one must differ from
    // it.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"t.start"}));
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"t.start", "t.1", "t.2"}));
    EXPECT_TRUE(host->IsRoutineRunning(id));
    EXPECT_FALSE(*destroyed);
}

TEST_F(RoutineTest, EachWaitResumesInItsFrameAndPhase)
{
    // Started from the probe's Update in frame 1 (time 0.02), one fixed step per frame of 0.02 s.
    struct Case {
        const char* what;
        WaitAwaiter wait;
        float timeScale;
        // The 0.05 wait is due at 0.07: frame 3 is at 0.06 and frame 4 at 0.08, so it resumes in
        // frame 4. At half speed a frame adds 0.01, so a wait of 0.045 from 0.01 is due at 0.055
        // and ends in frame 6. The same wait in real time is due at 0.065, in frame 4. Frame 1 has
        // had its fixed step before Update, so the fixed wait ends in frame 2.
        Mark expected;
    } cases[] = {
        {"next frame", NextFrame(), 1, {2, "update"}},
        {"zero seconds still yields a frame", WaitForSeconds(0), 1, {2, "update"}},
        {"seconds of game time", WaitForSeconds(0.05), 1, {4, "update"}},
        {"seconds at half speed", WaitForSeconds(0.045), 0.5f, {6, "update"}},
        {"real seconds ignore the time scale", WaitForSecondsRealtime(0.045), 0.5f, {4, "update"}},
        {"end of the same frame, after LateUpdate", WaitForEndOfFrame(), 1, {1, "late"}},
        {"after the next fixed step", WaitForFixedUpdate(), 1, {2, "fixed"}},
    };
    for (const Case& c : cases) {
        // Each case has its own world, so frames count from 1 again and a changed time scale does
        // not reach the next case.
        test::TestWorld w;
        gPhase.clear();
        auto* p = w.scene().CreateObject("Probe")->AddComponent<PhaseProbe>();
        auto* h = w.scene().CreateObject("Host")->AddComponent<Host>();
        w.scene().time().timeScale = c.timeScale;
        std::vector<Mark> marks;
        // Starting from inside Update, not before the first step, is what makes the end of the
        // same frame a meaningful case. The captured locals are still alive, since the callback
        // runs within the Step below.
        p->onFirstUpdate = [&] { h->StartRoutine(WaitOnce(c.wait, &w.scene(), &marks)); };
        w.Step(8, 0.02f);
        // Eight frames go past the latest expected resume, frame 6, so the single mark also shows
        // that no routine resumed twice.
        EXPECT_EQ(marks, (std::vector<Mark>{c.expected})) << c.what;
    }
}

TEST_F(RoutineTest, PausedGameTimeHoldsScaledWaitsOnly)
{
    world.scene().time().timeScale = 0;
    std::vector<Mark> seconds, zero, fixed, realtime, next;
    host->StartRoutine(WaitOnce(WaitForSeconds(0.01), &world.scene(), &seconds));
    host->StartRoutine(WaitOnce(WaitForSeconds(0), &world.scene(), &zero));
    host->StartRoutine(WaitOnce(WaitForFixedUpdate(), &world.scene(), &fixed));
    host->StartRoutine(WaitOnce(WaitForSecondsRealtime(0.09), &world.scene(), &realtime));
    host->StartRoutine(WaitOnce(NextFrame(), &world.scene(), &next));
    // Fifty frames are a full second of real time, far more than the 0.01 seconds of game time
    // that must not pass.
    Step(50);
    EXPECT_TRUE(seconds.empty());
    EXPECT_TRUE(fixed.empty()) << "no fixed steps while paused";
    EXPECT_EQ(zero.size(), 1u) << "a zero wait is a frame, not game time";
    EXPECT_EQ(next.size(), 1u);
    ASSERT_EQ(realtime.size(), 1u);
    // Started before the first frame, the wait of 0.09 is not over at 0.08 in frame 4, but is at
    // 0.10 in frame 5.
    EXPECT_EQ(realtime[0].frame, 5u);
}

Routine Child(std::vector<std::string>* log, Scene* scene, WaitAwaiter wait)
{
    log->push_back("child.start");
    co_await wait;
    log->push_back("child.end@" + std::to_string(scene->time().frameCount) + "." + gPhase);
}

// The co_return makes this a coroutine even though it never waits. It covers awaiting a routine
// that is finished before its awaiter could suspend.
Routine ImmediateChild(std::vector<std::string>* log)
{
    log->push_back("immediate");
    co_return;
}

Routine Parent(std::vector<std::string>* log, Scene* scene)
{
    log->push_back("parent.start");
    co_await ImmediateChild(log);
    log->push_back("parent.after-immediate");
    co_await Child(log, scene, WaitForEndOfFrame());
    log->push_back("parent.after-child@" + std::to_string(scene->time().frameCount) + "." + gPhase);
    // This child is started from the late phase of frame 1, so its wait for the next frame ends in
    // the update of frame 2.
    co_await Child(log, scene, NextFrame());
    log->push_back("parent.end@" + std::to_string(scene->time().frameCount) + "." + gPhase);
}

Routine Grandparent(std::vector<std::string>* log, Scene* scene)
{
    co_await Parent(log, scene);
    log->push_back("grandparent.end@" + std::to_string(scene->time().frameCount) + "." + gPhase);
}

TEST_F(RoutineTest, AwaitedRoutineHandsBackInTheSamePhase)
{
    const RoutineId id = host->StartRoutine(Grandparent(&log, &world.scene()));
    // The child that never waits costs no frame: all four lines are written before StartRoutine
    // returns.
    EXPECT_EQ(log, (std::vector<std::string>{"parent.start", "immediate", "parent.after-immediate", "child.start"}));
    Step();
    Step();
    // When a child ends, its awaiter goes on at once. In frame 2 the end of the second child
    // therefore finishes the parent and the grandparent in the same update, without a frame lost
    // per level.
    EXPECT_EQ(log, (std::vector<std::string>{"parent.start", "immediate", "parent.after-immediate", "child.start",
                                             "child.end@1.late", "parent.after-child@1.late", "child.start",
                                             "child.end@2.update", "parent.end@2.update", "grandparent.end@2.update"}));
    EXPECT_FALSE(host->IsRoutineRunning(id));
}

TEST_F(RoutineTest, StoppingAnAwaitingRoutineEndsItsChildToo)
{
    const Flag childGone = MakeFlag();
    struct Local {
        // Loops for ever, so its guard can fire only if stopping the outer routine also destroys
        // this frame.
        static Routine Inner(Flag gone)
        {
            FrameGuard guard{gone};
            for (;;)
                co_await NextFrame();
        }
        static Routine Outer(Flag gone) { co_await Inner(gone); }
    };
    const RoutineId id = host->StartRoutine(Local::Outer(childGone));
    Step();
    host->StopRoutine(id);
    // No step lies between the stop and this check: a routine that is waiting is destroyed within
    // StopRoutine.
    EXPECT_TRUE(*childGone);
    EXPECT_FALSE(host->IsRoutineRunning(id));
}

// The id comes through a pointer because the victim is started after this routine. It is read only
// after the first wait, when the caller has stored it.
Routine Stopper(Component* owner, const RoutineId* victim, std::vector<std::string>* log)
{
    co_await NextFrame();
    owner->StopRoutine(*victim);
    log->push_back("stopped");
}

// Its own id is known only once StartRoutine has returned, so the pointer must not be read before
// the first wait.
Routine StopsItself(Component* owner, const RoutineId* self, std::vector<std::string>* log, Flag destroyed)
{
    FrameGuard guard{destroyed};
    co_await NextFrame();
    owner->StopRoutine(*self);
    log->push_back("after stop, before the next wait"); // runs on to its next wait, as stopping is deferred
    co_await NextFrame();
    log->push_back("never");
}

TEST_F(RoutineTest, StopFromAnotherRoutineAndFromInsideItself)
{
    const Flag tickerGone = MakeFlag(), selfGone = MakeFlag();
    RoutineId tickerId = 0, selfId = 0;
    host->StartRoutine(Stopper(host, &tickerId, &log)); // resumes before the ticker in the same pass
    tickerId = host->StartRoutine(Ticker(&log, "t", tickerGone));
    selfId = host->StartRoutine(StopsItself(host, &selfId, &log, selfGone));
    Step(3);
    // The log has no t.1, because the stopper resumes first in frame 1 and the ticker is gone
    // before its turn in that pass.
    EXPECT_EQ(log, (std::vector<std::string>{"t.start", "stopped", "after stop, before the next wait"}));
    EXPECT_TRUE(*tickerGone);
    EXPECT_TRUE(*selfGone);
    EXPECT_FALSE(host->IsRoutineRunning(tickerId));
    EXPECT_FALSE(host->IsRoutineRunning(selfId));
}

TEST_F(RoutineTest, DisablingOrDestroyingTheOwnerEndsItsRoutines)
{
    // Each action has to end the routine before its next resume. The log stops at t.1 for the
    // delayed Destroy as well as for the immediate one, although three more frames run.
    struct Case {
        const char* what;
        std::function<void(test::TestWorld&, Host*)> act;
    } cases[] = {
        {"disable the component", [](test::TestWorld&, Host* h) { h->SetEnabled(false); }},
        {"deactivate an ancestor",
         [](test::TestWorld& w, Host* h) {
             // The host gets its parent only here, so the routine starts under one hierarchy and
             // is ended through a change to an object above its owner.
             h->transform().SetParent(&w.scene().CreateObject("Parent")->transform());
             h->transform().parent()->gameObject().SetActive(false);
         }},
        {"destroy the component", [](test::TestWorld& w, Host* h) { w.scene().Destroy(h); }},
        {"destroy the object", [](test::TestWorld& w, Host* h) { w.scene().Destroy(h->gameObject()); }},
        {"destroy the object now", [](test::TestWorld& w, Host* h) { w.scene().DestroyImmediate(h->gameObject()); }},
    };
    for (const Case& c : cases) {
        test::TestWorld w;
        auto* h = w.scene().CreateObject("Host")->AddComponent<Host>();
        std::vector<std::string> lines;
        const Flag destroyed = MakeFlag();
        h->StartRoutine(Ticker(&lines, "t", destroyed));
        w.Step();
        c.act(w, h);
        w.Step(3);
        EXPECT_EQ(lines, (std::vector<std::string>{"t.start", "t.1"})) << c.what;
        EXPECT_TRUE(*destroyed) << c.what;
    }
    // Enabling again does not bring a routine back.
    const Flag destroyed = MakeFlag();
    host->StartRoutine(Ticker(&log, "t", destroyed));
    // Both calls come before the next frame, so even a disable that no frame ever sees ends the
    // routine.
    host->SetEnabled(false);
    host->SetEnabled(true);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"t.start"}));
}

// After the destruction the body uses only its parameters and locals, which live in the frame, and
// not the owner, which no longer exists.
Routine DestroysItsOwner(Scene* scene, SceneObject* owner, Flag destroyed, std::vector<std::string>* log)
{
    FrameGuard guard{destroyed};
    co_await NextFrame();
    scene->DestroyImmediate(owner);
    log->push_back("still running after its owner went"); // the frame lives until the routine yields
    co_await NextFrame();
    log->push_back("never");
}

TEST_F(RoutineTest, RoutineMayDestroyItsOwnObjectImmediately)
{
    const Flag destroyed = MakeFlag();
    // The raw host pointer dangles once the object is destroyed, so the check goes through a Ref,
    // which then reads as false.
    Ref<Host> ref = host;
    host->StartRoutine(DestroysItsOwner(&world.scene(), host->gameObject(), destroyed, &log));
    Step(3);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(*destroyed);
    EXPECT_EQ(log, (std::vector<std::string>{"still running after its owner went"}));
}

// Throws after a wait, so the exception appears during a frame and not inside StartRoutine.
Routine Throws(std::vector<std::string>* log)
{
    log->push_back("before");
    co_await NextFrame();
    throw std::runtime_error("sight picture lost");
}

Routine CatchesChild(std::vector<std::string>* log)
{
    // The child's exception comes out of the co_await expression, so an ordinary try block catches
    // it.
    try {
        co_await Throws(log);
    } catch (const std::exception& e) {
        log->push_back(std::string("caught: ") + e.what());
    }
    // C++ does not allow co_await inside a catch handler, so the wait stands after it. It also
    // shows that the parent can still wait and resume once it has caught the exception.
    co_await NextFrame();
    log->push_back("parent goes on");
}

Routine LetsChildThrow(std::vector<std::string>* log)
{
    co_await Throws(log);
    log->push_back("never");
}

// The co_return is never reached, but without it this would be a plain function that throws before
// StartRoutine is even called.
Routine ThrowsAtOnce()
{
    throw std::logic_error("bad start");
    co_return;
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnded)
{
    test::LogCapture capture;
    const Flag tickerGone = MakeFlag();
    const RoutineId thrower = host->StartRoutine(Throws(&log));
    host->StartRoutine(Ticker(&log, "t", tickerGone));
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "t.start", "t.1", "t.2"})) << "the rest of the frame goes on";
    EXPECT_FALSE(host->IsRoutineRunning(thrower));
    EXPECT_EQ(capture.Count("[Routine] A routine of Host ended by an exception: sight picture lost"), 1);
    // The failure gives one log line in total, with no further messages from the frames that
    // follow.
    EXPECT_EQ(capture.lines.size(), 1u);

    // The routine is already over when StartRoutine returns, so the caller gets 0 and no
    // exception.
    EXPECT_EQ(host->StartRoutine(ThrowsAtOnce()), 0u);
    EXPECT_EQ(capture.Count("bad start"), 1);
}

TEST_F(RoutineTest, AwaitedRoutineThrowsIntoItsAwaiter)
{
    test::LogCapture capture;
    host->StartRoutine(CatchesChild(&log));
    host->StartRoutine(LetsChildThrow(&log));
    Step(3);
    // Both children write their first line at the start and throw in frame 1. Only the catching
    // parent goes on, one frame later.
    EXPECT_EQ(log, (std::vector<std::string>{"before", "before", "caught: sight picture lost", "parent goes on"}));
    EXPECT_EQ(capture.Count("sight picture lost"), 1) << "only the uncaught one is logged, once";
}

TEST_F(RoutineTest, InactiveOwnerStartsNothing)
{
    test::LogCapture capture;
    const Flag destroyed = MakeFlag();
    // The component itself stays enabled; its object being inactive is enough to refuse the
    // routine.
    host->gameObject()->SetActive(false);
    EXPECT_EQ(host->StartRoutine(Ticker(&log, "t", destroyed)), 0u);
    EXPECT_TRUE(log.empty()) << "not even up to its first wait";
    EXPECT_EQ(capture.Count("[Routine] Routine not started"), 1);
}

TEST_F(RoutineTest, EndedRoutinesGiveTheirFramesBackForTheNextOnes)
{
    if (!routine_frames::KeepsFrames())
        GTEST_SKIP() << "frames go straight to the heap under AddressSanitizer";
    struct Local {
        static Routine Inner(int frames)
        {
            for (int i = 0; i < frames; ++i)
                co_await NextFrame();
        }
        static Routine Outer(int frames) { co_await Inner(frames); }
    };
    // Run to its end, or stopped while it waits inside the awaited routine: both frames come back.
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "ended");
        // Two waits end within the three frames stepped below, while a hundred outlast them, so in
        // the second pass the routine is still waiting when it is stopped.
        const RoutineId id = host->StartRoutine(Local::Outer(stop ? 100 : 2));
        // Read after the start, when this routine has already taken its two frames. If the count
        // is k here, it is k + 2 once both are returned, and k again when the next routine takes
        // them.
        const std::size_t kept = routine_frames::KeptFrames();
        Step();
        if (stop)
            host->StopRoutine(id);
        else
            Step(2);
        EXPECT_FALSE(host->IsRoutineRunning(id));
        EXPECT_EQ(routine_frames::KeptFrames(), kept + 2);
        // The next routine of the same shape takes them again instead of the heap's.
        const RoutineId next = host->StartRoutine(Local::Outer(100));
        EXPECT_EQ(routine_frames::KeptFrames(), kept);
        // Returns the two frames, so nothing is left running on the host when the second pass
        // begins.
        host->StopRoutine(next);
    }
}

} // namespace
} // namespace vk
