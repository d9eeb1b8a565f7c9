/*
 * Lays out text as one quad per visible glyph. Setters mark the mesh dirty, and the next call to
 * mesh, bounds or PrepareMesh rebuilds it once, however many changes came before.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"

#include <map>

namespace vk {

namespace {
// One sprite material per font atlas, shared by every text in that font.
std::shared_ptr<Material> MaterialFor(const std::shared_ptr<Font>& font)
{
    static std::map<const Font*, std::shared_ptr<Material>> cache;
    auto& m = cache[font.get()];
    if (!m) {
        m = std::make_shared<Material>(ShaderKind::Sprite, "Text");
        m->mainTexture = font ? font->atlas() : nullptr;
    }
    return m;
}
} // namespace

TextMesh::TextMesh() : font_(Font::Default()) { SetSharedMaterial(MaterialFor(font_)); }

void TextMesh::SetText(std::string text)
{
    if (text != text_) {
        text_ = std::move(text);
        dirty_ = true;
    }
}
void TextMesh::SetFontSize(int size)
{
    fontSize_ = std::max(1, size);
    dirty_ = true;
}
void TextMesh::SetCharacterSize(float size)
{
    characterSize_ = size;
    dirty_ = true;
}
void TextMesh::SetAnchor(TextAnchor anchor)
{
    anchor_ = anchor;
    dirty_ = true;
}
void TextMesh::SetAlignment(TextAlignment alignment)
{
    alignment_ = alignment;
    dirty_ = true;
}
void TextMesh::SetColor(Color color)
{
    color_ = color;
    dirty_ = true;
}
void TextMesh::SetFont(std::shared_ptr<Font> font)
{
    font_ = std::move(font);
    SetSharedMaterial(MaterialFor(font_));
    dirty_ = true;
}

const Mesh& TextMesh::mesh()
{
    if (dirty_)
        Rebuild();
    return mesh_;
}

void TextMesh::Rebuild()
{
    // Cleared first so that the early return below counts as a rebuild too.
    dirty_ = false;
    builder_.Clear();
    if (!font_ || text_.empty()) {
        // Applying the empty builder removes the previous text's geometry.
        builder_.ApplyTo(mesh_);
        return;
    }
    std::vector<std::string_view> lines;
    // A trailing newline yields a last empty line, so "A\n" counts as two lines in the block
    // height.
    for (size_t start = 0;;) {
        const size_t nl = text_.find('\n', start);
        lines.push_back(std::string_view(text_).substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    const float scale = fontSize_ * characterSize_ / 10.0f / font_->lineHeight();
    float blockWidth = 0;
    for (auto l : lines)
        blockWidth = std::max(blockWidth, font_->MeasureLine(l));
    const float blockHeight = font_->lineHeight() * static_cast<float>(lines.size());
    // Anchor 5 gives column 2 and row 1: the block ends at the origin horizontally and is centred
    // vertically.
    const int ax = static_cast<int>(anchor_) % 3, ay = static_cast<int>(anchor_) / 3;
    const float left = -blockWidth * 0.5f * static_cast<float>(ax);
    const float top = blockHeight * 0.5f * static_cast<float>(ay);
    const Vec3 facing{0, 0, -1};
    for (size_t li = 0; li < lines.size(); ++li) {
        const float lineWidth = font_->MeasureLine(lines[li]);
        // For a block 10 wide and a line of 6, alignment values 0, 1 and 2 shift the line by 0, 2
        // and 4.
        float pen = left + (blockWidth - lineWidth) * 0.5f * static_cast<float>(alignment_);
        const float baseline = top - font_->ascent() - font_->lineHeight() * static_cast<float>(li);
        for (unsigned char c : lines[li]) {
            const Font::Glyph& g = font_->GetGlyph(c);
            // A glyph without area adds no quad but still advances the pen.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                auto v = [&](float x, float y, float u, float t) {
                    return builder_.AddVertex(Vec3((pen + x) * scale, (baseline + y) * scale, 0), facing, {u, t}, color_);
                };
                const auto a = v(g.x0, g.y0, g.u0, g.v0), b = v(g.x0, g.y1, g.u0, g.v1);
                const auto cc = v(g.x1, g.y1, g.u1, g.v1), d = v(g.x1, g.y0, g.u1, g.v0);
                builder_.AddQuad(a, b, cc, d, facing);
            }
            pen += g.advance;
        }
    }
    builder_.ApplyTo(mesh_);
}

Bounds TextMesh::bounds() const
{
    // Culling asks for bounds before PrepareMesh, so a pending rebuild has to happen here, or the
    // box would describe the old text.
    if (dirty_)
        const_cast<TextMesh*>(this)->Rebuild();
    return mesh_.bounds().Transformed(transform().localToWorldMatrix());
}

const Mesh* TextMesh::PrepareMesh(const Camera&) { return &mesh(); }

} // namespace vk
