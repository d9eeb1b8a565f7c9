// Lookups by component type answer from what the scene remembers per type and per class; these
// tests change the scene between lookups of the same type to catch an answer that went stale.
#include "support/TestWorld.h"

#include "engine/core/Component.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace vk {
namespace {

// The tag tells instances apart in the results, so a test can check which components were found
// and in what order, not just how many.
class Tagged : public Component {
public:
    explicit Tagged(std::string t = {}) : tag(std::move(t)) {}
    std::string tag;
    bool WantsUpdate() const override { return false; }
};
class Special : public Tagged {
public:
    using Tagged::Tagged;
};
// Shares only Component with Tagged, so a lookup of Tagged on the same object has to pass over it.
class Other : public Component {
public:
    bool WantsUpdate() const override { return false; }
};
// An interface beside Component that a component also implements.
class Scorable {
public:
    // Scorable does not derive from Component, so a Component pointer cannot be turned into a
    // Scorable pointer by a static_cast.
    virtual ~Scorable() = default;
    virtual int Score() const = 0;
};
// Has two polymorphic bases, so its Scorable part may lie at another address than its Component
// part. A lookup must return the adjusted pointer.
class ScoredTag : public Tagged, public Scorable {
public:
    using Tagged::Tagged;
    int Score() const override { return 7; }
};

// Runs a callback in Update, to change the scene in the middle of a frame.
class Hook : public Component {
public:
    std::function<void()> onUpdate;
    void Update() override
    {
        // Calling an empty std::function throws, so a Hook without a callback does nothing.
        if (onUpdate)
            onUpdate();
    }
};

// T must have a tag member. The order of FindObjectsOfType is kept, since the tests compare whole
// lists.
template <typename T> std::vector<std::string> Tags(const Scene& scene, bool includeInactive = false)
{
    std::vector<std::string> out;
    for (T* t : scene.FindObjectsOfType<T>(includeInactive))
        out.push_back(t->tag);
    return out;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own world and sees
// no tags from another.
class ComponentLookupTest : public ::testing::Test {
protected:
    Scene& scene() { return world.scene(); }
    Tagged* Add(const std::string& tag, SceneObject* on = nullptr)
    {
        // Without a target the tag also names the new object, which is what lets tests call
        // Find("c") later. With a target the object keeps its own name.
        return (on ? on : scene().CreateObject(tag))->AddComponent<Tagged>(tag);
    }
    test::TestWorld world;
};

using Strings = std::vector<std::string>;

TEST_F(ComponentLookupTest, TypeListsFollowAddsAndDestroysInCreationOrder)
{
    Add("a");
    SceneObject* b = scene().CreateObject("b");
    b->AddComponent<Special>("b");
    Add("c");
    EXPECT_EQ(Tags<Tagged>(scene()), (Strings{"a", "b", "c"})) << "a base class finds its subclasses";
    EXPECT_EQ(Tags<Special>(scene()), (Strings{"b"}));

    Add("d");
    // b2 sits on an object older than d, yet is expected after d: the order follows when
    // components were added, not when their objects were created.
    b->AddComponent<Special>("b2");
    EXPECT_EQ(Tags<Tagged>(scene()), (Strings{"a", "b", "c", "d", "b2"}));
    EXPECT_EQ(Tags<Special>(scene()), (Strings{"b", "b2"}));

    // Only the component is destroyed here, and no step runs before the next lookup, so the marked
    // component must already be left out.
    scene().Destroy(scene().Find("c")->GetComponent<Tagged>());
    EXPECT_EQ(Tags<Tagged>(scene()), (Strings{"a", "b", "d", "b2"})) << "marked for destruction reads as gone";
    scene().Destroy(scene().Find("d"));
    world.Step();
    EXPECT_EQ(Tags<Tagged>(scene()), (Strings{"a", "b", "b2"}));
    // GetComponent returns the first Special on b, so b goes and b2 stays on the same object.
    scene().DestroyImmediate(b->GetComponent<Special>());
    EXPECT_EQ(Tags<Tagged>(scene()), (Strings{"a", "b2"}));
    EXPECT_EQ(Tags<Special>(scene()), (Strings{"b2"}));
    scene().DestroyImmediate(b);
    EXPECT_EQ(Tags<Special>(scene()), Strings{});
    // Adding after the removals shows that the Tagged list still grows once entries have left it.
    Add("e");
    EXPECT_EQ(Tags<Tagged>(scene()), (Strings{"a", "e"}));
}

TEST_F(ComponentLookupTest, DestroyingAParentDropsTheComponentsBelowIt)
{
    SceneObject* root = scene().CreateObject("root");
    SceneObject* child = scene().CreateObject("child", &root->transform());
    Add("root", root);
    Add("child", child);
    Add("grandchild", scene().CreateObject("grandchild", &child->transform()));
    Add("beside");
    // This lookup comes before the destruction on purpose: it gives the scene an answer to
    // remember, which would be stale if the three components under root were not dropped from it.
    EXPECT_EQ(Tags<Tagged>(scene()).size(), 4u);
    scene().DestroyImmediate(root);
    EXPECT_EQ(Tags<Tagged>(scene()), Strings{"beside"});
}

TEST_F(ComponentLookupTest, ChangesDuringAFrameAreSeenInTheSameFrame)
{
    Add("old");
    Add("doomed");
    Strings seen;
    bool done = false;
    Hook* hook = scene().CreateObject("hook")->AddComponent<Hook>();
    hook->onUpdate = [&] {
        // exchange returns the old value, false on the first update and true afterwards, so the
        // edit runs once. A second run would add another "new" and look for "doomed" after it is
        // gone.
        if (std::exchange(done, true))
            return;
        // The result is thrown away; the call makes the scene answer for Tagged before the change
        // in the same frame.
        Tags<Tagged>(scene());
        Add("new");
        // Destruction is immediate, so the object is gone before the next lookup rather than only
        // marked.
        scene().DestroyImmediate(scene().Find("doomed"));
        seen = Tags<Tagged>(scene());
    };
    world.Step();
    EXPECT_EQ(seen, (Strings{"old", "new"}));
}

TEST_F(ComponentLookupTest, InactiveObjectsAreLeftOutUnlessAskedFor)
{
    SceneObject* parent = scene().CreateObject("parent");
    Add("on");
    Add("below", scene().CreateObject("below", &parent->transform()));
    SceneObject* off = scene().CreateObject("off");
    Add("off", off);
    off->SetActive(false);
    EXPECT_EQ(Tags<Tagged>(scene()), (Strings{"on", "below"}));
    EXPECT_EQ(Tags<Tagged>(scene(), true), (Strings{"on", "below", "off"}));

    // Swaps the two cases: "below" is now hidden through its parent while its own flag is
    // untouched, and "off" comes back.
    parent->SetActive(false);
    off->SetActive(true);
    EXPECT_EQ(Tags<Tagged>(scene()), (Strings{"on", "off"})) << "an inactive parent hides its children";
    EXPECT_EQ(scene().FindObjectOfType<Tagged>()->tag, "on");
    scene().Find("on")->SetActive(false);
    EXPECT_EQ(scene().FindObjectOfType<Tagged>()->tag, "off");
    // With inactive objects included, "on" is first again because it was created before "off".
    EXPECT_EQ(scene().FindObjectOfType<Tagged>(true)->tag, "on");

    // A disabled component on an active object still counts: the object's activity decides.
    scene().Find("off")->GetComponent<Tagged>()->SetEnabled(false);
    EXPECT_EQ(Tags<Tagged>(scene()), (Strings{"off"}));
}

TEST_F(ComponentLookupTest, GetComponentFollowsAddsAndDestroysOnTheObject)
{
    SceneObject* o = scene().CreateObject("o");
    // Asking before anything is added makes the object answer "none" first; that answer must not
    // survive the later AddComponent<Special>.
    EXPECT_EQ(o->GetComponent<Tagged>(), nullptr);
    Other* other = o->AddComponent<Other>();
    EXPECT_EQ(o->GetComponent<Tagged>(), nullptr);
    // Every component matches the base class, so this returns the first one added.
    EXPECT_EQ(o->GetComponent<Component>(), other);
    Special* special = o->AddComponent<Special>("s");
    EXPECT_EQ(o->GetComponent<Tagged>(), special);
    EXPECT_EQ(o->GetComponent<Special>(), special);
    EXPECT_EQ(o->GetComponent<Other>(), other);
    Tagged* plain = o->AddComponent<Tagged>("t");
    scene().Destroy(special);
    EXPECT_EQ(o->GetComponent<Tagged>(), plain) << "the next one once the first is marked for destruction";
    EXPECT_EQ(o->GetComponent<Special>(), nullptr);
    world.Step();
    EXPECT_EQ(o->GetComponent<Tagged>(), plain);
    scene().DestroyImmediate(plain);
    EXPECT_EQ(o->GetComponent<Tagged>(), nullptr);

    std::vector<Tagged*> all;
    o->AddComponent<Special>("s2");
    o->AddComponent<Tagged>("t2");
    o->GetComponents(all);
    // Other is still on the object but is no Tagged, so only the two new components count.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->tag, "s2");
    EXPECT_EQ(all[1]->tag, "t2");
}

TEST_F(ComponentLookupTest, AnInterfaceBesideComponentIsFound)
{
    SceneObject* o = scene().CreateObject("o");
    o->AddComponent<Tagged>("plain");
    ScoredTag* scored = o->AddComponent<ScoredTag>("scored");
    ASSERT_NE(o->GetComponent<Scorable>(), nullptr);
    // The static_cast shifts the pointer to the Scorable part, giving the address the lookup must
    // return.
    EXPECT_EQ(o->GetComponent<Scorable>(), static_cast<Scorable*>(scored));
    EXPECT_EQ(o->GetComponent<Scorable>()->Score(), 7);
    EXPECT_EQ(scene().FindObjectsOfType<Scorable>().size(), 1u);
    EXPECT_EQ(Tags<Tagged>(scene()), (Strings{"plain", "scored"}));
}

TEST_F(ComponentLookupTest, FirstMatchAndReusedResultVector)
{
    Add("a");
    Add("b");
    Add("c");
    const Tagged* b = scene().FindObjectOfType<Tagged>([](const Tagged& t) { return t.tag == "b"; });
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tag, "b");
    EXPECT_EQ(scene().FindObjectOfType<Tagged>([](const Tagged& t) { return t.tag == "x"; }), nullptr);

    // Starts with more entries than there are matches: appending would give 8, and overwriting
    // without shrinking would leave 5. The repeated call would give 6 if it appended.
    std::vector<Tagged*> out{nullptr, nullptr, nullptr, nullptr, nullptr};
    scene().FindObjectsOfType(out);
    EXPECT_EQ(out.size(), 3u) << "the vector is cleared first";
    scene().FindObjectsOfType(out);
    EXPECT_EQ(out.size(), 3u);
}

} // namespace
} // namespace vk
