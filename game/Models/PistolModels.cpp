#include "Models/PistolModels.h"

#include "Models/ModelKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velkaro {
namespace {

using vk::Color;
using vk::Mat4;
using vk::MeshBuilder;
using vk::Vec2;
using vk::Vec3;
namespace shapes = vk::meshshapes;

using placement::At;
using placement::AtTurned;
using placement::Pi;

vk::Quat TurnX(float degrees) { return glm::angleAxis(degrees * Pi / 180.0f, Vec3(1, 0, 0)); }

// A cylinder along x (pins, buttons, screw heads) centred at `c` from x0 to x1.
void AddPinX(MeshBuilder& b, Vec3 c, float radius, float x0, float x1, Color color, int segments = 16)
{
    // Turning z onto x: the cylinder's z0..z1 becomes x0..x1.
    shapes::AddCylinder(b, radius, x0, x1, radius * 0.2f, segments, color, AtTurned({0, c.y, c.z}, 90, {0, 1, 0}));
}

// A band of constant width along a centre line (trigger guards): outer side out, inner side back.
std::vector<Vec2> Band(const std::vector<Vec2>& centre, float halfWidth)
{
    std::vector<Vec2> outer, inner;
    for (size_t i = 0; i < centre.size(); ++i) {
        const Vec2 d = glm::normalize(centre[std::min(i + 1, centre.size() - 1)] - centre[i > 0 ? i - 1 : 0]);
        const Vec2 n(d.y, -d.x);
        outer.push_back(centre[i] + n * halfWidth);
        inner.push_back(centre[i] - n * halfWidth);
    }
    outer.insert(outer.end(), inner.rbegin(), inner.rend());
    return outer;
}

// Points of a grip-aligned outline: u across the grip (toward the muzzle), v along it (upward).
struct GripFrame {
    Vec2 centre;
    float angleDegrees;
    Vec2 operator()(float u, float v) const
    {
        const float a = angleDegrees * Pi / 180.0f;
        const Vec2 up(std::sin(a), std::cos(a)), across(std::cos(a), -std::sin(a));
        return centre + across * u + up * v;
    }
};

std::vector<Vec2> RoundedPanel(const GripFrame& g, float halfU, float halfV, float corner)
{
    std::vector<Vec2> local;
    shapes::AppendArc(local, {halfU - corner, -halfV + corner}, corner, -90, 0, 4);
    shapes::AppendArc(local, {halfU - corner, halfV - corner}, corner, 0, 90, 4);
    shapes::AppendArc(local, {-halfU + corner, halfV - corner}, corner, 90, 180, 4);
    shapes::AppendArc(local, {-halfU + corner, -halfV + corner}, corner, 180, 270, 4);
    std::vector<Vec2> out;
    for (Vec2 p : local)
        out.push_back(g(p.x, p.y));
    return out;
}

// Vertical grooves cut into both sides of a slide (dark strips just proud of the surface).
void AddSerrations(MeshBuilder& b, float halfWidth, const SerrationBand& s)
{
    const float pitch = (s.z1 - s.z0) / static_cast<float>(s.count);
    for (int i = 0; i < s.count; ++i) {
        const float z = s.z0 + (s.z1 - s.z0) * (static_cast<float>(i) + 0.5f) / static_cast<float>(s.count);
        for (float side : {1.0f, -1.0f})
            shapes::AddBox(b, {side * (halfWidth + 0.0001f), (s.y0 + s.y1) * 0.5f, z},
                           {0.0006f, s.y1 - s.y0, pitch * SerrationGrooveShare}, 0, palette::BluedDark);
    }
}

// A tube along z (barrel): outer and inner radius, dark inside.
void AddTube(MeshBuilder& b, float outer, float inner, float z0, float z1, Color color, int segments = 28)
{
    const size_t first = b.vertices.size();
    shapes::AddLathe(b, {{inner, z0}, {outer, z0}, {outer, z1}, {inner, z1}, {inner, z0}}, segments, color, Mat4(1.0f), 20);
    shapes::Paint(b, first, [&](Vec3 p, Vec3 n) {
        const Vec2 radial(p.x, p.y);
        return glm::dot(radial, Vec2(n.x, n.y)) < -1e-9f ? palette::SightDark : color;
    });
}

// A white dot facing the shooter (on a sight's rear face at z).
void AddDot(MeshBuilder& b, Vec3 centre, float radius)
{
    shapes::AddCylinder(b, radius, centre.z - 0.0003f, centre.z, 0, 12, palette::SightWhite, At({centre.x, centre.y, 0}));
}

void AddLocators(ModelKit& kit, Vec3 muzzle, Vec3 ejection, Vec3 socket, float gripAngle)
{
    kit.AddEmpty("Barrel_Locator", -1, muzzle);
    kit.AddEmpty("EjectionPort_Locator", -1, ejection);
    const int s = kit.AddEmpty("MagazineSocket", -1, socket, TurnX(gripAngle));
    kit.AddEmpty("MagazineInsertAxis", s);
}

// The points the eye lines up: the top centre of the rear notch and of the front post on their rear
// faces, and the right-hand top corner of each (half the notch's and the post's width out).
void AddSightLocators(ModelKit& kit, int rearSight, int frontSight, float sightTop, float notchFace, float notchHalf,
                      float postFace, float postHalf)
{
    kit.AddEmpty("RearSightNotch_Locator", rearSight, {0, sightTop, notchFace});
    kit.AddEmpty("RearSightEdge_Locator", rearSight, {notchHalf, sightTop, notchFace});
    kit.AddEmpty("FrontSightPost_Locator", frontSight, {0, sightTop, postFace});
    kit.AddEmpty("FrontSightEdge_Locator", frontSight, {postHalf, sightTop, postFace});
}

// A profile drawn across the gun (x right, y up) extruded along the bore from z0 to z1.
void AddCrossExtrusion(MeshBuilder& b, const std::vector<Vec2>& outline, float z0, float z1, float bevel, Color color)
{
    // Turned about y, the extrusion's x becomes -z and the profile's first coordinate becomes x.
    shapes::AddExtrusion(b, outline, -z1, -z0, bevel, color, AtTurned({0, 0, 0}, 90, {0, 1, 0}));
}

} // namespace

