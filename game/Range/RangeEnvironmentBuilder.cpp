#include "Range/RangeEnvironmentBuilder.h"

#include "Content/GameConstants.h"
#include "Content/LevelCatalog.h"
#include "Content/Preferences.h"
#include "Content/RoundRules.h"
#include "Models/SurfaceTextures.h"
#include "Range/OverheadLightShadows.h"
#include "Targets/HitSizing.h"
#include "Targets/HitSurface.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace velkaro::RuntimeBootstrap {

namespace {

constexpr const char* Tag = "RangeEnvironment";
// Room lights reach everything but the gun, which has fill lights of its own.
constexpr std::uint32_t RoomLightMask = ~(std::uint32_t{1} << GunRenderLayer);

// The room's surfaces are large and matte: their lights are worked out at the vertices instead of at
// every pixel. Under spot lights the boxes get a grid this fine (metres), which follows the cones;
// under directional light alone the corners are exact, and the grid's triangles would only cost time.
constexpr float RoomLightCell = 1.0f;
// Away from the shooter (at the firing line, z metres) a cell grows by this share of its distance.
constexpr float RoomLightCellGrowth = 0.12f;
constexpr float RoomLightShooterZ = 0.75f;

std::shared_ptr<vk::Material> LitColor(const char* name, vk::Color color, float smoothness, float metallic = 0)
{
    auto m = std::make_shared<vk::Material>(vk::ShaderKind::Lit, name);
    m->color = color;
    m->smoothness = smoothness;
    m->metallic = metallic;
    m->perPixelLights = false;
    return m;
}

// The room's own looks, built once for the process.
struct RoomMaterials {
    std::shared_ptr<vk::Material> floor = LitColor("RangeFloor", {0.34f, 0.34f, 0.33f}, 0.15f);
    std::shared_ptr<vk::Material> wall = LitColor("RangeWall", {0.56f, 0.57f, 0.56f}, 0.08f);
    std::shared_ptr<vk::Material> ceiling = LitColor("RangeCeiling", {0.42f, 0.43f, 0.44f}, 0.05f);
    std::shared_ptr<vk::Material> trim = LitColor("RangeTrim", {0.95f, 0.82f, 0.22f}, 0.08f);
    std::shared_ptr<vk::Material> rail = LitColor("CarrierRail", {0.32f, 0.34f, 0.38f}, 0.18f);
    std::shared_ptr<vk::Material> baffle = LitColor("CeilingBaffle", {0.18f, 0.2f, 0.24f}, 0.24f);
    std::shared_ptr<vk::Material> rubber = LitColor("BulletTrapRubber", {0.1f, 0.1f, 0.1f}, 0.04f);
    std::shared_ptr<vk::Material> tableTop = LitColor("PrepTableTop", {0.43f, 0.37f, 0.3f}, 0.12f);
    std::shared_ptr<vk::Material> tableLeg = LitColor("PrepTableLeg", {0.24f, 0.26f, 0.29f}, 0.2f);
    std::shared_ptr<vk::Material> tableShelf = LitColor("PrepTableShelf", {0.31f, 0.28f, 0.24f}, 0.1f);
    std::shared_ptr<vk::Material> fixture = [] {
        auto m = LitColor("LightFixture", {0.95f, 0.95f, 0.92f}, 0.3f);
        m->emissionColor = vk::Color(0.9f, 0.9f, 0.85f);
        return m;
    }();
    std::shared_ptr<vk::Material> divider = LitColor("LaneDivider", {0.36f, 0.39f, 0.42f}, 0.3f);
    std::shared_ptr<vk::Material> mat = LitColor("FloorMat", {0.07f, 0.07f, 0.075f}, 0.12f);
    std::shared_ptr<vk::Material> fallback = LitColor("FallbackGrey", {0.5f, 0.5f, 0.5f}, 0.1f);

