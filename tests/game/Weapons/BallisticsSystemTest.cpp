// Shot resolution: real flights through the solver into targets, surfaces and nothing.
#include "../Targets/TargetFixture.h"

#include "Content/WeaponDefinition.h"
#include "Targets/HitSurface.h"
#include "Weapons/BallisticsShot.h"
#include "Weapons/BallisticsSystem.h"
#include "Weapons/WeaponController.h"

namespace velkaro::test {
namespace {

// Connects a controller, whose ShotFired event the tests raise by hand, to a BallisticsSystem that
// answers with a BallisticsShot object for the bullet. A bullet needs world steps to land, so its
// score or mark can be read only after Fire or further steps; the immediate ray scores without
// them.
class BallisticsSystemTest : public TargetFixture {
protected:
    void SetUp() override
    {
        TargetFixture::SetUp();
        controller = root->AddComponent<WeaponController>();
        controller->SetEnabled(false); // shots are raised by hand here
        ballistics = root->AddComponent<BallisticsSystem>();
        WeaponDefinition m1911;
        ballistics->Configure(controller, &m1911);
    }

    // Fires from the firing line and steps until every bullet has landed.
    void Fire(vk::Vec3 origin, vk::Vec3 direction)
    {
        controller->ShotFired.Invoke(origin, direction);
        // 600 steps bound the wait, so a bullet that never lands fails the assertion instead of
        // hanging the run. The assertion leaves only Fire; the test that called it goes on.
        for (int i = 0; i < 600 && !scene().FindObjectsOfType<BallisticsShot>(true).empty(); ++i)
            world.Step();
        ASSERT_TRUE(scene().FindObjectsOfType<BallisticsShot>(true).empty()) << "bullet still flying";
    }

    vk::SceneObject* Box(const std::string& name, vk::Vec3 center, vk::Vec3 size)
    {
        vk::SceneObject* box = vk::Primitives::Create(scene(), vk::PrimitiveType::Box, name, &root->transform());
        box->transform().SetPosition(center);
        box->transform().SetLocalScale(size);
        return box;
    }

    static constexpr vk::Vec3 Muzzle{0, CenterY, 1};

