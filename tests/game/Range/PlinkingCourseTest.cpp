// The timed plinking course built into the range: the units of the shipped model collection on their
// arcs, the generated fallback when the collection is missing or yields no plate, and real shots
// flown through the solver that knock plates down, swing paddles, spin the star and cost points on
// the hostage.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "Content/LevelCatalog.h"
#include "Content/ShotLaunchTemplate.h"
#include "Content/WeaponCatalog.h"
#include "Range/PlinkingCourse.h"
#include "Range/PlinkingTargetSummary.h"
#include "Range/RangeEnvironmentBuilder.h"
#include "Session/RuntimeBootstrap.h"
#include "Session/RuntimeBootstrapState.h"
#include "Targets/HitIndex.h"
#include "Targets/HitSizing.h"
#include "Targets/ReactiveSteelSpinner.h"
#include "Targets/ReactiveSteelTargetMotion.h"
#include "Targets/ScoreSystem.h"
#include "Targets/Target.h"
#include "Weapons/BallisticsShot.h"
#include "Weapons/BallisticsSystem.h"
#include "Weapons/WeaponController.h"

#include "engine/core/Random.h"
#include "engine/platform/Files.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTemplate.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

namespace velkaro::test {
namespace {

using namespace RuntimeBootstrap;

class PlinkingCourseTest : public ::testing::Test {
protected:
    PlinkingCourseTest()
    {
        ResetState();
        Initialize();
        world.Step(2);
        HitSizing::Configure(ShotLaunchTemplate::For(nullptr));
        HitIndex::Reset();
        vk::Random::Shared().Seed(7);
        for (const auto& level : state.catalog.availableLevels)
            if (level->levelId == "indoor_range_plinking")
                SetActiveLevelDefinition(level);
        AlignActiveTargetWithLevel();
    }
    ~PlinkingCourseTest() override
    {
        world.engine().resources().SetRoot(sourceAssets);
        ResetState();
    }

    // The course: front row left to right, then the back row.
    void Select(std::vector<std::string> front, std::vector<std::string> back)
    {
        state.selection.selectedPlinkingTargetIds = front;
        state.selection.selectedPlinkingTargetIds.insert(state.selection.selectedPlinkingTargetIds.end(), back.begin(), back.end());
        state.selection.selectedPlinkingBackRowTargetIds = back;
    }

    vk::Transform* Build()
    {
        range = world.scene().CreateObject("RangeRuntime");
        BuildEnvironment(range);
        return range->transform().Find("RangeEnvironment/ReactiveTargetGroup");
    }

    // A resource root without the collection (or with the given one in its place).
    void UseAssetsWithCollection(const vk::ModelTemplate* collection)
    {
        const std::filesystem::path root = world.MakeTempDir("assets");
        if (collection) {
            std::filesystem::create_directories(root / "PlinkingTargets");
            const std::vector<std::uint8_t> glb = collection->ToGlb();
            const std::string bytes(glb.begin(), glb.end());
            ASSERT_TRUE(vk::files::WriteAtomic(root / "PlinkingTargets" / "ShootingTargetCollection.glb", bytes));
        }
        world.engine().resources().SetRoot(root);
    }

    Target* TargetNamed(const std::string& name)
    {
        for (Target* t : world.scene().FindObjectsOfType<Target>())
            if (t->gameObject()->name() == name)
                return t;
        ADD_FAILURE() << "no target " << name;
        return nullptr;
    }

    static vk::Vec3 CentreOf(const vk::SceneObject& object)
    {
        return object.GetComponent<vk::Renderer>()->bounds().center;
    }

