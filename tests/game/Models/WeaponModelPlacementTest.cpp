// Gun model placement (scale normalisation against the M1911, the Glock 19's pose, materials and
// scale), the ammunition names, and the model paths the weapons and the course load: each resolves to
// a shipped file or to the built-in model, and the built-in guns carry the parts the presentation finds.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "Models/PrefabLibrary.h"
#include "Models/WeaponModelPlacement.h"
#include "Session/RuntimeBootstrapState.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilderShapes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velkaro {
namespace {

namespace RB = RuntimeBootstrap;

// Model placement works on shared state: the weapon catalog, the measured M1911 diagonal and the
// model caches. The fixture resets all of it on both sides of each test, so no test inherits a
// reference size or an already loaded model. The resets run while the world member is alive. Tests
// usually instantiate a model or a cube in that world, pass it through the RuntimeBootstrap
// placement calls, and then measure it with GetRenderBounds or inspect its materials.
class WeaponModelPlacementTest : public ::testing::Test {
protected:
    WeaponModelPlacementTest()
    {
        RB::ResetState();
        RB::ResetWeaponModelCaches();
        PrefabLibrary::ClearCache();
    }
    ~WeaponModelPlacementTest() override
    {
        RB::ResetState();
        RB::ResetWeaponModelCaches();
        PrefabLibrary::ClearCache();
    }

    // A unit cube primitive (diagonal sqrt(3)) scaled up by `size`.
    vk::SceneObject* Cube(float size)
    {
        vk::SceneObject* o = vk::Primitives::Create(world.scene(), vk::PrimitiveType::Box, "Gun");
        o->transform().SetLocalScale(vk::Vec3(size));
        return o;
    }

    vk::test::TestWorld world;
};

TEST_F(WeaponModelPlacementTest, OtherWeaponsScaleToTheM1911DiagonalWithinLimits)
{
    struct Case {
        float sizeRelative, expectedFactor;
    };
    // The wanted factor is reference / size, held between 0.45 and 3.4, and a gun already within
    // about 1.5 percent is left alone. Size 2 gets 0.5 and ends at scale 1; size 10 would need 0.1
    // but stops at 0.45 and ends at 4.5; size 0.1 would need 10 but stops at 3.4 and ends at 0.34.
    const Case cases[] = {{2, 0.5f}, {10, 0.45f}, {1.015f, 1}, {0.985f, 1}, {0.5f, 2}, {0.1f, 3.4f}};
    WeaponDefinition other;
    other.weaponId = "other";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizeRelative);
        // Setting the reference by hand spares the test a catalog and an M1911 model to measure.
        RB::m1911ReferenceBoundsMagnitude = std::sqrt(3.0f); // the unit cube's diagonal
        vk::SceneObject* gun = Cube(c.sizeRelative);
        RB::NormalizeWeaponScaleAgainstM1911(gun, &other);
        EXPECT_NEAR(gun->transform().localScale().x, c.sizeRelative * c.expectedFactor, 1e-4f);
    }
}

TEST_F(WeaponModelPlacementTest, TheRangeGlockIsTheSameSizeWhateverTheMenuShowedFirst)
{
    // The menu shows the M1911 at scale 1 before the player steps to the Glock; the range places both
    // at their definitions' scale. What the menu measured must not change the range gun.
    RB::ResolveWeaponCatalog(nullptr);
    const auto m1911 = RB::FindWeaponDefinitionById(RB::M1911WeaponId);
    const auto glock = RB::FindWeaponDefinitionById(RB::Glock19WeaponId);
    ASSERT_TRUE(m1911 && glock);
    // Places a new Glock, measures it and removes it at once, so the two calls differ only in the
    // shared state left between them. The bounds are read before the object is destroyed.
    auto placedGlockDiagonal = [&] {
        vk::SceneObject* gun = RB::LoadPrefab(RB::GetWeaponPrefabPath(glock.get()))->Instantiate(world.scene());
        RB::PlaceGameplayWeaponModel(gun, glock.get());
        vk::Bounds bounds;
        EXPECT_TRUE(RB::GetRenderBounds(gun, bounds));
        world.scene().DestroyImmediate(gun);
        return glm::length(bounds.size());
    };
    const float straightToTheRange = placedGlockDiagonal();

    // -1 stands for "not measured yet". It discards any reference the first placement left, so the
    // menu steps below begin as they would in a new session.
    RB::m1911ReferenceBoundsMagnitude = -1;
    vk::SceneObject* shown = RB::LoadPrefab(RB::GetWeaponPrefabPath(m1911.get()))->Instantiate(world.scene());
    // The menu's way of showing a gun: overrides and normalising, but no PlaceGameplayWeaponModel,
    // so the M1911 is measured at scale 1 instead of its definition's scale.
    RB::ApplyWeaponModelOverrides(shown, m1911.get());
    RB::NormalizeWeaponScaleAgainstM1911(shown, m1911.get());
    EXPECT_FLOAT_EQ(shown->transform().localScale().x, 1) << "the reference gun keeps its size";
    EXPECT_NEAR(placedGlockDiagonal(), straightToTheRange, straightToTheRange * 1e-4f);
}

