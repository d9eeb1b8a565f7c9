/*
 * Checks ray casts, line casts and closest-point queries against box, sphere and mesh colliders.
 * The fixture gives each test its own TestWorld; a test places objects with Box and Quad or by
 * hand, then queries through physics(). Scenes mostly lie along +z from the shooter, so an
 * expected distance is the z of the struck face minus the z of the start. Apart from the
 * destruction test, nothing steps the world between an edit and the next query, so changes to
 * transforms, layers and flags must show at once.
 */
#include "support/TestWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

class PhysicsCastTest : public ::testing::Test {
protected:
    PhysicsWorld& physics() { return world.engine().physics(); }

    // The position is the box's centre, so the face a +z ray meets lies half the size nearer: a
    // unit box at z 10 is struck at 9.5.
    BoxCollider* Box(const char* name, Vec3 at, Vec3 size = {1, 1, 1})
    {
        SceneObject* o = world.scene().CreateObject(name);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize(size);
        return c;
    }

    // A unit quad in the xy plane facing -z (towards a shooter at the origin).
    MeshCollider* Quad(const char* name, Vec3 at)
    {
        SceneObject* o = world.scene().CreateObject(name);
        o->transform().SetPosition(at);
        auto* m = o->AddComponent<MeshCollider>();
        // The winding decides which side is the front: for the first triangle, edge 0-3 crossed
        // with edge 0-1 points to -z. Reversing the order would turn the quad into a back face for
        // the casts that expect to hit it.
        m->SetMesh({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}, {0, 3, 1, 3, 0, 2});
        return m;
    }

    test::TestWorld world;
};

TEST_F(PhysicsCastTest, RayReportsPointNormalDistanceAndColliderOfEachShape)
{
    // The front face is at 10 - 2/2 = 9. The sphere below keeps its default radius of 0.5 and is
    // struck at 9.5.
    BoxCollider* box = Box("Box", {0, 0, 10}, {2, 2, 2});
    SceneObject* s = world.scene().CreateObject("Sphere");
    s->transform().SetPosition({5, 0, 10});
    auto* sphere = s->AddComponent<SphereCollider>();
    MeshCollider* quad = Quad("Quad", {-5, 0, 10});

    struct Case {
        Vec3 origin;
        Collider* expected;
        Vec3 point;
    };
    // The quad's ray is raised by 0.25 because its two triangles share the diagonal through the
    // centre; off that edge the ray meets one triangle alone.
    for (const Case& c : {Case{{0, 0, 0}, box, {0, 0, 9}}, Case{{5, 0, 0}, sphere, {5, 0, 9.5f}},
                          Case{{-5, 0.25f, 0}, quad, {-5, 0.25f, 10}}}) {
        RaycastHit hit;
        ASSERT_TRUE(physics().Raycast(c.origin, {0, 0, 1}, hit)) << c.expected->gameObject()->name();
        EXPECT_EQ(hit.collider.Get(), c.expected);
        EXPECT_NEAR(hit.point.x, c.point.x, 1e-3f);
        EXPECT_NEAR(hit.point.y, c.point.y, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.point.z, 1e-3f);
        // The rays run straight along z, so the distance is the difference in z.
        EXPECT_NEAR(hit.distance, c.point.z - c.origin.z, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    }
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({-5, 0.25f, 0}, {0, 0, 1}, hit));
    // A mesh hit must name a triangle, so a negative index would mean that none was recorded.
    EXPECT_GE(hit.triangleIndex, 0);
    // The box's front face is at 9, so a limit of 8.9 ends just short of it.
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 8.9f)) << "max distance";
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "zero direction";
}

TEST_F(PhysicsCastTest, CastStartingInsideAColliderPassesThroughIt)
{
    // The start at z 1 is the centre of both solids: the box spans z 0 to 2 and the ball 0.2 to
    // 1.8. Neither may be reported, not even where the ray leaves it.
    Box("Near", {0, 0, 1}, {2, 2, 2});
    SceneObject* s = world.scene().CreateObject("Ball");
    s->transform().SetPosition({0, 0, 1});
    s->AddComponent<SphereCollider>()->SetRadius(0.8f);
    BoxCollider* far = Box("Far", {0, 0, 10});
    // Turned to face +z, the quad shows the cast its back, as the inside of a closed mesh would.
    Quad("Shell", {0, 0, 1.5f})->transform().SetEulerAngles({0, 180, 0});

    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 1}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), far);
    // The far box's front face is at 9.5 and the ray starts at z 1, which leaves 8.5.
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    // The segment starts on the near box's face at z 0 and runs away from it, so that box must not
    // count as struck either.
    Quad("Facing", {0, 0, -3});
    EXPECT_FALSE(physics().Linecast({0, 0, 0}, {0, 0, -5}, hit)) << "the quad faces -z; from +z it is a back face";
}

