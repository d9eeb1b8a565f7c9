#pragma once
// What every texture has: size, sampling settings and the back end's GPU copy. Textures are shared
// (std::shared_ptr) between materials and caches.
#include <cstdint>
#include <memory>
#include <string>

namespace vk {

enum class TextureWrapMode { Repeat, Clamp, Mirror };
// Point: nearest texel; Bilinear: linear within a level; Trilinear: linear between mip levels too.
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture {
public:
    virtual ~Texture() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;
    int anisoLevel = 1;        // 1: off; higher where the device supports anisotropic filtering
    float mipMapBias = 0;      // added to the level of detail when mipmaps exist

    virtual bool hasMipMaps() const { return false; }
    // Bumped whenever the content the GPU must see changes (Apply, a resize).
    std::uint64_t version() const { return version_; }

    // Back-end data (the GPU copy); owned by whichever back end drew with this texture last.
    mutable std::shared_ptr<void> backendData;

protected:
    Texture(int width, int height) : width_(width), height_(height) {}
    void Touch() { ++version_; }
    int width_ = 0, height_ = 0;
    std::string name_;
    std::uint64_t version_ = 1;
};

} // namespace vk
