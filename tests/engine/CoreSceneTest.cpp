/*
 * Checks component life-cycle order, deferred and immediate destruction, lookups, transform
 * placement and event dispatch. The life-cycle tests attach a Recorder, whose callbacks append
 * their names to a list that the fixture publishes through a global pointer, and compare that list
 * after scene calls and world steps. The hierarchy tests edit transforms and have ExpectFresh
 * compare the world values they report with values rebuilt from the local ones by ChainMatrix. The
 * event test stands alone and needs no world.
 */
#include "support/TestWorld.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vk {
namespace {

// Points at the list of the running fixture and owns nothing. It is null outside SetUp and
// TearDown, and Recorder then records nothing.
std::vector<std::string>* gCalls = nullptr;

// Logs each callback as name.Callback, for example "a.Awake", so one list shows both the order of
// calls and which component received them.
class Recorder : public Component {
public:
    explicit Recorder(std::string n = "r") : name(std::move(n)) {}
    std::string name;
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
    void Say(const char* what) { if (gCalls) gCalls->push_back(name + "." + what); }
};

class CoreSceneTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls = &calls; }
    // Members are destroyed in reverse order, so calls dies before world. Clearing the pointer
    // first keeps a callback made while the world is torn down from writing to a dead vector.
    void TearDown() override { gCalls = nullptr; }
    test::TestWorld world;
    std::vector<std::string> calls;
};