    static const RoomMaterials& Get()
    {
        static const RoomMaterials materials;
        return materials;
    }
};

// A box of the room: unit cube scaled to `size` around `center`; with a marker factor > 0 it takes hit marks
// of that many bullet diameters.
vk::SceneObject* Box(vk::SceneObject* parent, std::string name, vk::Vec3 center, vk::Vec3 size,
                     const std::shared_ptr<vk::Material>& material, float markerFactor, vk::Vec3 euler = vk::Vec3(0))
{
    vk::SceneObject* box = vk::Primitives::Create(parent->scene(), vk::PrimitiveType::Box, std::move(name), &parent->transform());
    box->transform().SetPosition(center);
    box->transform().SetEulerAngles(euler);
    box->transform().SetLocalScale(size);
    box->GetComponent<vk::MeshRenderer>()->SetSharedMaterial(material);
    if (markerFactor > 0)
        box->AddComponent<HitSurface>()->ConfigureSurface(markerFactor * HitSizing::BulletDiameterMeters(), false, false,
                                                          false, 0.02f);
    return box;
}

vk::Light* AddLight(vk::SceneObject* parent, std::string name, vk::LightType type, float intensity, vk::Color color)
{
    vk::SceneObject* object = parent->scene().CreateObject(std::move(name), &parent->transform());
    auto* light = object->AddComponent<vk::Light>();
    light->type = type;
    light->intensity = intensity;
    light->color = color;
    light->shadows = vk::LightShadows::None;
    light->cullingMask = RoomLightMask;
    return light;
}

// A room material with a surface picture laid over the face of a box that is seen (`faceMeters`
// along that face's texture axes), at the picture's own size. The picture is near white, so the
// material's colour is raised by the picture's mean and the surface keeps its tone.
std::shared_ptr<vk::Material> Surfaced(const std::shared_ptr<vk::Material>& plain, std::string_view picture, vk::Vec2 faceMeters)
{
    const SurfaceTextures::Recipe* recipe = SurfaceTextures::Find(picture);
    auto texture = SurfaceTextures::Get(picture);
    if (!recipe || !texture)
        return plain;
    const vk::Color mean = SurfaceTextures::MeanColour(*texture);
    if (mean.r <= 0.05f || mean.g <= 0.05f || mean.b <= 0.05f)
        return plain;
    auto m = std::make_shared<vk::Material>(*plain);
    m->mainTexture = texture;
    m->mainTextureScale = faceMeters / recipe->sizeMeters;
    m->color = vk::Color(plain->color.r / mean.r, plain->color.g / mean.g, plain->color.b / mean.b, plain->color.a);
    return m;
}

// The floor's poured concrete and the painted block walls, each box's picture at true size (at the
// preset that draws them).
struct RoomSurfaces {
    std::shared_ptr<vk::Material> floor, sideWall, endWall;