TEST_F(PhysicsCastTest, CastStartingInsideAThinTurnedPlateAlwaysPassesThroughIt)
{
    // A 2 cm plate turned to face -z with a board 1 cm behind it, as a paper target stands on its
    // backer. Bullet's convex ray test reported the plate itself for some starts inside it.
    SceneObject* plate = world.scene().CreateObject("Plate");
    // The plate spans z 23.85 to 23.87 and the board 23.869 to 23.871, so the board's front face
    // lies 1 mm inside the plate's back.
    plate->transform().SetPosition({0, 1.37f, 23.86f});
    plate->transform().SetEulerAngles({0, 180, 0});
    plate->transform().SetLocalScale({0.5334f, 0.6096f, 1});
    plate->AddComponent<BoxCollider>()->SetSize({1, 1, 0.02f});
    SceneObject* boardObject = world.scene().CreateObject("Board");
    boardObject->transform().SetPosition({0, 1.37f, 23.87f});
    boardObject->transform().SetEulerAngles({0, 180, 0});
    boardObject->transform().SetLocalScale({0.823f, 0.823f, 1});
    auto* board = boardObject->AddComponent<BoxCollider>();
    board->SetSize({1, 1, 0.002f});

    int wrong = 0;
    for (int i = 0; i < 400; ++i) {
        // A grid of 20 by 20 starts, 2 mm behind the plate's front face. Dividing by 19 reaches
        // both ends, x -0.25 to 0.25 and y 1.1 to 1.6, which stay within the plate's half sizes of
        // 0.2667 and 0.3048. The integer division i / 20 picks the row.
        const Vec3 start(-0.25f + 0.5f * float(i % 20) / 19, 1.1f + 0.5f * float(i / 20) / 19, 23.852f);
        RaycastHit hit;
        const bool struck = physics().Raycast(start, {0, 0, 1}, hit, 0.3f, layers::All, QueryTriggerInteraction::Ignore);
        const std::vector<RaycastHit> all = physics().RaycastAll(start, {0, 0, 1}, 0.3f, layers::All);
        // Both queries must agree that the board is the one thing struck. A bad start counts once,
        // so a failure prints one total instead of hundreds of messages.
        if (!struck || hit.collider.Get() != board || all.size() != 1u)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "of 400 casts from inside the plate";
}

TEST_F(PhysicsCastTest, LayerMasksAndTriggerFilter)
{
    // The four boxes stand in a row on the ray, so the first hit names the nearest one that passes
    // both the mask and the trigger rule.
    BoxCollider* trigger = Box("Trigger", {0, 0, 3});
    trigger->SetTrigger(true);
    BoxCollider* hidden = Box("IgnoreRaycast", {0, 0, 5});
    hidden->gameObject()->SetLayer(layers::IgnoreRaycast);
    BoxCollider* layered = Box("Layer8", {0, 0, 7});
    layered->gameObject()->SetLayer(8);
    BoxCollider* plain = Box("Plain", {0, 0, 9});

    struct Case {
        LayerMask mask;
        QueryTriggerInteraction triggers;
        bool globalHitsTriggers;
        Collider* first;
    };
    // The first four rows show that DefaultRaycast skips the box at z 5, and that Ignore and
    // Collide override the world's queriesHitTriggers, which counts under UseGlobal. The last
    // row's mask matches no object, so the cast must miss.
    const Case cases[] = {
        {layers::DefaultRaycast, QueryTriggerInteraction::UseGlobal, true, trigger},
        {layers::DefaultRaycast, QueryTriggerInteraction::UseGlobal, false, layered},
        {layers::DefaultRaycast, QueryTriggerInteraction::Ignore, true, layered},
        {layers::DefaultRaycast, QueryTriggerInteraction::Collide, false, trigger},
        {layers::All, QueryTriggerInteraction::Ignore, true, hidden},
        {layers::Bit(8), QueryTriggerInteraction::Collide, true, layered},
        {layers::Bit(0) , QueryTriggerInteraction::Ignore, true, plain},
        {layers::Bit(9), QueryTriggerInteraction::Collide, true, nullptr},
    };
    for (const Case& c : cases) {
        // This flag belongs to the world and outlasts a cast, so each row sets it again.
        physics().queriesHitTriggers = c.globalHitsTriggers;
        RaycastHit hit;
        const bool any = physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, PhysicsWorld::Infinity, c.mask, c.triggers);
        EXPECT_EQ(any ? hit.collider.Get() : nullptr, c.first) << "mask " << c.mask << " triggers " << int(c.triggers);
    }
}

