#include "engine/ui/Text.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <limits>

namespace vk {

const Font* Text::resolvedFont() const
{
    if (font)
        return font.get();
    return Font::Default().get();
}

TextLayoutSettings Text::Settings(int size) const
{
    TextLayoutSettings s;
    s.fontSize = size;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    s.richText = supportRichText;
    s.lineSpacing = lineSpacing;
    s.bold = fontStyle == FontStyle::Bold;
    return s;
}

int Text::resolvedFontSize() const
{
    const Font* f = resolvedFont();
    const RectTransform* rt = rectTransform();
    if (!resizeTextForBestFit || !f || !rt)
        return fontSize;
    return BestFitFontSize(*f, text, rt->rect(), Settings(fontSize), resizeTextMinSize, resizeTextMaxSize);
}

TextLayoutResult Text::Layout() const
{
    const Font* f = resolvedFont();
    const RectTransform* rt = rectTransform();
    if (!f || !rt)
        return {};
    return LayoutText(*f, text, rt->rect(), Settings(resolvedFontSize()));
}

float Text::preferredWidth() const
{
    const Font* f = resolvedFont();
    if (!f)
        return 0;
    TextLayoutSettings s = Settings(fontSize);
    s.wrap = false;
    s.truncate = false;
    const float big = std::numeric_limits<float>::max() / 4;
    return LayoutText(*f, text, {0, 0, big, big}, s).width;
}

float Text::preferredHeight() const
{
    const Font* f = resolvedFont();
    const RectTransform* rt = rectTransform();
    if (!f || !rt)
        return 0;
    TextLayoutSettings s = Settings(fontSize);
    s.truncate = false;
    Rect area = rt->rect();
    area.height = std::numeric_limits<float>::max() / 4;
    return LayoutText(*f, text, area, s).height;
}

std::shared_ptr<Texture> Text::mainTexture() const
{
    const Font* f = resolvedFont();
    return f ? std::shared_ptr<Texture>(f->atlas()) : nullptr;
}

void Text::PopulateMesh(UiMesh& out) const
{
    if (text.empty())
        return;
    const TextLayoutResult layout = Layout();
    const Color base = drawColor();
    const int size = resolvedFontSize();
    auto emit = [&](Vec2 offset, const Color* fixed) {
        for (const LaidOutGlyph& g : layout.glyphs) {
            Color c = g.hasColor ? Color{g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, g.color.a * base.a}
                                 : base;
            if (fixed)
                c = {fixed->r, fixed->g, fixed->b, fixed->a * base.a};
            Rect box = g.box;
            box.x += offset.x;
            box.y += offset.y;
            out.AddQuad(box, g.uv, c);
            if (g.bold) {
                box.x += size * 0.04f;
                out.AddQuad(box, g.uv, c);
            }
        }
    };
    if (const Outline* outline = gameObject()->GetComponent<Outline>(); outline && outline->enabled()) {
        const Vec2 d = outline->effectDistance;
        for (Vec2 o : {Vec2(d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, d.y), Vec2(-d.x, -d.y)})
            emit(o, &outline->effectColor);
    }
    emit({0, 0}, nullptr);
}

} // namespace vk
