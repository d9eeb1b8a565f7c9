// The target half of the range's construction: the paper rig with its generated face, the reactive
// targets, their scoring rings and the clearing of their marks between rounds.
#include "Range/RangeEnvironmentBuilder.h"

#include "Content/ContentState.h"
#include "Content/GameConstants.h"
#include "Content/LevelCatalog.h"
#include "Content/PlinkingSelection.h"
#include "Content/RoundRules.h"
#include "Content/TargetDefinition.h"
#include "Models/SurfaceTextures.h"
#include "Range/RangeState.h"
#include "Targets/HitSizing.h"
#include "Targets/HitSurface.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace velkaro::RuntimeBootstrap {

namespace {

// Builds the target a round is shot at and sets up its scoring: a paper sheet with backer, posts
// and carrier, or reactive targets that installed course hooks may place. Unless a structured
// course takes over, a build settles the distance, sets the rings, attaches a Target to each
// scored object and records the root in rangeState.layout. The sight zero and the clearing of
// marks read that record later, so they follow the last build. Materials, textures and hooks live
// in function statics and outlast a single range.
constexpr const char* Tag = "RangeTarget";
constexpr int FaceTextureSize = 512;

TimedPlinkingCourseHooks& CourseHooks()
{
    // Constructed on the first call, so the hooks exist whichever of the installer or the target
    // builder runs first. It starts with empty functions, and BuildReactiveTarget tests each one
    // before calling it.
    static TimedPlinkingCourseHooks hooks;
    return hooks;
}

// A definition's size, or the fallback when there is none or it is below the minimum.
float SizeOr(const TargetDefinition* definition, float TargetDefinition::*member, float fallback, float minimum)
{
    // An undersized value is replaced, not raised to the minimum: a paper width of 0.04 m against
    // a minimum of 0.05 m gives the fallback width, not 0.05 m. A NaN fails the comparison and
    // takes the fallback too.
    if (!definition)
        return fallback;
    const float value = definition->*member;
    return value >= minimum ? value : fallback;
}

std::vector<float> RingRadiiOf(const TargetDefinition* definition)
{
    // Radii count only when scores come with them, the same test ConfigureTargetScoring makes, so
    // a definition with half its tables gets the default rings both on the printed face and in the
    // scoring.
    if (definition && !definition->ringRadiiMeters.empty() && !definition->ringScores.empty())
        return definition->ringRadiiMeters;
    return BuildBullseyeRingRadiiMeters();
}

vk::SceneObject* Quad(vk::SceneObject* parent, std::string name)
{
    // The quad comes without a collider or a chosen material. Callers add both and give it its
    // size through the local scale, since the mesh itself is shared by every quad made here.
    vk::SceneObject* quad = parent->scene().CreateObject(std::move(name), &parent->transform());
    quad->AddComponent<vk::MeshFilter>()->SetSharedMesh(vk::Primitives::GetMesh(vk::PrimitiveType::Quad));
    quad->AddComponent<vk::MeshRenderer>();
    return quad;
}

// A printed sheet with the paper's fibre through it, sampled as the sheet was.
std::shared_ptr<vk::Texture2D> WithPaperFibre(const vk::Texture2D& printed, vk::Vec2 metersPerPixel)
{
    // Works on an image taken from the print and returns a new texture, leaving the one passed in
    // as it was.
    vk::Image sheet = printed.ToImage();
    SurfaceTextures::AddPaperFibre(sheet, metersPerPixel);
    auto fibred = vk::Texture2D::FromImage(sheet, printed.hasMipMaps());
    // The new texture knows nothing of the old one's sampling, so each setting is carried over by
    // hand. A setting added to the print later has to be copied here as well, or it is lost with
    // the fibre pass.
    fibred->SetName(printed.name());
    fibred->wrapMode = printed.wrapMode;
    fibred->filterMode = printed.filterMode;
    fibred->anisoLevel = printed.anisoLevel;
    return fibred;
}

// The face's material: the target image, else the generated face; rebuilt only when either changes.
std::shared_ptr<vk::Material> ResolveTargetMaterial(const TargetDefinition* definition)
{
    struct Cache {
        std::string path;
        std::shared_ptr<vk::Texture2D> texture;
        std::shared_ptr<vk::Material> material;
    };
    // Remembers one material, the last one made. Going back and forth between two targets makes a
    // new material at each change, while repeated builds of the same target share one.
    static Cache cache;
    const std::string path = definition ? definition->textureResourcePath : std::string("Targets/RangeTarget");
    std::shared_ptr<vk::Texture2D> texture;
    // Without a running engine there are no resources to read from, so the lookup is skipped and
    // the generated face can still be used.
    if (vk::Engine* engine = vk::Engine::Current(); engine && !path.empty()) {
        // Read and given its fibre once for each file (a sheet is millions of pixels).
        static std::string loadedFile;
        static std::shared_ptr<vk::Texture2D> loaded;
        const std::string file = (engine->resources().root() / path).string();
        if (loadedFile != file) {
            loaded = vk::Texture2D::Load(engine->resources(), path);
            if (loaded) {
                const float width = SizeOr(definition, &TargetDefinition::paperWidthMeters, TargetPaperWidthMeters, 0.05f);
                const float height = SizeOr(definition, &TargetDefinition::paperHeightMeters, TargetPaperHeightMeters, 0.05f);
                loaded = WithPaperFibre(*loaded, {width / static_cast<float>(loaded->width()), height / static_cast<float>(loaded->height())});
            }
            // Recorded even when the load failed, so a file that cannot be read is tried once and
            // not again at every build; the null texture it left leads to the generated face
            // below.
            loadedFile = file;
        }
        texture = loaded;
    }
    if (!texture) {
        static std::string warnedPath;
        // Holds the last path complained about, so rebuilding the same target does not repeat the
        // warning.
        if (warnedPath != path) {
            vk::Log::Warning(Tag, "Target texture '" + path + "' not found; using the generated face.");
            warnedPath = path;
        }
    }
    // A definition that turns the generated face off keeps a null texture here, and its material
    // is made without a picture.
    if (!texture && (!definition || definition->generateFallbackTexture)) {
        // The generated face depends only on the paper and its rings; keep it while they stay the same.
        static std::shared_ptr<vk::Texture2D> generated;
        static std::pair<float, std::vector<float>> generatedFor;
        const std::pair<float, std::vector<float>> key{
            SizeOr(definition, &TargetDefinition::paperWidthMeters, TargetPaperWidthMeters, 0.05f), RingRadiiOf(definition)};
        if (!generated || generatedFor != key) {
            generated = BuildTargetFaceTexture(definition);
            generatedFor = key;
        }
        texture = generated;
    }
    // The texture is compared by pointer, which works because the statics above hand back the same
    // object until their key changes. On a change a new material is made instead of editing the
    // cached one, so a renderer still holding the old one keeps its picture.
    if (cache.material && cache.path == path && cache.texture == texture)
        return cache.material;
    auto material = std::make_shared<vk::Material>(vk::ShaderKind::Unlit, "RangeTarget");
    material->mainTexture = texture;
    material->renderQueue = vk::renderqueue::Geometry;
    material->zWrite = true;
    material->cullMode = vk::CullMode::Off; // the face looks at the shooter with its back
    // Seen from its back the quad shows the picture mirrored; mirroring the lookup makes the printing read.
    material->mainTextureScale = {-1, 1};
    // Together with the scale of -1 this turns u into 1 - u: a lookup at 0.25 reads 0.75. The
    // offset brings the negated range of -1 to 0 back into 0 to 1.
    material->mainTextureOffset = {1, 0};
    cache = {path, texture, material};
    return material;
}

} // namespace

