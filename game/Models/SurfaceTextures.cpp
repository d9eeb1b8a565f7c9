#include "Models/SurfaceTextures.h"

#include "Models/PistolModels.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velkaro {
namespace {

using vk::Image;
using vk::Vec2;
using vk::Vec3;

// ---- deterministic noise ----

std::uint32_t Hash(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                      seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float Random(int x, int y, std::uint32_t seed) { return static_cast<float>(Hash(x, y, seed) & 0xffffffu) / 16777215.0f; }

int Wrap(int i, int period) { return period > 0 ? ((i % period) + period) % period : i; }

// Smooth value noise (0..1) at (x, y) in lattice cells, repeating every `period` cells (0: never).
float ValueNoise(float x, float y, int period, std::uint32_t seed)
{
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const auto at = [&](int i, int j) { return Random(Wrap(x0 + i, period), Wrap(y0 + j, period), seed); };
    const float a = at(0, 0) + (at(1, 0) - at(0, 0)) * fx, b = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
    return a + (b - a) * fy;
}

// Octaves of value noise over a tile (u, v in 0..1), the first `cells` lattice cells across, each
// octave twice as fine and half as strong; it repeats with the tile. About 0..1, mean 0.5.
float Fbm(float u, float v, int cells, int octaves, std::uint32_t seed)
{
    float sum = 0, weight = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * ValueNoise(u * static_cast<float>(cells), v * static_cast<float>(cells), cells, seed + static_cast<std::uint32_t>(o));
        total += weight;
        cells *= 2;
        weight *= 0.5f;
    }
    return sum / total;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Image Blank(int width, int height) { return Image{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4, 255)}; }

void SetRgb(Image& image, int x, int y, float r, float g, float b)
{
    std::uint8_t* p = image.Pixel(x, y);
    p[0] = Byte(r);
    p[1] = Byte(g);
    p[2] = Byte(b);
    p[3] = 255;
}

// A normal map from heights (metres, row by row from the bottom) over texels of the given size:
// slopes by central differences, wrapping round a repeating picture or held at the edge of one that
// does not. Alpha from `smoothness` (the factor on the material's), 1 where it is empty.
Image NormalsFromHeights(int width, int height, const std::vector<float>& heights, Vec2 texelMeters, bool repeats,
                         const std::vector<float>& smoothness = {})
{
    Image image = Blank(width, height);
    const auto h = [&](int x, int y) {
        x = repeats ? Wrap(x, width) : std::clamp(x, 0, width - 1);
        y = repeats ? Wrap(y, height) : std::clamp(y, 0, height - 1);
        return heights[static_cast<size_t>(y) * width + x];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float du = (h(x + 1, y) - h(x - 1, y)) / (2 * texelMeters.x);
            const float dv = (h(x, y + 1) - h(x, y - 1)) / (2 * texelMeters.y);
            const Vec3 n = glm::normalize(Vec3(-du, -dv, 1));
            std::uint8_t* p = image.Pixel(x, y);
            p[0] = Byte(n.x * 0.5f + 0.5f);
            p[1] = Byte(n.y * 0.5f + 0.5f);
            p[2] = Byte(n.z * 0.5f + 0.5f);
            p[3] = smoothness.empty() ? 255 : Byte(smoothness[static_cast<size_t>(y) * width + x]);
        }
    return image;
}

// ---- the recipes ----

constexpr Vec2 ConcreteTile{2.0f, 2.0f};
constexpr Vec2 BlockTile{0.8f, 0.8f};
// Both slides' sides fit this patch of their frame.
constexpr Vec2 SlidePatch{0.192f, 0.040f}, SlideOrigin{-0.003f, -0.024f};
constexpr Vec2 CheckeringTile{0.0254f, 0.0254f};
constexpr Vec2 StippleTile{0.0128f, 0.0128f};
constexpr Vec2 BrassPatch{0.008f, 0.004f};
constexpr Vec2 PaperTile{0.1f, 0.1f};
// A fibre map's grey level for a factor of 1 (room above it for the lighter fibres).
constexpr float PaperFibreUnit = 236;

Image BuildConcrete()
{
    constexpr int N = 512;
    Image image = Blank(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / N, v = (static_cast<float>(y) + 0.5f) / N;
            // Trowelled mottle, broad stains, then the sand and aggregate showing through.
            float f = 0.87f + 0.16f * (Fbm(u, v, 8, 5, 11) - 0.5f) + 0.10f * (Fbm(u, v, 2, 2, 23) - 0.5f);
            const float grain = Random(x, y, 31);
            if (grain > 0.985f)
                f -= 0.10f * (grain - 0.985f) / 0.015f + 0.04f;
            else if (grain < 0.012f)
                f += 0.06f;
            // The saw-cut joint along two edges: the tiles' grid of joints.
            const int edge = std::min(x, y);
            if (edge < 2)
                f *= edge == 0 ? 0.7f : 0.86f;
            SetRgb(image, x, y, f, f * 0.985f, f * 0.955f);
        }
    return image;
}

Image BuildPaintedBlock()
{
    constexpr int N = 256;
    constexpr float BlockW = 0.4f, BlockH = 0.2f, Joint = 0.010f;
    Image image = Blank(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float mx = (static_cast<float>(x) + 0.5f) / N * BlockTile.x, my = (static_cast<float>(y) + 0.5f) / N * BlockTile.y;
            const int row = static_cast<int>(std::floor(my / BlockH));
            const float bx = std::fmod(mx + (row % 2 ? BlockW * 0.5f : 0.0f), BlockW), by = std::fmod(my, BlockH);
            const float toJoint = std::min({bx, BlockW - bx, by, BlockH - by});
            const float u = mx / BlockTile.x, v = my / BlockTile.y;
            // The block's open face under the paint: a little mottle and pores.
            float f = 0.93f + 0.06f * (Fbm(u, v, 16, 4, 41) - 0.5f);
            if (Random(x, y, 43) > 0.97f)
                f -= 0.05f;
            // Tooled joints, a shade darker, softened over a few millimetres.
            const float joint = std::clamp((Joint * 0.5f + 0.003f - toJoint) / 0.003f, 0.0f, 1.0f);
            f *= 1.0f - 0.16f * joint;
            SetRgb(image, x, y, f, f, f * 0.985f);
        }
    return image;
}

Image BuildSlideNormal(std::initializer_list<SerrationBand> bands)
{
    constexpr int W = 1024, H = 128;
    constexpr float Depth = 0.00035f, EndRamp = 0.0004f;
    const Vec2 texel(SlidePatch.x / W, SlidePatch.y / H);
    std::vector<float> heights(static_cast<size_t>(W) * H, 0), smooth(static_cast<size_t>(W) * H, 1);
    // Polishing marks run the slide's length: a fine height that changes only across it.
    std::vector<float> marks(H);
    for (int y = 0; y < H; ++y)
        marks[static_cast<size_t>(y)] = 0.000004f * (Random(y, 0, 53) - 0.5f) + 0.000006f * (ValueNoise(static_cast<float>(y) * 0.3f, 0, 0, 59) - 0.5f);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float z = SlideOrigin.x + (static_cast<float>(x) + 0.5f) * texel.x;
            const float yy = SlideOrigin.y + (static_cast<float>(y) + 0.5f) * texel.y;
            const size_t i = static_cast<size_t>(y) * W + x;
            float groove = 0;
            for (const SerrationBand& b : bands) {
                if (b.count <= 0 || z < b.z0 || z > b.z1)
                    continue;
                const float pitch = (b.z1 - b.z0) / static_cast<float>(b.count);
                const float local = std::fmod(z - b.z0, pitch) - pitch * 0.5f; // from the groove's centre
                const float halfWidth = pitch * SerrationGrooveShare * 0.5f;
                const float across = std::clamp(1 - std::abs(local) / halfWidth, 0.0f, 1.0f);
                const float along = std::clamp(std::min(yy - b.y0, b.y1 - yy) / EndRamp + 0.5f, 0.0f, 1.0f);
                groove = std::max(groove, across * along);
            }
            heights[i] = -Depth * groove + marks[static_cast<size_t>(y)];
            // The cut flanks are left rougher than the polished flats.
            smooth[i] = groove > 0 ? 0.78f : 0.97f + 0.03f * Random(x / 16, y, 61);
        }
    return NormalsFromHeights(W, H, heights, texel, false, smooth);
}