TEST_F(WeaponModelPlacementTest, WithoutAReferenceNothingIsRescaled)
{
    WeaponDefinition other;
    other.weaponId = "other";
    vk::SceneObject* gun = Cube(3);
    RB::NormalizeWeaponScaleAgainstM1911(gun, &other); // empty catalog: no M1911 to measure
    EXPECT_FLOAT_EQ(gun->transform().localScale().x, 3);
    // The failed attempt must leave the value unset, since any other number would be taken as a
    // real diagonal by later calls.
    EXPECT_FLOAT_EQ(RB::m1911ReferenceBoundsMagnitude, -1);
}

// The words match anywhere in the name, so prefixes such as "9MM_" and suffixes such as "_03" do
// not matter. The negative list matters as much: a magazine's body or its release button counted
// as ammunition would be given the cartridge material.
TEST_F(WeaponModelPlacementTest, AmmunitionNamesIncludeTheMisspellingInAnyCase)
{
    for (const char* name : {"Bullet", "Cartridge_03", "9MM_CARTRIGE_2", "round", "ShellCase", "45ACP Bullet_Casing"})
        EXPECT_TRUE(RB::IsAmmoName(name)) << name;
    for (const char* name : {"Slide", "Magazine_Body", "Trigger", "Grip", "", "MagazineRelease"})
        EXPECT_FALSE(RB::IsAmmoName(name)) << name;
}

TEST_F(WeaponModelPlacementTest, GlockGetsItsMaterialsPoseAndScaleInOrder)
{
    WeaponDefinition glock;
    // Blanks and capitals are deliberate: the Glock's special handling must recognise the id after
    // trimming and ignoring case.
    glock.weaponId = " GLOCK19 ";
    // The starting scale should not show in the final size, because normalising to the reference
    // cancels it.
    glock.gunLocalScale = 1.75f;
    glock.gunModelTrueScale = false; // a model of other units
    RB::m1911ReferenceBoundsMagnitude = 0.4f;
    auto model = PrefabLibrary::LoadModel("Prefabs/Glock19 Magazine_Black_Full");
    ASSERT_TRUE(model);
    vk::SceneObject* gun = model->Instantiate(world.scene());
    RB::PlaceGameplayWeaponModel(gun, &glock);

    std::vector<vk::MeshRenderer*> renderers;
    gun->GetComponentsInChildren<vk::MeshRenderer>(renderers, true);
    ASSERT_FALSE(renderers.empty());
    for (vk::MeshRenderer* r : renderers) {
        const bool ammo = RB::IsAmmoName(r->gameObject()->name());
        // Each renderer must end with exactly one material, so the name check on sharedMaterial
        // covers the whole part.
        ASSERT_EQ(r->sharedMaterials().size(), 1u);
        EXPECT_EQ(r->sharedMaterial()->name(), ammo ? "Glock19_Ammo" : "Glock19_Main") << r->gameObject()->name();
    }
    EXPECT_NEAR(gun->transform().localPosition().z, -0.035f, 1e-6f);
    vk::Bounds bounds;
    ASSERT_TRUE(RB::GetRenderBounds(gun, bounds));
    // Normalised to the reference, then 0.72 of it.
    EXPECT_NEAR(glm::length(bounds.size()), 0.4f * 0.72f, 0.4f * 0.72f * 0.021f);
}

