/*
 * Builds the steel target stands and the watermelon as model templates, and paints printed paper
 * targets as images. The steel pieces share one mesh builder: a function draws shapes about a
 * local origin, then closes them into a named part placed at a pivot, so drawing must come before
 * the matching Part call and Finish last of all. The paper path is separate: it works out each
 * pixel's colour from its distance to the centre, then stamps the ring scores over it from the
 * font atlas. Lengths are metres, with y up.
 */
#include "Models/TargetModels.h"

#include "Models/ModelKit.h"
#include "engine/render/Font.h"

#include <cmath>
#include <string>

namespace velkaro {
namespace {

using vk::Color;
using vk::Mat4;
using vk::MeshBuilder;
using vk::Vec2;
using vk::Vec3;
namespace shapes = vk::meshshapes;

using placement::At;
using placement::Pi;

constexpr float PlateThickness = 0.0095f;

// A flat steel plate: outline in the xy plane (x right, y up), facing -z, centred on z.
void AddPlate(MeshBuilder& b, const std::vector<Vec2>& outline, Color color, const Mat4& placement = Mat4(1.0f),
              float thickness = PlateThickness)
{
    // The extrusion maps the outline's x to z; a quarter turn about y brings it onto x.
    const Mat4 turn = glm::rotate(Mat4(1.0f), Pi / 2, Vec3(0, 1, 0));
    // The turn acts first and the placement second, so callers place the plate in its own upright
    // frame. Half the thickness goes to each side of z = 0: the default 9.5 mm plate reaches from
    // -4.75 to +4.75 mm.
    shapes::AddExtrusion(b, outline, -thickness * 0.5f, thickness * 0.5f, thickness * 0.2f, color, placement * turn);
}

// A closed outline without a doubled point: the arc stops one step short of the full circle. With
// 28 steps it ends at 360 * 27/28 = 347.1 degrees, and the closing edge spans the remaining 12.9.
std::vector<Vec2> Disc(Vec2 centre, float radius, int steps = 28)
{
    std::vector<Vec2> points;
    shapes::AppendArc(points, centre, radius, 0, 360.0f * (1.0f - 1.0f / static_cast<float>(steps)), steps - 1);
    return points;
}

// A vertical post of square section from the floor to `height`, on a base plate.
void AddPostAndBase(MeshBuilder& b, Vec3 foot, float height, float baseWidth = 0.4f)
{
    shapes::AddBox(b, foot + Vec3(0, 0.015f, 0), {baseWidth, 0.03f, baseWidth * 0.7f}, 0.004f, palette::StandGrey);
    // The post stands 30 mm behind the foot point, so its front face is at z = +0.01 and a default
    // plate centred on the foot's z (back face at +0.00475) hangs in front of it without touching.
    shapes::AddBox(b, foot + Vec3(0, height * 0.5f, 0.03f), {0.04f, height, 0.04f}, 0.004f, palette::StandGrey);
}

// Gathers shapes in one mesh builder and turns them into parts of a single model. Nothing here
// empties the builder between parts, so the callers count on AddPart leaving it ready for the next
// one.
class CollectionBuilder {
public:
    CollectionBuilder() : kit_("ShootingTargetCollection") {}

