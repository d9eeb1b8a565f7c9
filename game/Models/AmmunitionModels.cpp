/*
 * Builds cartridges, magazines and a muzzle flash from dimensions written in code. The cartridge
 * builders look up a spec, lathe its case and bullet into a MeshBuilder and pass that to
 * ModelKit::AddPart, which consumes the content, so one builder serves part after part as long as
 * geometry is added before its own AddPart. Cartridges lie along z with the case head at z = 0,
 * and the colliders and magazine placement rely on that. The flash has no mesh: its nodes carry
 * particle hints whose sprite materials use textures computed pixel by pixel.
 */
#include "Models/AmmunitionModels.h"

#include "Models/ModelKit.h"

#include <cmath>

namespace velkaro {
namespace {

using vk::MeshBuilder;
using vk::Vec2;
using vk::Vec3;
namespace shapes = vk::meshshapes;

using placement::Pi;

struct CartridgeSpec {
    const char* prefix;
    // Lengths are measured from the case head, except noseLength, which counts back from the
    // bullet's tip.
    float caseLength, rimRadius, bodyRadius, mouthRadius, bulletRadius, overallLength, noseLength, primerRadius;
};

// SAAMI nominal dimensions (metres).
const CartridgeSpec& Spec(CartridgeKind kind)
{
    // Static, so the returned reference stays valid for the life of the program.
    static const CartridgeSpec acp{"45ACP", 0.02286f, 0.00602f, 0.00602f, 0.00600f, 0.00574f, 0.0324f, 0.0062f, 0.00267f};
    static const CartridgeSpec luger{"9mm", 0.01915f, 0.00496f, 0.00496f, 0.00483f, 0.00451f, 0.0296f, 0.0070f, 0.00222f};
    // Any kind other than Acp45 gets the 9 mm dimensions, so a new enumerator needs its own branch
    // here.
    return kind == CartridgeKind::Acp45 ? acp : luger;
}

// The case: rim, extractor groove, body; open at the mouth when fired.
void AddCase(MeshBuilder& b, const CartridgeSpec& s, bool fired)
{
    const float groove = s.rimRadius * 0.82f;
    // Points are (radius, z), running from the centre of the head outward and up to the mouth.
    // Starting on the axis closes the head.
    std::vector<Vec2> profile{{0, 0},
                              {s.rimRadius - 0.0002f, 0},
                              {s.rimRadius, 0.0002f},
                              {s.rimRadius, 0.0012f},
                              {groove, 0.0016f},
                              {groove, 0.0023f},
                              {s.bodyRadius, 0.0030f},
                              {s.mouthRadius, s.caseLength}};
    // A fired case turns inward by a 0.3 mm wall and runs back down to a floor at z = 4 mm,
    // leaving it hollow. A live one is simply capped at the mouth, since the bullet hides the
    // inside.
    if (fired)
        profile.insert(profile.end(), {{s.mouthRadius - 0.0003f, s.caseLength}, {s.mouthRadius - 0.0003f, 0.004f}, {0, 0.004f}});
    else
        profile.push_back({0, s.caseLength});
    // Remembers where the lathe's vertices begin, so the repaint below starts there and leaves
    // earlier geometry in the builder alone.
    const size_t first = b.vertices.size();
    shapes::AddLathe(b, profile, 24, palette::Brass, vk::Mat4(1.0f), 25);
    if (fired)
        shapes::Paint(b, first, [&](Vec3 p, Vec3 n) {
            // A normal pointing toward the axis gives a negative dot product, which marks the
            // inner wall as sooty. The small threshold keeps rounding noise around zero, as on the
            // flat head, from counting.
            return glm::dot(Vec2(p.x, p.y), Vec2(n.x, n.y)) < -1e-9f || (n.z < -0.9f && p.z > 0.001f)
                       ? vk::Color{0.3f, 0.22f, 0.1f, 1}
                       : palette::Brass;
        });
    // Added after the repaint so it keeps its own colour. It stands 0.12 mm behind the head, which
    // keeps the two flat faces from coinciding.
    shapes::AddCylinder(b, s.primerRadius, -0.00012f, 0.0002f, 0.00008f, 16, palette::Primer);
}

// Full metal jacket round nose, seated in the case.
void AddBullet(MeshBuilder& b, const CartridgeSpec& s)
{
    const float noseStart = s.overallLength - s.noseLength;
    // The shank starts 3 mm below the case mouth, so no gap shows where bullet and case meet.
    std::vector<Vec2> profile{{0, s.caseLength - 0.003f}, {s.bulletRadius, s.caseLength - 0.003f}, {s.bulletRadius, noseStart}};
    for (int i = 1; i <= 10; ++i) {
        const float a = static_cast<float>(i) / 10.0f * Pi / 2;
        // Traces a quarter ellipse in 9 degree steps. For .45 the nose starts at 32.4 - 6.2 = 26.2
        // mm, and step 5 gives radius 4.06 mm at z = 30.6 mm. The last radius is forced to zero
        // because the float cosine of Pi / 2 is not exactly zero, and the tip must close on the
        // axis.
        profile.push_back({s.bulletRadius * std::cos(a) * (i == 10 ? 0.0f : 1.0f), noseStart + s.noseLength * std::sin(a)});
    }
    shapes::AddLathe(b, profile, 24, palette::Copper, vk::Mat4(1.0f), 40);
}

void SetCartridgeCollider(ModelKit& kit, const CartridgeSpec& s, float length)
{
    // Node 0 is the root that ModelKit's constructor adds. Centring at half the length makes the
    // box run from the case head to `length`.
    kit.SetBoxCollider(0, {0, 0, length * 0.5f}, {s.rimRadius * 2, s.rimRadius * 2, length});
}

// A square, clamped effect texture: each pixel is shade(x, y, dx, dy, r), with (dx, dy) the pixel's
// offset from the centre scaled to -1..1 and r its length.
template <typename Shade> std::shared_ptr<vk::Texture2D> RadialTexture(const char* name, int size, Shade shade)
{
    auto tex = std::make_shared<vk::Texture2D>(size, size, false);
    tex->SetName(name);
    // Clamping stops filtering at one border from picking up pixels of the opposite one.
    tex->wrapMode = vk::TextureWrapMode::Clamp;
    // For size 64 this is 31.5, so pixel 0 maps to -1 and pixel 63 to 1. The size must be at least
    // 2, because 1 makes the divisor zero. In the corners r reaches about 1.41, so a shade
    // function has to cope with values above 1.
    const float c = (static_cast<float>(size) - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) - c) / c, dy = (static_cast<float>(y) - c) / c;
            tex->SetPixel(x, y, shade(x, y, dx, dy, std::sqrt(dx * dx + dy * dy)));
        }
    tex->Apply();
    return tex;
}

} // namespace