// Replaces the whole set at once; passing a default-constructed one uninstalls the course.
void SetTimedPlinkingCourseHooks(TimedPlinkingCourseHooks hooks) { CourseHooks() = std::move(hooks); }

std::shared_ptr<vk::Texture2D> BuildTargetFaceTexture(const TargetDefinition* definition)
{
    const float width = SizeOr(definition, &TargetDefinition::paperWidthMeters, TargetPaperWidthMeters, 0.05f);
    const float height = SizeOr(definition, &TargetDefinition::paperHeightMeters, TargetPaperHeightMeters, 0.05f);
    const std::vector<float> radii = RingRadiiOf(definition);
    // Index 2 is the third ring. With two rings the last one is taken, and the test for an empty
    // list comes first because size() - 1 would wrap around on zero.
    const float blackRadius = radii.empty() ? 0 : radii[std::min<size_t>(2, radii.size() - 1)];
    // Half the line's thickness in metres. A sheet 0.6 m wide gets 1.68 mm, so a line of 3.36 mm,
    // close to three of its 1.17 mm pixels; below about 0.43 m of width the 1.2 mm floor takes
    // over.
    const float lineHalfWidth = std::max(0.0012f, width * 0.0028f);
    const vk::Color black(0.05f, 0.05f, 0.05f, 1), paper(0.96f, 0.96f, 0.94f, 1);

    auto texture = std::make_shared<vk::Texture2D>(FaceTextureSize, FaceTextureSize);
    texture->SetName("RangeTargetFace");
    texture->wrapMode = vk::TextureWrapMode::Clamp;
    texture->filterMode = vk::FilterMode::Bilinear;
    texture->anisoLevel = 4;
    // With 512 pixels the middle is 255.5, between pixels 255 and 256, so the rings come out
    // symmetric about the sheet's centre.
    const float center = (FaceTextureSize - 1) * 0.5f;
    // The texture spans the whole sheet, so each axis maps to metres by its own side: the rings stay
    // circles on a sheet that is taller than wide, as the scoring measures them.
    const float metersPerPixelX = width / FaceTextureSize, metersPerPixelY = height / FaceTextureSize;
    for (int y = 0; y < FaceTextureSize; ++y)
        for (int x = 0; x < FaceTextureSize; ++x) {
            const float r = std::hypot((static_cast<float>(x) - center) * metersPerPixelX,
                                       (static_cast<float>(y) - center) * metersPerPixelY);
            bool dark = r <= blackRadius;
            // Rings inside the black are not drawn, because such a pixel is already dark and the
            // loop does not start. Outside it the search stops at the first ring whose line covers
            // the pixel.
            for (size_t i = 0; i < radii.size() && !dark; ++i)
                dark = std::abs(r - radii[i]) <= lineHalfWidth;
            texture->SetPixel(x, y, dark ? black : paper);
        }
    return WithPaperFibre(*texture, {metersPerPixelX, metersPerPixelY});
}