std::shared_ptr<vk::ModelTemplate> BuildM1911Model()
{
    ModelKit kit("M1911 Handgun_Black_Shooting");
    MeshBuilder b;
    constexpr float slideHalf = 0.01175f, frameHalf = 0.01125f;
    constexpr float sightTop = 0.0171f;
    constexpr float gripAngle = 18;
    // 216 mm overall with a 127 mm barrel; 165 mm from the rear notch's face to the front blade's.
    constexpr float muzzle = 0.1830f;
    constexpr float notchFace = 0.0048f, notchHalf = 0.0021f;
    constexpr float postFace = 0.1698f, postHalf = 0.0016f;

    // Slide: long flat-topped block, deeper at the nose where it wraps the recoil spring.
    shapes::AddExtrusion(b,
                         {{0, -0.0105f}, {0.1492f, -0.0105f}, {0.1505f, -0.0212f}, {0.1812f, -0.0212f}, {0.1812f, 0.0098f},
                          {0.1795f, 0.0115f}, {0.0017f, 0.0115f}, {0, 0.0098f}},
                         -slideHalf, slideHalf, 0.0017f, palette::Blued);
    AddSerrations(b, slideHalf, M1911RearSerrations);
    // Ejection port on the right, lowered and flared at its rear edge, with the barrel hood showing
    // through it.
    shapes::AddBox(b, {slideHalf, 0.0047f, 0.0735f}, {0.0008f, 0.0088f, 0.036f}, 0, palette::BluedDark);
    shapes::AddExtrusion(b, {{0.0555f, 0.0003f}, {0.0590f, 0.0003f}, {0.0590f, 0.0091f}, {0.0530f, 0.0091f}, {0.0545f, 0.0040f}},
                         slideHalf - 0.0003f, slideHalf + 0.00045f, 0, palette::BluedDark);
    shapes::AddBox(b, {slideHalf + 0.0003f, 0.0040f, 0.0725f}, {0.0004f, 0.0050f, 0.030f}, 0, palette::SteelBright);
    // The firing pin stop on the slide's rear face, its hole in the middle, and the recoil spring plug
    // under the muzzle.
    shapes::AddBox(b, {0, -0.0020f, -0.00015f}, {0.0096f, 0.0128f, 0.0003f}, 0.0001f, palette::BluedDark);
    shapes::AddCylinder(b, 0.0011f, -0.0004f, -0.0002f, 0, 10, palette::SightDark, At({0, 0, 0}));
    shapes::AddCylinder(b, 0.0047f, 0.1811f, 0.1821f, 0.0005f, 20, palette::BluedDark, At({0, -0.0158f, 0}));
    const int slide = kit.AddPart("Slide", b, ModelFinish::BluedSteel);

    // Barrel bushing: the collar round the muzzle, proud of the slide's nose, with the notch its
    // wrench turns it by.
    shapes::AddLathe(b, {{0.0074f, 0.1808f}, {0.0094f, 0.1808f}, {0.0096f, 0.1813f}, {0.0096f, 0.1830f}, {0.0074f, 0.1830f},
                         {0.0074f, 0.1808f}},
                     28, palette::Blued);
    shapes::AddBox(b, {0, -0.0092f, 0.1824f}, {0.0030f, 0.0012f, 0.0014f}, 0, palette::BluedDark);
    kit.AddPart("BarrelBushing", b, ModelFinish::BluedSteel, slide);

    // Extractor: its round tail in the slide's rear face, right of the firing pin stop, and its hook at
    // the port's rear edge, over the chamber.
    shapes::AddCylinder(b, 0.0021f, -0.0005f, 0.0002f, 0.0002f, 12, palette::SteelBright, At({0.0049f, 0.0046f, 0}));
    shapes::AddBox(b, {slideHalf + 0.0002f, 0.0052f, 0.0568f}, {0.0006f, 0.0030f, 0.0026f}, 0.0002f, palette::SteelBright);
    kit.AddPart("Extractor", b, ModelFinish::PolishedSteel, slide);

    // Sights: a ramped front blade and a notched rear sight, three white dots.
    shapes::AddExtrusion(b, {{0.1661f, 0.0114f}, {0.1751f, 0.0114f}, {0.1736f, sightTop - 0.0006f}, {0.1726f, sightTop},
                             {postFace, sightTop}, {postFace - 0.0004f, 0.0125f}},
                         -postHalf, postHalf, 0.0003f, palette::Blued);
    AddDot(b, {0, sightTop - 0.0022f, postFace - 0.0004f}, 0.00085f);
    const int front = kit.AddPart("FrontSight", b, ModelFinish::BluedSteel, slide);
    shapes::AddBox(b, {0, 0.0128f, 0.0100f}, {0.0140f, 0.0030f, 0.0110f}, 0.0005f, palette::Blued);
    for (float side : {1.0f, -1.0f}) {
        shapes::AddExtrusion(b, {{notchFace, 0.0140f}, {0.0152f, 0.0140f}, {0.0152f, 0.0150f}, {0.0062f, sightTop}, {notchFace, sightTop}},
                             side > 0 ? notchHalf : -0.0070f, side > 0 ? 0.0070f : -notchHalf, 0.0003f, palette::Blued);
        AddDot(b, {side * 0.0046f, sightTop - 0.0022f, notchFace}, 0.00085f);
    }
    const int rear = kit.AddPart("RearSight", b, ModelFinish::BluedSteel, slide);
    AddSightLocators(kit, rear, front, sightTop, notchFace, notchHalf, postFace, postHalf);

    // Barrel: its muzzle shows in the bushing, its hood in the ejection port.
    AddTube(b, 0.0074f, 0.0057f, 0.056f, muzzle, palette::SteelBright);
    kit.AddPart("Barrel", b, ModelFinish::PolishedSteel);

    // Frame: dust cover, trigger guard and the grip frame, whose back is the grip safety above and the
    // mainspring housing below (parts of their own, a little narrower, so their seams show).
    shapes::AddExtrusion(b,
                         {{0.1497f, -0.0105f}, {-0.0020f, -0.0105f}, {-0.0020f, -0.0045f}, {-0.0095f, -0.0045f},
                          {-0.0085f, -0.0072f}, {-0.0080f, -0.0120f}, {-0.0062f, -0.0160f}, {-0.0060f, -0.0300f},
                          {-0.0090f, -0.0450f}, {-0.0106f, -0.0555f}, {-0.0178f, -0.0800f}, {-0.0252f, -0.1030f},
                          {-0.0288f, -0.1140f}, {-0.0275f, -0.1178f}, {0.0285f, -0.1192f}, {0.0302f, -0.1175f}, {0.0420f, -0.0790f},
                          {0.0522f, -0.0460f}, {0.0577f, -0.0300f}, {0.0612f, -0.0256f}, {0.0652f, -0.0245f},
                          {0.1040f, -0.0245f}, {0.1100f, -0.0215f}, {0.1497f, -0.0215f}},
                         -frameHalf, frameHalf, 0.0013f, palette::Blued);
    shapes::AddExtrusion(b,
                         Band({{0.0540f, -0.0390f}, {0.0625f, -0.0478f}, {0.0950f, -0.0483f}, {0.1058f, -0.0440f},
                               {0.1102f, -0.0360f}, {0.1108f, -0.0222f}},
                              0.0023f),
                         -0.0062f, 0.0062f, 0.0012f, palette::Blued);
    // The slide stop's pin end on the right, the sear pin below the hammer's, and on the left the
    // plunger tube between the thumb safety and the slide stop.
    AddPinX(b, {0, -0.0080f, 0.1000f}, 0.0022f, frameHalf - 0.0003f, frameHalf + 0.0006f, palette::BluedDark, 12);
    AddPinX(b, {0, -0.0165f, -0.0020f}, 0.0014f, -frameHalf - 0.0003f, frameHalf + 0.0003f, palette::BluedDark, 10);
    shapes::AddCylinder(b, 0.0019f, 0.0280f, 0.0600f, 0.0006f, 12, palette::Blued, At({-frameHalf - 0.0012f, -0.0124f, 0}));
    kit.AddPart("Frame", b, ModelFinish::BluedSteel);

    // Beavertail grip safety: the tang over the web of the hand, under the hammer, and the lever down
    // the backstrap that the grip presses in.
    constexpr float backHalf = frameHalf - 0.0014f;
    shapes::AddExtrusion(b,
                         {{-0.0085f, -0.0072f}, {-0.0125f, -0.0080f}, {-0.0168f, -0.0090f}, {-0.0220f, -0.0112f},
                          {-0.0236f, -0.0138f}, {-0.0214f, -0.0164f}, {-0.0132f, -0.0180f}, {-0.0102f, -0.0212f},
                          {-0.0100f, -0.0300f}, {-0.0120f, -0.0420f}, {-0.0146f, -0.0548f}, {-0.0106f, -0.0555f},
                          {-0.0090f, -0.0450f}, {-0.0060f, -0.0300f}, {-0.0062f, -0.0160f}, {-0.0080f, -0.0120f}},
                         -backHalf, backHalf, 0.0012f, palette::Blued);
    kit.AddPart("GripSafety", b, ModelFinish::BluedSteel);

    // Arched mainspring housing under it, grooved across its back, held by its pin near the bottom.
    const std::vector<Vec2> housingBack{{-0.0148f, -0.0560f}, {-0.0232f, -0.0800f}, {-0.0310f, -0.1000f},
                                        {-0.0338f, -0.1110f}, {-0.0330f, -0.1160f}, {-0.0312f, -0.1178f}};
    std::vector<Vec2> housing{{-0.0106f, -0.0555f}, {-0.0178f, -0.0800f}, {-0.0252f, -0.1030f}, {-0.0288f, -0.1140f},
                              {-0.0275f, -0.1178f}};
    housing.insert(housing.end(), housingBack.rbegin(), housingBack.rend());
    shapes::AddExtrusion(b, housing, -backHalf, backHalf, 0.0010f, palette::Blued);
    for (int i = 0; i < 18; ++i) {
        // Points along the back from just below the grip safety to above the bottom curve.
        const float t = 0.04f + 0.86f * static_cast<float>(i) / 17.0f;
        const float at = t * static_cast<float>(housingBack.size() - 1);
        const size_t k = std::min(static_cast<size_t>(at), housingBack.size() - 2);
        const Vec2 from = housingBack[k], to = housingBack[k + 1];
        const Vec2 p = glm::mix(from, to, at - static_cast<float>(k));
        const Vec2 dir = glm::normalize(to - from);
        const Vec2 out(dir.y, -dir.x);
        const float tilt = std::atan2(dir.x, -dir.y) * 180.0f / Pi;
        shapes::AddBox(b, {0, 0, 0}, {2 * backHalf - 0.0016f, 0.0007f, 0.0009f}, 0, palette::BluedDark,
                       AtTurned({0, p.y + out.y * 0.00025f, p.x + out.x * 0.00025f}, tilt, {1, 0, 0}));
    }
    AddPinX(b, {0, -0.1118f, -0.0296f}, 0.0013f, -backHalf - 0.0002f, backHalf + 0.0002f, palette::BluedDark, 10);
    kit.AddPart("MainspringHousing", b, ModelFinish::BluedSteel);

    // Thumb safety on the left: the pivot boss at the frame's rear, the lever forward under the slide
    // and the shelf the thumb rides on.
    std::vector<Vec2> safety;
    shapes::AppendArc(safety, {-0.0045f, -0.0150f}, 0.0045f, 90, 270, 8);
    safety.insert(safety.end(), {{0.0040f, -0.0185f}, {0.0165f, -0.0170f}, {0.0232f, -0.0158f}, {0.0236f, -0.0142f},
                                 {0.0180f, -0.0128f}, {0.0020f, -0.0120f}});
    shapes::AddExtrusion(b, safety, -frameHalf - 0.0026f, -frameHalf + 0.0002f, 0.0007f, palette::Blued);
    shapes::AddExtrusion(b, {{0.0110f, -0.0174f}, {0.0236f, -0.0160f}, {0.0244f, -0.0138f}, {0.0110f, -0.0126f}},
                         -frameHalf - 0.0044f, -frameHalf - 0.0020f, 0.0007f, palette::Blued);
    AddPinX(b, {0, -0.0150f, -0.0045f}, 0.0017f, -frameHalf - 0.0030f, -frameHalf - 0.0022f, palette::BluedDark, 12);
    kit.AddPart("ThumbSafety", b, ModelFinish::BluedSteel);

    // Walnut double-diamond grip panels with their screws.
    const GripFrame grip{{0.0075f, -0.0745f}, gripAngle};
    for (float side : {1.0f, -1.0f}) {
        const float inner = side * frameHalf, outer = side * (frameHalf + 0.0038f);
        shapes::AddExtrusion(b, RoundedPanel(grip, 0.0205f, 0.0345f, 0.006f), inner, outer, 0.0014f, palette::Walnut);
        for (float v : {-0.0165f, 0.0165f}) {
            std::vector<Vec2> diamond{grip(0, v - 0.0115f), grip(0.0090f, v), grip(0, v + 0.0115f), grip(-0.0090f, v)};
            shapes::AddExtrusion(b, diamond, side > 0 ? outer - 0.0002f : outer - 0.0005f,
                                 side > 0 ? outer + 0.0005f : outer + 0.0002f, 0.0002f, palette::WalnutDark);
        }
        for (float v : {-0.0265f, 0.0265f}) {
            const Vec2 p = grip(0, v);
            AddPinX(b, {0, p.y, p.x}, 0.0031f, side > 0 ? outer - 0.0002f : outer - 0.0008f,
                    side > 0 ? outer + 0.0008f : outer + 0.0002f, palette::BluedDark, 14);
        }
    }
    kit.AddPart("Grip", b, ModelFinish::Wood);

    // Hammer: spur hammer pinned behind the slide, resting against the slide (down).
    shapes::AddExtrusion(b,
                         {{0.0066f, -0.0030f}, {0.0066f, 0.0098f}, {0.0042f, 0.0132f}, {-0.0018f, 0.0150f},
                          {-0.0082f, 0.0142f}, {-0.0106f, 0.0122f}, {-0.0066f, 0.0096f}, {-0.0042f, 0.0040f},
                          {-0.0050f, -0.0030f}, {0.0005f, -0.0068f}},
                         -0.0037f, 0.0037f, 0.0007f, palette::Blued);
    AddPinX(b, {0, 0, 0}, 0.0018f, -frameHalf - 0.0003f, frameHalf + 0.0003f, palette::BluedDark, 12);
    // Grooves across the spur's top, where the thumb cocks it.
    for (Vec2 groove : {Vec2(-0.0006f, 0.01505f), Vec2(-0.0026f, 0.01525f), Vec2(-0.0046f, 0.01500f), Vec2(-0.0066f, 0.01475f)})
        shapes::AddBox(b, {0, groove.y, groove.x}, {0.0068f, 0.0006f, 0.0007f}, 0, palette::BluedDark);
    kit.AddPart("Hammer", b, ModelFinish::BluedSteel, -1, {0, -0.0085f, -0.0070f});

    // Trigger: a flat-faced bow that slides straight back.
    shapes::AddExtrusion(b,
                         {{0.0020f, 0.0025f}, {0.0110f, 0.0025f}, {0.0106f, -0.0060f}, {0.0086f, -0.0128f},
                          {0.0062f, -0.0145f}, {0.0042f, -0.0136f}, {0.0032f, -0.0060f}},
                         -0.0034f, 0.0034f, 0.0008f, palette::SteelBright);
    kit.AddPart("Trigger", b, ModelFinish::PolishedSteel, -1, {0, -0.0270f, 0.0620f});

    // Slide stop on the left of the frame, its thumb piece above the trigger.
    std::vector<Vec2> stop{{0.0660f, -0.0122f}, {0.0660f, -0.0198f}, {0.0700f, -0.0207f}, {0.0960f, -0.0207f}};
    shapes::AppendArc(stop, {0.1000f, -0.0160f}, 0.0048f, -80, 80, 8);
    stop.push_back({0.0950f, -0.0114f});
    stop.push_back({0.0700f, -0.0112f});
    shapes::AddExtrusion(b, stop, -frameHalf - 0.0030f, -frameHalf + 0.0002f, 0.0007f, palette::Blued);
    // Checkering on the thumb piece at its rear end (the front lobe holds the pin).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            shapes::AddBox(b, {-frameHalf - 0.0030f, -0.0176f + 0.0016f * static_cast<float>(row), 0.0674f + 0.0016f * static_cast<float>(col)},
                           {0.0004f, 0.0008f, 0.0008f}, 0, palette::BluedDark);
    kit.AddPart("SlideStop", b, ModelFinish::BluedSteel);

    // Magazine catch: a round checkered button behind the trigger on the left.
    AddPinX(b, {0, -0.0335f, 0.0535f}, 0.0047f, -frameHalf - 0.0028f, -frameHalf + 0.0002f, palette::BluedDark, 18);
    kit.AddPart("MagazineRelease", b, ModelFinish::BluedSteel);

    AddLocators(kit, {0, 0, muzzle}, {slideHalf + 0.0005f, 0.0060f, 0.0730f}, {0, -0.1205f, 0.0065f}, gripAngle);
    return kit.Finish();
}

