#pragma once
// UI text: a string (optionally rich text, see TextLayout.h) in a font at a size, aligned inside the
// element's rectangle, wrapping or overflowing horizontally, truncated or overflowing vertically, and
// with best fit the largest size in [resizeTextMinSize, resizeTextMaxSize] that fits. An Outline
// component on the same object draws the text four more times, offset, in its colour, underneath.
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <string>

namespace vk {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font; // none: the default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    float lineSpacing = 1;

    const Font* resolvedFont() const;
    // The size the text draws at: fontSize, or the best-fit size.
    int resolvedFontSize() const;
    // Size the text would like: width of its longest line unwrapped, height at the current width.
    float preferredWidth() const;
    float preferredHeight() const;
    TextLayoutResult Layout() const;

    std::shared_ptr<Texture> mainTexture() const override;
    void PopulateMesh(UiMesh& out) const override;

private:
    TextLayoutSettings Settings(int size) const;
};

class Outline : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
    bool WantsUpdate() const override { return false; }
};

} // namespace vk
