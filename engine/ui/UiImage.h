#pragma once
// A UI image: a sprite (sliced by its nine-slice border when `type` is Sliced) or, without a sprite, a
// plain rectangle, tinted by `color`.
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace vk {

enum class ImageType { Simple, Sliced };

class UiImage : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    // Canvas units per sprite pixel at pixelsPerUnit 100 (the usual reference).
    static constexpr float ReferencePixelsPerUnit = 100;

    void SetSprite(std::shared_ptr<Sprite> value, ImageType imageType);
    std::shared_ptr<Texture> mainTexture() const override;
    void PopulateMesh(UiMesh& out) const override;

protected:
    bool MeshInputsChanged() override;

private:
    // What the mesh was built from; a sprite is shared and its fields may change under the image.
    struct Inputs {
        const Sprite* sprite = nullptr;
        const Texture2D* texture = nullptr;
        int textureWidth = 0, textureHeight = 0;
        Rect rect;
        Vec4 border{0};
        float pixelsPerUnit = 0;
        ImageType type = ImageType::Simple;
        bool preserveAspect = false;
        bool operator==(const Inputs&) const = default;
    };
    Inputs built_;
};

// A texture shown whole (or the uvRect part of it): render textures, snapshots.
class UiRawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    std::shared_ptr<Texture> mainTexture() const override { return texture; }
    void PopulateMesh(UiMesh& out) const override;

protected:
    bool MeshInputsChanged() override;

private:
    Rect builtUv_;
};

} // namespace vk