TEST_F(PhysicsCastTest, RaycastAllGivesOneSortedHitPerCollider)
{
    // Created farthest first, so hits in creation order would fail the checks below.
    BoxCollider* c = Box("C", {0, 0, 9});
    BoxCollider* a = Box("A", {0, 0, 3});
    MeshCollider* b = Quad("B", {0, 0, 6});
    // A second face of the same mesh behind the first must not add a second hit.
    b->SetMesh({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, -0.5f, 1},
                {0.5f, -0.5f, 1}, {-0.5f, 0.5f, 1}, {0.5f, 0.5f, 1}},
               {0, 3, 1, 3, 0, 2, 4, 7, 5, 7, 4, 6});
    // The direction has length 2, yet the distance to B is still expected to be 6: distances are
    // in world units, not multiples of the direction.
    const auto hits = physics().RaycastAll({0, 0, 0}, {0, 0, 2});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider.Get(), a);
    EXPECT_EQ(hits[1].collider.Get(), b);
    EXPECT_NEAR(hits[1].distance, 6, 1e-3f);
    EXPECT_EQ(hits[2].collider.Get(), c);
    // With a limit of 5, A at 2.5 remains, while B at 6 and C at 8.5 drop out.
    EXPECT_EQ(physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 5).size(), 1u);
}

TEST_F(PhysicsCastTest, LinecastMeasuresFromItsStartAndStopsAtItsEnd)
{
    // The wall's near face is at 10 - 0.05 = 9.95. A segment ending at 9.9 falls short of it, and
    // one starting at 8 meets it after 1.95.
    Box("Wall", {0, 0, 10}, {4, 4, 0.1f});
    RaycastHit hit;
    EXPECT_FALSE(physics().Linecast({0, 0, 2}, {0, 0, 9.9f}, hit));
    ASSERT_TRUE(physics().Linecast({0, 0, 8}, {0, 0, 12}, hit));
    EXPECT_NEAR(hit.distance, 1.95f, 1e-3f);
    EXPECT_FALSE(physics().Linecast({0, 0, 8}, {0, 0, 8}, hit)) << "empty segment";
}

TEST_F(PhysicsCastTest, CollidersFollowMovesScaleActivationAndDestruction)
{
    BoxCollider* box = Box("Box", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));

    box->transform().SetPosition({3, 0, 10});
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "moved away";
    // Scaled by 8 in x, the box at x 3 spans -1 to 7 and covers the ray again. Scaled by 4 in z,
    // it starts at 10 - 2 = 8.
    box->transform().SetLocalScale({8, 1, 4});
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "scaled back into the ray";
    EXPECT_NEAR(hit.distance, 8, 1e-3f);
    // The offset of -1 is in local units and becomes -4 in the world, which moves the front face
    // from 8 to 4.
    box->SetCenter({0, 0, -1});
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-3f) << "centre offset scales with the object";

    box->gameObject()->SetActive(false);
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "inactive";
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->SetEnabled(false);
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "disabled";
    box->SetEnabled(true);

    SceneObject* parent = world.scene().CreateObject("Parent");
    // The parent still stands at the origin here, so taking it on leaves the box in place. Raising
    // the parent by 5 then lifts the box off the ray.
    box->transform().SetParent(&parent->transform());
    parent->transform().SetPosition({0, 5, 0});
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "moved with its parent";
    parent->transform().SetPosition({0, 0, 0});
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    Ref<Collider> kept = hit.collider;
    // Destroying the parent takes the child box with it. The checks come after a Step, and by then
    // the kept Ref must read as empty.
    world.scene().Destroy(parent);
    world.Step();
    EXPECT_FALSE(kept);
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "destroyed";
}