void ConfigureTargetScoring(const TargetDefinition* definition)
{
    // Flat points need no rings, so both tables are cleared. The scoring set here is shared by all
    // targets, and leaving it alone would keep the rings of the previous one.
    if (definition && definition->scoringMode == TargetScoringMode::FlatPoints) {
        Target::ConfigureScoring(std::nullopt, std::nullopt);
        return;
    }
    std::vector<float> radii = definition ? definition->ringRadiiMeters : std::vector<float>{};
    std::vector<int> scores = definition ? definition->ringScores : std::vector<int>{};
    // The two tables are replaced as a pair, since default scores would not belong to a
    // definition's own radii.
    if (radii.empty() || scores.empty()) {
        radii = BuildBullseyeRingRadiiMeters();
        scores = BuildBullseyeRingScores();
    }
    // Radius and score are matched by index, so the longer table is cut: 10 radii with 9 scores
    // leave 9 of each, and the tenth ring does not score.
    const size_t rings = std::min(radii.size(), scores.size());
    radii.resize(rings);
    scores.resize(rings);
    for (float& r : radii)
        r = std::max(r, 0.0f);
    if (rings == 0)
        Target::ConfigureScoring(std::nullopt, std::nullopt);
    else
        Target::ConfigureScoring(std::move(radii), std::move(scores));
}