TEST_F(WeaponModelPlacementTest, GlockPolymerTakesItsMainMaterialWhileItsSteelKeepsItsFinish)
{
    WeaponDefinition glock;
    glock.weaponId = "glock19";
    auto model = PrefabLibrary::LoadModel("Prefabs/Glock19 Handgun_Black_Shooting");
    ASSERT_TRUE(model);
    vk::SceneObject* gun = model->Instantiate(world.scene());
    RB::PlaceGameplayWeaponModel(gun, &glock);
    struct Case {
        const char* part;
        const char* material;
    };
    // The choice is made part by part, not for the whole gun: Slide and Barrel keep the material
    // they came with, while the polymer parts and small controls change to the Glock's own.
    for (Case c : {Case{"Slide", "Velkaro_ParkerisedSteel"}, Case{"Barrel", "Velkaro_ParkerisedSteel"},
                   Case{"Frame", "Glock19_Main"}, Case{"Trigger", "Glock19_Main"}, Case{"MagazineRelease", "Glock19_Main"}}) {
        vk::Transform* part = gun->transform().Find(c.part);
        ASSERT_TRUE(part) << c.part;
        EXPECT_EQ(part->gameObject().GetComponent<vk::MeshRenderer>()->sharedMaterial()->name(), c.material) << c.part;
    }
    // Under the Glock's own material the polymer keeps its moulded stipple.
    for (const char* part : {"Grip", "Frame"})
        EXPECT_TRUE(gun->transform().Find(part)->gameObject().GetComponent<vk::MeshRenderer>()->sharedMaterial()->normalTexture)
            << part;
}

TEST_F(WeaponModelPlacementTest, RenderBoundsIncludeInactiveParts)
{
    vk::SceneObject* root = world.scene().CreateObject("Root");
    vk::SceneObject* a = vk::Primitives::Create(world.scene(), vk::PrimitiveType::Box, "A", &root->transform());
    vk::SceneObject* b = vk::Primitives::Create(world.scene(), vk::PrimitiveType::Box, "B", &root->transform());
    b->transform().SetPosition({3, 0, 0});
    b->SetActive(false);
    vk::Bounds bounds;
    ASSERT_TRUE(RB::GetRenderBounds(root, bounds));
    // A spans -0.5 to 0.5 and B spans 2.5 to 3.5, so together they measure 4. If the inactive B
    // were skipped, the result would be 1.
    EXPECT_NEAR(bounds.size().x, 4, 1e-5f);
    (void)a;
    // With no renderer below the object there is nothing to measure, and the result is false;
    // callers have to check it before using the bounds.
    EXPECT_FALSE(RB::GetRenderBounds(world.scene().CreateObject("Empty"), bounds));
}

// Every model path the weapon definitions, the course and the built-in constants name.
std::vector<std::string> NamedModelPaths()
{
    std::vector<std::string> paths{RB::DefaultGunPrefabResource, RB::DefaultMagazinePrefabResource,
                                   RB::DefaultRoundPrefabResource, RB::DefaultCasingPrefabResource,
                                   "Prefabs/MuzzleFlash", "PlinkingTargets/ShootingTargetCollection"};
    // Needs a running engine, so this may be called only while a TestWorld exists.
    vk::Resources& resources = vk::Engine::Current()->resources();
    for (const std::string& weapon : resources.List("Weapons")) {
        auto definition = WeaponDefinition::Load(weapon);
        if (!definition)
            continue;
        // Added without an empty check, unlike the effect paths below, where empty means the
        // weapon names no such model. A definition lacking a gun model therefore reaches the
        // lookups in the test.
        paths.push_back(definition->gunPrefabResourcePath);
        if (definition->effects)
            for (const std::string* p : {&definition->effects->muzzleFlashPrefabResourcePath, &definition->effects->casingPrefabResourcePath,
                                         &definition->effects->liveRoundPrefabResourcePath, &definition->effects->magazinePrefabResourcePath,
                                         &definition->effects->magazineFullPrefabResourcePath})
                if (!p->empty())
                    paths.push_back(*p);
    }
    return paths;
}

TEST_F(WeaponModelPlacementTest, EveryNamedModelAndMaterialIsAShippedFileOrBuiltIn)
{
    const auto paths = NamedModelPaths();
    // Definitions that fail to load are skipped above, so this floor keeps the test from passing
    // on the six fixed paths alone. Repeated paths count each time.
    EXPECT_GE(paths.size(), 14u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // Both are required: a built-in model under that path, and a successful load.
        EXPECT_TRUE(PrefabLibrary::FindBuiltInModel(path));
        EXPECT_TRUE(PrefabLibrary::LoadModel(path));
    }
    for (const char* material : {RB::GlockMainMaterialResource, RB::GlockAmmoMaterialResource})
        EXPECT_TRUE(PrefabLibrary::LoadMaterial(material)) << material;
}