    static const RoomSurfaces& Get()
    {
        static const RoomSurfaces surfaces = [] {
            const RoomMaterials& m = RoomMaterials::Get();
            return RoomSurfaces{Surfaced(m.floor, SurfaceTextures::Concrete, {13.716f, 50.292f}),
                                Surfaced(m.wall, SurfaceTextures::PaintedBlock, {50.292f, 3}),
                                Surfaced(m.wall, SurfaceTextures::PaintedBlock, {14.116f, 3})};
        }();
        return surfaces;
    }
};

void BuildRoom(vk::SceneObject* root)
{
    const RoomMaterials& m = RoomMaterials::Get();
    const bool pictures = ShouldDrawRoomSurfacePictures();
    const RoomSurfaces plain{m.floor, m.wall, m.wall};
    const RoomSurfaces& s = pictures ? RoomSurfaces::Get() : plain;
    Box(root, "RangeFloor", {0, -0.05f, 25.146f}, {13.716f, 0.1f, 50.292f}, s.floor, 0.95f);
    Box(root, "LeftWall", {-6.958f, 1.5f, 25.146f}, {0.2f, 3, 50.292f}, s.sideWall, 0.95f);
    Box(root, "RightWall", {6.958f, 1.5f, 25.146f}, {0.2f, 3, 50.292f}, s.sideWall, 0.95f);
    Box(root, "BackWall", {0, 1.5f, 50.392f}, {14.116f, 3, 0.2f}, s.endWall, 0.95f);
    Box(root, "RearWall", {0, 1.5f, -0.1f}, {14.116f, 3, 0.2f}, s.endWall, 0.95f);
    Box(root, "Ceiling", {0, 3.06f, 25.146f}, {14.116f, 0.12f, 50.292f}, m.ceiling, 0.95f);
}

void BuildLights(vk::SceneObject* root)
{
    const RoomMaterials& m = RoomMaterials::Get();
    if (ShouldUsePlinkingReflectorLighting()) {
        constexpr float Xs[] = {-2.85f, -1.45f, 0, 1.45f, 2.85f};
        const std::string bank = "RearReflectorBank";
        const float width = std::clamp(2 * 2.85f + 1.6f, 6.6f, 12.316f);
        Box(root, bank, {0, 2.9f, 3.25f}, {width, 0.14f, 0.42f}, m.baffle, 0);
        int index = 1;
        for (float x : Xs) {
            Box(root, vk::Format("{0}_Fixture_{1}", bank, index), {x, 2.8f, 3.3f}, {0.42f, 0.16f, 0.28f}, m.fixture, 0);
            vk::Light* spot = AddLight(root, vk::Format("{0}_Light_{1}", bank, index), vk::LightType::Spot, 1.02f,
                                       vk::Color(1, 0.98f, 0.94f));
            spot->range = 20.5f;
            spot->spotAngle = 58;
            const vk::Vec3 position(x, 2.72f, 3.33f);
            const vk::Vec3 aim(x + 0.16f * (0 - x), 0.62f, 16.8f);
            spot->transform().SetPositionAndRotation(position, vk::math::LookRotation(aim - position));
            ++index;
        }
        return;
    }
    Box(root, "BullseyeCeilingFixture_Left", {-1.85f, 3.035f, 5.2f}, {0.24f, 0.05f, 1.8f}, m.fixture, 0);
    Box(root, "BullseyeCeilingFixture_Right", {1.85f, 3.035f, 5.2f}, {0.24f, 0.05f, 1.8f}, m.fixture, 0);
    AddLight(root, "BullseyeKeyLight", vk::LightType::Directional, 0.56f, vk::Color(0.98f, 0.98f, 0.96f))
        ->transform()
        .SetEulerAngles({36, 0, 0});
    AddLight(root, "BullseyeFillLight", vk::LightType::Directional, 0.12f, vk::Color(0.88f, 0.91f, 0.98f))
        ->transform()
        .SetEulerAngles({62, 180, 0});
}

// Every room box larger than a cell gets the finer grid (after the room is built, so no builder needs
// to know which lights it will stand under). The grid coarsens away from the shooter's place: down
// the lane equal cells would shrink to rows a pixel or two high, which the software rasteriser pays
// for many times over (the room's grid was near half of the plinking frame's triangles and a large
// share of its time) while the light they carry is no finer on screen than the coarser cells'.
void TessellateForSpotLights(vk::SceneObject* root)
{
    const auto& unitBox = vk::Primitives::GetMesh(vk::PrimitiveType::Box);
    const vk::Vec3 shooter(GetPlayerLaneCenterX(), 0, RoomLightShooterZ);
    std::vector<vk::MeshFilter*> filters;
    root->GetComponentsInChildren<vk::MeshFilter>(filters, true);
    for (vk::MeshFilter* filter : filters) {
        const vk::Transform& t = filter->transform();
        const vk::Vec3 size = t.localScale();
        if (filter->sharedMesh() != unitBox || t.parent() != &root->transform() ||
            std::max({size.x, size.y, size.z}) <= RoomLightCell)
            continue;
        const vk::Vec3 from = glm::inverse(t.localRotation()) * (shooter - t.localPosition()) / size;
        filter->SetSharedMesh(vk::Primitives::TessellatedBox(size, RoomLightCell, RoomLightCellGrowth, from));
    }
}

void BuildDecor(vk::SceneObject* root)
{
    const RoomMaterials& m = RoomMaterials::Get();
    Box(root, "FiringLineStripe", {0, 0.008f, 0.8f}, {13.566f, 0.016f, 0.08f}, m.trim, 0);
    Box(root, "TargetCarrierRail", {0, CarrierRailBottomY + 0.04f, 25.146f}, {0.08f, 0.08f, 50.292f}, m.rail, 0.85f);
    for (int step = 0;; ++step) {
        const float z = 6.0f + 8.0f * static_cast<float>(step);
        if (z > 47.292f)
            break;
        Box(root, vk::Format("CeilingBaffle_{0}", vk::math::RoundHalfToEven(z * 10.0)), {0, 2.64f, z},
            {10.9728f, 0.06f, 0.36f}, m.baffle, 0.9f);
    }
}

// The shooter's booth: painted steel partitions either side of the lane from the rear wall to half a
// metre past the eye (out of the aiming view, there at the sides), a ribbed rubber mat under the feet,
// and rows of ceiling lights downrange between the baffles, which the eye sees above the lane.
void BuildFiringLine(vk::SceneObject* root)
{
    const RoomMaterials& m = RoomMaterials::Get();
    const float lane = GetPlayerLaneCenterX();
    for (int side : {-1, 1})
        Box(root, side < 0 ? "LaneDivider_Left" : "LaneDivider_Right",
            {lane + static_cast<float>(side) * 0.85f, 1.0f, 0.75f}, {0.04f, 1.9f, 1.5f}, m.divider, 0.95f);
    Box(root, "FiringLineMat", {lane, 0.006f, 0.75f}, {1.6f, 0.012f, 1.4f}, m.mat, 0);
    for (float z = 10; z < 47; z += 8)
        for (int side : {-1, 1})
            Box(root, vk::Format("CeilingLight_{0}_{1}", static_cast<int>(z), side < 0 ? "Left" : "Right"),
                {static_cast<float>(side) * 1.85f, 2.985f, z}, {0.24f, 0.03f, 1.2f}, m.fixture, 0);
}

// Where the lights over the lane shine from: the bottom faces of the booth's and the lane's ceiling
// fixtures.
std::vector<vk::Vec3> OverheadLightPositions(const vk::SceneObject* root)
{
    std::vector<vk::Vec3> lights;
    for (const vk::Transform* child : root->transform().children()) {
        const std::string& name = child->gameObject().name();
        if (name.starts_with("BullseyeCeilingFixture_") || name.starts_with("CeilingLight_"))
            lights.push_back(child->position() - vk::Vec3(0, child->localScale().y * 0.5f, 0));
    }
    return lights;
}

void BuildBulletTrap(vk::SceneObject* root)
{
    const RoomMaterials& m = RoomMaterials::Get();
    Box(root, "BulletTrapSlope", {0, 1.05f, 49.1518f}, {14.116f, 0.72f, 2.1204f}, m.rubber, 1.2f, {-34, 0, 0});
    Box(root, "BulletTrapRetainingWall", {0, 1, 50.302f}, {14.116f, 2, 0.14f}, m.rubber, 1.05f);
}

void BuildPrepTable(vk::SceneObject* root)
{
    const RoomMaterials& m = RoomMaterials::Get();
    Box(root, "RangePrepTableTop", {0, 0.805f, 2.45f}, {1.82f, 0.07f, 0.78f}, m.tableTop, 1.05f);
    for (int sx : {-1, 1})
        for (int sz : {-1, 1})
            Box(root, vk::Format("RangePrepTableLeg_{0}_{1}", sx, sz),
                {static_cast<float>(sx) * 0.84f, 0.385f, 2.45f + static_cast<float>(sz) * 0.32f}, {0.1f, 0.77f, 0.1f},
                m.tableLeg, 0.95f);
    Box(root, "RangePrepTableShelf", {0, 0.44f, 2.45f}, {1.4924f, 0.04f, 0.4992f}, m.tableShelf, 0.95f);
}

} // namespace