namespace {

const std::shared_ptr<vk::Material>& StandWood()
{
    // Made once and shared by every wooden stand part, so a change to this material at run time
    // shows on all of them.
    static const auto wood = [] {
        auto m = std::make_shared<vk::Material>(vk::ShaderKind::Lit, "TargetStandWood");
        m->color = vk::Color(0.46f, 0.34f, 0.22f, 1);
        m->smoothness = 0.1f;
        return m;
    }();
    return wood;
}

const std::shared_ptr<vk::Material>& CarrierSteel()
{
    static const auto steel = [] {
        auto m = std::make_shared<vk::Material>(vk::ShaderKind::Lit, "TargetCarrierSteel");
        m->color = vk::Color(0.3f, 0.32f, 0.35f, 1);
        m->smoothness = 0.3f;
        m->metallic = 0.6f;
        m->perPixelLights = false;
        return m;
    }();
    return steel;
}

// A wooden box of the target stands, centred at `center`, that takes marks like the room.
void StandBox(vk::SceneObject* parent, const char* name, vk::Vec3 center, vk::Vec3 size,
              const std::shared_ptr<vk::Material>& material, float markerSize)
{
    vk::SceneObject* box = vk::Primitives::Create(parent->scene(), vk::PrimitiveType::Box, name, &parent->transform());
    box->transform().SetPosition(center);
    // The size goes in as local scale on the box primitive, so it reads as metres only under an
    // unscaled parent.
    box->transform().SetLocalScale(size);
    box->GetComponent<vk::MeshRenderer>()->SetSharedMaterial(material);
    box->AddComponent<HitSurface>()->ConfigureSurface(markerSize, false, false, false, 0.02f);
}

// A lone reactive target (the watermelon) rests on a post rather than hanging in the air: a foot on the
// floor, the post, and a small board under the target's lowest point. Built beside the target, not under
// it, so the target's close-up frames the target alone.
void BuildReactiveTargetStand(vk::SceneObject* parent, vk::Vec3 position, float diameter)
{
    // The height of the target's lowest point, where the board's upper face goes. A target centred
    // at 1.2 m with a diameter of 0.24 m gives 1.08 m: the post reaches 1.06 m and the 2 cm board
    // fills the rest.
    const float top = position.y - diameter / 2;
    // A target this close to the floor gets no stand. Beyond the check the post is taller than
    // 0.08 m, so its height stays positive and it rises clear of the 3 cm foot.
    if (top <= 0.1f)
        return;
    const float markerSize = 1.05f * HitSizing::BulletDiameterMeters();
    const float board = 0.02f, post = top - board, x = position.x, z = position.z;
    const auto& wood = StandWood();
    StandBox(parent, "ReactiveTargetStandFoot", {x, 0.015f, z}, {0.32f, 0.03f, 0.32f}, wood, markerSize);
    StandBox(parent, "ReactiveTargetStandPost", {x, post / 2, z}, {0.05f, post, 0.05f}, wood, markerSize);
    StandBox(parent, "ReactiveTargetStandBoard", {x, top - board / 2, z}, {0.6f * diameter, board, 0.6f * diameter}, wood,
             markerSize);
}

// The carrier that ran the target out along the ceiling rail: its trolley under the rail, an arm
// across under it, two hanger rods down to the clamp bar gripping the backer's top edge (`backerTop`:
// the middle of that edge).
void BuildTargetCarrier(vk::SceneObject* parent, vk::Vec3 backerTop, float backerSide, float markerSize)
{
    const auto& steel = CarrierSteel();
    // Works down from the rail at 2.78 m: the trolley ends at 2.68 m and the arm beneath it at
    // 2.66 m.
    const float trolleyBottom = CarrierRailBottomY - 0.1f, armBottom = trolleyBottom - 0.02f;
    // The clamp is 3 cm high and centred on the backer's edge, so half of it lies above. For an
    // edge at 1.8 m its top is 1.815 m, and the rods span the 0.845 m up to the arm. That length
    // is positive only for an edge below 2.645 m.
    const float clampTop = backerTop.y + 0.015f, hangerX = backerSide * 0.3f;
    const float x = backerTop.x, z = backerTop.z;
    StandBox(parent, "TargetCarrier", {x, trolleyBottom + 0.05f, z}, {0.24f, 0.1f, 0.34f}, steel, markerSize);
    StandBox(parent, "TargetCarrierArm", {x, armBottom + 0.01f, z}, {2 * hangerX + 0.04f, 0.02f, 0.04f}, steel, markerSize);
    for (int side : {-1, 1})
        StandBox(parent, side < 0 ? "TargetCarrierHanger_Left" : "TargetCarrierHanger_Right",
                 {x + static_cast<float>(side) * hangerX, (armBottom + clampTop) * 0.5f, z}, {0.012f, armBottom - clampTop, 0.012f},
                 steel, markerSize);
    StandBox(parent, "TargetCarrierClamp", {x, clampTop - 0.015f, z}, {backerSide + 0.04f, 0.03f, 0.035f}, steel, markerSize);
}

} // namespace

// Stores the raw selection, not yet held to the farthest stand; the builders overwrite it when
// they place a target.
void StartTargetPlacement() { rangeState.layout.targetDistance = contentState.selection.targetDistance; }

