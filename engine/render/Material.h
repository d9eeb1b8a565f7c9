#pragma once
// How a surface is drawn: the shader kind, colour, texture and the pipeline switches (render queue,
// depth test and write, face culling). Materials are shared (std::shared_ptr) between renderers; copy
// one (Material copy = *shared) to change it for a single renderer.
//
// Shader kinds: Lit (forward lighting by the lights whose culling mask has the object's layer), Unlit
// (colour x texture x vertex colour), UnlitTransparent (the same, alpha-blended), Sprite (unlit,
// alpha-blended, both faces, for quads, text and particles).
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

class Resources;

enum class ShaderKind { Lit, Unlit, UnlitTransparent, Sprite };
enum class CullMode { Off, Front, Back };

namespace renderqueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
// Queues above this are drawn after the opaque ones, back to front.
inline constexpr int LastOpaque = 2500;
} // namespace renderqueue

class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, std::string name = {});

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    ShaderKind shader() const { return shader_; }
    // Also resets the render queue, blending and culling to the kind's defaults.
    void SetShader(ShaderKind shader);
    bool transparent() const { return renderQueue > renderqueue::LastOpaque; }
    bool blended() const { return shader_ == ShaderKind::UnlitTransparent || shader_ == ShaderKind::Sprite; }

    Color color = Color::White();
    std::shared_ptr<Texture> mainTexture; // none: white
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    // Lit surfaces only: a tangent-space normal map on the main texture's coordinates (its scale and
    // offset), rgb the bent normal, alpha a factor on the smoothness; none: flat. A normal-mapped
    // surface is lit at every pixel by all of its lights. normalScale steepens (> 1) or flattens the
    // map's slopes.
    std::shared_ptr<Texture> normalTexture;
    float normalScale = 1;
    Color emissionColor = Color::Black(); // added to lit surfaces regardless of the lights
    float smoothness = 0.1f;              // 0..1, sharpness and strength of the highlight
    float metallic = 0;
    // Spot and point lights worked out for every pixel (sharp cones and highlights on small parts), or
    // for every vertex: far cheaper on large surfaces, which must then be tessellated finely enough to
    // carry the light's shape (directional lights are always per vertex).
    bool perPixelLights = true;

    int renderQueue = renderqueue::Geometry;
    bool zTest = true;
    bool zWrite = true;
    CullMode cullMode = CullMode::Back;

    // Named values a shader may not know ("_OcclusionStrength"); code that adjusts properties "where
    // the material has them" asks HasFloat first.
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }
    float GetFloat(const std::string& property, float fallback = 0) const;

    // Parses a material data asset. Members (all optional): "name", "shader" ("Lit", "Unlit",
    // "UnlitTransparent", "Sprite"), "color" [r, g, b(, a)], "texture" and "normalTexture" (resource paths,
    // loaded through `resources` when given), "normalScale", "textureScale"/"textureOffset" [x, y],
    // "emission" [r, g, b], "smoothness",
    // "metallic", "pixelLights", "renderQueue", "zTest", "zWrite", "cull" ("Off", "Front", "Back"), "floats" {name: v}.
    // Bad JSON gives absent; a member of the wrong type keeps its default; both are logged.
    static std::shared_ptr<Material> FromJson(std::string_view json, std::string_view assetName,
                                              const Resources* resources = nullptr);
    // The material asset "<path>.json" under the resource root; absent when missing or unreadable.
    static std::shared_ptr<Material> Load(const Resources& resources, std::string_view path);

    static std::optional<ShaderKind> ParseShaderKind(std::string_view name);
    static const char* ShaderKindName(ShaderKind kind);

private:
    std::string name_;
    ShaderKind shader_;
    std::map<std::string, float> floats_;
};

} // namespace vk