Image BuildM1911SlideNormal() { return BuildSlideNormal({M1911RearSerrations}); }
Image BuildGlock19SlideNormal() { return BuildSlideNormal({Glock19RearSerrations, Glock19FrontSerrations}); }

Image BuildCheckeringNormal()
{
    constexpr int N = 512;
    // Two families of cuts at right angles, diagonal to the picture: 14 to the tile along each
    // diagonal is 1.28 mm between cuts, 20 lines to the inch.
    constexpr float Lines = 14, Depth = 0.00045f;
    std::vector<float> heights(static_cast<size_t>(N) * N), smooth(static_cast<size_t>(N) * N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / N, v = (static_cast<float>(y) + 0.5f) / N;
            const auto tent = [](float t) { return 0.5f - std::abs(t - std::floor(t) - 0.5f); }; // 0 on a cut, 0.5 between
            const float pyramid = 2 * std::min(tent((u + v) * Lines), tent((u - v) * Lines));
            // Hand-cut: the depth wanders a little from diamond to diamond.
            const float depth = Depth * (0.85f + 0.3f * Fbm(u, v, 8, 2, 71));
            const size_t i = static_cast<size_t>(y) * N + x;
            heights[i] = depth * pyramid;
            // Worn tops take a little shine; the cuts stay matte.
            smooth[i] = 0.55f + 0.5f * pyramid;
        }
    return NormalsFromHeights(N, N, heights, {CheckeringTile.x / N, CheckeringTile.y / N}, true, smooth);
}