    // A part with a box collider around its mesh.
    int Part(const std::string& name, ModelFinish finish, Vec3 pivot, vk::Quat rotation = {1, 0, 0, 0})
    {
        const int node = kit_.AddPart(name, b_, finish, -1, pivot, rotation);
        // The bounds come from the finished mesh, so this has to follow AddPart. They are in the
        // part's own frame, like the shapes. The 4 mm minimum on each axis keeps a very thin part
        // from getting a collider with no depth.
        const vk::Bounds bounds = kit_.model().node(node).mesh->bounds();
        kit_.SetBoxCollider(node, bounds.center, glm::max(bounds.size(), Vec3(0.004f)));
        return node;
    }
    MeshBuilder& b() { return b_; }
    std::shared_ptr<vk::ModelTemplate> Finish() { return kit_.Finish(); }

private:
    ModelKit kit_;
    MeshBuilder b_;
};

void BuildPopper(CollectionBuilder& c, float x)
{
    shapes::AddBox(c.b(), {0, 0.015f, 0}, {0.45f, 0.03f, 0.35f}, 0.004f, palette::StandGrey);
    for (float side : {1.0f, -1.0f})
        shapes::AddBox(c.b(), {side * 0.09f, 0.06f, 0.02f}, {0.02f, 0.06f, 0.06f}, 0.003f, palette::StandGrey);
    c.Part("Popper_Stand", ModelFinish::PaintedSteel, {x, 0, 0});
    // The outline runs counter-clockwise: up the right side, round the head from -62 to 242
    // degrees, and down the left. The arc starts near (0.049, 0.667), just above the neck point
    // (0.05, 0.655), so the two join without crossing.
    std::vector<Vec2> popper{{-0.075f, 0}, {0.075f, 0}, {0.105f, 0.60f}, {0.05f, 0.655f}};
    shapes::AppendArc(popper, {0, 0.76f}, 0.105f, -62, 242, 20);
    popper.insert(popper.end(), {{-0.05f, 0.655f}, {-0.105f, 0.60f}});
    AddPlate(c.b(), popper, palette::SteelPlate);
    // The pivot lies on the plate's bottom edge, between the two lugs, so turning this part about
    // x tips the plate over at its foot. The lugs leave 5 mm on either side of that edge.
    c.Part("Popper_Target", ModelFinish::PaintedSteel, {x, 0.06f, 0.02f});
}

void BuildDuelTree(CollectionBuilder& c, float x)
{
    AddPostAndBase(c.b(), {0, 0, 0}, 1.65f, 0.7f);
    c.Part("DuelTree_Stand", ModelFinish::PaintedSteel, {x, 0, 0});
    const float heights[6] = {1.50f, 1.35f, 1.20f, 1.05f, 0.90f, 0.75f};
    for (int i = 0; i < 6; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        shapes::AddBox(c.b(), {side * 0.13f, 0, 0}, {0.22f, 0.025f, 0.008f}, 0.002f, palette::StandGrey);
        // The plate's inner edge is at 0.225 m and the arm ends at 0.24 m, so they overlap by 15
        // mm and look joined.
        AddPlate(c.b(), Disc({side * 0.30f, 0}, 0.075f), palette::SteelPlate);
        // The pivot is at the post, not at the plate's centre: a half turn about y swings arm and
        // plate to the other side. Even indices start on -x and odd ones on +x.
        c.Part("DuelTree_Target_0" + std::to_string(i + 1), ModelFinish::PaintedSteel, {x, heights[i], -0.01f});
    }
}

void BuildSteel66(CollectionBuilder& c, float x)
{
    AddPostAndBase(c.b(), {0, 0, 0}, 0.95f);
    // Body and head meet at y = 1.24 and join the stand in one part, so the whole target has a
    // single box collider and nothing on it moves separately.
    AddPlate(c.b(), shapes::ChamferedRect({-0.15f, 0.92f}, {0.15f, 1.24f}, 0.06f), palette::SteelPlate);
    AddPlate(c.b(), shapes::ChamferedRect({-0.07f, 1.24f}, {0.07f, 1.38f}, 0.025f), palette::SteelPlate);
    c.Part("Steel66", ModelFinish::PaintedSteel, {x, 0, 0});
}

void BuildPlateRack(CollectionBuilder& c, float x)
{
    for (float side : {1.0f, -1.0f})
        shapes::AddBox(c.b(), {side * 0.68f, 0.48f, 0.03f}, {0.05f, 0.96f, 0.05f}, 0.004f, palette::StandGrey);
    shapes::AddBox(c.b(), {0, 0.93f, 0.03f}, {1.42f, 0.05f, 0.06f}, 0.004f, palette::StandGrey);
    for (float side : {1.0f, -1.0f})
        shapes::AddBox(c.b(), {side * 0.68f, 0.015f, 0.03f}, {0.12f, 0.03f, 0.6f}, 0.004f, palette::StandGrey);
    c.Part("PlateRack_Stand", ModelFinish::PaintedSteel, {x, 0, 0});
    shapes::AddBox(c.b(), {0, 0, 0}, {1.30f, 0.03f, 0.03f}, 0.004f, palette::StandGrey);
    c.Part("PlateRack_ResetArm", ModelFinish::PaintedSteel, {x, 1.16f, 0.09f});
    for (int i = 0; i < 6; ++i) {
        // The disc's lowest point is 13.4 mm above the pivot and the hinge block is 16 mm high, so
        // the block overlaps the plate and holds it.
        AddPlate(c.b(), Disc({0, 0.115f}, 0.1016f), palette::SteelPlate);
        shapes::AddBox(c.b(), {0, 0.008f, 0.006f}, {0.05f, 0.016f, 0.012f}, 0.002f, palette::StandGrey);
        // The pivot height is the top of the rail (0.93 + 0.025 = 0.955), so a plate falls about
        // its hinge there. A spacing of 0.22 m leaves about 17 mm between plates 0.2032 m across.
        c.Part("PlateRack_Plate_0" + std::to_string(i + 1), ModelFinish::PaintedSteel,
               {x - 0.55f + 0.22f * static_cast<float>(i), 0.955f, 0});
    }
}

void BuildHostage(CollectionBuilder& c, float x)
{
    AddPostAndBase(c.b(), {0, 0, 0.08f}, 1.2f);
    c.Part("HostageSteel_Stand", ModelFinish::PaintedSteel, {x, 0, 0});
    // The no-shoot: a red silhouette in front, its head beside the scoring plate.
    std::vector<Vec2> hostage{{-0.2f, 0}, {0.2f, 0}, {0.2f, 0.34f}, {0.12f, 0.42f}, {0.07f, 0.42f}};
    shapes::AppendArc(hostage, {0, 0.51f}, 0.095f, -45, 225, 16);
    hostage.insert(hostage.end(), {{-0.07f, 0.42f}, {-0.12f, 0.42f}, {-0.2f, 0.34f}});
    AddPlate(c.b(), hostage, palette::HostageRed);
    c.Part("HostageSteel", ModelFinish::PaintedSteel, {x, 1.0f, 0});
    AddPlate(c.b(), Disc({0, 0}, 0.09f), palette::TargetOrange);
    shapes::AddBox(c.b(), {-0.08f, 0, 0.02f}, {0.12f, 0.025f, 0.01f}, 0.002f, palette::StandGrey);
    // The plate sits 50 mm behind the silhouette and starts 0.11 m from its middle, 15 mm clear of
    // the head's 0.095 m radius. Moving it sideways or making it larger soon hides part of it
    // behind the hostage.
    c.Part("HostageSteel_Target", ModelFinish::PaintedSteel, {x + 0.2f, 1.52f, 0.05f});
}

void BuildSteel10Inch(CollectionBuilder& c, float x)
{
    AddPostAndBase(c.b(), {0, 0, 0}, 1.1f);
    // The plate's lower edge is at 1.22 - 0.127 = 1.093 m, 7 mm below the post's top, so the two
    // overlap in the front view.
    AddPlate(c.b(), Disc({0, 1.22f}, 0.127f, 32), palette::SteelPlate);
    c.Part("Steel10Inch", ModelFinish::PaintedSteel, {x, 0, 0});
}

// A hub with plates on spokes that turns about its axis: spinning plate rack and Texas star.
void BuildSpinner(CollectionBuilder& c, float x, const std::string& unit, const std::string& hubName, int plates,
                  float hubHeight, float spoke, float plateRadius)
{
    AddPostAndBase(c.b(), {0, 0, 0.05f}, hubHeight + 0.02f, 0.6f);
    for (float side : {1.0f, -1.0f})
        shapes::AddBox(c.b(), {side * 0.25f, 0.015f, 0.05f}, {0.06f, 0.03f, 0.8f}, 0.004f, palette::StandGrey);
    c.Part(unit + "_Stand", ModelFinish::PaintedSteel, {x, 0, 0});
    shapes::AddCylinder(c.b(), 0.06f, -0.03f, 0.02f, 0.006f, 24, palette::StandGrey);
    for (int i = 0; i < plates; ++i) {
        const float a = 2 * Pi * static_cast<float>(i) / static_cast<float>(plates) + Pi / 2;
        // The spoke is drawn pointing up, while the angle is measured from +x, hence the quarter
        // turn taken off. Spoke 0 stays upright; with five plates the next one turns by 72
        // degrees.
        const Mat4 spin = glm::rotate(Mat4(1.0f), a - Pi / 2, Vec3(0, 0, 1));
        shapes::AddBox(c.b(), {0, spoke * 0.5f, 0}, {0.025f, spoke, 0.02f}, 0.003f, palette::StandGrey, spin);
    }
    c.Part(hubName, ModelFinish::PaintedSteel, {x, hubHeight, -0.02f});
    for (int i = 0; i < plates; ++i) {
        // This must stay the same formula as for the spokes above, or the plates leave their spoke
        // ends.
        const float a = 2 * Pi * static_cast<float>(i) / static_cast<float>(plates) + Pi / 2;
        AddPlate(c.b(), Disc({0, 0}, plateRadius), palette::SteelPlate);
        char name[64];
        // The buffer holds 63 characters and a longer name is cut short, which could give several
        // plates the same name; keep the unit names brief.
        std::snprintf(name, sizeof name, "%s_Plate_%02d", unit.c_str(), i + 1);
        // Plates are placed in the collection's frame, not the hub's. Using 0.8 of the radius lets
        // the plate overlap its spoke by the other fifth: for the star 0.34 + 0.06 = 0.40 m, with
        // the inner edge at 0.325.
        c.Part(name, ModelFinish::PaintedSteel, {x + std::cos(a) * (spoke + plateRadius * 0.8f),
                                                 hubHeight + std::sin(a) * (spoke + plateRadius * 0.8f), -0.045f});
    }
}

// Glyphs of the default font drawn into an image (white or black ink), centred on `centre`.
void DrawText(vk::Image& image, const vk::Font& font, const std::string& text, Vec2 centre, float height, Color ink)
{
    const float scale = height / font.pixelHeight();
    const float width = font.MeasureLine(text) * scale;
    float pen = centre.x - width * 0.5f;
    const float baseline = centre.y - font.ascent() * scale * 0.36f;
    const vk::Texture2D& atlas = *font.atlas();
    for (char ch : text) {
        // The cast keeps bytes above 127 from becoming negative glyph codes. Text is read one byte
        // at a time, so a multi-byte character would not come out as one glyph.
        const vk::Font::Glyph& g = font.GetGlyph(static_cast<unsigned char>(ch));
        // Rounding outwards takes in partly covered pixels at the glyph's edges; the loops then
        // clip to the image, so text over the border is cut rather than written outside the
        // buffer.
        const int x0 = static_cast<int>(std::floor(pen + g.x0 * scale)), x1 = static_cast<int>(std::ceil(pen + g.x1 * scale));
        const int y0 = static_cast<int>(std::floor(baseline + g.y0 * scale)), y1 = static_cast<int>(std::ceil(baseline + g.y1 * scale));
        for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
                // Position of the pixel's centre as a fraction of the glyph box, used to look up
                // the atlas. The lower limit on the divisor avoids dividing by zero for a glyph
                // without width or height.
                const float fx = ((static_cast<float>(x) + 0.5f) - (pen + g.x0 * scale)) / std::max((g.x1 - g.x0) * scale, 1e-3f);
                const float fy = ((static_cast<float>(y) + 0.5f) - (baseline + g.y0 * scale)) / std::max((g.y1 - g.y0) * scale, 1e-3f);
                const float coverage = atlas.GetPixelBilinear(g.u0 + (g.u1 - g.u0) * fx, g.v0 + (g.v1 - g.v0) * fy).a;
                std::uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Indexing from r needs r, g and b to be adjacent floats in Color. Half
                    // coverage of 0.05 ink over white gives 255 + (12.75 - 255) * 0.5, stored as
                    // 134.
                    const float c = (&ink.r)[k] * 255.0f;
                    p[k] = static_cast<std::uint8_t>(std::lround(p[k] + (c - p[k]) * std::clamp(coverage, 0.0f, 1.0f)));
                }
            }
        pen += g.advance * scale;
    }
}

} // namespace