    // One shot from the firing line straight at `point`, flown to its end.
    void FireAt(vk::Vec3 point)
    {
        auto* controller = world.scene().FindObjectOfType<WeaponController>(true);
        auto* ballistics = world.scene().FindObjectOfType<BallisticsSystem>(true);
        ASSERT_TRUE(controller && ballistics);
        if (!configured) {
            ballistics->Configure(controller, GetActiveWeaponDefinition().get());
            configured = true;
        }
        // Aim a touch high for the drop over ten-odd metres.
        const vk::Vec3 muzzle(0, 1.45f, FiringPointZ);
        controller->ShotFired.Invoke(muzzle, glm::normalize(point + vk::Vec3(0, 0.004f, 0) - muzzle));
        for (int i = 0; i < 300 && !world.scene().FindObjectsOfType<BallisticsShot>(true).empty(); ++i)
            world.Step();
        ASSERT_TRUE(world.scene().FindObjectsOfType<BallisticsShot>(true).empty());
    }

    int Score() { return world.scene().FindObjectOfType<ScoreSystem>(true)->Score; }

    vk::test::LogCapture log;
    vk::test::TestWorld world;
    std::filesystem::path sourceAssets = world.engine().resources().root();
    vk::Ref<vk::SceneObject> range;
    bool configured = false;
};

TEST_F(PlinkingCourseTest, TheSelectedUnitsStandOnTheirArcsFromTheCollection)
{
    Select({"plinking_popper", "plinking_duel_tree", "plinking_texas_star"}, {"plinking_plate_rack", "plinking_hostage_steel"});
    vk::Transform* group = Build();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(state.range.activeTargetTransform.Get(), &group->gameObject());
    EXPECT_EQ(group->Find("PlinkingTarget_1"), nullptr) << "no generated plates beside a built course";
    EXPECT_EQ(log.Count("Falling back"), 0);

    // Unit, its stand, the arc position it stands over.
    const float s16 = std::sin(glm::radians(16.0f)) * 9.144f, c16 = std::cos(glm::radians(16.0f)) * 9.144f + 1;
    const float s8 = std::sin(glm::radians(8.0f)) * 13.716f, c8 = std::cos(glm::radians(8.0f)) * 13.716f + 1;
    struct Unit {
        const char* name;
        const char* stand;
        vk::Vec3 at;
    };
    const Unit units[] = {
        {"Popper", "Popper_Stand", {-s16, 0, c16}},
        {"DuelTree", "DuelTree_Stand", {0, 0, 10.144f}},
        {"TexasStar", "TexasStar_Stand", {s16, 0, c16}},
        {"PlateRack", "PlateRack_Stand", {-s8, 0, c8}},
        {"HostageSteel", "HostageSteel_Stand", {s8, 0, c8}},
    };
    for (const Unit& u : units) {
        vk::Transform* unit = group->Find(u.name);
        ASSERT_NE(unit, nullptr) << u.name;
        vk::Transform* stand = unit->Find(u.stand);
        ASSERT_NE(stand, nullptr) << u.stand;
        const vk::Vec3 c = CentreOf(stand->gameObject());
        EXPECT_NEAR(c.x, u.at.x, 0.01f) << u.name;
        EXPECT_NEAR(c.z, u.at.z, 0.01f) << u.name;
        EXPECT_NEAR(stand->gameObject().GetComponent<vk::Renderer>()->bounds().min().y, 0, 0.01f) << u.name << " on the floor";
        // Only the unit's own parts were kept.
        EXPECT_EQ(unit->Find("Steel66"), nullptr) << u.name;
    }

    // 1 popper + 6 paddles + 5 star plates + 6 rack plates + the hostage and its plate.
    int plates = 0;
    for (Target* t : world.scene().FindObjectsOfType<Target>())
        plates += t->transform().IsChildOf(*group);
    EXPECT_EQ(plates, 20);
    const Target* popper = TargetNamed("Popper_Target");
    EXPECT_EQ(popper->ReactiveTargetIndex(), 0);
    EXPECT_EQ(popper->HitScoreValue(), 25);
    EXPECT_EQ(TargetNamed("TexasStar_Plate_03")->ReactiveTargetIndex(), 2);
    EXPECT_EQ(TargetNamed("PlateRack_Plate_06")->HitScoreValue(), 40);
    EXPECT_EQ(TargetNamed("HostageSteel_Target")->HitScoreValue(), 100);
    EXPECT_EQ(TargetNamed("HostageSteel")->ReactiveTargetIndex(), -1);
    EXPECT_EQ(TargetNamed("HostageSteel")->HitScoreValue(), 0);

    ASSERT_EQ(state.plinking.plinkingTargetSummaries.size(), 5u);
    EXPECT_EQ(state.plinking.plinkingTargetSummaries[3]->label, "Plate Rack x2");
    EXPECT_TRUE(state.plinking.plinkingTargetSummaries[4]->isDoublePoints);
    // The mean distance of the plates from the firing line, between the two arcs.
    EXPECT_GT(state.range.targetDistance, 9.0f);
    EXPECT_LT(state.range.targetDistance, 13.8f);

    // The star turns about the horizontal axis towards the shooter, slowly; the plates ride along.
    auto* spinner = group->Find("TexasStar/TexasStar_Arm")->gameObject().GetComponent<ReactiveSteelSpinner>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FLOAT_EQ(spinner->degreesPerSecond, -12);
    EXPECT_NEAR(spinner->worldAxis.y, 0, 1e-5f);
    EXPECT_LT(glm::dot(spinner->worldAxis, vk::Vec3(s16, 0, c16 - 1)), 0) << "points back at the shooter";
    vk::Transform& star = TargetNamed("TexasStar_Plate_01")->transform();
    const vk::Vec3 before = star.position();
    world.StepSeconds(2);
    EXPECT_GT(glm::distance(star.position(), before), 0.05f);
    EXPECT_NEAR(glm::distance(star.position(), spinner->worldPivot), glm::distance(before, spinner->worldPivot), 1e-3f);

    // The plinking lights hang over the course; the room's large surfaces take them at the vertices
    // of a grid fine enough for the cones (about a metre at the firing line, coarser down the lane
    // where the cells look smaller), small boxes stay plain.
    EXPECT_NE(range->transform().Find("RangeEnvironment/RearReflectorBank_Light_3"), nullptr);
    for (const char* name : {"RangeFloor", "LeftWall", "Ceiling", "BulletTrapSlope", "RangePrepTableLeg_1_1"}) {
        vk::Transform* part = range->transform().Find(std::string("RangeEnvironment/") + name);
        ASSERT_NE(part, nullptr) << name;
        const vk::Mesh& mesh = *part->gameObject().GetComponent<vk::MeshFilter>()->sharedMesh();
        const float longest = std::max({part->localScale().x, part->localScale().y, part->localScale().z});
        // The plain box has 12 triangles.
        EXPECT_EQ(mesh.GetTriangles().size() > 36, longest > 1) << name;
        if (std::string(name) == "RangeFloor") {
            std::set<float> rows; // the floor's grid lines down the lane, metres from the room's origin
            for (const vk::Vec3& v : mesh.vertices())
                rows.insert(part->localPosition().z + v.z * part->localScale().z);
            const std::vector<float> z(rows.begin(), rows.end());
            const auto atFiringLine = std::upper_bound(z.begin(), z.end(), 0.75f);
            ASSERT_TRUE(atFiringLine != z.begin() && atFiringLine != z.end());
            EXPECT_LE(*atFiringLine - *(atFiringLine - 1), 1.05f);
            float longestRow = 0;
            for (size_t i = 1; i < z.size(); ++i)
                longestRow = std::max(longestRow, z[i] - z[i - 1]);
            EXPECT_GT(longestRow, 3.0f) << "towards the backstop";
        }
        EXPECT_FALSE(part->gameObject().GetComponent<vk::MeshRenderer>()->sharedMaterial()->perPixelLights) << name;
    }
}

TEST_F(PlinkingCourseTest, WithoutTheCollectionTheGeneratedPlatesStandIn)
{
    UseAssetsWithCollection(nullptr);
    Select({"plinking_popper", "plinking_duel_tree", "plinking_steel66"}, {"plinking_texas_star"});
    vk::Transform* group = Build();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(log.Count("[RuntimeBootstrap] Missing plinking model at Resources/PlinkingTargets/"
                        "ShootingTargetCollection. Falling back to legacy reactive targets."),
              1);
    EXPECT_EQ(group->Find("Popper"), nullptr);
    for (int i = 1; i <= 4; ++i) {
        vk::Transform* plate = group->Find("PlinkingTarget_" + std::to_string(i));
        ASSERT_NE(plate, nullptr) << i;
        auto* target = plate->gameObject().GetComponent<Target>();
        EXPECT_EQ(target->ReactiveTargetIndex(), i - 1);
        EXPECT_GE(plate->position().z - 1, 9.144f - 1e-3f);
    }
    EXPECT_EQ(group->Find("PlinkingTarget_5"), nullptr);
    ASSERT_EQ(state.plinking.plinkingTargetSummaries.size(), 4u);
    EXPECT_EQ(state.plinking.plinkingTargetSummaries[0]->label, "Target 1");

    // A shot on a generated plate scores its distance points and counts in its summary.
    Target* first = group->Find("PlinkingTarget_1")->gameObject().GetComponent<Target>();
    FireAt(first->transform().position());
    EXPECT_EQ(Score(), first->HitScoreValue());
    EXPECT_EQ(state.plinking.plinkingTargetSummaries[0]->hitCount, 1);
}

TEST_F(PlinkingCourseTest, ACollectionWithoutTheNamedPartsFallsBackAfterOneWarningPerPart)
{
    vk::ModelTemplate empty;
    empty.name = "ShootingTargetCollection";
    vk::ModelNode root;
    root.name = "ShootingTargetCollection";
    empty.AddNode(root);
    vk::ModelNode stray;
    stray.name = "Crate";
    empty.AddNode(stray, 0);
    UseAssetsWithCollection(&empty);
    Select({"plinking_popper", "plinking_steel10inch"}, {});
    vk::Transform* group = Build();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(log.Count("[RuntimeBootstrap] Plinking part 'Popper_Target' was not found in 'Popper'."), 1);
    EXPECT_EQ(log.Count("[RuntimeBootstrap] Plinking part 'Steel10Inch' was not found in 'Steel10Inch'."), 1);
    EXPECT_EQ(log.Count("[RuntimeBootstrap] Structured plinking course produced no hittable targets. Falling back to "
                        "legacy reactive targets."),
              1);
    EXPECT_NE(group->Find("PlinkingTarget_2"), nullptr);
    EXPECT_EQ(group->Find("Popper"), nullptr) << "the empty units went with the failed course";
}

// Real shots through the solver: every reaction of the steel and the points it brings.
TEST_F(PlinkingCourseTest, ShotSteelFallsSwingsAndCostsPointsOnTheHostage)
{
    Select({"plinking_popper", "plinking_duel_tree", "plinking_hostage_steel"}, {"plinking_plate_rack", "plinking_texas_star"});
    ASSERT_NE(Build(), nullptr);
    world.Step();

    // The popper tips back, away from the line, then stands up again.
    Target* popper = TargetNamed("Popper_Target");
    const vk::Vec3 popperRest = CentreOf(*popper->gameObject());
    FireAt(popperRest);
    EXPECT_EQ(Score(), 25);
    EXPECT_EQ(state.plinking.plinkingTargetSummaries[0]->hitCount, 1);
    world.StepSeconds(0.1);
    const vk::Vec3 down = CentreOf(*popper->gameObject());
    EXPECT_LT(down.y, popperRest.y - 0.2f) << "fallen";
    EXPECT_GT(glm::length(vk::Vec2(down.x, down.z - 1)), glm::length(vk::Vec2(popperRest.x, popperRest.z - 1)) + 0.2f)
        << "fallen away from the shooter";
    world.StepSeconds(1.2);
    EXPECT_NEAR(glm::distance(CentreOf(*popper->gameObject()), popperRest), 0, 0.01f) << "back up";

    // A duel-tree paddle swings over to the other side of the post.
    Target* paddle = TargetNamed("DuelTree_Target_01");
    const vk::Vec3 paddleRest = CentreOf(*paddle->gameObject());
    const vk::Vec3 post = TargetNamed("DuelTree_Target_01")->transform().parent()->position();
    FireAt(paddleRest);
    EXPECT_EQ(Score(), 25 + 30);
    world.StepSeconds(0.5);
    const vk::Vec3 swung = CentreOf(*paddle->gameObject());
    EXPECT_LT((swung.x - post.x) * (paddleRest.x - post.x), 0) << "on the other side of the post";
    EXPECT_NEAR(swung.y, paddleRest.y, 0.01f);

    // A back-row rack plate falls flat and stays down, out of reach.
    Target* rackPlate = TargetNamed("PlateRack_Plate_03");
    const vk::Vec3 rackRest = CentreOf(*rackPlate->gameObject());
    FireAt(rackRest);
    EXPECT_EQ(Score(), 25 + 30 + 40);
    EXPECT_EQ(state.plinking.plinkingTargetSummaries[3]->hitCount, 1);
    world.StepSeconds(1.5);
    EXPECT_LT(CentreOf(*rackPlate->gameObject()).y, rackRest.y - 0.05f);
    FireAt(rackRest);
    EXPECT_EQ(Score(), 25 + 30 + 40) << "a fallen plate takes no more hits";

    // A star plate knocked back while the star turns.
    Target* starPlate = TargetNamed("TexasStar_Plate_01");
    const vk::Vec3 starAt = CentreOf(*starPlate->gameObject());
    auto* starMotion = starPlate->transform().parent()->gameObject().GetComponent<ReactiveSteelTargetMotion>();
    ASSERT_NE(starMotion, nullptr) << "the star's plates turn on their hinges";
    FireAt(starAt);
    EXPECT_EQ(Score(), 25 + 30 + 40 + 80);
    EXPECT_TRUE(starMotion->IsMoving());

    // The hostage in the front row: 20 points off, no summary moves.
    Target* hostage = TargetNamed("HostageSteel");
    const vk::Vec3 body = CentreOf(*hostage->gameObject()) - vk::Vec3(0, 0.15f, 0);
    std::vector<int> hitsBefore;
    for (const auto& s : state.plinking.plinkingTargetSummaries)
        hitsBefore.push_back(s->hitCount);
    FireAt(body);
    EXPECT_EQ(Score(), 25 + 30 + 40 + 80 - 20);
    for (size_t i = 0; i < hitsBefore.size(); ++i)
        EXPECT_EQ(state.plinking.plinkingTargetSummaries[i]->hitCount, hitsBefore[i]) << i;
}

TEST_F(PlinkingCourseTest, ABackRowHostageCostsForty)
{
    Select({"plinking_popper"}, {"plinking_hostage_steel"});
    ASSERT_NE(Build(), nullptr);
    world.Step();
    Target* hostage = TargetNamed("HostageSteel");
    FireAt(CentreOf(*hostage->gameObject()) - vk::Vec3(0, 0.15f, 0));
    EXPECT_EQ(Score(), -40);
    // Its scoring plate is worth double in the back row and swings aside.
    Target* plate = TargetNamed("HostageSteel_Target");
    const vk::Vec3 rest = CentreOf(*plate->gameObject());
    FireAt(rest);
    EXPECT_EQ(Score(), -40 + 100);
    EXPECT_EQ(state.plinking.plinkingTargetSummaries[1]->hitCount, 1);
    world.StepSeconds(0.4);
    EXPECT_GT(glm::distance(CentreOf(*plate->gameObject()), rest), 0.1f);
}

} // namespace
} // namespace velkaro::test