Image BuildWalnut()
{
    constexpr int N = 512;
    constexpr float GrainLines = 11;
    Image image = Blank(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / N, v = (static_cast<float>(y) + 0.5f) / N;
            // Grain along the panel, wavering; pores in the lines; a broad figure over it.
            const float warp = 0.9f * (Fbm(u, v, 3, 3, 81) - 0.5f);
            const float phase = (u + warp / GrainLines * 3) * GrainLines;
            const float line = std::pow(0.5f + 0.5f * std::cos(phase * 2 * vk::math::Pi), 6.0f);
            float f = 0.95f - 0.22f * line + 0.10f * (Fbm(u, v, 4, 3, 83) - 0.5f);
            if (line > 0.5f && Random(x, y, 87) > 0.8f)
                f -= 0.08f;
            SetRgb(image, x, y, f, f * 0.96f, f * 0.92f);
        }
    return image;
}

Image BuildStippleNormal()
{
    constexpr int N = 256, Cells = 24;
    constexpr float Depth = 0.00012f;
    std::vector<float> heights(static_cast<size_t>(N) * N, 0), smooth(static_cast<size_t>(N) * N, 1);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float cx = (static_cast<float>(x) + 0.5f) / N * Cells, cy = (static_cast<float>(y) + 0.5f) / N * Cells;
            const int ix = static_cast<int>(std::floor(cx)), iy = static_cast<int>(std::floor(cy));
            float h = 0;
            // One bump in each cell, somewhere near its middle; the neighbours' reach into this one.
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    const int gx = Wrap(ix + i, Cells), gy = Wrap(iy + j, Cells);
                    const Vec2 centre(static_cast<float>(ix + i) + 0.2f + 0.6f * Random(gx, gy, 91),
                                      static_cast<float>(iy + j) + 0.2f + 0.6f * Random(gx, gy, 93));
                    const float radius = 0.35f + 0.2f * Random(gx, gy, 95);
                    const float d = glm::length(Vec2(cx, cy) - centre) / radius;
                    if (d < 1)
                        h = std::max(h, 0.5f + 0.5f * std::cos(d * vk::math::Pi));
                }
            const size_t k = static_cast<size_t>(y) * N + x;
            heights[k] = Depth * h;
            smooth[k] = 0.8f + 0.2f * h;
        }
    return NormalsFromHeights(N, N, heights, {StippleTile.x / N, StippleTile.y / N}, true, smooth);
}

