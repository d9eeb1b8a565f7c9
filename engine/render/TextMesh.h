#pragma once
// Text placed in the world: a quad per character in the object's xy plane, readable from -z (like a
// quad primitive), lines broken at '\n'. One line is fontSize x characterSize / 10 units high before
// the object's scale (font size 26 at scale 0.01 gives letters about 2.6 cm tall). The anchor says
// which point of the text block sits at the object's origin; alignment arranges lines within it.
// Draws with the font's atlas in a sprite material tinted by `color`.
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace vk {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer {
public:
    TextMesh();

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size);
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor anchor);
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment);
    Color color() const { return color_; }
    void SetColor(Color color);
    // The font (the default one until set); a text without a font draws nothing.
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);

    Bounds bounds() const override;
    const Mesh* PrepareMesh(const Camera& camera) override;
    // The local mesh of the text (rebuilt when anything above changed).
    const Mesh& mesh();

private:
    void Rebuild();

    std::string text_;
    int fontSize_ = 13;
    float characterSize_ = 1;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    TextAlignment alignment_ = TextAlignment::Left;
    Color color_ = Color::White();
    std::shared_ptr<Font> font_;
    Mesh mesh_{"Text"};
    MeshBuilder builder_;
    bool dirty_ = true;
};

} // namespace vk
