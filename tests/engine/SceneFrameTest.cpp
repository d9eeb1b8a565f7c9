/*
 * Steps a scene through whole frames and compares which callbacks ran, and in what order, with an
 * exact list. Test components and a test system append one line per callback to a journal owned by
 * the fixture and reached through a global pointer. Many tests build objects, empty the journal
 * and then step, so that only the frame under study is compared. Others check the fixed-step
 * clock, components added in mid-frame, and destruction that is delayed, immediate, repeated or
 * started inside a callback.
 */
#include "support/TestWorld.h"

#include "engine/core/Component.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vk {
namespace {

// Set between SetUp and TearDown and null otherwise. Note drops the line when it is null, so a
// callback that runs while the world is torn down writes nowhere.
std::vector<std::string>* gJournal = nullptr;
void Note(std::string line)
{
    if (gJournal)
        gJournal->push_back(std::move(line));
}

// Where a callback has a hook, its line is written first, so whatever the hook sets off appears
// after it: B.Update, then A.OnDestroy if B destroys A.
class Actor : public Component {
public:
    explicit Actor(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void(Actor&)> onUpdate, onAwake, onDestroy;
    int updates = 0, destroys = 0;

    void Awake() override
    {
        Note(name + ".Awake");
        if (onAwake)
            onAwake(*this);
    }
    void Start() override { Note(name + ".Start"); }
    void FixedUpdate() override { Note(name + ".FixedUpdate"); }
    void Update() override
    {
        ++updates;
        Note(name + ".Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void LateUpdate() override { Note(name + ".LateUpdate"); }
    void OnDestroy() override
    {
        ++destroys;
        Note(name + ".OnDestroy");
        if (onDestroy)
            onDestroy(*this);
    }
    void OnMessage(std::string_view message, std::string_view argument) override
    {
        Note(name + ".OnMessage(" + std::string(message) + "," + std::string(argument) + ")");
    }
};

// Stands for the engine's own systems (physics, rendering) in the frame.
class JournalSystem : public SceneSystem {
public:
    void BeginFrame(Scene&) override { Note("BeginFrame"); }
    void FixedStep(Scene&, float) override { Note("PhysicsStep"); }
    void Render(Scene&) override { Note("Render"); }
    void EndFrame(Scene&) override { Note("EndFrame"); }
};

// The line is taken by value because the coroutine is still suspended when the call returns. A
// reference to the caller's temporary string would dangle by the time Note runs.
Routine NoteAfter(WaitAwaiter wait, std::string line)
{
    co_await wait;
    Note(line);
}

class SceneFrameTest : public ::testing::Test {
protected:
    void SetUp() override { gJournal = &journal; }
    void TearDown() override { gJournal = nullptr; }
    Actor* Make(const std::string& name) { return world.scene().CreateObject(name)->AddComponent<Actor>(name); }
    // The journal without FixedUpdate lines, whose count depends on the frame delta.
    std::vector<std::string> PerFrame() const
    {
        std::vector<std::string> out;
        for (const std::string& line : journal)
            if (line.find(".FixedUpdate") == std::string::npos)
                out.push_back(line);
        return out;
    }

    // Declared before world and so destroyed after it: the journal outlives the objects that write
    // to it.
    std::vector<std::string> journal;
    test::TestWorld world;
};

TEST_F(SceneFrameTest, OneFrameRunsEveryPhaseInOrder)
{
    JournalSystem system;
    world.scene().AddSystem(&system);
    Actor* a = Make("A");
    Actor* b = Make("B");
    Actor* doomed = Make("Doomed");
    world.Step(1, 0.02f); // starts everyone
    journal.clear();

    world.input().QueueKey(Key::VolumeUp, true);
    // Posting only queues the message. It is delivered inside the next Step, after BeginFrame and
    // before the first FixedUpdate.
    world.scene().PostMessage("B", "OnVolumeKey", "up");
    // Each routine resumes at its own point of the same frame: after the physics step, between
    // Update and LateUpdate, and after Render.
    a->StartRoutine(NoteAfter(WaitForFixedUpdate(), "routine.FixedUpdate"));
    a->StartRoutine(NoteAfter(NextFrame(), "routine.NextFrame"));
    a->StartRoutine(NoteAfter(WaitForEndOfFrame(), "routine.EndOfFrame"));
    // Destroy only marks the object. Doomed still gets FixedUpdate, Update and LateUpdate in this
    // frame, and its OnDestroy comes just before EndFrame.
    world.scene().Destroy(doomed->gameObject());
    b->onUpdate = [&](Actor&) {
        if (world.input().GetKeyDown(Key::VolumeUp))
            Note("input seen in Update");
    };
    world.Step(1, 0.02f);
    // The system is a local while the world belongs to the fixture, so it is detached before the
    // scene is left pointing at a dead object.
    world.scene().RemoveSystem(&system);

    EXPECT_EQ(journal, (std::vector<std::string>{
                           "BeginFrame", "B.OnMessage(OnVolumeKey,up)", "A.FixedUpdate", "B.FixedUpdate",
                           "Doomed.FixedUpdate", "PhysicsStep", "routine.FixedUpdate", "A.Update", "B.Update",
                           "input seen in Update", "Doomed.Update", "routine.NextFrame", "A.LateUpdate", "B.LateUpdate",
                           "Doomed.LateUpdate", "Render", "routine.EndOfFrame", "Doomed.OnDestroy", "EndFrame"}));
}

TEST_F(SceneFrameTest, SystemsAreFoundByTypeThroughTheirScene)
{
    // The engine attaches its own: a component finds the input it reads through its scene.
    EXPECT_EQ(world.scene().FindSystem<Input>(), &world.input());
    EXPECT_EQ(world.scene().FindSystem<JournalSystem>(), nullptr);

    // With two systems of one type attached, the newer hides the older without replacing it:
    // removing the newer brings the older back.
    JournalSystem first, second;
    world.scene().AddSystem(&first);
    world.scene().AddSystem(&second);
    EXPECT_EQ(world.scene().FindSystem<JournalSystem>(), &second) << "the latest attached wins";
    world.scene().RemoveSystem(&second);
    EXPECT_EQ(world.scene().FindSystem<JournalSystem>(), &first);
    world.scene().RemoveSystem(&first);
    EXPECT_EQ(world.scene().FindSystem<JournalSystem>(), nullptr);

    // Another engine's scene keeps its own.
    test::TestWorld other;
    EXPECT_EQ(world.scene().FindSystem<Input>(), &world.input());
    EXPECT_EQ(other.scene().FindSystem<Input>(), &other.input());
}

TEST_F(SceneFrameTest, MessagesArriveAfterInputAndOnlyForActiveObjects)
{
    Actor* a = Make("A");
    Make("Hidden")->gameObject()->SetActive(false);
    struct Listener : Component {
        int heard = 0;
        bool keyDownWhenHeard = false;
        void OnMessage(std::string_view, std::string_view) override
        {
            ++heard;
            keyDownWhenHeard = Engine::Current()->input().GetKeyDown(Key::VolumeDown);
            // A handler that posts again is heard in the next frame, so it cannot hold this one forever.
            scene().PostMessage(gameObject()->name(), "again");
        }
    };
    auto* listener = a->gameObject()->AddComponent<Listener>();
    world.input().QueueKey(Key::VolumeDown, true);
    world.scene().PostMessage("A", "OnVolumeKey", "down");
    world.scene().PostMessage("Hidden", "OnVolumeKey", "down");
    world.scene().PostMessage("Nobody", "OnVolumeKey", "down");
    world.Step();
    // Checked before the further steps, because each later message overwrites keyDownWhenHeard.
    EXPECT_EQ(listener->heard, 1);
    EXPECT_TRUE(listener->keyDownWhenHeard) << "input is polled before messages are delivered";
    world.Step(3);
    // Each message heard posts one for the next frame, so one from the first step and three from
    // Step(3) make 4.
    EXPECT_EQ(listener->heard, 4);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Hidden.OnMessage(OnVolumeKey,down)"), 0);
}

TEST_F(SceneFrameTest, FixedStepsFollowScaledGameTime)
{
    struct Case {
        float dt, timeScale;
        int steps;
    } cases[] = {
        {0.02f, 1, 1}, {0.01f, 1, 0},  {0.05f, 1, 2},  {0.1f, 1, 5},     {0.2f, 1, 10},
        {1.0f, 1, 16}, // game time per frame is capped at maximumDeltaTime (1/3 s)
        {0.02f, 0, 0}, {0.02f, 2, 2},  {0.04f, 0.5f, 1},
    };
    for (const Case& c : cases) {
        // A fresh world starts the count at zero, with no leftover time from the case before.
        test::TestWorld w;
        w.scene().time().timeScale = c.timeScale;
        w.Step(1, c.dt);
        EXPECT_EQ(w.scene().time().fixedStepCount, static_cast<std::uint64_t>(c.steps))
            << "dt " << c.dt << " scale " << c.timeScale;
    }
    // Over a second of 60 Hz frames the fixed clock keeps up with game time.
    test::TestWorld w;
    // A frame of 1/60 is shorter than the fixed step, so a clock that dropped the remainder would
    // never step at all. Sixty frames make one second, and 1 / 0.02 = 50 steps come out only if
    // leftover time is carried over.
    w.Step(60, 1.0f / 60.0f);
    EXPECT_EQ(w.scene().time().fixedStepCount, 50u);
    EXPECT_NEAR(w.scene().time().fixedTime, w.scene().time().time, 0.02);
}

TEST_F(SceneFrameTest, FrameClockIgnoresBadDeltas)
{
    world.Step(1, 0.1f);
    // Each of the three bad deltas still counts as a frame, so frameCount is 1 + 3 = 4. None of
    // them moves a clock: both times stay at 0.1 and the fixed steps at 0.1 / 0.02 = 5.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f})
        world.engine().Frame(bad);
    const Time& t = world.scene().time();
    EXPECT_NEAR(t.time, 0.1, 1e-6);
    EXPECT_NEAR(t.realtimeSinceStartup, 0.1, 1e-6);
    EXPECT_EQ(t.frameCount, 4u);
    EXPECT_EQ(t.fixedStepCount, 5u);
}

TEST_F(SceneFrameTest, UpdatesRunInCreationOrderWithStartFirst)
{
    // Components of one object are not grouped: the order is the order they were added.
    SceneObject* first = world.scene().CreateObject("First");
    SceneObject* second = world.scene().CreateObject("Second");
    // X and Z sit on Second, Y on First. Grouping by object would give Y, X, Z or X, Z, Y, so only
    // the order of adding explains X, Y, Z.
    second->AddComponent<Actor>("X");
    first->AddComponent<Actor>("Y");
    second->AddComponent<Actor>("Z");
    journal.clear();
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"X.Start", "Y.Start", "Z.Start", "X.Update", "Y.Update", "Z.Update",
                                                 "X.LateUpdate", "Y.LateUpdate", "Z.LateUpdate"}));
}

TEST_F(SceneFrameTest, ComponentAddedDuringUpdateStartsNextFrame)
{
    Actor* a = Make("A");
    Actor* added = nullptr;
    a->onUpdate = [&](Actor& self) {
        // Update runs again in the second step. Without this check another component would be
        // added there and the second list would gain a New.Awake.
        if (!added)
            added = self.gameObject()->AddComponent<Actor>("New");
    };
    world.Step();
    // Awake runs at once, inside A's Update, but the newcomer gets no LateUpdate in that frame.
    // Its Start waits for the next one.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "A.Start", "A.Update", "New.Awake", "A.LateUpdate"}));
    journal.clear();
    world.Step();
    EXPECT_EQ(PerFrame(), (std::vector<std::string>{"New.Start", "A.Update", "New.Update", "A.LateUpdate", "New.LateUpdate"}));
}

TEST_F(SceneFrameTest, DestroyImmediateDuringUpdate)
{
    Actor* a = Make("A");
    Actor* b = Make("B");
    Actor* c = Make("C");
    world.Step();
    Ref<Actor> ra = a, rc = c;
    // B removes one that has already had its Update (A) and one that has not yet (C).
    b->onUpdate = [&](Actor& self) {
        // The first call takes a component, the second a whole object. The hook fires again in the
        // last step, when both refs are empty and both calls get null. rc is tested first because
        // it is dereferenced here.
        self.scene().DestroyImmediate(ra.Get());
        self.scene().DestroyImmediate(rc ? rc->gameObject() : nullptr);
    };
    journal.clear();
    world.Step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    // OnDestroy runs inside B's Update, not at the end of the frame. C is gone before its turn, so
    // it has no Update line.
    EXPECT_EQ(PerFrame(), (std::vector<std::string>{"A.Update", "B.Update", "A.OnDestroy", "C.OnDestroy", "B.LateUpdate"}));
    journal.clear();
    world.Step();
    EXPECT_EQ(PerFrame(), (std::vector<std::string>{"B.Update", "B.LateUpdate"}));
}

TEST_F(SceneFrameTest, TimedDestroyUsesGameTime)
{
    Actor* a = Make("A");
    Ref<Actor> ref = a;
    world.scene().Destroy(a->gameObject(), 0.1);
    world.scene().time().timeScale = 0;
    world.Step(30);
    EXPECT_TRUE(ref) << "paused game time holds a timed destroy";
    world.scene().time().timeScale = 1;
    // Five frames of 0.02 only bring game time to the edge of the 0.1 delay. Two more take it to
    // 0.14, well past it.
    world.Step(5, 0.02f);
    EXPECT_TRUE(ref);
    world.Step(2, 0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(SceneFrameTest, DestroyOrdersThatOverlapAreSafe)
{
    // Each case marks something for the end of the frame and then destroys it (or what holds it) at once.
    struct Case {
        const char* what;
        std::function<void(Scene&, SceneObject* parent, SceneObject* child, Actor* childActor)> act;
    } cases[] = {
        {"component marked, its object destroyed now",
         [](Scene& s, SceneObject*, SceneObject* child, Actor* actor) { s.Destroy(actor); s.DestroyImmediate(child); }},
        {"child marked, parent destroyed now",
         [](Scene& s, SceneObject* parent, SceneObject* child, Actor*) { s.Destroy(child); s.DestroyImmediate(parent); }},
        {"child marked with a delay, parent destroyed now",
         [](Scene& s, SceneObject* parent, SceneObject* child, Actor*) { s.Destroy(child, 0.01); s.DestroyImmediate(parent); }},
        {"parent and child marked",
         [](Scene& s, SceneObject* parent, SceneObject* child, Actor*) { s.Destroy(child); s.Destroy(parent); }},
        {"marked twice", [](Scene& s, SceneObject*, SceneObject* child, Actor*) { s.Destroy(child); s.Destroy(child); }},
    };
    for (const Case& c : cases) {
        test::TestWorld w;
        SceneObject* parent = w.scene().CreateObject("P");
        SceneObject* child = w.scene().CreateObject("C", &parent->transform());
        Actor* actor = child->AddComponent<Actor>("C");
        c.act(w.scene(), parent, child, actor);
        w.Step(3);
        EXPECT_EQ(w.scene().FindObjectOfType<Actor>(true), nullptr) << c.what;
        // Exactly one line means that OnDestroy was neither skipped nor run twice.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "C.OnDestroy"), 1) << c.what;
        // The journal belongs to the fixture, not to w. Left alone, it would add this case's
        // OnDestroy to the next case's count.
        journal.clear();
    }
}

TEST_F(SceneFrameTest, DestroyCallbacksMayDestroyAgain)
{
    // OnDestroy that destroys its own object (already going) or its component must not run twice.
    Actor* a = Make("A");
    Actor* second = a->gameObject()->AddComponent<Actor>("A2");
    a->onDestroy = [](Actor& self) { self.scene().DestroyImmediate(self.gameObject()); };
    second->onDestroy = [](Actor& self) { self.scene().DestroyImmediate(&self); };
    // Taken beforehand, because a must not be used after the call below and only the ref can tell
    // that the object is gone.
    Ref<SceneObject> ro = a->gameObject();
    world.scene().DestroyImmediate(a->gameObject());
    EXPECT_FALSE(ro);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A2.OnDestroy"), 1);
    EXPECT_EQ(world.scene().ObjectCount(), 0u);
}

TEST_F(SceneFrameTest, AwakeMayDestroyItsOwnComponent)
{
    SceneObject* o = world.scene().CreateObject("O");
    struct SelfDestructing : Component {
        void Awake() override { scene().DestroyImmediate(this); }
        void OnEnable() override { Note("never enabled"); }
    };
    // The returned pointer is not kept, since Awake runs inside AddComponent and has already
    // destroyed the component.
    o->AddComponent<SelfDestructing>();
    world.Step();
    EXPECT_TRUE(o->components().empty());
    // This Awake writes no line of its own, so an empty journal shows that OnEnable did not
    // follow.
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace vk
