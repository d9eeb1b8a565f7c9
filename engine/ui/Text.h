#pragma once
// UI text: a string (optionally rich text, see TextLayout.h) in a font at a size, aligned inside the
// element's rectangle, wrapping or overflowing horizontally, truncated or overflowing vertically, and
// with best fit the largest size in [resizeTextMinSize, resizeTextMaxSize] that fits. An Outline
// component on the same object draws the text four more times, offset, in its colour, underneath.
//
// The best-fit size, the layout and the preferred sizes are kept until the string, a setting or the
// rectangle they were measured in changes.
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

class Outline;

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

    void SetTextScale(float scale) override;
    float textScale() const { return textScale_; }

    const Font* resolvedFont() const;
    // The size the text draws at: fontSize, or the best-fit size.
    int resolvedFontSize() const;
    // Size the text would like: width of its longest line unwrapped, height at the current width.
    float preferredWidth() const;
    float preferredHeight() const;
    TextLayoutResult Layout() const;
    // Room for texts of up to this many characters (each drawn once per outline copy and bold pass),
    // so a label whose text changes during play allocates nothing for it; call after its outline is on.
    void ReserveCharacters(std::size_t characters);

    std::shared_ptr<Texture> mainTexture() const override;
    void PopulateMesh(UiMesh& out) const override;

protected:
    bool MeshInputsChanged() override;

private:
    // Everything but the rectangle that the measurements depend on.
    struct Inputs {
        std::string text;
        const Font* font = nullptr;
        int fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool supportRichText = false;
        HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
        VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
        bool resizeTextForBestFit = false;
        int resizeTextMinSize = 0, resizeTextMaxSize = 0;
        float lineSpacing = 0;
        float textScale = 1;
    };
    struct OutlineInputs {
        bool on = false;
        Color color;
        Vec2 distance{0, 0};
        bool operator==(const OutlineInputs&) const = default;
    };
    TextLayoutSettings Settings(int size) const;
    // A font size as drawn: times the canvas's text scale, whole, at least 1.
    int Scaled(int size) const;
    // Forgets every measurement when an input changed since they were taken.
    void CheckInputs() const;
    Rect Area() const;
    const TextLayoutResult& CurrentLayout() const;
    const Outline* CurrentOutline() const;

    mutable Inputs inputs_;
    mutable bool inputsValid_ = false;
    mutable std::uint64_t inputsVersion_ = 0;
    std::uint64_t meshInputsVersion_ = 0;
    mutable bool bestFitValid_ = false, layoutValid_ = false, widthValid_ = false, heightValid_ = false;
    mutable Rect bestFitArea_, layoutArea_, heightArea_;
    mutable int bestFitSize_ = 0;
    mutable TextLayoutResult layout_;
    mutable float preferredWidth_ = 0, preferredHeight_ = 0;
    OutlineInputs outline_;
    float textScale_ = 1;
};

class Outline : public UiComponent {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
    bool WantsUpdate() const override { return false; }
};

} // namespace vk
