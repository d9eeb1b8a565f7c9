// The shot timer in a small world: a muzzle steered along a known path towards a face 22.86 m away,
// shots broken from inside the frame as the controller does, scores from the ScoreSystem.
#include "support/TestWorld.h"

#include "Targets/ScoreSystem.h"
#include "Training/ShotTimer.h"
#include "Weapons/BallisticsSystem.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace velkaro::test {
namespace {

constexpr float Dt = 1.0f / 60.0f;
const vk::Vec3 MuzzlePosition{0, 1.3f, 1};
const vk::Vec3 FaceCentre{0, 1.3f, 23.86f};

// Points the muzzle at path(game time) every frame and breaks a shot on the listed frames, before the
// timer's LateUpdate, as the weapon controller does in its Update.
class ScriptedMuzzle : public vk::Component {
public:
    std::function<vk::Vec2(float)> path = [](float) { return vk::Vec2(0, 0); };
    std::set<std::uint64_t> breakFrames;
    bool dryFire = false; // the breaks are hammer drops without a shot
    WeaponController* controller = nullptr;

    void Update() override
    {
        const vk::Vec2 p = path(static_cast<float>(time().time));
        const vk::Vec3 aim = FaceCentre + vk::Vec3(p.x, p.y, 0) - MuzzlePosition;
        controller->muzzle->transform().SetRotation(vk::math::LookRotation(glm::normalize(aim), {0, 1, 0}));
        if (breakFrames.count(time().frameCount)) {
            controller->lastShotAimDirection = controller->muzzle->transform().forward();
            if (dryFire)
                controller->DryFire.Invoke();
            else
                controller->ShotFired.Invoke(MuzzlePosition, controller->lastShotAimDirection);
        }
    }
};

struct Rig {
    explicit Rig(vk::test::TestWorld& world)
    {
        vk::Scene& scene = world.scene();
        vk::SceneObject* root = scene.CreateObject("Root");
        controller = root->AddComponent<WeaponController>();
        controller->SetEnabled(false); // the script breaks the shots
        controller->muzzle = scene.CreateObject("Muzzle");
        controller->muzzle->transform().SetPosition(MuzzlePosition);
        ballistics = root->AddComponent<BallisticsSystem>();
        ballistics->SetEnabled(false);
        scores = root->AddComponent<ScoreSystem>();
        face = scene.CreateObject("RangeTarget");
        face->transform().SetPosition(FaceCentre);
        script = root->AddComponent<ScriptedMuzzle>();
        script->controller = controller;
        timer = scene.CreateObject("ShotTimer")->AddComponent<ShotTimer>();
        timer->Configure(controller, ballistics, scores, nullptr, nullptr, face);
    }
    WeaponController* controller;
    BallisticsSystem* ballistics;
    ScoreSystem* scores;
    vk::SceneObject* face;
    ScriptedMuzzle* script;
    ShotTimer* timer;
};

TEST(ShotTimer, AKnownAimPathGivesItsHoldAndBreakMovement)
{
    vk::test::TestWorld world;
    Rig rig(world);
    world.Step(1);
    rig.timer->StartSignal();
    const float breakAt = static_cast<float>(world.scene().time().time) + 120 * Dt;
    // Wide wandering until 0.5 s before the break (outside the hold), then still at (0, 4 mm), then
    // driven 12 mm straight down over the last 0.1 s.
    rig.script->path = [breakAt](float t) {
        const float before = breakAt - t;
        if (before > 0.5f + 1e-3f)
            return vk::Vec2(0.05f * std::sin(t * 9.0f), 0.05f);
        if (before > 0.1f + 1e-3f)
            return vk::Vec2(0, 0.004f);
        const float k = std::clamp(1 - before / 0.1f, 0.0f, 1.0f);
        return vk::Vec2(0, 0.004f - 0.012f * k);
    };
    rig.script->breakFrames = {world.scene().time().frameCount + 120};
    world.Step(140);

    ASSERT_EQ(rig.timer->Shots().size(), 1u);
    const ShotRecord& shot = rig.timer->Shots()[0];
    ASSERT_GE(shot.breakIndex, 0);
    EXPECT_NEAR(shot.trace.front().t, -1.0f, Dt + 1e-4f);
    EXPECT_NEAR(shot.trace[static_cast<std::size_t>(shot.breakIndex)].p.y, -0.008f, 2e-4f);
    EXPECT_NEAR(shot.trace.back().t, ShotTimer::TraceAfterSeconds, Dt + 1e-4f) << "0.2 s of follow-through";
    EXPECT_NEAR(shot.holdMeters, 0.012f, 3e-4f) << "only the last 0.5 s counts";
    EXPECT_NEAR(shot.breakMoveMeters, 0.012f, 3e-4f);
    EXPECT_NEAR(shot.breakMoveDirection.x, 0.0f, 1e-3f);
    EXPECT_NEAR(shot.breakMoveDirection.y, -1.0f, 1e-3f);
    EXPECT_NEAR(rig.timer->DistanceMeters(), 22.86f, 1e-3f);
}

TEST(ShotTimer, TimesAndSplitsMatchTheFramesTheShotsBrokeOn)
{
    vk::test::TestWorld world;
    Rig rig(world);
    rig.script->path = [](float) { return vk::Vec2(0, 0); };
    world.Step(5);
    rig.timer->StartSignal();
    const std::uint64_t start = world.scene().time().frameCount;
    rig.script->breakFrames = {start + 90, start + 135, start + 136, start + 200};
    world.Step(230);

    const auto& shots = rig.timer->Shots();
    ASSERT_EQ(shots.size(), 4u);
    const float times[] = {90 * Dt, 135 * Dt, 136 * Dt, 200 * Dt};
    const float splits[] = {90 * Dt, 45 * Dt, 1 * Dt, 64 * Dt};
    for (std::size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shots[i].number, static_cast<int>(i) + 1);
        EXPECT_NEAR(shots[i].timeSeconds, times[i], 1e-4f);
        EXPECT_NEAR(shots[i].splitSeconds, splits[i], 1e-4f);
    }
    EXPECT_NEAR(rig.timer->MeanSplitSeconds(), (45 + 1 + 64) * Dt / 3, 1e-4f);
    // A shot only a frame after the one before still gets its own follow-through.
    EXPECT_GT(shots[1].trace.size(), static_cast<std::size_t>(shots[1].breakIndex) + 10);
}

