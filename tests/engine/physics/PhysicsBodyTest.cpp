/*
 * Runs small scenes through the physics world and checks how bodies move, touch, sleep and leave.
 * A test places a floor and balls, steps the world with a 0.02 s frame so that each frame is one
 * fixed step, then compares transforms and velocities with values worked out by hand. Contacts are
 * observed through components that receive the collision callbacks and write them down as text.
 * The order of those entries, and which object's log they land in, is what the contact tests rely
 * on.
 */
#include "support/TestWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace vk {
namespace {

// Writes each callback down as its kind and the other object's name, for example "enter Floor".
// Put on both objects of a pair, it shows the contact from each side.
struct ContactLog : Component {
    std::vector<std::string> events;
    Vec3 firstNormal{0, 0, 0};
    Vec3 firstRelativeVelocity{0, 0, 0};
    std::string Other(const Collision& c) const { return c.collider ? c.collider->gameObject()->name() : "?"; }
    void OnCollisionEnter(const Collision& c) override
    {
        // Only the first contact's normal and speed are kept. Later ones would overwrite the
        // impact with the values of a resting contact or of another object.
        if (events.empty()) {
            firstNormal = c.contacts.empty() ? Vec3(0) : c.contacts.front().normal;
            firstRelativeVelocity = c.relativeVelocity;
        }
        events.push_back("enter " + Other(c));
    }
    void OnCollisionStay(const Collision& c) override
    {
        // Repeated stays with the same object collapse into one entry, so the log has the same
        // shape however many steps a contact lasts.
        if (events.empty() || events.back() != "stay " + Other(c))
            events.push_back("stay " + Other(c));
    }
    void OnCollisionExit(const Collision& c) override { events.push_back("exit " + Other(c)); }
};

class PhysicsBodyTest : public ::testing::Test {
protected:
    PhysicsWorld& physics() { return world.engine().physics(); }

    BoxCollider* Floor()
    {
        SceneObject* o = world.scene().CreateObject("Floor");
        // The box is 1 high and centred at -0.5, so its top is at y = 0 and a ball at rest has its
        // centre at its own radius.
        o->transform().SetPosition({0, -0.5f, 0});
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize({20, 1, 20});
        return c;
    }

    Rigidbody* Ball(const char* name, Vec3 at, float radius = 0.25f)
    {
        SceneObject* o = world.scene().CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        return o->AddComponent<Rigidbody>();
    }