std::shared_ptr<vk::ModelTemplate> BuildShootingTargetCollection()
{
    // Each target is drawn about its own origin and takes its place in the row only from the x
    // passed here, so one can be moved without touching its shapes.
    CollectionBuilder c;
    BuildPopper(c, -7.5f);
    BuildDuelTree(c, -5.5f);
    BuildSteel66(c, -3.8f);
    BuildPlateRack(c, -2.0f);
    BuildHostage(c, 0.2f);
    BuildSteel10Inch(c, 1.8f);
    BuildSpinner(c, 3.6f, "SpinningPlateRack", "SpinningPlateRack_Rack", 8, 1.25f, 0.26f, 0.06f);
    BuildSpinner(c, 6.2f, "TexasStar", "TexasStar_Arm", 5, 1.35f, 0.34f, 0.075f);
    return c.Finish();
}

std::shared_ptr<vk::ModelTemplate> BuildWatermelonModel()
{
    ModelKit kit("Watermelon");
    MeshBuilder b;
    constexpr float radius = 0.155f, halfLength = 0.185f;
    std::vector<Vec2> profile;
    for (int i = 0; i <= 24; ++i) {
        const float a = -Pi / 2 + Pi * static_cast<float>(i) / 24.0f;
        // Half an ellipse from pole to pole as (distance from the axis, position along it); both
        // ends come to practically zero radius, which closes the skin.
        profile.push_back({radius * std::cos(a), halfLength * std::sin(a)});
    }
    // Lying on its side: the long axis along x.
    const Mat4 lying = glm::rotate(Mat4(1.0f), Pi / 2, Vec3(0, 1, 0));
    shapes::AddLathe(b, profile, 48, palette::Polymer, lying, 60);
    // Painting replaces the colour given to the lathe. It comes before the stem is added, so the
    // stem keeps its own brown.
    shapes::Paint(b, 0, [](Vec3 p, Vec3) {
        const float around = std::atan2(p.y, p.z);
        // A whole number of waves (9) makes the stripes meet where the angle jumps from pi to -pi.
        // The inner sine bends them along the length by up to 0.6 / 9 radians, about 4 degrees.
        // The 0.15 threshold leaves the dark stripes about 45% of the rind.
        const float stripe = std::sin(around * 9 + std::sin(p.x * 38) * 0.6f);
        return stripe > 0.15f ? Color{0.08f, 0.26f, 0.07f, 1} : Color{0.36f, 0.58f, 0.22f, 1};
    });
    shapes::AddCylinder(b, 0.008f, 0, 0.018f, 0.002f, 10, {0.42f, 0.33f, 0.16f, 1},
                        glm::rotate(At({halfLength - 0.004f, 0, 0}), Pi / 2, Vec3(0, 1, 0)));
    kit.AddPart("Watermelon_Rind", b, ModelFinish::Fruit);
    // The sphere lies between the two half-axes: 5 mm outside the rind at the waist, while the
    // ends reach 25 mm beyond it.
    kit.SetSphereCollider(0, {0, 0, 0}, 0.16f);
    return kit.Finish();
}

