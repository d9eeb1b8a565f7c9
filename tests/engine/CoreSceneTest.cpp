#include "support/TestWorld.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vk {
namespace {

std::vector<std::string>* gCalls = nullptr;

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
    void TearDown() override { gCalls = nullptr; }
    test::TestWorld world;
    std::vector<std::string> calls;
};

TEST_F(CoreSceneTest, LifecycleRunsInOrder)
{
    SceneObject* o = world.scene().CreateObject("A");
    o->AddComponent<Recorder>("a");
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
    EXPECT_NE(world.scene().FindObjectOfType<Recorder>(true), nullptr) << "destroy is deferred";
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDestroy"}));
    EXPECT_EQ(world.scene().FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(CoreSceneTest, AwakeWaitsForActivation)
{
    SceneObject* o = world.scene().CreateObject("A");
    o->SetActive(false);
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
    EXPECT_EQ(a->transform().Find("B/C"), &c->transform());
    EXPECT_EQ(a->transform().Find("B/X"), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), c->GetComponent<Recorder>());
    EXPECT_EQ(c->GetComponentInParent<Recorder>(), c->GetComponent<Recorder>());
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
    c->transform().SetParent(&p->transform(), true);
    const Vec3 pos = c->transform().position();
    EXPECT_NEAR(pos.x, 1, 1e-5);
    EXPECT_NEAR(pos.z, 5, 1e-5);
    EXPECT_NEAR(c->transform().localPosition().x, -1, 1e-5); // +z of the world is -x of a parent turned 90 deg
    EXPECT_NEAR(c->transform().localScale().x, 0.5f, 1e-5);

    SceneObject* d = world.scene().CreateObject("D");
    d->transform().SetLocalPosition({1, 0, 0});
    d->transform().SetParent(&p->transform(), false);
    const Vec3 dp = d->transform().position();
    EXPECT_NEAR(dp.x, 1, 1e-5);
    EXPECT_NEAR(dp.z, 3 - 2, 1e-5);
    EXPECT_EQ(p->transform().childCount(), 2);
    EXPECT_EQ(d->transform().GetSiblingIndex(), 1);
    d->transform().SetSiblingIndex(0);
    EXPECT_EQ(p->transform().GetChild(0), &d->transform());
}

TEST(EventTest, HandlersRunInOrderAndMayDetachDuringDispatch)
{
    Event<int> e;
    std::vector<int> seen;
    EventHandle second = 0;
    e.Add([&](int v) { seen.push_back(v); e.Remove(second); });
    second = e.Add([&](int v) { seen.push_back(v * 10); });
    e.Add([&](int v) { seen.push_back(v * 100); });
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 100, 2, 200}));
    EXPECT_EQ(e.Count(), 2u);
}

} // namespace
} // namespace vk