    test::TestWorld world;
};

TEST_F(PhysicsBodyTest, GravityImpulsesAndDamping)
{
    // The balls stand 5 apart along x, so none of them touches another during the test.
    Rigidbody* falling = Ball("Falling", {0, 100, 0});
    Rigidbody* floating = Ball("Floating", {5, 100, 0});
    floating->SetUseGravity(false);
    Rigidbody* pushed = Ball("Pushed", {10, 100, 0});
    pushed->SetUseGravity(false);
    pushed->SetMass(2);
    pushed->AddForce({4, 0, 0}, ForceMode::Impulse);
    Rigidbody* damped = Ball("Damped", {15, 100, 0});
    damped->SetUseGravity(false);
    damped->SetDrag(5);
    damped->SetVelocity({2, 0, 0});

    world.Step(50, 0.02f); // one fixed step per frame
    // Semi-implicit Euler: after n steps v = -g n dt and the drop is g dt² n (n + 1) / 2.
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    // With n = 50 the drop is 9.81 * 0.0004 * 1275, about 5.0.
    EXPECT_NEAR(falling->transform().position().y, 100 - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
    EXPECT_NEAR(floating->transform().position().y, 100, 1e-4f);
    EXPECT_NEAR(pushed->velocity().x, 2, 1e-3f) << "impulse / mass";
    EXPECT_NEAR(pushed->transform().position().x, 12, 0.05f);
    // 50 steps of 1 / (1 + 5 * 0.02): the velocity falls to about 0.85 % of its start.
    EXPECT_NEAR(damped->velocity().x, 2 * std::pow(1 / 1.1f, 50), 0.01f);

    physics().SetGravity({0, 0, 0});
    // With gravity off the ball must keep the speed it has already gained, neither speeding up nor
    // stopping.
    const float vy = falling->velocity().y;
    world.StepSeconds(0.2, 0.02f);
    EXPECT_NEAR(falling->velocity().y, vy, 1e-3f) << "global gravity";
}

TEST_F(PhysicsBodyTest, TorqueFrozenRotationAndKinematic)
{
    Rigidbody* spinning = Ball("Spinning", {0, 0, 0});
    spinning->SetUseGravity(false);
    // VelocityChange sets the spin directly, whatever the ball's inertia: 3 rad/s.
    spinning->AddTorque({0, 0, 3}, ForceMode::VelocityChange);
    Rigidbody* frozen = Ball("Frozen", {5, 0, 0});
    frozen->SetUseGravity(false);
    frozen->SetFreezeRotation(true);
    frozen->AddTorque({0, 0, 5}, ForceMode::Impulse);
    Rigidbody* kinematic = Ball("Kinematic", {10, 0, 0});
    kinematic->SetKinematic(true);

    world.StepSeconds(0.5, 0.02f);
    EXPECT_NEAR(spinning->angularVelocity().z, 3, 0.1f);
    // 3 rad/s for 0.5 s is 1.5 rad, about 86 degrees, so the limit of 60 leaves room for some
    // damping.
    EXPECT_GT(math::Angle(spinning->transform().rotation(), math::Identity()), 60);
    EXPECT_NEAR(math::Angle(frozen->transform().rotation(), math::Identity()), 0, 1e-3f);
    EXPECT_NEAR(kinematic->transform().position().y, 0, 1e-5f) << "kinematic bodies ignore gravity";
}

TEST_F(PhysicsBodyTest, ContactsReachBothSidesAsEnterStayExit)
{
    BoxCollider* floor = Floor();
    auto* floorLog = floor->gameObject()->AddComponent<ContactLog>();
    Rigidbody* ball = Ball("Ball", {0, 1, 0});
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();

    world.StepSeconds(1.0, 0.02f);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f) << "rests on the floor";
    ASSERT_GE(ballLog->events.size(), 2u);
    EXPECT_EQ(ballLog->events[0], "enter Floor");
    EXPECT_EQ(ballLog->events[1], "stay Floor");
    EXPECT_GT(ballLog->firstNormal.y, 0.9f) << "the normal pushes the ball up";
    // The ball falls 0.75 before touching and arrives at about sqrt(2 * 9.81 * 0.75) = 3.8
    // downwards. The velocity is that of the receiving body relative to the other one, hence the
    // negative sign.
    EXPECT_LT(ballLog->firstRelativeVelocity.y, -2) << "the ball came down on the floor";
    ASSERT_FALSE(floorLog->events.empty());
    EXPECT_EQ(floorLog->events[0], "enter Ball");
    // Each side gets the normal that points towards itself, so the floor sees the ball's normal
    // reversed.
    EXPECT_LT(floorLog->firstNormal.y, -0.9f);

    // Moving the ball away by its transform must end the contact just as a physical separation
    // would.
    ball->transform().SetPosition({0, 5, 0});
    world.Step(2, 0.02f);
    EXPECT_EQ(ballLog->events.back(), "exit Floor");
    EXPECT_EQ(floorLog->events.back(), "exit Ball");
}

// Pairs of things that cannot move are left out of the contact search: a kinematic body in a static
// collider reports nothing, yet a dynamic body still lands on it, and it meets the floor once it
// turns dynamic.
TEST_F(PhysicsBodyTest, KinematicBodiesMeetOnlyWhatMoves)
{
    BoxCollider* floor = Floor();
    auto* floorLog = floor->gameObject()->AddComponent<ContactLog>();
    // With radius 0.25 the ball reaches 0.05 into the floor, so the pair does overlap and is
    // silent only because neither can move.
    Rigidbody* resting = Ball("Resting", {0, 0.2f, 0});
    resting->SetKinematic(true);
    auto* restingLog = resting->gameObject()->AddComponent<ContactLog>();
    Rigidbody* dropped = Ball("Dropped", {0, 1.5f, 0});
    world.StepSeconds(1.0, 0.02f);
    // A ball resting on top has its centre at 0.2 + 0.25 + 0.25 = 0.7. One that fell through to
    // the floor would be at 0.25.
    EXPECT_GT(dropped->transform().position().y, 0.6f) << "lands on the kinematic ball";
    ASSERT_FALSE(restingLog->events.empty());
    for (const std::string& e : restingLog->events)
        EXPECT_EQ(e.find("Floor"), std::string::npos) << e;
    EXPECT_TRUE(floorLog->events.empty());

    resting->SetKinematic(false);
    world.StepSeconds(0.5, 0.02f);
    ASSERT_FALSE(floorLog->events.empty());
    // The floor's log was empty until now, so its first entry has to come from the ball that just
    // turned dynamic.
    EXPECT_EQ(floorLog->events[0], "enter Resting");
}

TEST_F(PhysicsBodyTest, IgnoredPairsAndLayersPassThrough)
{
    BoxCollider* floor = Floor();
    Rigidbody* ignored = Ball("Ignored", {0, 1, 0});
    physics().IgnoreCollision(*ignored->GetComponent<Collider>(), *floor);
    // Asked with the arguments swapped: an ignored pair has no order. The layer check below does
    // the same.
    EXPECT_TRUE(physics().GetIgnoreCollision(*floor, *ignored->GetComponent<Collider>()));
    Rigidbody* layered = Ball("Layered", {3, 1, 0});
    layered->gameObject()->SetLayer(9);
    physics().IgnoreLayerCollision(9, 0);
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(0, 9));
    // The control: it falls from the same height with nothing ignored and has to be caught.
    Rigidbody* resting = Ball("Resting", {-3, 1, 0});

