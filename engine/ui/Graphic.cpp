#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/ui/RectTransform.h"

namespace vk {

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

Color Graphic::drawColor() const
{
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

bool Graphic::BuildDraw(float alpha, OverlayDraw& draw)
{
    RectTransform* rt = rectTransform();
    if (!rt)
        return false;
    scratch_.Clear();
    PopulateMesh(scratch_);
    if (scratch_.indices.empty())
        return false;
    const Mat4 m = rt->localToWorld();
    std::vector<Vec3> world;
    world.reserve(scratch_.positions.size());
    for (Vec2 p : scratch_.positions)
        world.push_back(Vec3(m * Vec4(p, 0, 1)));
    std::vector<Color> colors = scratch_.colors;
    bool visible = false;
    for (Color& c : colors) {
        c.a *= alpha;
        visible = visible || c.a > 0;
    }
    if (!visible)
        return false;
    mesh_.Clear();
    mesh_.SetVertices(std::move(world));
    mesh_.SetUVs(scratch_.uvs);
    mesh_.SetColors(std::move(colors));
    mesh_.SetTriangles(scratch_.indices);
    material_.mainTexture = mainTexture();
    material_.zTest = false;
    material_.zWrite = false;
    material_.cullMode = CullMode::Off;
    draw.mesh = &mesh_;
    draw.material = &material_;
    return true;
}

} // namespace vk