TEST_F(WeaponModelPlacementTest, MissingFilesFallBackToTheBuiltInModelsWithOneLine)
{
    vk::test::LogCapture log;
    // Every file is missing from here on. The fixture has emptied the model cache, so no model
    // loaded earlier can hide that.
    world.engine().resources().SetRoot(world.MakeTempDir("empty-assets"));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(PrefabLibrary::LoadModel("Weapons/glock19/Prefabs/MuzzleFlash"));
    // Two loads but one line: the second request must not report the missing file again.
    EXPECT_EQ(log.Count("[PrefabLibrary] Model 'Weapons/glock19/Prefabs/MuzzleFlash' not loaded (missing); using the built-in one."), 1);
    EXPECT_FALSE(PrefabLibrary::LoadModel("Prefabs/Nothing"));
    EXPECT_EQ(log.Count("there is no built-in one"), 1);
    EXPECT_TRUE(PrefabLibrary::LoadMaterial("Materials/Glock19_Main"));
}

TEST_F(WeaponModelPlacementTest, ShippedModelsMatchTheirBuilders)
{
    // The committed files are what velkaro-models writes; a stale file would differ in its parts.
    const std::filesystem::path root = world.engine().resources().root();
    for (const auto& entry : PrefabLibrary::BuiltInModels()) {
        SCOPED_TRACE(entry.path);
        std::string error;
        // Loads the file directly, because PrefabLibrary::LoadModel would replace a missing file
        // with the built-in model and the builder would be compared with itself.
        const auto file = vk::ModelTemplate::Load(world.engine().resources(), entry.path, &error);
        ASSERT_TRUE(file) << error;
        const auto built = entry.build();
        // Stops the test on a mismatch, as the loop indexes both node lists with the same i.
        ASSERT_EQ(file->nodes.size(), built->nodes.size());
        for (size_t i = 0; i < built->nodes.size(); ++i) {
            EXPECT_EQ(file->nodes[i].name, built->nodes[i].name);
            // A node without a mesh counts as 0 vertices, so a mesh present on one side only is
            // noticed. Names and vertex counts are compared in node order; vertex positions are
            // not.
            EXPECT_EQ(file->nodes[i].mesh ? file->nodes[i].mesh->vertexCount() : 0,
                      built->nodes[i].mesh ? built->nodes[i].mesh->vertexCount() : 0);
        }
    }
}

TEST_F(WeaponModelPlacementTest, PistolsCarryThePartsAndLocatorsThePresentationFinds)
{
    for (const char* path : {"Prefabs/M1911 Handgun_Black_Shooting", "Prefabs/Glock19 Handgun_Black_Shooting"}) {
        SCOPED_TRACE(path);
        vk::SceneObject* gun = PrefabLibrary::LoadModel(path)->Instantiate(world.scene());
        // A slash steps down to a child, so these names fix the hierarchy too: the sights must
        // hang under Slide to move with it.
        for (const char* part : {"Slide", "Slide/FrontSight", "Slide/RearSight", "Frame", "Barrel", "Trigger", "Grip",
                                 "SlideStop", "MagazineRelease", "Barrel_Locator", "EjectionPort_Locator",
                                 "MagazineSocket", "MagazineSocket/MagazineInsertAxis"})
            EXPECT_TRUE(gun->transform().Find(part)) << part;
        const bool m1911 = std::string(path).find("M1911") != std::string::npos;
        EXPECT_EQ(gun->transform().Find("Hammer") != nullptr, m1911);
        const std::vector<const char*> ownParts =
            m1911 ? std::vector<const char*>{"GripSafety", "ThumbSafety", "MainspringHousing", "Slide/BarrelBushing", "Slide/Extractor"}
                  : std::vector<const char*>{"Trigger/TriggerSafety", "LockingBlockPin", "Slide/StrikerChannel", "Slide/Extractor"};
        for (const char* part : ownParts)
            EXPECT_TRUE(gun->transform().Find(part)) << part;
        // The slide is the first node whose name contains "slide".
        EXPECT_EQ(gun->transform().GetChild(0)->gameObject().name(), "Slide");
        // The muzzle locator is at the front of the model on the bore axis.
        vk::Bounds bounds;
        ASSERT_TRUE(RB::GetRenderBounds(gun, bounds));
        const vk::Vec3 muzzle = gun->transform().Find("Barrel_Locator")->position();
        // The gun is instantiated without being placed, so it still stands at the model's origin,
        // where the bore runs along y = 0 and the muzzle points to +z.
        EXPECT_NEAR(muzzle.y, 0, 1e-6f);
        EXPECT_NEAR(muzzle.z, bounds.max().z, 0.003f);
    }
}