float ResolveTargetPlacementDistance()
{
    const float selected = contentState.selection.targetDistance;
    rangeState.layout.targetDistance = selected;
    // A selection of 60 yd is 54.864 m, so it goes past this test, is logged, and becomes 46.6344
    // m or 51 yd. A selection within reach is recorded and returned unchanged.
    if (!(selected > MaxTargetDistanceMeters))
        return selected;
    vk::Log::Warning(Tag, vk::Format("Target distance {0:0} yd is beyond the range's farthest stand; the target stands at {1:0} yd, "
                                     "in front of the bullet trap.",
                                     selected / YardToMeters, MaxTargetDistanceMeters / YardToMeters));
    rangeState.layout.targetDistance = MaxTargetDistanceMeters;
    return rangeState.layout.targetDistance;
}

void BuildPaperTarget(vk::SceneObject* parent, const TargetDefinition* definition)
{
    if (!parent)
        return;
    const float centerHeight = SizeOr(definition, &TargetDefinition::centerHeightMeters, TargetCenterHeightMeters, 0.1f);
    const float width = SizeOr(definition, &TargetDefinition::paperWidthMeters, TargetPaperWidthMeters, 0.05f);
    const float height = SizeOr(definition, &TargetDefinition::paperHeightMeters, TargetPaperHeightMeters, 0.05f);
    const float boardScale = SizeOr(definition, &TargetDefinition::boardScale, TargetBoardScale, 0.1f);
    const float distance = ResolveTargetPlacementDistance();
    // Distances count from the firing line at z = 1, so 25 m puts the sheet at z = 26. Anything
    // under 1 m is placed as if it were 1 m, which keeps the sheet in front of the shooter and the
    // look direction below nonzero.
    const float z = std::max(distance, 1.0f) + FiringPointZ;
    const vk::Vec3 center(GetPlayerLaneCenterX(), centerHeight, z);
    const vk::Quat facing =
        vk::math::LookRotation(vk::Vec3(GetPlayerLaneCenterX(), centerHeight, FiringPointZ) - center, vk::math::Up);

    vk::SceneObject* face = Quad(parent, "RangeTarget");
    face->transform().SetPositionAndRotation(center, facing);
    face->transform().SetLocalScale(vk::Vec3(width, height, 1));
    // The face's z scale is 1, so this depth is a real 2 cm, while the unit width and height
    // follow the sheet's size.
    face->AddComponent<vk::BoxCollider>()->SetSize(vk::Vec3(1, 1, 0.02f));

    // The spacing grows with distance, as depth precision falls off and parallel surfaces too
    // close together would flicker. Up to about 23.8 m the 1 cm floor holds; at the farthest stand
    // it is about 1.96 cm.
    const float gap = std::clamp(distance * 0.00042f, 0.01f, 0.024f);
    // The backer is a square sized from the longer side of the sheet: 0.6 by 0.9 m at a scale of
    // 1.1 gives 0.99 m each way.
    const float side = boardScale * std::max(width, height);
    // ClearActiveTargetHits finds the backer by this name, so the two strings have to change
    // together.
    vk::SceneObject* backer = Quad(parent, "TargetBacker");
    // The face's forward points back at the shooter, so subtracting it moves the backer downrange,
    // behind the sheet.
    backer->transform().SetPositionAndRotation(center - face->transform().forward() * gap, facing);
    backer->transform().SetLocalScale(vk::Vec3(side, side, 1));
    backer->AddComponent<vk::BoxCollider>()->SetSize(vk::Vec3(1, 1, 0.002f));
    auto* board = backer->GetComponent<vk::MeshRenderer>()->material();
    board->color = vk::Color(0.7f, 0.6f, 0.45f, 1);
    board->smoothness = 0.05f;
    board->metallic = 0;
    board->cullMode = vk::CullMode::Off;
    backer->AddComponent<HitSurface>()->ConfigureSurface(HitSizing::BackerDiameterMeters(), false, true, false, 0.02f);

    const auto& wood = StandWood();
    // Half the post's 6 cm width is added, so its inner side just meets the backer's edge.
    const float postOffset = side * 0.5f + 0.03f;
    // The post's half depth is 3 cm, which leaves its front 4 mm behind the backer. The feet run
    // from the post's centre 0.5 m towards the shooter.
    const float postZ = z + gap + 0.034f;
    const float markerSize = 1.05f * HitSizing::BulletDiameterMeters();
    struct Part {
        const char* name;
        vk::Vec3 center, size;
    };
    const Part parts[] = {
        {"TargetPostLeft", {center.x - postOffset, 0.9f, postZ}, {0.06f, 1.8f, 0.06f}},
        {"TargetPostRight", {center.x + postOffset, 0.9f, postZ}, {0.06f, 1.8f, 0.06f}},
        {"TargetFootLeft", {center.x - postOffset, 0.03f, postZ - 0.25f}, {0.06f, 0.06f, 0.5f}},
        {"TargetFootRight", {center.x + postOffset, 0.03f, postZ - 0.25f}, {0.06f, 0.06f, 0.5f}},
    };
    for (const Part& part : parts)
        StandBox(parent, part.name, part.center, part.size, wood, markerSize);
    BuildTargetCarrier(parent, {center.x, center.y + side * 0.5f, z + gap}, side, markerSize);

    rangeState.layout.activeTargetTransform = face;
    Target* target = face->GetComponent<Target>();
    if (!target)
        target = face->AddComponent<Target>();
    ConfigureTargetScoring(definition);
    target->ConfigureRuntime(definition);
    face->GetComponent<vk::MeshRenderer>()->SetSharedMaterial(ResolveTargetMaterial(definition));
}