std::shared_ptr<vk::ModelTemplate> BuildLiveRoundModel(CartridgeKind kind)
{
    const CartridgeSpec& s = Spec(kind);
    ModelKit kit(std::string(s.prefix) + " Bullet");
    MeshBuilder b;
    AddCase(b, s, false);
    kit.AddPart("Casing", b, ModelFinish::Brass);
    AddBullet(b, s);
    kit.AddPart("Bullet", b, ModelFinish::Copper);
    SetCartridgeCollider(kit, s, s.overallLength);
    return kit.Finish();
}

std::shared_ptr<vk::ModelTemplate> BuildCasingModel(CartridgeKind kind)
{
    const CartridgeSpec& s = Spec(kind);
    ModelKit kit(std::string(s.prefix) + " Bullet_Casing");
    MeshBuilder b;
    AddCase(b, s, true);
    kit.AddPart("Casing", b, ModelFinish::Brass);
    // The box ends at the mouth, not at the bullet's tip: 22.86 mm instead of 32.4 mm for .45.
    SetCartridgeCollider(kit, s, s.caseLength);
    return kit.Finish();
}

std::shared_ptr<vk::ModelTemplate> BuildMagazineModel(CartridgeKind kind)
{
    const bool acp = kind == CartridgeKind::Acp45;
    const CartridgeSpec& s = Spec(kind);
    ModelKit kit(acp ? "M1911 Magazine_Black_Full" : "Glock19 Magazine_Black_Full");
    MeshBuilder b;
    // Tube, feed lips and base plate. Single stack for .45 (7 rounds), double stack for 9 mm (15).
    const float halfX = acp ? 0.0064f : 0.0112f, halfZ = acp ? 0.0172f : 0.0170f, tubeTop = 0.0860f;
    // For .45 the lips leave a 9.2 mm gap, narrower than the 12.04 mm case, so the top round looks
    // held in.
    const float lipInner = acp ? 0.0046f : 0.0082f, lipTop = acp ? 0.0980f : 0.0940f;
    const vk::Color body = acp ? palette::Blued : palette::Polymer;
    shapes::AddExtrusion(b, shapes::ChamferedRect({-halfZ, acp ? 0.0030f : 0.0045f}, {halfZ, tubeTop}, 0.0025f), -halfX, halfX,
                         0.0012f, body);
    for (float side : {1.0f, -1.0f})
        shapes::AddExtrusion(b, {{-halfZ, tubeTop - 0.001f}, {0.0100f, tubeTop - 0.001f}, {0.0055f, lipTop - 0.0025f}, {-halfZ, lipTop}},
                             side > 0 ? lipInner : -halfX, side > 0 ? halfX : -lipInner, 0.0004f, acp ? palette::Blued : palette::SteelBright);
    if (acp)
        shapes::AddBox(b, {0, 0.0015f, 0.0005f}, {0.0146f, 0.0030f, 0.0372f}, 0.0008f, palette::BluedDark);
    else
        shapes::AddExtrusion(b, {{-0.0185f, 0}, {0.0200f, 0}, {0.0215f, 0.0025f}, {0.0190f, 0.0048f}, {-0.0185f, 0.0048f}},
                             -0.0128f, 0.0128f, 0.0010f, palette::PolymerDark);
    // Witness holes on the back of the tube.
    for (int i = 0; i < (acp ? 3 : 4); ++i)
        shapes::AddCylinder(b, 0.0012f, -halfZ - 0.0002f, -halfZ + 0.0001f, 0, 10, palette::SightDark,
                            glm::translate(vk::Mat4(1.0f), Vec3(acp ? 0.0f : 0.0040f, 0.030f + 0.014f * static_cast<float>(i), 0)));
    kit.AddPart("Magazine_Body", b, acp ? ModelFinish::BluedSteel : ModelFinish::Polymer);

    const int count = acp ? 7 : 15;
    int casing = -1, bullet = -1;
    for (int k = 0; k < count; ++k) {
        // k = 0 is the top round. The .45 column drops 12.2 mm a round, just over the case's
        // diameter, from 92.5 mm to 19.3 mm. The 9 mm rounds alternate 2.2 mm to either side and
        // drop 5.4 mm. Moving back half the overall length centres a round on the tube, as its
        // origin is the case head.
        const Vec3 at(acp ? 0.0f : (k % 2 == 0 ? 0.0022f : -0.0022f), (acp ? 0.0925f : 0.0895f) - (acp ? 0.0122f : 0.0054f) * static_cast<float>(k),
                      -s.overallLength * 0.5f);
        char name[32];
        std::snprintf(name, sizeof name, "Cartridge_%02d", k + 1);
        const int round = kit.AddEmpty(name, -1, at);
        // Only the first round builds meshes; -1 means none exist yet. Later rounds point at those
        // two parts, so a full magazine holds one case mesh and one bullet mesh.
        if (casing < 0) {
            AddCase(b, s, false);
            casing = kit.AddPart("Casing", b, ModelFinish::Brass, round);
            AddBullet(b, s);
            bullet = kit.AddPart("Bullet", b, ModelFinish::Copper, round);
        } else {
            kit.AddInstance("Casing", casing, round, {0, 0, 0});
            kit.AddInstance("Bullet", bullet, round, {0, 0, 0});
        }
    }
    // Sized by the tube, so the wider base plate reaches slightly past the box at the sides.
    kit.SetBoxCollider(0, {0, lipTop * 0.5f, 0}, {halfX * 2, lipTop, halfZ * 2 + 0.002f});
    return kit.Finish();
}

