/*
 * Builds a graphic's draw in two cached stages. BuildDraw has the subclass fill scratch_ in the
 * rectangle's own space, then transforms positions and fades colours into the world lists that
 * feed mesh_. A refill clears placed_ and sets topologyStale_, which forces the second stage to
 * run.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/ui/RectTransform.h"

namespace vk {

RectTransform* Graphic::rectTransform() const { return CachedRectTransform(*gameObject(), rect_); }

Graphic::Graphic()
{
    // With depth testing and writing off, drawing order alone decides what is on top; without
    // culling, mirrored elements still show.
    material_.zTest = false;
    material_.zWrite = false;
    material_.cullMode = CullMode::Off;
}

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

Color Graphic::drawColor() const
{
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

void Graphic::ReserveQuads(std::size_t quads)
{
    // A quad has four vertices and two triangles: 100 quads need 400 vertices and 600 indices.
    const std::size_t vertices = 4 * quads, indices = 6 * quads;
    scratch_.positions.reserve(vertices);
    scratch_.uvs.reserve(vertices);
    scratch_.colors.reserve(vertices);
    scratch_.indices.reserve(indices);
    worldPositions_.reserve(vertices);
    worldColors_.reserve(vertices);
    mesh_.Reserve(vertices, indices);
}

bool Graphic::BuildDraw(float alpha, OverlayDraw& draw)
{
    RectTransform* rt = rectTransform();
    if (!rt)
        return false;
    const Rect r = rt->rect();
    // Called on every build and kept out of the condition, because each call must record what it
    // saw.
    const bool inputsChanged = MeshInputsChanged();
    if (inputsChanged || !built_ || r != builtRect_ || color != builtColor_ || tint != builtTint_) {
        scratch_.Clear();
        PopulateMesh(scratch_);
        built_ = true;
        builtRect_ = r;
        builtColor_ = color;
        builtTint_ = tint;
        placed_ = false;
        topologyStale_ = true;
    }
    if (scratch_.indices.empty())
        return false;
    const std::uint64_t geometry = rt->geometryVersion();
    if (!placed_ || geometry != placedGeometry_ || alpha != placedAlpha_) {
        placed_ = true;
        placedGeometry_ = geometry;
        placedAlpha_ = alpha;
        const Mat4 m = rt->localToWorld();
        worldPositions_.clear();
        for (Vec2 p : scratch_.positions)
            worldPositions_.push_back(Vec3(m * Vec4(p, 0, 1)));
        // The fade works on a copy, so it does not build up: 0.8 at alpha 0.5 gives 0.4, and back
        // at alpha 1 gives 0.8 again.
        worldColors_.assign(scratch_.colors.begin(), scratch_.colors.end());
        visible_ = false;
        for (Color& c : worldColors_) {
            c.a *= alpha;
            visible_ = visible_ || c.a > 0;
        }
        // While nothing is visible the upload is skipped and topologyStale_ stays set, so the
        // first visible build still sends the triangles.
        if (visible_) {
            // Copied into the mesh's own storage, kept from one build to the next; a graphic that only
            // moved (or faded) keeps its texture coordinates and triangles.
            mesh_.SetVertices(worldPositions_);
            mesh_.SetColors(worldColors_);
            if (topologyStale_) {
                mesh_.SetUVs(scratch_.uvs);
                mesh_.SetTriangles(scratch_.indices);
                topologyStale_ = false;
            }
        }
    }
    if (!visible_)
        return false;
    std::shared_ptr<Texture> texture = mainTexture();
    if (texture != material_.mainTexture)
        material_.mainTexture = std::move(texture);
    // The draw points at this graphic's own members and must not outlive it.
    draw.mesh = &mesh_;
    draw.material = &material_;
    return true;
}

} // namespace vk