    WeaponController* controller = nullptr;
    BallisticsSystem* ballistics = nullptr;
};

TEST_F(BallisticsSystemTest, ABulletLandsOnThePaperAndScores)
{
    EXPECT_NE(scene().Find("BallisticsShots"), nullptr);
    EXPECT_NEAR(ballistics->GetMuzzleVelocity(), 255, 1e-3f); // the shipped .45 ACP asset
    // Aim a little high so the drop over 9 m lands near the centre.
    Fire(Muzzle, glm::normalize(vk::Vec3(0, 0.004f, 9)));
    // Leaving drag aside, 9 m at 255 m/s takes about 35 ms and drops the bullet 6 mm; aimed 4 mm
    // high, it strikes about 2 mm low.
    EXPECT_EQ(scores->Score, 10);
    EXPECT_FALSE(scores->hasOffTargetShot);
    ASSERT_EQ(target->bulletHoles.size(), 1u);
    // The shooter stands at the smaller z, so the mark sits 1.5 mm out from the struck face on the
    // shooter's side.
    EXPECT_NEAR(target->bulletHoles[0]->transform().position().z, FaceZ - 0.01f - 0.0015f, 1e-3f);
    EXPECT_EQ(scene().Find("BallisticsShot"), nullptr) << "the shot object destroys itself";
}

TEST_F(BallisticsSystemTest, MissesCountOffTargetAndMarkTheSurface)
{
    // Nothing struck within the flight's distance.
    auto shortFlight = std::make_shared<SimulationConfigSO>();
    // The 30 m limit ends a flight that strikes nothing, which then counts as a miss. It stays in
    // force for the rest of this test.
    shortFlight->simulationConfig.MaxSimulationDistance = 30;
    ballistics->simulationConfigTemplate = shortFlight;
    Fire(Muzzle, vk::Vec3(1, 0, 0.2f));
    EXPECT_TRUE(scores->hasOffTargetShot);
    EXPECT_EQ(scores->DisplayGroup(), "-");

    // A wall: off-target, and the wall shows the mark.
    scores->ResetScore();
    vk::SceneObject* wall = Box("LeftWall", vk::Vec3(-3, 1.5f, 10), vk::Vec3(0.2f, 3, 20));
    wall->AddComponent<HitSurface>();
    // At 45 degrees the bullet meets the wall's face, x = -3 + 0.1 = -2.9, after about 4.1 m at z
    // = 3.9, well within the wall's length.
    Fire(Muzzle, glm::normalize(vk::Vec3(-1, 0, 1)));
    EXPECT_TRUE(scores->hasOffTargetShot);
    vk::Transform* mark = wall->transform().Find("HitMarker");
    ASSERT_NE(mark, nullptr);
    EXPECT_NEAR(mark->position().x, -2.9f + 0.0015f, 1e-3f);

    // A target on a layer outside the hit mask scores nothing.
    scores->ResetScore();
    target->gameObject()->SetLayer(5);
    // Clearing bit 5 takes the target's layer out of the mask, so the bullet passes through it and
    // flies on.
    ballistics->hitMask = vk::layers::DefaultRaycast & ~vk::layers::Bit(5);
    Fire(Muzzle, glm::normalize(vk::Vec3(0, 0.004f, 9)));
    EXPECT_TRUE(scores->hasOffTargetShot);
    EXPECT_EQ(scores->Score, 0);
    EXPECT_TRUE(target->bulletHoles.empty());
}

TEST_F(BallisticsSystemTest, TheHostageWinsWithinFourMillimetres)
{
    target->gameObject()->SetActive(false);
    struct HostageCase {
        float plateNearerBy; // metres the scoring plate's face is nearer than the hostage's
        const char* struck;
    };
    const HostageCase cases[] = {
        {-0.002f, "HostageSteel"},       // the flight strikes the hostage first
        {0.003f, "HostageSteel"},        // the flight strikes the plate, but within 4 mm the hostage wins
        {0.005f, "HostageSteel_Target"}, // clearly in front
    };
    for (const HostageCase& c : cases) {
        vk::SceneObject* hostage = Box("HostageSteel", vk::Vec3(0, CenterY, 8.0f), vk::Vec3(0.2f, 0.2f, 0.01f));
        // Both boxes are 1 cm thick, so moving a centre moves its face by as much. With 0.003 the
        // plate's face is at 7.992 and the hostage's at 7.995: the bullet meets the plate first,
        // yet 3 mm is within the 4 mm and the hostage takes the hit.
        vk::SceneObject* plate = Box("HostageSteel_Target", vk::Vec3(0, CenterY, 8.0f - c.plateNearerBy), vk::Vec3(0.2f, 0.2f, 0.01f));
        std::string struck;
        TargetDefinition steel;
        steel.scoringMode = TargetScoringMode::FlatPoints;
        steel.showImpactMarks = false;
        for (vk::SceneObject* o : {hostage, plate}) {
            auto* t = o->AddComponent<Target>();
            t->ConfigureRuntime(&steel);
            t->ConfigureReactiveTargetState(0, 5, [&](Target* hit, int, bool) { struck = hit->gameObject()->name(); });
        }
        // A disabled plate takes no shoulder redirects, so what is seen is the shot line's choice alone.
        plate->GetComponent<Target>()->SetEnabled(false);
        Fire(Muzzle, vk::Vec3(0, 0, 1));
        EXPECT_EQ(struck, c.struck) << c.plateNearerBy;
        // Left in place, these two boxes would stand in the line of fire of the next case.
        scene().DestroyImmediate(hostage);
        scene().DestroyImmediate(plate);
    }
}

TEST_F(BallisticsSystemTest, ShotsFollowTheConfiguredControllerOnly)
{
    ballistics->HandleShotFired(Muzzle, vk::Vec3(0));
    EXPECT_EQ(ballistics->lastShotDirection, vk::Vec3(0, 0, 1)) << "a zero direction flies straight downrange";
    // The bullet lands within these 0.2 s, so the count of shots in flight below starts from none.
    world.StepSeconds(0.2);

    auto* other = root->AddComponent<WeaponController>();
    other->SetEnabled(false);
    ballistics->Configure(other, nullptr);
    controller->ShotFired.Invoke(Muzzle, vk::Vec3(0, 0, 1));
    EXPECT_TRUE(scene().FindObjectsOfType<BallisticsShot>(true).empty()) << "the old controller is no longer heard";
    scores->ResetScore();
    other->ShotFired.Invoke(Muzzle, vk::Vec3(0, 0, 1));
    // No step runs from here on, so bullets stay in the air and a score can come only from the
    // immediate ray.
    EXPECT_EQ(scene().FindObjectsOfType<BallisticsShot>(true).size(), 1u);
    EXPECT_EQ(scores->Score, 0) << "the immediate ray registers nothing by default";
    ballistics->useImmediateRaycastFallback = true;
    other->ShotFired.Invoke(Muzzle, vk::Vec3(0, 0, 1));
    EXPECT_EQ(scores->Score, 10) << "unless asked to";
    ballistics->useImmediateRaycastFallback = false;

    ballistics->SetEnabled(false);
    other->ShotFired.Invoke(Muzzle, vk::Vec3(0, 0, 1));
    // Two bullets are up, one from each earlier shot of this controller; the shot raised after
    // disabling adds no third.
    EXPECT_EQ(scene().FindObjectsOfType<BallisticsShot>(true).size(), 2u);
}

TEST_F(BallisticsSystemTest, WeaponProfilesChooseTheBulletAndItsFallbacks)
{
    WeaponDefinition glock;
    // The spaces around the path are trimmed before it is used, and a visual scale of 0 is
    // replaced by 0.01.
    glock.ballistics->projectileResourcePath = "  Ballistics/Projectile_9mm ";
    glock.ballistics->projectileVisualScale = 0;
    ballistics->Configure(nullptr, &glock);
    EXPECT_EQ(ballistics->Launch().projectileResource, "Ballistics/Projectile_9mm");
    EXPECT_FLOAT_EQ(ballistics->projectileVisualScale, 0.01f);
    ASSERT_TRUE(ballistics->Launch().asset);

    WeaponDefinition missing;
    missing.ballistics->projectileResourcePath = "Ballistics/NoSuchProjectile";
    // With no projectile found at that path, the fallback speed and mass are used; a negative mass
    // is raised to 0.
    missing.ballistics->fallbackMuzzleVelocity = 300;
    missing.ballistics->fallbackProjectileMass = -1;
    ballistics->Configure(nullptr, &missing);
    EXPECT_FALSE(ballistics->Launch().asset);
    EXPECT_FLOAT_EQ(ballistics->GetMuzzleVelocity(), 300);
    EXPECT_FLOAT_EQ(ballistics->Launch().bullet.ProjectileMass, 0);
    // The fallback bullet still flies and scores.
    Fire(Muzzle, glm::normalize(vk::Vec3(0, 0.003f, 9)));
    // Fire raises the event on the fixture's controller, so a score here also shows that Configure
    // with a null controller keeps the one already connected.
    EXPECT_GT(scores->Score, 0);
}

} // namespace
} // namespace velkaro::test