// Radii are in metres and must rise from the centre outwards, since the black area and the number
// bands are taken by index. Scores pair with radii by position; a ring without a score gets no
// number.
vk::Image BuildPaperTargetFace(float paperWidth, float paperHeight, const std::vector<float>& ringRadii,
                               const std::vector<int>& ringScores, float pixelsPerMeter)
{
    vk::Image image;
    image.width = std::max(16, static_cast<int>(std::lround(paperWidth * pixelsPerMeter)));
    image.height = std::max(16, static_cast<int>(std::lround(paperHeight * pixelsPerMeter)));
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 255);
    const Color paper{0.96f, 0.96f, 0.94f, 1}, ink{0.05f, 0.05f, 0.05f, 1};
    // The black reaches out to the third ring, or to the last one when there are fewer.
    const float black = ringRadii.empty() ? 0 : ringRadii[std::min<size_t>(2, ringRadii.size() - 1)] * pixelsPerMeter;
    const float line = std::max(1.2f, 0.0011f * pixelsPerMeter);
    const Vec2 centre((static_cast<float>(image.width) - 1) * 0.5f, (static_cast<float>(image.height) - 1) * 0.5f);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float r = glm::distance(Vec2(static_cast<float>(x), static_cast<float>(y)), centre);
            // Coverage of the black centre and of the nearest ring line, smoothed over one pixel.
            const float inBlack = std::clamp(black - r + 0.5f, 0.0f, 1.0f);
            float onLine = 0;
            for (float ring : ringRadii)
                onLine = std::max(onLine, std::clamp(line * 0.5f - std::abs(r - ring * pixelsPerMeter) + 0.5f, 0.0f, 1.0f));
            auto mix = [](Color a, Color b, float t) {
                return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
            };
            Color c = inBlack > 0.5f ? mix(ink, paper, onLine) : mix(paper, ink, onLine);
            // The black ends exactly on a ring, whose line would change from light to dark there.
            // These edge pixels therefore ignore the line and blend paper with ink directly.
            if (inBlack > 0 && inBlack < 1) // the bull's own edge
                c = mix(paper, ink, inBlack);
            std::uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
            p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
            p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
            p[3] = 255;
        }
    // Ring numbers in each scoring band (not the X ring or the 10), on the four axes.
    auto font = vk::Font::Default();
    // Without a default font the face is still returned, with rings but no numbers.
    if (font)
        for (size_t i = 2; i < ringRadii.size() && i < ringScores.size(); ++i) {
            const float outer = ringRadii[i] * pixelsPerMeter, inner = ringRadii[i - 1] * pixelsPerMeter;
            const float mid = (outer + inner) * 0.5f;
            // The number fills 62% of its band, up to 18 mm. On the range target the 9 band is
            // 27.7 mm wide and gives 17.2 mm; the 8 band, at 31.2 mm, reaches the limit.
            const float size = std::min((outer - inner) * 0.62f, 0.018f * pixelsPerMeter);
            // A band lying wholly inside the black gets light digits. The half pixel absorbs
            // rounding where the band's outer ring is the edge of the black.
            const Color colour = outer <= black + 0.5f ? paper : ink;
            for (Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)})
                DrawText(image, *font, std::to_string(ringScores[i]), centre + d * mid, size, colour);
        }
    return image;
}

vk::Image BuildRangeTargetFace()
{
    // 21 by 24 inches at 60 pixels to the inch gives 1260 by 1440 pixels. The outermost ring
    // leaves about 17 mm of paper at the sides. The two leading 10s keep the scores in step with
    // the radii, though neither is printed.
    return BuildPaperTargetFace(0.5334f, 0.6096f, {0.0215265f, 0.042672f, 0.070358f, 0.1016f, 0.1397f, 0.18796f, 0.249936f},
                                {10, 10, 9, 8, 7, 6, 5}, 60 / 0.0254f);
}

} // namespace velkaro