TEST_F(PhysicsCastTest, CollidersJoinOnlyTheWorldOfTheirOwnScene)
{
    // The runner's next session or a nested test world makes a second engine while the first lives on.
    Box("Mine", {0, 0, 10});
    test::TestWorld other;
    // This box is nearer than the one in the fixture's world, with its face at 4.5 against 9.5. If
    // the two worlds shared colliders, the first cast would name it.
    other.scene().CreateObject("Theirs")->AddComponent<BoxCollider>()->transform().SetPosition({0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Mine");
    ASSERT_TRUE(other.engine().physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Theirs");
}

TEST_F(PhysicsCastTest, ClosestPointOnEachShape)
{
    BoxCollider* box = Box("Box", {0, 0, 0}, {2, 2, 2});
    box->transform().SetEulerAngles({0, 90, 0});
    box->transform().SetLocalScale({1, 1, 3}); // local z, now along world x, is 6 long
    // The point is clamped to the box's half length of 3 along world x, while y 0.5 lies within
    // the half height of 1 and stays.
    const Vec3 onBox = box->ClosestPoint({10, 0.5f, 0});
    EXPECT_NEAR(onBox.x, 3, 1e-4f);
    EXPECT_NEAR(onBox.y, 0.5f, 1e-4f);
    // A point already inside the box comes back unchanged.
    const Vec3 inside = box->ClosestPoint({1, 0.2f, 0.3f});
    EXPECT_NEAR(glm::length(inside - Vec3(1, 0.2f, 0.3f)), 0, 1e-4f);

    SceneObject* s = world.scene().CreateObject("Sphere");
    s->transform().SetPosition({0, 10, 0});
    s->transform().SetLocalScale({2, 1, 1});
    auto* sphere = s->AddComponent<SphereCollider>();
    const Vec3 onSphere = sphere->ClosestPoint({0, 10, 5});
    // The query comes along z, whose own scale is 1, but a sphere stays round: 0.5 times the
    // largest scale, 2, gives 1.
    EXPECT_NEAR(onSphere.z, 1, 1e-4f) << "radius 0.5 scaled by the largest axis";

    MeshCollider* quad = Quad("Quad", {0, 0, 20});
    // The nearest point is on the quad's edge: x 2 is clamped to 0.5, y is kept, and z drops onto
    // the plane at 20.
    const Vec3 onQuad = quad->ClosestPoint({2, 0.1f, 19});
    EXPECT_NEAR(onQuad.x, 0.5f, 1e-4f);
    EXPECT_NEAR(onQuad.y, 0.1f, 1e-4f);
    EXPECT_NEAR(onQuad.z, 20, 1e-4f);
}

TEST_F(PhysicsCastTest, HitsOnABodyNameThePartStruck)
{
    SceneObject* body = world.scene().CreateObject("Body");
    body->transform().SetPosition({0, 0, 10});
    // The body exists before its parts, so each collider has to find it on the parent object when
    // it is added.
    body->AddComponent<Rigidbody>()->SetUseGravity(false);
    SceneObject* upper = world.scene().CreateObject("Upper", &body->transform());
    upper->transform().SetLocalPosition({0, 1, 0});
    auto* upperBox = upper->AddComponent<BoxCollider>();
    SceneObject* lower = world.scene().CreateObject("Lower", &body->transform());
    lower->transform().SetLocalPosition({0, -1, 0});
    auto* lowerBox = lower->AddComponent<BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 1, 0}, {0, 0, 1}, hit));
    // The hit must name the child's own collider, not the body that both parts belong to.
    EXPECT_EQ(hit.collider.Get(), upperBox);
    ASSERT_TRUE(physics().Raycast({0, -1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), lowerBox);
    EXPECT_EQ(lowerBox->attachedRigidbody(), body->GetComponent<Rigidbody>());
    // The parts end at y 0.5 and -0.5, so the ray at y 0 passes through the gap.
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "nothing between the parts";
}

} // namespace
} // namespace vk