    world.StepSeconds(1.0, 0.02f);
    EXPECT_LT(ignored->transform().position().y, -1);
    EXPECT_LT(layered->transform().position().y, -1);
    EXPECT_GT(resting->transform().position().y, 0.2f);

    // Lifting the ignore lets the floor catch the ball again.
    physics().IgnoreCollision(*ignored->GetComponent<Collider>(), *floor, false);
    ignored->transform().SetPosition({0, 1, 0});
    // Moving the transform doesn't clear the speed gained in the fall, so it is reset to give the
    // ball a fresh drop.
    ignored->SetVelocity({0, 0, 0});
    world.StepSeconds(1.0, 0.02f);
    EXPECT_GT(ignored->transform().position().y, 0.2f);
}

TEST_F(PhysicsBodyTest, ContinuousDetectionStopsAFastSmallBodyAtAThinWall)
{
    SceneObject* wall = world.scene().CreateObject("Wall");
    wall->transform().SetPosition({0, 0, 5});
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.02f});
    // At 300 units per second a step of 0.02 s covers 6 units. The ball goes from z = 0 to z = 6
    // and is never inside the wall, which spans only 4.99 to 5.01. Both balls start within the
    // wall's width of -2 to 2.
    Rigidbody* discrete = Ball("Discrete", {-1, 0, 0}, 0.01f);
    Rigidbody* continuous = Ball("Continuous", {1, 0, 0}, 0.01f);
    continuous->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    for (Rigidbody* b : {discrete, continuous}) {
        b->SetUseGravity(false);
        b->SetVelocity({0, 0, 300});
    }
    world.StepSeconds(0.1, 0.02f);
    EXPECT_GT(discrete->transform().position().z, 5) << "tunnels without continuous detection";
    EXPECT_LT(continuous->transform().position().z, 5);
}

TEST_F(PhysicsBodyTest, BodiesFallAsleepAndWakeUp)
{
    Floor();
    // Placed exactly at its resting height, so there is no fall or bounce to settle first.
    Rigidbody* ball = Ball("Ball", {0, 0.25f, 0});
    world.StepSeconds(4.0, 0.02f);
    EXPECT_TRUE(ball->IsSleeping());
    ball->WakeUp();
    EXPECT_FALSE(ball->IsSleeping());
    ball->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    world.Step(5, 0.02f);
    // Five steps at about 5 upwards, less gravity, lift the ball by roughly 0.44, from 0.25 to
    // about 0.69.
    EXPECT_GT(ball->transform().position().y, 0.5f);

    Rigidbody* flying = Ball("Flying", {5, 10, 0});
    // Put to sleep in mid-air with gravity on, so any step that still moved it would show in its
    // height.
    flying->Sleep();
    world.Step(5, 0.02f);
    EXPECT_TRUE(flying->IsSleeping());
    EXPECT_NEAR(flying->transform().position().y, 10, 1e-4f) << "a sleeping body stays put";
}