std::shared_ptr<vk::ModelTemplate> BuildMuzzleFlashModel()
{
    ModelKit kit("MuzzleFlash");
    auto emitter = [&](const char* name, vk::ModelParticleHint hint) {
        const int node = kit.AddEmpty(name);
        // Writes into the template the kit still owns, so this has to happen before Finish moves
        // it out.
        kit.model().node(node).particles = hint;
    };
    // The flash: a few overlapping star sprites at the muzzle, gone within two frames at 60 fps. What
    // lights the room is the weapon view's light pulse; nothing flies off into the room.
    vk::ModelParticleHint core;
    core.duration = 0.02f;
    core.lifetime = {0.03f, 0.05f};
    core.speed = {0.05f, 0.3f};
    core.size = {0.08f, 0.15f};
    core.color = {1, 0.92f, 0.8f, 1};
    core.burst = 3;
    core.radius = 0.003f;
    // Texture and material are made afresh on every call; nothing here caches them.
    core.material = EffectSpriteMaterial("MuzzleFlashSprite", MuzzleFlashTexture());
    emitter("Flash_Core", core);
    // A little powder smoke that stays where it left the muzzle, swells, rises and thins out before
    // the flash object is removed.
    vk::ModelParticleHint smoke;
    smoke.duration = 0.05f;
    smoke.lifetime = {0.35f, 0.58f};
    smoke.speed = {0.04f, 0.16f};
    smoke.size = {0.03f, 0.06f};
    smoke.endSizeScale = 4;
    smoke.color = {0.8f, 0.79f, 0.76f, 0.45f};
    smoke.burst = 6;
    smoke.radius = 0.008f;
    smoke.gravity = -0.01f;
    smoke.worldSpace = true;
    smoke.material = EffectSpriteMaterial("MuzzleSmokeSprite", SmokePuffTexture());
    emitter("Flash_Smoke", smoke);
    return kit.Finish();
}

