#pragma once
// Base of everything a canvas draws (images, text). A graphic fills a UiMesh in its rectangle's own
// space; the canvas transforms it to the screen, multiplies in the transparency groups' alpha and
// hands it to the renderer. `raycastTarget` makes the graphic catch pointers (hit testing uses its
// rectangle). `tint` is a second colour multiplied in by controls (a button's press colour) so that
// `color` stays the owner's.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UiMesh.h"

#include <memory>

namespace vk {

class RectTransform;
class Texture;
struct OverlayDraw;

class Graphic : public Component {
public:
    Color color = Color::White();
    Color tint = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The texture the mesh samples (none: white).
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
    virtual void PopulateMesh(UiMesh& out) const = 0;
    // color x tint.
    Color drawColor() const;

    // Used by the canvas: the screen-space draw of this graphic at the given group alpha; false when
    // nothing would show.
    bool BuildDraw(float alpha, OverlayDraw& draw);
    const UiMesh& lastMesh() const { return scratch_; }

    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    UiMesh scratch_;
    Mesh mesh_{"UiGraphic"};
    Material material_{ShaderKind::Sprite, "UiGraphic"};
};

} // namespace vk