TEST_F(CoreSceneTest, LifecycleRunsInOrder)
{
    SceneObject* o = world.scene().CreateObject("A");
    o->AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent, with no step in between; Start waits for the
    // first step.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    calls.clear();
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    calls.clear();
    o->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable"}));
    calls.clear();
    world.Step();
    EXPECT_TRUE(calls.empty());
    world.scene().Destroy(o);
    // The object is inactive by now, so only a lookup that includes inactive objects can show that
    // it still exists.
    EXPECT_NE(world.scene().FindObjectOfType<Recorder>(true), nullptr) << "destroy is deferred";
    world.Step();
    // OnDisable already ran at SetActive(false) and is not repeated on destruction.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDestroy"}));
    EXPECT_EQ(world.scene().FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(CoreSceneTest, AwakeWaitsForActivation)
{
    SceneObject* o = world.scene().CreateObject("A");
    o->SetActive(false);
    // The object is already inactive when the component is added, so even Awake is held back until
    // SetActive(true).
    o->AddComponent<Recorder>("a");
    EXPECT_TRUE(calls.empty());
    o->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(CoreSceneTest, RefReadsAbsentAfterDestroy)
{
    SceneObject* o = world.scene().CreateObject("A");
    Ref<Recorder> r = o->AddComponent<Recorder>();
    Ref<SceneObject> ro = o;
    world.scene().Destroy(o);
    // Destroy only marks the object, so both references stay valid until the next step removes it
    // and they read as null.
    EXPECT_TRUE(r);
    world.Step();
    EXPECT_FALSE(r);
    EXPECT_FALSE(ro);
    EXPECT_EQ(r.Get(), nullptr);
}

TEST_F(CoreSceneTest, TimedDestroy)
{
    SceneObject* o = world.scene().CreateObject("A");
    Ref<SceneObject> ro = o;
    world.scene().Destroy(o, 0.5);
    // 0.4 s is short of the 0.5 s delay and the next 0.2 s brings the total to 0.6 s, so neither
    // check depends on the exact frame that crosses it.
    world.StepSeconds(0.4);
    EXPECT_TRUE(ro);
    world.StepSeconds(0.2);
    EXPECT_FALSE(ro);
}

TEST_F(CoreSceneTest, DestroyingParentDestroysChildren)
{
    SceneObject* p = world.scene().CreateObject("P");
    SceneObject* c = world.scene().CreateObject("C", &p->transform());
    Ref<SceneObject> rc = c;
    world.scene().DestroyImmediate(p);
    EXPECT_FALSE(rc);
    // No step has run, so the count of zero shows that DestroyImmediate took the child together
    // with its parent.
    EXPECT_EQ(world.scene().ObjectCount(), 0u);
}

TEST_F(CoreSceneTest, FindByNamePathAndType)
{
    SceneObject* a = world.scene().CreateObject("A");
    SceneObject* b = world.scene().CreateObject("B", &a->transform());
    SceneObject* c = world.scene().CreateObject("C", &b->transform());
    c->AddComponent<Recorder>();
    EXPECT_EQ(world.scene().Find("C"), c);
    EXPECT_EQ(world.scene().Find("A/B/C"), c);
    // A path given to a transform starts below it, so "A" is not part of it, unlike the scene path
    // above.
    EXPECT_EQ(a->transform().Find("B/C"), &c->transform());
    EXPECT_EQ(a->transform().Find("B/X"), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), c->GetComponent<Recorder>());
    // The search upwards begins at the object itself, so it finds the component on C.
    EXPECT_EQ(c->GetComponentInParent<Recorder>(), c->GetComponent<Recorder>());
    // C itself is left alone; it counts as inactive only because its parent B is.
    b->SetActive(false);
    EXPECT_EQ(world.scene().Find("C"), nullptr) << "find by name sees active objects only";
    EXPECT_EQ(world.scene().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(world.scene().FindObjectOfType<Recorder>(true), nullptr);
    EXPECT_EQ(a->transform().Find("B/C"), &c->transform()) << "path below a node includes inactive";
}

TEST_F(CoreSceneTest, ReparentKeepsOrDropsWorldPlacement)
{
    SceneObject* p = world.scene().CreateObject("P");
    p->transform().SetPosition({1, 2, 3});
    p->transform().SetRotation(math::Euler(0, 90, 0));
    p->transform().SetLocalScale({2, 2, 2});
    SceneObject* c = world.scene().CreateObject("C");
    c->transform().SetPosition({1, 2, 5});
    // Keeping the world placement rewrites the local values. C lies 2 along world z from P;
    // undoing the 90 degree turn gives -2 on x, and the parent's scale of 2 makes it -1. The local
    // scale becomes 1 / 2 = 0.5 for the same reason.
    c->transform().SetParent(&p->transform(), true);
    const Vec3 pos = c->transform().position();
    EXPECT_NEAR(pos.x, 1, 1e-5);
    EXPECT_NEAR(pos.z, 5, 1e-5);
    EXPECT_NEAR(c->transform().localPosition().x, -1, 1e-5); // +z of the world is -x of a parent turned 90 deg
    EXPECT_NEAR(c->transform().localScale().x, 0.5f, 1e-5);

    SceneObject* d = world.scene().CreateObject("D");
    d->transform().SetLocalPosition({1, 0, 0});
    // Keeping the local values moves D in the world: (1, 0, 0) is scaled to 2, turned to (0, 0,
    // -2) and added to (1, 2, 3), which gives (1, 2, 1).
    d->transform().SetParent(&p->transform(), false);
    const Vec3 dp = d->transform().position();
    EXPECT_NEAR(dp.x, 1, 1e-5);
    EXPECT_NEAR(dp.z, 3 - 2, 1e-5);
    EXPECT_EQ(p->transform().childCount(), 2);
    // A new child goes to the end, so D follows C until SetSiblingIndex moves it to the front.
    EXPECT_EQ(d->transform().GetSiblingIndex(), 1);
    d->transform().SetSiblingIndex(0);
    EXPECT_EQ(p->transform().GetChild(0), &d->transform());
}

// The world placement from the local values alone, walking up the chain: what a cached world matrix
// must always agree with.
Mat4 ChainMatrix(const Transform& t)
{
    // Matrices apply from right to left: a point is scaled, then turned, then moved. Another order
    // would give a different placement.
    const Mat4 local = glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                       glm::scale(Mat4(1), t.localScale());
    // The parent's matrix goes on the left, and the recursion ends at a transform without a
    // parent.
    return t.parent() ? ChainMatrix(*t.parent()) * local : local;
}

// Compares matrix, position, a transformed point and rotation one by one, since each is read
// through its own accessor. A failed ASSERT leaves only this function, so the caller still checks
// the other transforms.
void ExpectFresh(const Transform& t, const std::string& when)
{
    const Mat4 expected = ChainMatrix(t);
    const Mat4 cached = t.localToWorldMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            ASSERT_NEAR(cached[c][r], expected[c][r], 1e-4f) << t.gameObject().name() << " after " << when;
    const Vec3 p = t.position();
    // GLM stores matrices by column, so expected[3] holds the translation.
    EXPECT_NEAR(glm::length(p - Vec3(expected[3])), 0, 1e-4f) << t.gameObject().name() << " after " << when;
    // Three different components, none of them zero, make a mixed-up or wrongly scaled axis show
    // in the result.
    const Vec3 probe{0.3f, -0.2f, 0.7f};
    EXPECT_NEAR(glm::length(t.TransformPoint(probe) - Vec3(expected * Vec4(probe, 1))), 0, 1e-4f)
        << t.gameObject().name() << " after " << when;
    // The rotation is the product of the local rotations (under an uneven scale it is not the matrix's).
    Quat rotation = t.localRotation();
    // Walks up to the root and puts each parent's rotation on the left, the same order as in
    // ChainMatrix.
    for (const Transform* up = t.parent(); up; up = up->parent())
        rotation = up->localRotation() * rotation;
    // q and -q are the same rotation, so the dot product may be 1 or -1; the absolute value
    // accepts both.
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), rotation)), 1, 1e-5f) << t.gameObject().name() << " after " << when;
}

