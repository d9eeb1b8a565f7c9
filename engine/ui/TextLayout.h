#pragma once
// Pure text layout for UI text: rich-text parsing (<b>, <i>, <color=#RRGGBB[AA]|name>, <size=N> and
// their closing tags; anything else is literal text), word wrapping, alignment within a rectangle,
// vertical truncation and best fit (the largest size in [min, max] whose layout fits). Positions are
// in the rectangle's space, y up; glyph boxes come from the font's atlas metrics.
#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"

#include <string>
#include <string_view>
#include <vector>

namespace vk {

struct TextRun {
    std::string text;
    Color color;
    bool hasColor = false;
    int size = 0; // 0: the text's size
    bool bold = false;
};

// Splits rich text into runs; without richText the whole string is one run.
std::vector<TextRun> ParseRichText(std::string_view text, bool richText);
// The text with the tags ParseRichText understands removed.
std::string StripRichText(std::string_view text);

struct TextLayoutSettings {
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // break lines at the rectangle's width
    bool truncate = true;      // drop lines that do not fit the rectangle's height
    bool richText = true;
    float lineSpacing = 1;
    bool bold = false;
};

struct LaidOutGlyph {
    Rect box;      // in the rectangle's space
    Rect uv;       // atlas coordinates
    Color color;
    bool hasColor = false;
    bool bold = false;
};

struct TextLayoutResult {
    std::vector<LaidOutGlyph> glyphs;
    float width = 0;  // widest line
    float height = 0; // all lines
    int lineCount = 0;
    bool fits = true; // every line fits the rectangle (width when not wrapping, height always)
    bool brokeWord = false; // wrapping had to cut a word longer than a line inside it
};

TextLayoutResult LayoutText(const Font& font, std::string_view text, Rect area, const TextLayoutSettings& settings);
// The same into `out`, reusing its storage (no allocation once it has held a text this long).
void LayoutText(const Font& font, std::string_view text, Rect area, const TextLayoutSettings& settings,
                TextLayoutResult& out);

// The largest whole size in [minSize, maxSize] whose layout fits the area without cutting a word in two
// ("Competitio" / "n"); minSize when none does.
int BestFitFontSize(const Font& font, std::string_view text, Rect area, TextLayoutSettings settings, int minSize,
                    int maxSize);

} // namespace vk