Image BuildBrassNormal()
{
    constexpr int W = 256, H = 8;
    std::vector<float> heights(static_cast<size_t>(W) * H), smooth(static_cast<size_t>(W) * H);
    for (int x = 0; x < W; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / W;
        // The turning tool's rings and the draw's faint ripples, the same all the way round.
        const float rings = 0.0000005f * (Random(x, 0, 101) - 0.5f) + 0.000003f * (ValueNoise(u * 32, 0, 32, 103) - 0.5f);
        const float polish = 0.86f + 0.14f * ValueNoise(u * 6, 0, 6, 107);
        for (int y = 0; y < H; ++y) {
            heights[static_cast<size_t>(y) * W + x] = rings;
            smooth[static_cast<size_t>(y) * W + x] = polish;
        }
    }
    return NormalsFromHeights(W, H, heights, {BrassPatch.x / W, BrassPatch.y / H}, true, smooth);
}

Image BuildPaperFibre()
{
    constexpr int N = 256;
    Image image = Blank(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float f = SurfaceTextures::PaperFibre(static_cast<float>(x) / N * PaperTile.x, static_cast<float>(y) / N * PaperTile.y);
            const std::uint8_t grey = Byte(f * PaperFibreUnit / 255.0f);
            std::uint8_t* p = image.Pixel(x, y);
            p[0] = p[1] = p[2] = grey;
        }
    return image;
}

const std::array<SurfaceTextures::Recipe, 9>& Recipes()
{
    static const std::array<SurfaceTextures::Recipe, 9> recipes{{
        {SurfaceTextures::Concrete, ConcreteTile, {0, 0}, false, &BuildConcrete},
        {SurfaceTextures::PaintedBlock, BlockTile, {0, 0}, false, &BuildPaintedBlock},
        {SurfaceTextures::M1911SlideNormal, SlidePatch, SlideOrigin, true, &BuildM1911SlideNormal},
        {SurfaceTextures::Glock19SlideNormal, SlidePatch, SlideOrigin, true, &BuildGlock19SlideNormal},
        {SurfaceTextures::CheckeringNormal, CheckeringTile, {0, 0}, true, &BuildCheckeringNormal},
        {SurfaceTextures::Walnut, CheckeringTile, {0, 0}, false, &BuildWalnut},
        {SurfaceTextures::StippleNormal, StippleTile, {0, 0}, true, &BuildStippleNormal},
        {SurfaceTextures::BrassNormal, BrassPatch, {0, 0}, true, &BuildBrassNormal},
        {SurfaceTextures::PaperFibreMap, PaperTile, {0, 0}, false, &BuildPaperFibre},
    }};
    return recipes;
}

std::map<std::string, std::shared_ptr<vk::Texture2D>, std::less<>>& Cache()
{
    static std::map<std::string, std::shared_ptr<vk::Texture2D>, std::less<>> cache;
    return cache;
}

} // namespace

std::span<const SurfaceTextures::Recipe> SurfaceTextures::All() { return Recipes(); }

const SurfaceTextures::Recipe* SurfaceTextures::Find(std::string_view resourcePath)
{
    for (const Recipe& r : Recipes())
        if (r.resourcePath == resourcePath)
            return &r;
    return nullptr;
}

