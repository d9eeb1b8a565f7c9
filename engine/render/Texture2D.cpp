/*
 * Keeps an RGBA picture of eight bits per channel in pixels_ and converts between those bytes and
 * float colours. Reads go through WrapCoord, so a coordinate outside the picture still lands on a
 * pixel, while writes go straight to Index after a range check. SetPixel, SetPixels and Fill need
 * an Apply afterwards, since the version that Touch raises is what tells a back end to upload
 * again. LoadImage, SetMipChain and FromImage raise it themselves.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

#include <cmath>

namespace vk {

namespace {
// Rounds to the nearest byte, so a byte read as a float by GetPixel and written back stays the
// same; 0.5 becomes 127.5 and then 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }
} // namespace

// The buffer is sized from the clamped members, not the arguments: 0 x 5 gives a 1 x 5 texture of
// 20 bytes.
Texture2D::Texture2D(int width, int height, bool mipChain)
    : Texture(std::max(1, width), std::max(1, height)), mipChain_(mipChain),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0)
{
}

void Texture2D::SetMipChain(bool mipChain)
{
    mipChain_ = mipChain;
    // Mip levels are uploaded along with the pixels, so the version has to move for the new
    // setting to reach the GPU.
    Touch();
}

int Texture2D::WrapCoord(int c, int size) const
{
    switch (wrapMode) {
    case TextureWrapMode::Clamp:
        return std::clamp(c, 0, size - 1);
    case TextureWrapMode::Mirror: {
        const int period = 2 * size;
        // The second modulo lifts negative remainders into 0..period-1. With size 4, c = -1 gives
        // m = 7 and pixel 0, and c = 4 gives pixel 3, so edge pixels appear twice.
        int m = ((c % period) + period) % period;
        return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::Repeat:
        break;
    }
    return ((c % size) + size) % size;
}

Color Texture2D::GetPixel(int x, int y) const
{
    const std::uint8_t* p = &pixels_[Index(WrapCoord(x, width_), WrapCoord(y, height_))];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Texture2D::GetPixelBilinear(float u, float v) const
{
    // Pixel centres lie at half coordinates: at width 4, u = 0.5 gives fx = 1.5, an even mix of
    // pixels 1 and 2.
    const float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    // floor, not a cast, keeps the weights within 0..1 left of the first centre: u = 0 gives x0 =
    // -1 and tx = 0.5.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    auto mix = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    return mix(mix(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx), mix(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx),
               ty);
}

void Texture2D::SetPixel(int x, int y, Color c)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    std::uint8_t* p = &pixels_[Index(x, y)];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

std::vector<Color> Texture2D::GetPixels() const
{
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            out.push_back(GetPixel(x, y));
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors)
{
    if (colors.size() != static_cast<size_t>(width_) * height_) {
        Log::Warning("Texture2D", "SetPixels got " + std::to_string(colors.size()) + " colours for a " +
                                      std::to_string(width_) + "x" + std::to_string(height_) + " texture.");
        return;
    }
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            SetPixel(x, y, colors[static_cast<size_t>(y) * width_ + x]);
}

void Texture2D::Fill(Color color)
{
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            SetPixel(x, y, color);
}

void Texture2D::Apply(bool /*updateMipmaps*/) { Touch(); }

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& bytes)
{
    std::string error;
    auto decoded = image::Decode(bytes, &error);
    if (!decoded) {
        Log::Warning("Texture2D", "Cannot decode image '" + name_ + "': " + error);
        return false;
    }
    width_ = decoded->width;
    height_ = decoded->height;
    pixels_ = std::move(decoded->rgba);
    Touch();
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const { return image::EncodePng(ToImage()); }

std::shared_ptr<Texture2D> Texture2D::FromImage(const Image& img, bool mipChain)
{
    auto t = std::make_shared<Texture2D>(img.width, img.height, mipChain);
    // A buffer that does not fit the texture's size is not copied, and the picture stays
    // transparent black.
    if (img.rgba.size() == t->pixels_.size())
        t->pixels_ = img.rgba;
    t->Touch();
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Load(const Resources& resources, std::string_view path, bool mipChain)
{
    const auto file = resources.Locate(path, {".png", ".jpg", ".jpeg"});
    if (file.empty())
        return nullptr;
    auto bytes = resources.LoadBytes(path, file.extension().string());
    if (!bytes)
        return nullptr;
    // The 1 x 1 size is temporary; LoadImage replaces it with the file's.
    auto t = std::make_shared<Texture2D>(1, 1, mipChain);
    t->SetName(std::string(path));
    if (!t->LoadImage(*bytes))
        return nullptr;
    return t;
}

const std::shared_ptr<Texture2D>& Texture2D::White()
{
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1);
        t->SetName("White");
        t->Fill(Color::White());
        t->Apply();
        return t;
    }();
    return white;
}

} // namespace vk