std::shared_ptr<vk::Texture2D> MuzzleFlashTexture(int size)
{
    return RadialTexture("MuzzleFlash", size, [](int, int, float dx, float dy, float r) {
        // The petal term repeats every 72 degrees, which gives five peaks. It is zero at both -180
        // and 180 degrees, so no seam shows where atan2 wraps.
        const float angle = std::atan2(dy, dx);
        // Five ragged petals of burning gas around a white-hot core.
        const float petal = std::pow(std::abs(std::cos(2.5f * angle)), 3.0f);
        // Sampling the noise around a circle makes it join up with itself after a full turn.
        const float ragged = vk::math::PerlinNoise(std::cos(angle) * 3 + 11, std::sin(angle) * 3 + 5);
        // With noise between 0 and 1 this stays between 0.3 and 0.85: never zero as a divisor, and
        // short of the texture's border.
        const float reach = 0.3f + 0.55f * petal * (0.6f + 0.4f * ragged);
        const float body = std::clamp(1.0f - r / reach, 0.0f, 1.0f);
        const float core = std::clamp(1.0f - r / 0.28f, 0.0f, 1.0f);
        // At r = 0.14 on a petal reaching 0.85, core is 0.5 and body about 0.84, so heat is 0.25 +
        // 0.38 = 0.63.
        const float heat = std::clamp(core * core + 0.45f * body, 0.0f, 1.0f);
        const vk::Color hot{1, 0.97f, 0.86f, 1}, flame{1, 0.52f, 0.16f, 1};
        return vk::Color{flame.r + (hot.r - flame.r) * heat, flame.g + (hot.g - flame.g) * heat,
                         flame.b + (hot.b - flame.b) * heat, std::clamp(std::pow(body, 1.4f) + core, 0.0f, 1.0f)};
    });
}

std::shared_ptr<vk::Texture2D> SmokePuffTexture(int size)
{
    return RadialTexture("SmokePuff", size, [](int x, int y, float, float, float r) {
        // Sampled by pixel, not by offset, so a larger texture shows more, relatively smaller
        // blotches instead of the same puff enlarged.
        const float n = vk::math::PerlinNoise(static_cast<float>(x) * 0.11f, static_cast<float>(y) * 0.11f);
        const float edge = std::clamp(1.0f - r, 0.0f, 1.0f);
        // Smoothstep falloff times noise: at r = 0.5 with n = 0.5 it is 0.5 * 0.9 = 0.45. The
        // clamped edge makes the corners fully transparent.
        const float alpha = std::clamp(edge * edge * (3 - 2 * edge) * (0.45f + 0.9f * n), 0.0f, 1.0f);
        const float shade = 0.85f + 0.15f * n;
        return vk::Color{shade, shade, shade, alpha};
    });
}

std::shared_ptr<vk::Material> EffectSpriteMaterial(const char* name, std::shared_ptr<vk::Texture2D> texture)
{
    auto material = std::make_shared<vk::Material>(vk::ShaderKind::Sprite, name);
    material->mainTexture = std::move(texture);
    return material;
}

} // namespace velkaro