std::shared_ptr<vk::Texture2D> SurfaceTextures::Get(const vk::Resources* resources, std::string_view resourcePath)
{
    if (auto it = Cache().find(resourcePath); it != Cache().end())
        return it->second;
    const Recipe* recipe = Find(resourcePath);
    if (!recipe)
        return nullptr;
    std::shared_ptr<vk::Texture2D> texture = resources ? vk::Texture2D::Load(*resources, resourcePath, true) : nullptr;
    if (!texture) {
        vk::Log::Warning("SurfaceTextures", "Texture '" + std::string(resourcePath) + "' not loaded; building it in code.");
        texture = vk::Texture2D::FromImage(recipe->build(), true);
        texture->SetName(std::string(resourcePath));
    }
    // The slides' patches end with the slide; everything else repeats over its surface.
    texture->wrapMode = recipe->originMeters == Vec2(0, 0) ? vk::TextureWrapMode::Repeat : vk::TextureWrapMode::Clamp;
    Cache().emplace(std::string(resourcePath), texture);
    return texture;
}

std::shared_ptr<vk::Texture2D> SurfaceTextures::Get(std::string_view resourcePath)
{
    vk::Engine* engine = vk::Engine::Current();
    return Get(engine ? &engine->resources() : nullptr, resourcePath);
}

void SurfaceTextures::ClearCache() { Cache().clear(); }

vk::Color SurfaceTextures::MeanColour(const vk::Texture2D& texture)
{
    const std::vector<std::uint8_t>& p = texture.rawData();
    double sum[3] = {0, 0, 0};
    for (size_t i = 0; i + 3 < p.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            sum[c] += p[i + static_cast<size_t>(c)];
    const double count = std::max<double>(1, static_cast<double>(p.size() / 4)) * 255;
    return {static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count), static_cast<float>(sum[2] / count), 1};
}

float SurfaceTextures::PaperFibre(float xMeters, float yMeters)
{
    // Fibres lie along the paper machine's run (here x): streaks 0.4 mm wide and 1.6 mm long, each
    // a little lighter or darker, over the sheet's cloudy formation of a few millimetres.
    constexpr float Width = 0.0004f, Length = 0.0016f;
    const int row = static_cast<int>(std::floor(yMeters / Width));
    const float phase = Random(row, 0, 109) * Length;
    const int piece = static_cast<int>(std::floor((xMeters + phase) / Length));
    const float streak = Random(piece, row, 111) - 0.5f;
    const Vec2 tile = PaperTile;
    const float cloud = Fbm(xMeters / tile.x, yMeters / tile.y, 24, 2, 113) - 0.5f;
    return 0.995f + 0.025f * streak + 0.05f * cloud;
}

void SurfaceTextures::AddPaperFibre(vk::Image& sheet, vk::Vec2 metersPerPixel)
{
    const auto fibre = Get(PaperFibreMap);
    if (!fibre || sheet.empty())
        return;
    const int fw = fibre->width(), fh = fibre->height();
    const std::vector<std::uint8_t>& f = fibre->rawData();
    // The map's pixels as factors, once: the sheet has millions of pixels.
    std::vector<std::uint16_t> factor(static_cast<size_t>(fw) * fh);
    for (size_t i = 0; i < factor.size(); ++i)
        factor[i] = static_cast<std::uint16_t>(std::lround(f[i * 4] * 256.0f / PaperFibreUnit));
    const float toMapX = metersPerPixel.x / PaperTile.x * static_cast<float>(fw);
    const float toMapY = metersPerPixel.y / PaperTile.y * static_cast<float>(fh);
    for (int y = 0; y < sheet.height; ++y) {
        const int my = Wrap(static_cast<int>(static_cast<float>(y) * toMapY), fh);
        for (int x = 0; x < sheet.width; ++x) {
            const std::uint32_t k = factor[static_cast<size_t>(my) * fw + Wrap(static_cast<int>(static_cast<float>(x) * toMapX), fw)];
            std::uint8_t* p = sheet.Pixel(x, y);
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (p[c] * k + 128) >> 8));
        }
    }
}

} // namespace velkaro