TEST_F(PhysicsBodyTest, DisablingTheBodyLeavesItsColliderStatic)
{
    Rigidbody* ball = Ball("Ball", {0, 10, 0});
    ball->SetEnabled(false);
    world.StepSeconds(0.5, 0.02f);
    EXPECT_NEAR(ball->transform().position().y, 10, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 10, -5}, {0, 0, 1}, hit)) << "the collider stays as a static one";
    ball->SetEnabled(true);
    world.StepSeconds(0.5, 0.02f);
    // After 25 steps the drop is 9.81 * 0.0004 * 325, about 1.28, which puts the ball near 8.7.
    EXPECT_LT(ball->transform().position().y, 9);
    world.scene().Destroy(ball->gameObject());
    world.Step(3, 0.02f);
    EXPECT_FALSE(physics().Raycast({0, 10, -5}, {0, 0, 1}, hit));
}

// Each body's report carries only its own pair's points, and a handler that takes a collider out of
// the world in the middle of a step's reports leaves the other reports of that step intact; the pairs
// it was part of end without an exit.
struct PointCheck : ContactLog {
    // The collider of the object this check sits on. It must be set before the first contact, or
    // that contact's points count as foreign.
    Collider* own = nullptr;
    // Switched off from inside a stay callback, then cleared so that it happens just once.
    Collider* disableOnStay = nullptr;
    int foreignPoints = 0;
    int staysAfterDisable = 0;
    bool disabled = false;
    void OnCollisionStay(const Collision& c) override
    {
        ContactLog::OnCollisionStay(c);
        // A point must name this ball's collider and lie within 0.3 of its centre along x. The
        // radius is 0.25 and the balls are 2 apart, so a neighbour's point can't pass.
        for (const ContactPoint& p : c.contacts)
            if (p.thisCollider.Get() != own || std::abs(p.point.x - own->transform().position().x) > 0.3f)
                ++foreignPoints;
        if (disabled)
            ++staysAfterDisable;
        if (disableOnStay && time().time > 1.0) {
            disableOnStay->SetEnabled(false);
            disableOnStay = nullptr;
        }
    }
};

TEST_F(PhysicsBodyTest, EachPairKeepsItsPointsAndAColliderMayLeaveDuringTheReports)
{
    BoxCollider* floor = Floor();
    std::vector<PointCheck*> checks;
    for (auto [name, x] : {std::pair{"Left", -2.0f}, std::pair{"Middle", 0.0f}, std::pair{"Right", 2.0f}}) {
        Rigidbody* ball = Ball(name, {x, 0.6f, 0});
        PointCheck* check = ball->gameObject()->AddComponent<PointCheck>();
        check->own = ball->GetComponent<Collider>();
        checks.push_back(check);
    }
    world.StepSeconds(1.0, 0.02f);
    for (const PointCheck* c : checks) {
        ASSERT_GE(c->events.size(), 2u) << c->gameObject()->name();
        EXPECT_EQ(c->foreignPoints, 0) << c->gameObject()->name();
    }

    // The middle ball takes the floor away while the step's reports are being handed out, with a
    // neighbour in contact on either side.
    checks[1]->disableOnStay = floor;
    world.Step(1, 0.02f);
    ASSERT_FALSE(floor->enabled());
    for (PointCheck* c : checks) {
        EXPECT_EQ(c->events.back(), "stay Floor") << c->gameObject()->name() << ": this step's reports all arrive";
        // Set only after the step that removed the floor, so stays delivered in that step aren't
        // counted and any later one is.
        c->disabled = true;
    }
    world.StepSeconds(0.5, 0.02f);
    for (const PointCheck* c : checks) {
        EXPECT_EQ(c->staysAfterDisable, 0) << c->gameObject()->name();
        EXPECT_EQ(c->events.back(), "stay Floor") << c->gameObject()->name() << ": no exit from a collider that left";
        // Without the floor the balls drop about 1.3 in half a second, from 0.25 to well below its
        // former top.
        EXPECT_LT(c->transform().position().y, 0) << c->gameObject()->name();
    }
}

} // namespace
} // namespace vk
