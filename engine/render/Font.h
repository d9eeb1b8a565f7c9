#pragma once
// A TrueType font rasterised once into a mip-mapped texture atlas of the printable ASCII characters
// (stb_truetype); glyph boxes include a transparent margin, so thin glyphs still cover pixels when small.
// Other characters draw as '?'. Fonts are shared; Default() is DejaVu Sans from the resource
// "Fonts/DejaVuSans" or, failing that, the system's fonts-dejavu-core folder.
#include "engine/render/Texture2D.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vk {

class Resources;

class Font {
public:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // box relative to the pen on the baseline, pixels, y up
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // atlas coordinates
        float advance = 0;
    };

    // Absent (logged) when the bytes are not a font or do not fit the atlas.
    static std::shared_ptr<Font> FromTtf(const std::vector<std::uint8_t>& ttf, float pixelHeight = 48);
    // The shared default font; absent (logged once) when no font file can be found. It is read once, at
    // the first call, from the resources set here (the engine that owns them sets them while it runs).
    static std::shared_ptr<Font> Default();
    // Where Default() looks first (none: only the system's folder).
    static void SetDefaultResources(const Resources* resources);

    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }
    const Glyph& GetGlyph(char32_t c) const;
    // Width of one line in the font's pixels.
    float MeasureLine(std::string_view line) const;
    const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }

private:
    static constexpr int First = 32, Count = 95;
    float pixelHeight_ = 48, ascent_ = 0, lineHeight_ = 0;
    std::array<Glyph, Count> glyphs_{};
    std::shared_ptr<Texture2D> atlas_;
};

} // namespace vk