void BuildReactiveTarget(vk::SceneObject* parent, const TargetDefinition* definition)
{
    if (!parent)
        return;
    // Supplies default sizes and looks when there is no definition. The scoring and the Target
    // still receive the null pointer and so take their own path for it.
    TargetDefinition fallback;
    const TargetDefinition& target = definition ? *definition : fallback;
    const TimedPlinkingCourseHooks& hooks = CourseHooks();
    const bool plinking = IsTimedPlinkingLevel();
    if (plinking) {
        // Runs before the course hooks and before the target count is read below, so both see the
        // adjusted selections.
        NormalizeTimedPlinkingTargetSelections(false);
        // A structured course that builds itself ends the work here: rings, materials and Target
        // setup below are skipped and are its own concern. If it returns nothing, the generic
        // placement goes on.
        if (target.visualStyle == TargetVisualStyle::SteelPlate && hooks.tryBuildStructuredCourse)
            if (const std::optional<PlacedTarget> course = hooks.tryBuildStructuredCourse(parent, target)) {
                rangeState.layout.activeTargetTransform = course->root;
                // A mean of 0 says the course had nothing to measure, so the distance recorded
                // earlier stays.
                if (course->distanceMeters > 0)
                    rangeState.layout.targetDistance = course->distanceMeters;
                return;
            }
    }

    // A radius under 5 cm counts as unset and becomes 0.12 m, giving a diameter of 0.24 m.
    const float radius = std::max(target.reactiveRadiusMeters >= 0.05f ? target.reactiveRadiusMeters : 0.12f, 0.05f);
    const float diameter = std::max(2 * radius, 0.1f);
    std::vector<ReactiveTargetSpawnPoint> spawns;
    const bool courseSpawns = plinking && hooks.generateSpawns;
    if (courseSpawns)
        spawns = hooks.generateSpawns(std::max(contentState.selection.activePlinkingTargetCount, 1), diameter, target);
    // Reached without a generic course, and also when the course offers no points, so the list
    // holds at least one spawn from here on and the mean below does not divide by zero.
    if (spawns.empty()) {
        const float centerHeight = target.centerHeightMeters >= 0.1f ? target.centerHeightMeters : TargetCenterHeightMeters;
        const float distance = ResolveTargetPlacementDistance();
        const float z = distance < 1 ? 2.0f : distance + FiringPointZ;
        spawns.push_back({{GetPlayerLaneCenterX(), centerHeight, z}, definition ? std::max(target.flatScore, 1) : 10});
    }

    vk::Vec3 mean(0);
    for (const ReactiveTargetSpawnPoint& s : spawns)
        mean += s.position;
    mean /= static_cast<float>(spawns.size());
    vk::SceneObject* group =
        parent->scene().CreateObject(spawns.size() > 1 ? "ReactiveTargetGroup" : "ReactiveTargetRoot", &parent->transform());
    // The root is set at the mean before its children exist. They are then placed by their own
    // positions; moving the root afterwards would carry them along. For a single target the mean
    // is that target's centre, which GetSightZeroPoint relies on.
    group->transform().SetPosition(mean);
    ConfigureTargetScoring(definition);

    auto material = std::make_shared<vk::Material>(vk::ShaderKind::Lit, "ReactiveTarget");
    material->color = target.visualColor;
    material->smoothness = target.visualStyle == TargetVisualStyle::SteelPlate ? 0.45f : 0.3f;
    material->cullMode = vk::CullMode::Off;
    const bool plate = target.visualStyle == TargetVisualStyle::SteelPlate;
    for (size_t i = 0; i < spawns.size(); ++i) {
        const ReactiveTargetSpawnPoint& spawn = spawns[i];
        vk::SceneObject* object = nullptr;
        if (plate) {
            object = Quad(group, vk::Format("PlinkingTarget_{0}", static_cast<int>(i + 1)));
            // Here the depth is scaled by the diameter too: a 0.24 m plate gets a collider just
            // under 1 cm thick, unlike the paper face, whose z scale is 1.
            object->AddComponent<vk::BoxCollider>()->SetSize(vk::Vec3(1, 1, 0.04f));
        } else {
            object = vk::Primitives::Create(parent->scene(), vk::PrimitiveType::Sphere,
                                            vk::Format("ReactiveTarget_{0}", static_cast<int>(i + 1)), &group->transform());
        }
        // Turns the target towards the firing point at x = 0, z = 1. Leaving y at zero keeps it
        // upright whatever its height: a spawn at x = 2, z = 11 looks along (-2, 0, -10).
        vk::Vec3 facing(-spawn.position.x, 0, FiringPointZ - spawn.position.z);
        // A spawn directly above or below the firing point has no horizontal direction to look
        // along, so it faces back up the lane.
        if (glm::dot(facing, facing) <= 1e-8f)
            facing = -vk::math::Forward;
        object->transform().SetPositionAndRotation(spawn.position, vk::math::LookRotation(facing, vk::math::Up));
        object->transform().SetLocalScale(vk::Vec3(diameter));
        object->GetComponent<vk::MeshRenderer>()->SetSharedMaterial(material);
        auto* reactive = object->AddComponent<Target>();
        if (courseSpawns && hooks.hitHandler) {
            reactive->ConfigureRuntime(definition, static_cast<int>(i), spawn.points, hooks.hitHandler);
            // Set after ConfigureRuntime, so the spawn's own worth is the value that stands.
            reactive->points = spawn.points;
        } else {
            reactive->ConfigureRuntime(definition);
        }
    }
    // Plates and course targets get no post; the stand is for the lone round target.
    if (!courseSpawns && !plate)
        for (const ReactiveTargetSpawnPoint& spawn : spawns)
            BuildReactiveTargetStand(parent, spawn.position, diameter);
    if (courseSpawns) {
        std::vector<vk::Vec3> positions;
        for (const ReactiveTargetSpawnPoint& s : spawns)
            positions.push_back(s.position);
        // Replaces the selected distance with the course's mean: targets 10 m and 20 m out are
        // recorded as 15 m.
        rangeState.layout.targetDistance = MeanDistanceFromFiringLine(positions);
    }
    rangeState.layout.activeTargetTransform = group;
}

