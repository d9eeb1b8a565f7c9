/*
 * Turns a string with optional tags into coloured glyph boxes placed inside a rectangle.
 * ForEachStyledChar walks the bytes, lets ApplyTag push and pop styles on a stack, and passes the
 * other characters with their current style to ParseRichText, which groups them into runs, or to
 * LayoutText, which stores them as items. LayoutText then works in passes: break the items into
 * lines, measure heights, drop lines that do not fit, place glyphs from the top down.
 * BestFitFontSize repeats that whole layout at several sizes.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vk {

namespace {

bool ParseHexColor(std::string_view v, Color& out)
{
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9))
        return false;
    // Alpha starts at 255 because six digits fill only three parts: #FF8000 gives 255, 128, 0 and
    // stays opaque.
    unsigned parts[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < v.size(); ++i) {
        const char* b = v.data() + 1 + i * 2;
        if (std::from_chars(b, b + 2, parts[i], 16).ptr != b + 2)
            return false;
    }
    out = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
    return true;
}

bool ParseNamedColor(std::string_view v, Color& out)
{
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named names[] = {
        {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},       {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},     {"lime", {0, 1, 0, 1}},        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},
    };
    for (const Named& n : names)
        if (n.name == v) {
            out = n.color;
            return true;
        }
    return false;
}

struct Style {
    Color color;
    bool hasColor = false;
    int size = 0;
    bool bold = false;
    int italic = 0;
};

// Applies the tag at text[pos] (which is '<') to the style stack; returns its length, 0 if not a tag.
size_t ApplyTag(std::string_view text, size_t pos, std::vector<Style>& stack)
{
    const size_t end = text.find('>', pos);
    if (end == std::string_view::npos)
        return 0;
    const std::string_view tag = text.substr(pos + 1, end - pos - 1);
    const size_t length = end - pos + 1;
    auto closes = [&](std::string_view name) { return tag == std::string("/") + std::string(name); };
    // A closing tag undoes the latest opening tag, whichever kind that was. The bottom style is
    // never popped, so stack.back() stays valid and a stray closing tag is swallowed without
    // effect.
    if (closes("b") || closes("i") || closes("color") || closes("size")) {
        if (stack.size() > 1)
            stack.pop_back();
        return length;
    }
    Style next = stack.back();
    if (tag == "b") {
        next.bold = true;
    } else if (tag == "i") {
        ++next.italic;
    } else if (tag.starts_with("color=")) {
        std::string_view value = tag.substr(6);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        Color c;
        if (!ParseHexColor(value, c) && !ParseNamedColor(value, c))
            return 0;
        next.color = c;
        next.hasColor = true;
    } else if (tag.starts_with("size=")) {
        // Starts at 0 so that an empty or overflowing number, which from_chars leaves unwritten,
        // fails the size check and the tag stays literal text.
        int size = 0;
        const std::string_view value = tag.substr(5);
        if (std::from_chars(value.data(), value.data() + value.size(), size).ptr != value.data() + value.size() ||
            size <= 0)
            return 0;
        next.size = size;
    } else {
        return 0;
    }
    stack.push_back(next);
    return length;
}

// Calls f(character, style) for every character of the text that is not part of a tag.
template <typename F> void ForEachStyledChar(std::string_view text, bool richText, std::vector<Style>& stack, F&& f)
{
    stack.assign(1, Style{});
    for (size_t i = 0; i < text.size(); ++i) {
        if (richText && text[i] == '<')
            if (const size_t n = ApplyTag(text, i, stack)) {
                // The loop's own ++i accounts for the last character of the tag.
                i += n - 1;
                continue;
            }
        f(text[i], stack.back());
    }
}

struct Item {
    char c;
    int size;
    Color color;
    bool hasColor;
    bool bold;
};

struct Line {
    size_t begin, end; // items [begin, end)
    float width;
    int maxSize;
};

// LayoutText's working lists, kept from call to call: a text is laid out again whenever it changes
// (a clock every second), and best fit lays it out several times.
struct LayoutScratch {
    std::vector<Style> stack;
    std::vector<Item> items;
    std::vector<Line> lines;
    std::vector<float> lineHeights;
};

} // namespace

std::vector<TextRun> ParseRichText(std::string_view text, bool richText)
{
    std::vector<TextRun> runs;
    std::vector<Style> stack;
    ForEachStyledChar(text, richText, stack, [&](char c, const Style& s) {
        if (runs.empty() || runs.back().hasColor != s.hasColor || !(runs.back().color == s.color) ||
            runs.back().size != s.size || runs.back().bold != s.bold)
            runs.push_back({"", s.color, s.hasColor, s.size, s.bold});
        runs.back().text += c;
    });
    return runs;
}

std::string StripRichText(std::string_view text)
{
    std::string out;
    for (const TextRun& run : ParseRichText(text, true))
        out += run.text;
    return out;
}

TextLayoutResult LayoutText(const Font& font, std::string_view text, Rect area, const TextLayoutSettings& settings)
{
    TextLayoutResult result;
    LayoutText(font, text, area, settings, result);
    return result;
}

void LayoutText(const Font& font, std::string_view text, Rect area, const TextLayoutSettings& settings,
                TextLayoutResult& result)
{
    thread_local LayoutScratch scratch;
    result.glyphs.clear();
    result.width = result.height = 0;
    result.lineCount = 0;
    result.fits = true;
    result.brokeWord = false;
    const int baseSize = std::max(1, settings.fontSize);
    std::vector<Item>& items = scratch.items;
    items.clear();
    ForEachStyledChar(text, settings.richText, scratch.stack, [&](char c, const Style& s) {
        items.push_back({c, s.size > 0 ? s.size : baseSize, s.color, s.hasColor, s.bold || settings.bold});
    });

    // Font metrics are in pixels at the font's own pixelHeight, so size 16 in a font of height 32
    // uses them at half scale.
    auto scaleOf = [&](int size) { return float(size) / font.pixelHeight(); };
    auto advance = [&](const Item& it) {
        // Bold widens each character by 4% of its size, 0.8 at size 20. Measuring and placing both
        // go through here, so they agree.
        const float extra = it.bold ? it.size * 0.04f : 0;
        return font.GetGlyph(static_cast<unsigned char>(it.c)).advance * scaleOf(it.size) + extra;
    };

    // Break into lines: explicit '\n', then at spaces (or inside a word too long for a line).
    std::vector<Line>& lines = scratch.lines;
    lines.clear();
    const float maxWidth = area.width;
    size_t lineStart = 0;
    auto widthOf = [&](size_t b, size_t e) {
        float w = 0;
        for (size_t i = b; i < e; ++i)
            w += advance(items[i]);
        return w;
    };
    // Stores a line without its trailing spaces, so they do not shift centred or right-aligned
    // text. A line with characters is at least as tall as the base size, even when its tags all
    // ask for less.
    auto pushLine = [&](size_t b, size_t e) {
        size_t trimmed = e;
        while (trimmed > b && items[trimmed - 1].c == ' ')
            --trimmed;
        int maxSize = baseSize;
        for (size_t i = b; i < e; ++i)
            maxSize = std::max(maxSize, items[i].size);
        // An empty line takes the size of the item before it: between two newlines at size 30 it
        // is measured at 30.
        if (b == e && !items.empty() && b > 0)
            maxSize = items[b - 1].size;
        lines.push_back({b, trimmed, widthOf(b, trimmed), maxSize});
    };
    // The end of the items counts as one more newline, so the last line is stored too and an empty
    // text still yields one line.
    for (size_t i = 0; i <= items.size(); ++i) {
        if (i == items.size() || items[i].c == '\n') {
            // Wrap [lineStart, i).
            size_t b = lineStart;
            // The small slack keeps rounding from wrapping a text whose rectangle is exactly its
            // own width. With 10-wide characters and a width of 50, "ab cdef" measures 70, fits up
            // to the d, and breaks at the space into "ab" and "cdef".
            while (settings.wrap && widthOf(b, i) > maxWidth + 1e-3f && i > b) {
                size_t breakAt = std::string::npos;
                float w = 0;
                size_t fitEnd = b;
                for (size_t k = b; k < i; ++k) {
                    w += advance(items[k]);
                    // A space may hang over the edge, so a word that exactly fills the line still
                    // finds its break right after it.
                    if (w > maxWidth + 1e-3f && items[k].c != ' ')
                        break;
                    fitEnd = k + 1;
                    if (items[k].c == ' ')
                        breakAt = k;
                }
                // A space at b itself is refused as a break because it would store an empty line.
                if (breakAt != std::string::npos && breakAt > b) {
                    pushLine(b, breakAt);
                    b = breakAt + 1;
                } else {
                    result.brokeWord = true;
                    // At least one character goes on the line, or the loop would never end in a
                    // rectangle narrower than a glyph. Seven 10-wide letters at width 50 split
                    // into five and two.
                    const size_t cut = std::max(fitEnd, b + 1);
                    pushLine(b, cut);
                    b = cut;
                }
                while (b < i && items[b].c == ' ')
                    ++b;
            }
            pushLine(b, i);
            lineStart = i + 1;
        }
    }

    // Heights: each line is as tall as its largest size's line height.
    float total = 0;
    std::vector<float>& lineHeights = scratch.lineHeights;
    lineHeights.clear();
    for (const Line& l : lines) {
        lineHeights.push_back(font.lineHeight() * scaleOf(l.maxSize) * settings.lineSpacing);
        total += lineHeights.back();
    }
    size_t shown = lines.size();
    // Lines are dropped whole from the first that overflows: three lines of 20 in a height of 50
    // leave two, and fits becomes false.
    if (settings.truncate) {
        float h = 0;
        shown = 0;
        for (float lh : lineHeights) {
            if (h + lh > area.height + 1e-3f)
                break;
            h += lh;
            ++shown;
        }
    }
    result.fits = shown == lines.size() && total <= area.height + 1e-3f;
    float shownHeight = 0;
    for (size_t i = 0; i < shown; ++i) {
        shownHeight += lineHeights[i];
        result.width = std::max(result.width, lines[i].width);
        if (!settings.wrap && lines[i].width > maxWidth + 1e-3f)
            result.fits = false;
    }
    result.height = settings.truncate ? shownHeight : total;
    result.lineCount = static_cast<int>(shown);

    const int anchor = static_cast<int>(settings.alignment);
    // Value 5, for instance, gives column 2 and row 1: right and middle. This depends on the order
    // in which TextAnchor lists its values.
    const int column = anchor % 3, row = anchor / 3; // 0 left/upper, 1 centre/middle, 2 right/lower
    const float blockHeight = settings.truncate ? shownHeight : total;
    // The block hangs down from top: 40 high in a 100-high area at y 0, it starts at 100, 70 or 40
    // for upper, middle and lower.
    float top = area.y + area.height;
    if (row == 1)
        top = area.y + (area.height + blockHeight) * 0.5f;
    else if (row == 2)
        top = area.y + blockHeight;

    float y = top;
    for (size_t li = 0; li < shown; ++li) {
        const Line& l = lines[li];
        const float scale = scaleOf(l.maxSize);
        // The largest size on the line sets one baseline for all its glyphs, so smaller runs stand
        // level with bigger ones.
        const float baseline = y - font.ascent() * scale * settings.lineSpacing;
        float x = area.x;
        if (column == 1)
            x = area.x + (area.width - l.width) * 0.5f;
        else if (column == 2)
            x = area.x + area.width - l.width;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Item& it = items[i];
            const Font::Glyph& g = font.GetGlyph(static_cast<unsigned char>(it.c));
            const float s = scaleOf(it.size);
            // A glyph with an empty box draws nothing but still moves x on.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                LaidOutGlyph out;
                out.box = {x + g.x0 * s, baseline + g.y0 * s, (g.x1 - g.x0) * s, (g.y1 - g.y0) * s};
                out.uv = {g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0};
                out.color = it.color;
                out.hasColor = it.hasColor;
                out.bold = it.bold;
                result.glyphs.push_back(out);
            }
            x += advance(it);
        }
        y -= lineHeights[li];
    }
}

int BestFitFontSize(const Font& font, std::string_view text, Rect area, TextLayoutSettings settings, int minSize,
                    int maxSize)
{
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    int lo = minSize, hi = maxSize, best = minSize;
    thread_local TextLayoutResult probe;
    // Binary search, resting on the assumption that a size fits whenever a larger one does. From
    // 10 to 40 with 22 the largest fit, it tries 25, 17, 21, 23 and 22. Characters with their own
    // size tag keep that size at every try.
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        settings.fontSize = mid;
        LayoutText(font, text, area, settings, probe);
        if (probe.fits && !probe.brokeWord) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

} // namespace vk