std::shared_ptr<vk::ModelTemplate> BuildGlock19Model()
{
    ModelKit kit("Glock19 Handgun_Black_Shooting");
    MeshBuilder b;
    constexpr float slideHalf = 0.01275f, frameHalf = 0.0110f;
    constexpr float slideTop = 0.0155f, sightTop = 0.0207f;
    constexpr float gripAngle = 22;
    // 187 mm overall with a 102 mm barrel; 153 mm from the rear notch's face to the front post's.
    constexpr float muzzle = 0.1870f;
    constexpr float notchFace = 0.0055f, notchHalf = 0.00225f, notchBottom = 0.0175f;
    constexpr float postFace = 0.1585f, postHalf = 0.0017f;
    // The frame's parts are drawn about the grip and placed this far forward, so that the raked
    // backstrap ends under the slide's rear face instead of behind it.
    constexpr float frameForward = 0.0372f;
    const Vec3 framePlace(0, 0, frameForward);

    // Slide: a squared block with chamfered top edges and a tapered nose.
    shapes::AddExtrusion(b,
                         {{0, -0.0125f}, {0.1865f, -0.0125f}, {0.1865f, 0.0060f}, {0.1820f, slideTop}, {0, slideTop}},
                         -slideHalf, slideHalf, 0.0026f, palette::Nitride);
    AddSerrations(b, slideHalf, Glock19RearSerrations);
    AddSerrations(b, slideHalf, Glock19FrontSerrations);
    // Ejection port over the right top corner, above the chamber, the barrel hood filling it.
    shapes::AddBox(b, {slideHalf, 0.0085f, 0.1000f}, {0.0008f, 0.0100f, 0.0400f}, 0, palette::BluedDark);
    shapes::AddBox(b, {0.0028f, slideTop, 0.1000f}, {0.0145f, 0.0008f, 0.0400f}, 0, palette::BluedDark);
    shapes::AddBox(b, {0.0030f, slideTop + 0.0003f, 0.0990f}, {0.0140f, 0.0004f, 0.0360f}, 0, palette::SteelBright);
    const int slide = kit.AddPart("Slide", b, ModelFinish::ParkerisedSteel);

    // The slide's rear face under the rear sight: the polymer cover plate over the striker channel,
    // and the channel's opening with the striker's tail in it.
    shapes::AddBox(b, {0, -0.0030f, -0.0002f}, {0.0118f, 0.0150f, 0.0004f}, 0.0001f, palette::PolymerDark);
    shapes::AddCylinder(b, 0.0024f, -0.0007f, -0.0004f, 0.0002f, 16, palette::Polymer, At({0, 0.0012f, 0}));
    shapes::AddCylinder(b, 0.0016f, -0.0008f, -0.0006f, 0, 14, palette::SightDark, At({0, 0.0012f, 0}));
    shapes::AddCylinder(b, 0.0007f, -0.0009f, -0.0007f, 0, 10, palette::SteelBright, At({0, 0.0012f, 0}));
    kit.AddPart("StrikerChannel", b, ModelFinish::Polymer, slide);

    // Extractor: the flat steel claw let into the slide's right side at the port's rear edge.
    shapes::AddBox(b, {slideHalf + 0.0001f, 0.0062f, 0.0760f}, {0.0006f, 0.0052f, 0.0080f}, 0.0002f, palette::SteelBright);
    shapes::AddBox(b, {slideHalf + 0.0004f, 0.0062f, 0.0735f}, {0.0003f, 0.0010f, 0.0010f}, 0, palette::SightDark);
    kit.AddPart("Extractor", b, ModelFinish::ParkerisedSteel, slide);

    // Sights: a dot front post and the rear sight's U-notch outlined in white.
    shapes::AddBox(b, {0, (slideTop + sightTop) * 0.5f, postFace + 0.0030f}, {2 * postHalf, sightTop - slideTop, 0.0060f},
                   0.0004f, palette::PolymerDark);
    AddDot(b, {0, sightTop - 0.0018f, postFace}, 0.0010f);
    const int front = kit.AddPart("FrontSight", b, ModelFinish::Polymer, slide);
    const float arcY = notchBottom + notchHalf;
    std::vector<Vec2> rearOutline{{-0.0067f, slideTop}, {0.0067f, slideTop}, {0.0067f, sightTop - 0.0004f},
                                  {0.0063f, sightTop}, {notchHalf, sightTop}};
    shapes::AppendArc(rearOutline, {0, arcY}, notchHalf, 0, -180, 10);
    rearOutline.insert(rearOutline.end(), {{-notchHalf, sightTop}, {-0.0063f, sightTop}, {-0.0067f, sightTop - 0.0004f}});
    AddCrossExtrusion(b, rearOutline, notchFace, 0.0145f, 0.0003f, palette::PolymerDark);
    constexpr float outline = 0.0008f, outlineTop = sightTop - 0.0006f;
    std::vector<Vec2> band{{-notchHalf - outline, outlineTop}};
    shapes::AppendArc(band, {0, arcY}, notchHalf + outline, 180, 360, 10);
    band.insert(band.end(), {{notchHalf + outline, outlineTop}, {notchHalf, outlineTop}});
    shapes::AppendArc(band, {0, arcY}, notchHalf, 0, -180, 10);
    band.push_back({-notchHalf, outlineTop});
    AddCrossExtrusion(b, band, notchFace - 0.0003f, notchFace + 0.0001f, 0, palette::SightWhite);
    const int rear = kit.AddPart("RearSight", b, ModelFinish::Polymer, slide);
    AddSightLocators(kit, rear, front, sightTop, notchFace, notchHalf, postFace, postHalf);

    AddTube(b, 0.0070f, 0.0046f, muzzle - 0.102f, muzzle, palette::Nitride);
    kit.AddPart("Barrel", b, ModelFinish::ParkerisedSteel);

    // Polymer frame: dust cover with the accessory rail, squared trigger guard, grip with finger
    // grooves and a short beavertail.
    // The tang runs back under the slide to its rear face.
    std::vector<Vec2> frame{{0.1480f, -0.0125f}, {-0.0360f, -0.0125f}, {-0.0360f, -0.0150f}, {-0.0290f, -0.0172f},
                            {-0.0190f, -0.0200f}, {-0.0122f, -0.0225f}, {-0.0092f, -0.0250f},
                            {-0.0122f, -0.0450f}, {-0.0232f, -0.0700f}, {-0.0330f, -0.0920f}, {-0.0372f, -0.1022f},
                            {-0.0360f, -0.1050f}, {0.0205f, -0.1062f}};
    const Vec2 strapBottom(0.0222f, -0.0995f), strapTop(0.0495f, -0.0300f);
    const Vec2 along = strapTop - strapBottom;
    const Vec2 outward = glm::normalize(Vec2(along.y, -along.x));
    for (int k = 0; k <= 24; ++k) {
        const float t = static_cast<float>(k) / 24.0f;
        frame.push_back(strapBottom + along * t + outward * (0.0026f * std::pow(std::abs(std::sin(3 * Pi * t)), 0.7f)));
    }
    frame.insert(frame.end(), {{0.0530f, -0.0255f}, {0.0590f, -0.0242f}, {0.0985f, -0.0242f}, {0.1005f, -0.0236f},
                               {0.1455f, -0.0236f}, {0.1480f, -0.0205f}});
    shapes::AddExtrusion(b, frame, -frameHalf, frameHalf, 0.0016f, palette::Polymer);
    shapes::AddExtrusion(b,
                         Band({{0.0488f, -0.0372f}, {0.0560f, -0.0468f}, {0.0905f, -0.0478f}, {0.1012f, -0.0470f},
                               {0.1036f, -0.0440f}, {0.1036f, -0.0230f}},
                              0.0025f),
                         -0.0068f, 0.0068f, 0.0012f, palette::Polymer);
    // Rail slot under the dust cover and the takedown lever above the trigger guard.
    shapes::AddBox(b, {0, -0.0236f, 0.1180f}, {0.0140f, 0.0008f, 0.0060f}, 0, palette::PolymerDark);
    for (float side : {1.0f, -1.0f})
        shapes::AddBox(b, {side * (frameHalf + 0.0003f), -0.0150f, 0.0985f}, {0.0008f, 0.0040f, 0.0060f}, 0.0002f,
                       palette::SteelBright);
    // The trigger pin, which the slide stop lever turns on, and the trigger housing pin over the grip.
    for (Vec2 pin : {Vec2(0.0640f, -0.0178f), Vec2(0.0070f, -0.0185f)})
        AddPinX(b, {0, pin.y, pin.x}, 0.0014f, -frameHalf - 0.0003f, frameHalf + 0.0003f, palette::SteelBright, 10);
    kit.AddPart("Frame", b, ModelFinish::Polymer, -1, framePlace);

    // The locking block pin, through the frame above the trigger guard, behind the takedown lever.
    AddPinX(b, {0, -0.0200f, 0.0925f}, 0.0016f, -frameHalf - 0.0003f, frameHalf + 0.0003f, palette::SteelBright, 12);
    kit.AddPart("LockingBlockPin", b, ModelFinish::PolishedSteel, -1, framePlace);

    // Stippled grip panels on both sides.
    const GripFrame grip{{-0.0035f, -0.0650f}, gripAngle};
    for (float side : {1.0f, -1.0f}) {
        const float inner = side * (frameHalf - 0.0002f), outer = side * (frameHalf + 0.0032f);
        shapes::AddExtrusion(b, RoundedPanel(grip, 0.0190f, 0.0300f, 0.007f), inner, outer, 0.0016f, palette::PolymerDark);
    }
    kit.AddPart("Grip", b, ModelFinish::Polymer, -1, framePlace);

    // Trigger with the safety blade in its face.
    const std::vector<Vec2> blade{{0.0000f, 0.0010f}, {0.0060f, 0.0010f}, {0.0086f, -0.0050f}, {0.0086f, -0.0112f},
                                  {0.0066f, -0.0150f}, {0.0042f, -0.0146f}, {0.0046f, -0.0100f}, {0.0036f, -0.0040f},
                                  {0.0000f, -0.0010f}};
    shapes::AddExtrusion(b, blade, -0.0034f, 0.0034f, 0.0008f, palette::Polymer);
    const int trigger = kit.AddPart("Trigger", b, ModelFinish::Polymer, -1, framePlace + Vec3(0, -0.0252f, 0.0630f));
    // The safety blade in the trigger's face: a narrow tongue standing proud of the face, which the
    // finger presses in first.
    shapes::AddExtrusion(b, {{0.0070f, -0.0030f}, {0.0080f, -0.0032f}, {0.0100f, -0.0056f}, {0.0100f, -0.0112f},
                             {0.0080f, -0.0154f}, {0.0062f, -0.0152f}, {0.0074f, -0.0112f}, {0.0074f, -0.0056f}},
                         -0.0008f, 0.0008f, 0.0002f, palette::PolymerDark);
    kit.AddPart("TriggerSafety", b, ModelFinish::Polymer, trigger);

    // Slide stop lever on the left, just under the slide.
    shapes::AddExtrusion(b, {{0.0660f, -0.0132f}, {0.0930f, -0.0132f}, {0.0930f, -0.0150f}, {0.0700f, -0.0165f}, {0.0660f, -0.0158f}},
                         -frameHalf - 0.0014f, -frameHalf + 0.0002f, 0.0004f, palette::SteelBright);
    // Its thumb tab at the rear end, grooved across.
    shapes::AddExtrusion(b, {{0.0662f, -0.0133f}, {0.0722f, -0.0133f}, {0.0722f, -0.0162f}, {0.0662f, -0.0159f}},
                         -frameHalf - 0.0022f, -frameHalf - 0.0010f, 0.0003f, palette::SteelBright);
    for (int i = 0; i < 3; ++i)
        shapes::AddBox(b, {-frameHalf - 0.0022f, -0.0147f, 0.0675f + 0.0017f * static_cast<float>(i)}, {0.0004f, 0.0026f, 0.0006f},
                       0, palette::BluedDark);
    kit.AddPart("SlideStop", b, ModelFinish::BluedSteel, -1, framePlace);

    // Square magazine catch where the trigger guard meets the grip.
    shapes::AddBox(b, {-frameHalf - 0.0006f, -0.0360f, 0.0530f}, {0.0026f, 0.0078f, 0.0068f}, 0.0006f, palette::PolymerDark);
    kit.AddPart("MagazineRelease", b, ModelFinish::Polymer, -1, framePlace);

    AddLocators(kit, {0, 0, muzzle}, {slideHalf + 0.0005f, 0.0090f, 0.1000f}, framePlace + Vec3(0, -0.1075f, -0.0030f), gripAngle);
    return kit.Finish();
}

} // namespace velkaro
