#pragma once
// Base of everything a canvas draws (images, text). A graphic fills a UiMesh in its rectangle's own
// space; the canvas transforms it to the screen, multiplies in the transparency groups' alpha and
// hands it to the renderer. `raycastTarget` makes the graphic catch pointers (hit testing uses its
// rectangle). `tint` is a second colour multiplied in by controls (a button's press colour) so that
// `color` stays the owner's.
//
// The draw is kept between frames: the mesh in the rectangle's space is filled again only when the
// rectangle's size, the colours or what the subclass reads (MeshInputsChanged) differ from the last
// build, and the screen copy only when that mesh, the placement on screen or the alpha changed. Fields
// may be written at any time; writing the value they already hold costs nothing.
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiMesh.h"

#include <memory>

namespace vk {

class RectTransform;
class Texture;
struct OverlayDraw;

class Graphic : public UiComponent {
public:
    Color color = Color::White();
    Color tint = Color::White();
    bool raycastTarget = true;

    Graphic();

    RectTransform* rectTransform() const;
    // The texture the mesh samples (none: white).
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
    virtual void PopulateMesh(UiMesh& out) const = 0;
    // color x tint.
    Color drawColor() const;
    // The canvas's text size factor (Canvas::textScale), handed to each graphic before layout; only
    // text uses it.
    virtual void SetTextScale(float) {}

    // Used by the canvas: the screen-space draw of this graphic at the given group alpha; false when
    // nothing would show.
    bool BuildDraw(float alpha, OverlayDraw& draw);
    const UiMesh& lastMesh() const { return scratch_; }

    void Awake() override;
    bool WantsUpdate() const override { return false; }

protected:
    // Whether anything PopulateMesh reads, other than the rectangle and the colours, differs from what
    // it was at the last call; each call remembers what it saw.
    virtual bool MeshInputsChanged() { return false; }
    // Room for this many quads in the lists kept from one build to the next, so content up to that
    // size never grows them: for a graphic whose content changes during play.
    void ReserveQuads(std::size_t quads);

private:
    mutable Ref<RectTransform> rect_;

    UiMesh scratch_;
    bool built_ = false;
    Rect builtRect_;
    Color builtColor_, builtTint_;

    std::vector<Vec3> worldPositions_;
    std::vector<Color> worldColors_;
    bool placed_ = false;
    bool visible_ = false;
    bool topologyStale_ = true; // the mesh's texture coordinates and triangles are not the local mesh's
    std::uint64_t placedGeometry_ = 0;
    float placedAlpha_ = 0;

    Mesh mesh_{"UiGraphic"};
    Material material_{ShaderKind::Sprite, "UiGraphic"};
};

} // namespace vk
