#pragma once
// A texture whose pixels live on the CPU: created at a size and written pixel by pixel, or decoded
// from an image file. Pixel (0, 0) is the bottom-left corner. SetPixel changes only the CPU copy; Apply
// makes the change visible to the GPU, which uploads it the next time the texture is drawn.
#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vk {

class Resources;

class Texture2D : public Texture {
public:
    // Sizes below 1 become 1 (a texture always has a pixel to sample). Starts transparent black.
    Texture2D(int width, int height, bool mipChain = false);

    bool hasMipMaps() const override { return mipChain_; }
    void SetMipChain(bool mipChain);

    // Outside the texture, the wrap mode decides which pixel is read; writes outside are ignored.
    Color GetPixel(int x, int y) const;
    // Bilinear sample at texture coordinates (0..1), honouring the wrap mode.
    Color GetPixelBilinear(float u, float v) const;
    void SetPixel(int x, int y, Color color);
    std::vector<Color> GetPixels() const;
    // Row by row from the bottom; a list of the wrong length is refused with a warning.
    void SetPixels(const std::vector<Color>& colors);
    void Fill(Color color);
    // Makes the CPU pixels the GPU content (uploaded lazily, on next use).
    void Apply(bool updateMipmaps = true);
    // Replaces size and content with a decoded image; false (texture unchanged) when undecodable.
    bool LoadImage(const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> EncodeToPNG() const;

    const std::vector<std::uint8_t>& rawData() const { return pixels_; }
    Image ToImage() const { return Image{width_, height_, pixels_}; }
    static std::shared_ptr<Texture2D> FromImage(const Image& image, bool mipChain = false);

    // "<path>.png" (or .jpg) under the resource root; absent (logged once by the caller) when missing.
    static std::shared_ptr<Texture2D> Load(const Resources& resources, std::string_view path, bool mipChain = true);

    // A shared 1 x 1 white texture, the stand-in for "no texture".
    static const std::shared_ptr<Texture2D>& White();

private:
    size_t Index(int x, int y) const { return (static_cast<size_t>(y) * width_ + x) * 4; }
    int WrapCoord(int c, int size) const;

    bool mipChain_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace vk