TEST(ShotTimer, ResolvedFlightsScoreTheShotsInTheOrderTheyBroke)
{
    vk::test::TestWorld world;
    Rig rig(world);
    rig.script->path = [](float) { return vk::Vec2(0, 0); };
    rig.timer->StartSignal();
    const std::uint64_t now = world.scene().time().frameCount;
    rig.script->breakFrames = {now + 2, now + 3, now + 4};
    world.Step(6);
    ASSERT_EQ(rig.timer->Shots().size(), 3u);

    BallisticsHitData hit;
    hit.DidHit = true;
    hit.HitInfo.point = FaceCentre + vk::Vec3(0.01f, -0.02f, 0);
    rig.scores->AddScore(10, true);
    rig.scores->RegisterHit({0.01f, -0.02f});
    rig.ballistics->ShotResolved.Invoke(hit);
    rig.scores->RegisterOffTargetShot();
    rig.ballistics->ShotResolved.Invoke(BallisticsHitData(false, std::nullopt));

    const auto& shots = rig.timer->Shots();
    EXPECT_TRUE(shots[0].resolved && shots[0].onTarget && shots[0].isX);
    EXPECT_EQ(shots[0].score, 10);
    ASSERT_TRUE(shots[0].hasHitPoint);
    EXPECT_NEAR(shots[0].hitPoint.x, 0.01f, 1e-5f);
    EXPECT_NEAR(shots[0].hitPoint.y, -0.02f, 1e-5f);
    EXPECT_TRUE(shots[1].resolved);
    EXPECT_FALSE(shots[1].onTarget);
    EXPECT_EQ(shots[1].score, 0);
    EXPECT_FALSE(shots[2].resolved) << "still in flight";
}

// Presses of a dry-fire gun are timed and traced like shots and score nothing; the click of a live gun
// on an empty chamber is no shot at all.
TEST(ShotTimer, DryFirePressesAreRecordedOnlyWithTrainingMagazines)
{
    for (const bool training : {false, true}) {
        SCOPED_TRACE(training);
        vk::test::TestWorld world;
        Rig rig(world);
        auto* weapon = world.scene().CreateObject("Pistol")->AddComponent<WeaponState>();
        weapon->trainingMagazine = training;
        rig.timer->Configure(nullptr, nullptr, nullptr, weapon, nullptr, nullptr);
        rig.script->dryFire = true;
        rig.script->path = [](float t) { return vk::Vec2(0.01f * t, -0.02f); };
        world.Step(5);
        rig.timer->StartSignal();
        const std::uint64_t start = world.scene().time().frameCount;
        rig.script->breakFrames = {start + 70, start + 100};
        world.Step(130);

        const auto& shots = rig.timer->Shots();
        if (!training) {
            EXPECT_TRUE(shots.empty());
            continue;
        }
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_NEAR(shots[1].splitSeconds, 30 * Dt, 1e-4f);
        for (const ShotRecord& shot : shots) {
            EXPECT_TRUE(shot.dryFire && shot.resolved);
            EXPECT_FALSE(shot.hasHitPoint);
            ASSERT_GE(shot.breakIndex, 0);
            EXPECT_NEAR(shot.trace[static_cast<std::size_t>(shot.breakIndex)].p.y, -0.02f, 1e-4f);
            EXPECT_NEAR(shot.breakMoveMeters, 0.001f, 1e-4f) << "10 mm/s over the last 0.1 s";
        }
        // A flight resolving now (none can in dry fire) would find no shot of its own to score.
        rig.ballistics->ShotResolved.Invoke(BallisticsHitData(false, std::nullopt));
        EXPECT_EQ(rig.timer->Shots()[0].score, 0);
        EXPECT_FALSE(rig.timer->Shots()[0].onTarget);
    }
}

} // namespace
} // namespace velkaro::test