vk::Vec3 GetSightZeroPoint()
{
    if (!IsTimedPlinkingLevel())
        if (const vk::SceneObject* target = rangeState.layout.activeTargetTransform.Get())
            return target->transform().position();
    // Used on a plinking level, or when the recorded target is gone or was not set. The clamp
    // keeps the point at least 1 m downrange: a recorded 0 gives z = 2, and 20 gives z = 21.
    const float distance = std::clamp(rangeState.layout.targetDistance, 1.0f, MaxTargetDistanceMeters);
    return {GetPlayerLaneCenterX(), contentState.preferences.playerEyeLevelMeters, FiringPointZ + distance};
}

void ClearActiveTargetHits()
{
    if (vk::SceneObject* active = rangeState.layout.activeTargetTransform.Get())
        if (Target* target = active->GetComponentInParent<Target>())
            target->ClearHits();
    // The backer is a sibling of the face with marks of its own, so clearing the Target does not
    // reach it. A range without a backer, as with reactive targets, passes through with nothing to
    // do.
    if (vk::Engine* engine = vk::Engine::Current())
        if (vk::SceneObject* backer = engine->scene().Find("TargetBacker"))
            if (HitSurface* surface = backer->GetComponent<HitSurface>())
                surface->ClearHits();
}

} // namespace velkaro::RuntimeBootstrap