// Whether a ray from behind the gun along the bore (+z) through (x, y) crosses a triangle of the mesh.
bool RayAlongBoreHits(const vk::Mesh& mesh, float x, float y)
{
    const std::vector<vk::Vec3>& v = mesh.vertices();
    const std::vector<std::uint32_t> t = mesh.triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        // Dropping z turns the ray into a point and each triangle into its outline seen along the
        // bore, so a hit counts at any depth.
        const vk::Vec2 a(v[t[i]]), b(v[t[i + 1]]), c(v[t[i + 2]]), p(x, y);
        const auto side = [](vk::Vec2 from, vk::Vec2 to, vk::Vec2 q) {
            // Positive when q lies left of the line from one corner to the next, negative when
            // right, zero on it. For corners (0,0), (4,0), (0,4) and the point (1,1) the three
            // values are 4, 8 and 4, a hit; for (5,1) the second is -8, a miss.
            return (to.x - from.x) * (q.y - from.y) - (to.y - from.y) * (q.x - from.x);
        };
        const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        // Accepting either sign makes winding irrelevant, so front and back faces both count. The
        // strict comparisons leave out points exactly on an edge and triangles seen edge-on, which
        // have no area here.
        if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0))
            return true;
    }
    return false;
}

TEST_F(WeaponModelPlacementTest, PistolsArePlacedAtTheRealPistolsSize)
{
    struct Case {
        const char* weapon;
        float overall, barrel, sightRadius; // metres, of the real pistol
        bool frameUnderSlide;               // the M1911's grip safety tang reaches back over the hand
    } cases[] = {{"Weapons/m1911", 0.216f, 0.127f, 0.165f, false}, {"Weapons/glock19", 0.187f, 0.102f, 0.153f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        const auto definition = WeaponDefinition::Load(c.weapon);
        ASSERT_TRUE(definition);
        vk::SceneObject* gun = PrefabLibrary::LoadModel(definition->gunPrefabResourcePath)->Instantiate(world.scene());
        // Placement comes before measuring, so the sizes below include the definition's scale and
        // not just the model's own.
        RB::PlaceGameplayWeaponModel(gun, definition.get());
        vk::Bounds whole, barrel, slide, frame;
        ASSERT_TRUE(RB::GetRenderBounds(gun, whole));
        ASSERT_TRUE(RB::GetRenderBounds(&gun->transform().Find("Barrel")->gameObject(), barrel));
        // Takes the slide's own renderer instead of GetRenderBounds, which would add child parts
        // such as the sights to the slide's extent.
        slide = gun->transform().Find("Slide")->gameObject().GetComponent<vk::Renderer>()->bounds();
        ASSERT_TRUE(RB::GetRenderBounds(&gun->transform().Find("Frame")->gameObject(), frame));
        const float sightRadius = glm::distance(gun->transform().Find("Slide/RearSight/RearSightNotch_Locator")->position(),
                                                gun->transform().Find("Slide/FrontSight/FrontSightPost_Locator")->position());
        // Three percent of the real length is about 6.5 mm for 0.216 m and 5.6 mm for 0.187 m.
        EXPECT_NEAR(whole.size().z, c.overall, 0.03f * c.overall);
        EXPECT_NEAR(barrel.size().z, c.barrel, 0.03f * c.barrel);
        EXPECT_NEAR(sightRadius, c.sightRadius, 0.03f * c.sightRadius);
        if (c.frameUnderSlide) {
            // The muzzle points to +z, so min().z is the rear end; the frame may stick out at most
            // 1 mm behind the slide.
            EXPECT_GE(frame.min().z, slide.min().z - 0.001f) << "the frame stays under the slide at the back";
        }
    }
}

TEST_F(WeaponModelPlacementTest, TheGlockRearSightHasAnOpenUNotch)
{
    const auto model = PrefabLibrary::LoadModel("Prefabs/Glock19 Handgun_Black_Shooting");
    const int rear = model->FindNode("RearSight");
    // Uses the template's mesh without instantiating it, so every coordinate below is in the
    // sight's own space.
    ASSERT_GE(rear, 0);
    const vk::Mesh& mesh = *model->node(rear).mesh;
    const float top = mesh.bounds().max().y, bottom = mesh.bounds().min().y;
    // Looking along the bore, the eye sees through the notch down to its bottom, and the sight's
    // blade on both sides.
    for (float y : {top - 0.0005f, top - 0.0025f})
        EXPECT_FALSE(RayAlongBoreHits(mesh, 0, y)) << y;
    // At the centre line the view must be clear 0.5 mm and 2.5 mm below the top but blocked 0.8 mm
    // above the bottom. A solid blade fails the first check, and a cut running right through fails
    // this one.
    EXPECT_TRUE(RayAlongBoreHits(mesh, 0, bottom + 0.0008f)) << "the notch has a bottom";
    for (float x : {-0.004f, 0.004f})
        EXPECT_TRUE(RayAlongBoreHits(mesh, x, top - 0.001f)) << x;
}

} // namespace
} // namespace velkaro
