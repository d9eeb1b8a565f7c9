/*
 * Lays out a string with a font and turns the glyphs into quads, keeping the fitted size, the
 * layout and the preferred sizes between calls. CheckInputs() compares the public fields with a
 * recorded copy and drops all four results when one differs; results that depend on the rectangle
 * also remember the area they were made for. PopulateMesh() draws from the cached layout, and
 * MeshInputsChanged() reports whether text or outline settings have changed since it was last
 * asked.
 */
#include "engine/ui/Text.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <limits>

namespace vk {

namespace {

// Where preferred sizes are measured: only the totals are kept.
TextLayoutResult& Measured()
{
    thread_local TextLayoutResult result;
    return result;
}

} // namespace

const Font* Text::resolvedFont() const
{
    if (font)
        return font.get();
    return Font::Default().get();
}

// Zero, negative and non-finite scales are ignored and the previous one stays. The scale is among
// the compared inputs, so cached results follow at the next read.
void Text::SetTextScale(float scale)
{
    if (std::isfinite(scale) && scale > 0)
        textScale_ = scale;
}

// Rounds to the nearest whole size and never goes below 1: 14 at a scale of 1.25 is 17.5 and
// becomes 18.
int Text::Scaled(int size) const { return std::max(1, static_cast<int>(std::lround(float(size) * textScale_))); }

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

// Has to run before any cached result is trusted, because the fields can be written without
// notice. The string is compared last, so it is only looked at when the cheaper fields all match.
// A new field that affects layout must be added to both the comparison and the copy.
void Text::CheckInputs() const
{
    Inputs& k = inputs_;
    const Font* f = resolvedFont();
    if (inputsValid_ && k.font == f && k.fontSize == fontSize && k.fontStyle == fontStyle && k.alignment == alignment &&
        k.supportRichText == supportRichText && k.horizontalOverflow == horizontalOverflow &&
        k.verticalOverflow == verticalOverflow && k.resizeTextForBestFit == resizeTextForBestFit &&
        k.resizeTextMinSize == resizeTextMinSize && k.resizeTextMaxSize == resizeTextMaxSize &&
        k.lineSpacing == lineSpacing && k.textScale == textScale_ && k.text == text)
        return;
    k.text = text;
    k.font = f;
    k.fontSize = fontSize;
    k.fontStyle = fontStyle;
    k.alignment = alignment;
    k.supportRichText = supportRichText;
    k.horizontalOverflow = horizontalOverflow;
    k.verticalOverflow = verticalOverflow;
    k.resizeTextForBestFit = resizeTextForBestFit;
    k.resizeTextMinSize = resizeTextMinSize;
    k.resizeTextMaxSize = resizeTextMaxSize;
    k.lineSpacing = lineSpacing;
    k.textScale = textScale_;
    inputsValid_ = true;
    ++inputsVersion_;
    // The rectangle is not among the inputs; each result that needs it checks its own stored area.
    bestFitValid_ = layoutValid_ = widthValid_ = heightValid_ = false;
}

// Has three outcomes: the plain scaled size, a best fit between the scaled minimum and maximum,
// or, for enlarged text without best fit, a fit between the original and the scaled size. With
// fontSize 20 and a scale of 1.5, that last search runs from 20 to 30. Without a font or rectangle
// there is nothing to fit, so the scaled size is returned.
int Text::resolvedFontSize() const
{
    const Font* f = resolvedFont();
    const RectTransform* rt = rectTransform();
    // Larger text grows only as far as its rectangle holds it: a label sized to its words must not
    // lose a line, or all of itself, to truncation.
    const bool grows = Scaled(fontSize) > fontSize;
    if ((!resizeTextForBestFit && !grows) || !f || !rt)
        return Scaled(fontSize);
    CheckInputs();
    const Rect area = rt->rect();
    if (!bestFitValid_ || area != bestFitArea_) {
        bestFitSize_ = resizeTextForBestFit
                           ? BestFitFontSize(*f, text, area, Settings(Scaled(fontSize)), Scaled(resizeTextMinSize),
                                             Scaled(resizeTextMaxSize))
                           : BestFitFontSize(*f, text, area, Settings(Scaled(fontSize)), fontSize, Scaled(fontSize));
        bestFitArea_ = area;
        bestFitValid_ = true;
    }
    return bestFitSize_;
}

// Returns a reference to the cached layout, which the next relayout overwrites; Layout() hands out
// a copy instead. Without a font or rectangle it is an empty result.
const TextLayoutResult& Text::CurrentLayout() const
{
    static const TextLayoutResult none;
    const Font* f = resolvedFont();
    const RectTransform* rt = rectTransform();
    if (!f || !rt)
        return none;
    CheckInputs();
    const Rect area = rt->rect();
    if (!layoutValid_ || area != layoutArea_) {
        LayoutText(*f, text, area, Settings(resolvedFontSize()), layout_);
        layoutArea_ = area;
        layoutValid_ = true;
    }
    return layout_;
}

TextLayoutResult Text::Layout() const { return CurrentLayout(); }

// Measures on one unwrapped, untruncated run at the scaled size, before any fitting, so the answer
// does not depend on the current rectangle.
float Text::preferredWidth() const
{
    const Font* f = resolvedFont();
    if (!f)
        return 0;
    CheckInputs();
    if (!widthValid_) {
        TextLayoutSettings s = Settings(Scaled(fontSize));
        s.wrap = false;
        s.truncate = false;
        // A quarter of the largest float is practically unlimited, yet adding a few such values
        // does not overflow to infinity.
        const float big = std::numeric_limits<float>::max() / 4;
        LayoutText(*f, text, {0, 0, big, big}, s, Measured());
        preferredWidth_ = Measured().width;
        widthValid_ = true;
    }
    return preferredWidth_;
}

float Text::preferredHeight() const
{
    const Font* f = resolvedFont();
    const RectTransform* rt = rectTransform();
    if (!f || !rt)
        return 0;
    CheckInputs();
    Rect area = rt->rect();
    // Replaced before the comparison, so a change in the rectangle's height alone does not cause a
    // new measurement; only the width matters for wrapping.
    area.height = std::numeric_limits<float>::max() / 4;
    if (!heightValid_ || area != heightArea_) {
        TextLayoutSettings s = Settings(Scaled(fontSize));
        s.truncate = false;
        LayoutText(*f, text, area, s, Measured());
        preferredHeight_ = Measured().height;
        heightArea_ = area;
        heightValid_ = true;
    }
    return preferredHeight_;
}

std::shared_ptr<Texture> Text::mainTexture() const
{
    const Font* f = resolvedFont();
    return f ? std::shared_ptr<Texture>(f->atlas()) : nullptr;
}

// Uses the element's cached component list when there is a rectangle and searches the object
// otherwise. A disabled outline counts as none.
const Outline* Text::CurrentOutline() const
{
    const RectTransform* rt = rectTransform();
    const Outline* outline = rt ? rt->ui().outlines.First() : gameObject()->GetComponent<Outline>();
    return outline && outline->enabled() ? outline : nullptr;
}

// Grows the buffers in advance, including the recorded copy that CheckInputs() fills.
void Text::ReserveCharacters(std::size_t characters)
{
    text.reserve(characters);
    inputs_.text.reserve(characters);
    layout_.glyphs.reserve(characters);
    // An outline adds four copies to the text itself and bold doubles each: 20 outlined bold
    // characters need 200 quads. Outline and style are taken as they are now, so set them first.
    const std::size_t copies = (CurrentOutline() ? 5 : 1) * (fontStyle == FontStyle::Bold ? 2 : 1);
    ReserveQuads(characters * copies);
}

// Asking also records the current state, so a second call without a change returns false. The
// outline is compared by value because its fields belong to another component. The rectangle and
// the tint are not covered here.
bool Text::MeshInputsChanged()
{
    CheckInputs();
    OutlineInputs now;
    if (const Outline* o = CurrentOutline())
        now = {true, o->effectColor, o->effectDistance};
    const bool changed = meshInputsVersion_ != inputsVersion_ || !(now == outline_);
    meshInputsVersion_ = inputsVersion_;
    outline_ = now;
    return changed;
}

void Text::PopulateMesh(UiMesh& out) const
{
    if (text.empty())
        return;
    const TextLayoutResult& layout = CurrentLayout();
    const Color base = drawColor();
    // The same cached size the layout was made with, so the bold shift matches the glyphs.
    const int size = resolvedFontSize();
    auto emit = [&](Vec2 offset, const Color* fixed) {
        for (const LaidOutGlyph& g : layout.glyphs) {
            // A glyph's own colour is tinted, but its alpha is multiplied by the draw colour's, so
            // coloured parts fade with the rest.
            Color c = g.hasColor ? Color{g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, g.color.a * base.a}
                                 : base;
            // Outline copies ignore glyph colours and take the outline's: at alpha 0.5 on text at
            // alpha 0.5 they are drawn at 0.25.
            if (fixed)
                c = {fixed->r, fixed->g, fixed->b, fixed->a * base.a};
            Rect box = g.box;
            box.x += offset.x;
            box.y += offset.y;
            out.AddQuad(box, g.uv, c);
            if (g.bold) {
                // Bold is a second copy moved right by 4% of the size, 2 units at size 50.
                box.x += size * 0.04f;
                out.AddQuad(box, g.uv, c);
            }
        }
    };
    // The four diagonal copies are added first, so the text itself comes after them in the mesh.
    if (const Outline* outline = CurrentOutline()) {
        const Vec2 d = outline->effectDistance;
        for (Vec2 o : {Vec2(d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, d.y), Vec2(-d.x, -d.y)})
            emit(o, &outline->effectColor);
    }
    emit({0, 0}, nullptr);
}

} // namespace vk
