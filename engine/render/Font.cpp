#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Files.h"

#include <stb_truetype.h>

namespace vk {

std::shared_ptr<Font> Font::FromTtf(const std::vector<std::uint8_t>& ttf, float pixelHeight)
{
    stbtt_fontinfo info;
    if (ttf.empty() || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 || !stbtt_InitFont(&info, ttf.data(), 0)) {
        Log::Warning("Font", "Not a TrueType font.");
        return nullptr;
    }
    constexpr int W = 512, H = 256;
    std::vector<unsigned char> coverage(static_cast<size_t>(W) * H);
    std::array<stbtt_bakedchar, Count> baked{};
    const int rows = stbtt_BakeFontBitmap(ttf.data(), 0, pixelHeight, coverage.data(), W, H, First, Count, baked.data());
    if (rows <= 0) {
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
    font->atlas_ = std::make_shared<Texture2D>(W, H, false);
    font->atlas_->SetName("FontAtlas");
    font->atlas_->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            font->atlas_->SetPixel(x, H - 1 - y, {1, 1, 1, coverage[static_cast<size_t>(y) * W + x] / 255.0f});
    font->atlas_->Apply();
    for (int i = 0; i < Count; ++i) {
        const stbtt_bakedchar& b = baked[static_cast<size_t>(i)];
        Glyph& g = font->glyphs_[static_cast<size_t>(i)];
        g.x0 = b.xoff;
        g.x1 = b.xoff + (b.x1 - b.x0);
        g.y1 = -b.yoff;
        g.y0 = -b.yoff - (b.y1 - b.y0);
        g.u0 = float(b.x0) / W;
        g.u1 = float(b.x1) / W;
        g.v1 = 1.0f - float(b.y0) / H;
        g.v0 = 1.0f - float(b.y1) / H;
        g.advance = b.xadvance;
    }
    return font;
}

std::shared_ptr<Font> Font::Default()
{
    static const std::shared_ptr<Font> font = [] {
        std::optional<std::vector<std::uint8_t>> bytes;
        if (Engine* engine = Engine::Current())
            bytes = engine->resources().LoadBytes("Fonts/DejaVuSans", ".ttf");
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
