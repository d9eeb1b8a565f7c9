#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Resources.h"

#include <stb_truetype.h>

namespace vk {

std::shared_ptr<Font> Font::FromTtf(const std::vector<std::uint8_t>& ttf, float pixelHeight)
{
    stbtt_fontinfo info;
    if (ttf.empty() || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 || !stbtt_InitFont(&info, ttf.data(), 0)) {
        Log::Warning("Font", "Not a TrueType font.");
        return nullptr;
    }
    // Labels are drawn far smaller than the atlas (a 10 px label samples it about 5:1), which used to drop
    // letters out of them. Two things keep every letter: a mip chain (sampled directly, thin stems fall
    // between the samples), and quads that keep a margin of the transparent padding around each glyph (an
    // "l" is narrower than a pixel there, and a quad that covers no pixel centre draws nothing). The
    // glyphs are packed far enough apart that neither the margins nor the levels a label uses overlap.
    constexpr int W = 512, H = 512, Padding = 12, Margin = 3;
    std::vector<unsigned char> coverage(static_cast<size_t>(W) * H);
    std::array<stbtt_packedchar, Count> packed{};
    stbtt_pack_context pack;
    bool fits = stbtt_PackBegin(&pack, coverage.data(), W, H, 0, Padding, nullptr) != 0;
    if (fits) {
        fits = stbtt_PackFontRange(&pack, ttf.data(), 0, pixelHeight, First, Count, packed.data()) != 0;
        stbtt_PackEnd(&pack);
    }
    if (!fits) {
        Log::Warning("Font", "The font does not fit its " + std::to_string(W) + "x" + std::to_string(H) + " atlas.");
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->pixelHeight_ = pixelHeight;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    font->ascent_ = ascent * scale;
    font->lineHeight_ = (ascent - descent + gap) * scale;
    // The atlas is white; the coverage becomes alpha. Baked rows run top down, texture rows bottom up.
    font->atlas_ = std::make_shared<Texture2D>(W, H, true);
    font->atlas_->SetName("FontAtlas");
    font->atlas_->wrapMode = TextureWrapMode::Clamp;
    font->atlas_->mipMapBias = -0.5f;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            font->atlas_->SetPixel(x, H - 1 - y, {1, 1, 1, coverage[static_cast<size_t>(y) * W + x] / 255.0f});
    font->atlas_->Apply();
    for (int i = 0; i < Count; ++i) {
        const stbtt_packedchar& b = packed[static_cast<size_t>(i)];
        Glyph& g = font->glyphs_[static_cast<size_t>(i)];
        g.advance = b.xadvance;
        if (b.x1 <= b.x0 || b.y1 <= b.y0)
            continue; // nothing to draw (the space)
        const float m = Margin;
        g.x0 = b.xoff - m;
        g.x1 = b.xoff2 + m;
        g.y1 = -b.yoff + m;
        g.y0 = -b.yoff2 - m;
        g.u0 = (b.x0 - m) / W;
        g.u1 = (b.x1 + m) / W;
        g.v1 = 1.0f - (b.y0 - m) / H;
        g.v0 = 1.0f - (b.y1 + m) / H;
    }
    return font;
}

namespace {
const Resources*& DefaultResources()
{
    static const Resources* resources = nullptr;
    return resources;
}
} // namespace

void Font::SetDefaultResources(const Resources* resources) { DefaultResources() = resources; }

std::shared_ptr<Font> Font::Default()
{
    static const std::shared_ptr<Font> font = [] {
        std::optional<std::vector<std::uint8_t>> bytes;
        if (const Resources* resources = DefaultResources())
            bytes = resources->LoadBytes("Fonts/DejaVuSans", ".ttf");
        if (!bytes)
            bytes = files::ReadBytes(std::filesystem::path(VELKARO_SYSTEM_FONT_DIR) / "DejaVuSans.ttf", nullptr,
                                     64u << 20);
        if (!bytes) {
            Log::Warning("Font", "DejaVu Sans not found (resource Fonts/DejaVuSans or " VELKARO_SYSTEM_FONT_DIR
                                 "); text is not drawn.");
            return std::shared_ptr<Font>();
        }
        return FromTtf(*bytes);
    }();
    return font;
}

const Font::Glyph& Font::GetGlyph(char32_t c) const
{
    if (c < First || c >= static_cast<char32_t>(First + Count))
        c = '?';
    return glyphs_[static_cast<size_t>(c - First)];
}

float Font::MeasureLine(std::string_view line) const
{
    float w = 0;
    for (unsigned char c : line)
        w += GetGlyph(c).advance;
    return w;
}

} // namespace vk