bool ShouldUsePlinkingReflectorLighting()
{
    const auto target = GetResolvedGameplayTargetDefinition();
    return IsTimedPlinkingLevel() && target && target->visualStyle == TargetVisualStyle::SteelPlate;
}

float MeanDistanceFromFiringLine(const std::vector<vk::Vec3>& positions)
{
    if (positions.empty())
        return 0;
    float sum = 0;
    for (const vk::Vec3& position : positions)
        sum += std::max(position.z - FiringPointZ, 0.5f);
    return sum / static_cast<float>(positions.size());
}

void BuildEnvironment(vk::SceneObject* parent)
{
    if (!parent)
        return;
    StartTargetPlacement();
    if (const auto level = GetActiveLevelDefinition(); level && level->layout != RangeLayoutKind::IndoorRange)
        vk::Log::Warning(Tag, vk::Format("Unsupported level layout '{0}'. Falling back to IndoorRange.",
                                         static_cast<int>(level->layout)));
    vk::SceneObject* root = parent->scene().CreateObject(RangeEnvironmentName, &parent->transform());
    BuildRoom(root);
    BuildLights(root);
    BuildDecor(root);
    BuildBulletTrap(root);
    BuildPrepTable(root);
    BuildFiringLine(root);
    if (ShouldUsePlinkingReflectorLighting())
        TessellateForSpotLights(root);
    BuildSingleTarget(root);
    // Under the bullseye's lights nothing moves but the gun: the table's and the paper rig's shadows
    // are baked.
    if (root->transform().Find("BullseyeKeyLight"))
        BakeOverheadLightShadows(root, OverheadLightPositions(root),
                                 {"RangePrepTableTop", "TargetBacker", "TargetPostLeft", "TargetPostRight"});
    ApplyFallbackMaterials(root);
}

void BuildSingleTarget(vk::SceneObject* parent)
{
    if (!parent)
        return;
    const auto definition = GetResolvedGameplayTargetDefinition();
    if (definition && definition->visualStyle != TargetVisualStyle::Paper)
        BuildReactiveTarget(parent, definition.get());
    else
        BuildPaperTarget(parent, definition.get());
}

void ApplyFallbackMaterials(vk::SceneObject* root)
{
    if (!root)
        return;
    std::vector<vk::MeshRenderer*> renderers;
    root->GetComponentsInChildren<vk::MeshRenderer>(renderers, true);
    for (vk::MeshRenderer* renderer : renderers) {
        const auto material = renderer->sharedMaterial();
        if (!material || material == vk::Primitives::DefaultMaterial())
            renderer->SetSharedMaterial(RoomMaterials::Get().fallback);
    }
}

} // namespace velkaro::RuntimeBootstrap