// Every edit below is made after all world placements were read (and cached): each must reach the
// edited object and everything below it, and nothing else needs to change.
TEST_F(CoreSceneTest, WorldPlacementFollowsEveryEditOfTheHierarchy)
{
    Scene& scene = world.scene();
    SceneObject* a = scene.CreateObject("A");
    SceneObject* b = scene.CreateObject("B", &a->transform());
    SceneObject* c = scene.CreateObject("C", &b->transform());
    SceneObject* d = scene.CreateObject("D", &c->transform());
    SceneObject* e = scene.CreateObject("E", &a->transform());
    SceneObject* f = scene.CreateObject("F");
    const std::vector<Transform*> all{&a->transform(), &b->transform(), &c->transform(),
                                      &d->transform(), &e->transform(), &f->transform()};
    b->transform().SetLocalPosition({0, 1, 0});
    c->transform().SetLocalPosition({0.5f, 0, 2});
    d->transform().SetLocalPosition({0, 0, 1});
    e->transform().SetLocalPosition({-1, 0, 0});
    f->transform().SetLocalPosition({3, 0, 0});

    struct Edit {
        const char* name;
        std::function<void()> apply;
    };
    // The edits build on each other and must stay in this order. "moving the new parent", for
    // example, tests C only because the edit before it put C under E, and "moving the old parent"
    // shows that B no longer carries it.
    const Edit edits[] = {
        {"moving the root", [&] { a->transform().SetPosition({1, 2, 3}); }},
        {"turning the root", [&] { a->transform().Rotate({0, 30, 0}); }},
        {"scaling a middle node unevenly", [&] { b->transform().SetLocalScale({2, 1, 0.5f}); }},
        {"turning a middle node", [&] { b->transform().SetLocalEulerAngles({10, 20, 30}); }},
        {"placing a leaf in the world", [&] { d->transform().SetPositionAndRotation({0, 0, 9}, math::Euler(0, 45, 0)); }},
        {"moving a sibling", [&] { e->transform().Translate({0, 0, 1}, true); }},
        {"reorder among siblings", [&] { b->transform().SetSiblingIndex(1); }},
        {"reparenting, keeping the world placement", [&] { c->transform().SetParent(&e->transform(), true); }},
        {"moving the new parent", [&] { e->transform().SetLocalPosition({-2, 1, 0}); }},
        {"moving the old parent", [&] { b->transform().SetLocalPosition({0, 5, 0}); }},
        {"reparenting, keeping the local values", [&] { c->transform().SetParent(&f->transform(), false); }},
        {"moving the other root", [&] { f->transform().SetLocalRotation(math::Euler(0, -90, 0)); }},
        {"detaching to the root", [&] { c->transform().SetParent(nullptr, true); }},
        {"looking at a point", [&] { c->transform().LookAt({5, 5, 5}); }},
    };
    for (const Transform* t : all)
        ExpectFresh(*t, "creation");
    for (const Edit& edit : edits) {
        edit.apply();
        // All six transforms are checked after each edit, so one that should have stayed put is
        // covered as well as those that moved.
        for (const Transform* t : all)
            ExpectFresh(*t, edit.name);
    }
}

TEST_F(CoreSceneTest, ADeepChainFollowsItsRoot)
{
    Scene& scene = world.scene();
    SceneObject* root = scene.CreateObject("Root");
    Transform* leaf = &root->transform();
    for (int i = 0; i < 200; ++i) {
        leaf = &scene.CreateObject("Link", leaf)->transform();
        leaf->SetLocalPosition({0, 0, 0.01f});
    }
    // Reads the leaf before the root moves, so the check after the move can catch a placement kept
    // from here.
    ExpectFresh(*leaf, "building");
    root->transform().SetPosition({0, 3, 0});
    root->transform().SetRotation(math::Euler(0, 90, 0));
    ExpectFresh(*leaf, "moving the root");
    // 200 links of 0.01 put the leaf 2 along z, and turning the root by 90 degrees about y swings
    // that onto x.
    EXPECT_NEAR(leaf->position().x, 2, 1e-3f);
    EXPECT_NEAR(leaf->position().y, 3, 1e-4f);
}

TEST(EventTest, HandlersRunInOrderAndMayDetachDuringDispatch)
{
    Event<int> e;
    std::vector<int> seen;
    // Captured by reference, so the first handler sees the handle assigned after it was added, not
    // this 0.
    EventHandle second = 0;
    e.Add([&](int v) { seen.push_back(v); e.Remove(second); });
    second = e.Add([&](int v) { seen.push_back(v * 10); });
    e.Add([&](int v) { seen.push_back(v * 100); });
    e.Invoke(1);
    e.Invoke(2);
    // In Invoke(1) the first handler removes the second before its turn, so 10 never appears,
    // while the third still runs and adds 100. Invoke(2) removes the same handle again, which
    // changes nothing.
    EXPECT_EQ(seen, (std::vector<int>{1, 100, 2, 200}));
    EXPECT_EQ(e.Count(), 2u);
}

} // namespace
} // namespace vk
