/*
 * Turns JSON text into a material, starting from a Lit one and replacing only the values that the
 * text supplies in the right form. The readers at the top share one pattern: a missing member is
 * passed over silently, a malformed one is logged, and both leave the target as it was. Load
 * fetches the text and hands it to FromJson with the same resources, through which textures are
 * then loaded. The shader kind sets several pipeline switches at once, so it has to be applied
 * before the individual ones.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Texture2D.h"

#include <nlohmann/json.hpp>

namespace vk {

namespace {

using Json = nlohmann::json;

// Only logs; the caller must leave its value untouched for the message to hold true.
void WrongType(std::string_view asset, const char* member, const char* expected)
{
    Log::Warning("Material", "'" + std::string(asset) + "': member \"" + member + "\" is not " + expected +
                                 "; using the default.");
}

// False means that out was not written, whether the member is absent or wrong. A shorter array
// within the limits leaves the later elements of out alone, so a three-number colour keeps the
// alpha of 1 its caller put there.
bool ReadNumbers(const Json& j, std::string_view asset, const char* member, size_t minCount, size_t maxCount,
                 float* out)
{
    const auto it = j.find(member);
    if (it == j.end())
        return false;
    if (!it->is_array() || it->size() < minCount || it->size() > maxCount) {
        WrongType(asset, member, "an array of numbers of the right length");
        return false;
    }
    // All elements are checked before the first is stored, so a mixed array cannot leave out half
    // changed.
    for (const auto& v : *it)
        if (!v.is_number()) {
            WrongType(asset, member, "an array of numbers");
            return false;
        }
    for (size_t i = 0; i < it->size(); ++i)
        out[i] = (*it)[i].get<float>();
    return true;
}

template <typename T> void ReadScalar(const Json& j, std::string_view asset, const char* member, T& out)
{
    const auto it = j.find(member);
    if (it == j.end())
        return;
    // bool has to be tested first because it also counts as an integral type. For integers, 3000
    // is accepted but 3000.0 is refused; a float member takes either.
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean())
            out = it->get<bool>();
        else
            WrongType(asset, member, "true or false");
    } else if constexpr (std::is_integral_v<T>) {
        if (it->is_number_integer())
            out = it->get<T>();
        else
            WrongType(asset, member, "a whole number");
    } else {
        if (it->is_number())
            out = it->get<T>();
        else
            WrongType(asset, member, "a number");
    }
}

const char* CullName(CullMode m)
{
    switch (m) {
    case CullMode::Off: return "Off";
    case CullMode::Front: return "Front";
    case CullMode::Back: return "Back";
    }
    return "Back";
}

} // namespace

Material::Material(ShaderKind shader, std::string name) : name_(std::move(name)), shader_(shader)
{
    // Sets the queue, depth writing and culling to suit the kind, as the member initialisers fit
    // only opaque, single-sided surfaces.
    SetShader(shader);
}

void Material::SetShader(ShaderKind shader)
{
    // Must be stored before blended() is asked, since that reads it. Queue, depth writing and
    // culling set earlier are overwritten here, while zTest is kept.
    shader_ = shader;
    const bool blend = blended();
    renderQueue = blend ? renderqueue::Transparent : renderqueue::Geometry;
    zWrite = !blend;
    cullMode = shader == ShaderKind::Sprite ? CullMode::Off : CullMode::Back;
}

float Material::GetFloat(const std::string& property, float fallback) const
{
    const auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

std::optional<ShaderKind> Material::ParseShaderKind(std::string_view name)
{
    // Matching against ShaderKindName keeps both directions in step, but a new kind must also join
    // this list to be parsed. Case counts: "lit" is not found.
    for (ShaderKind k : {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::UnlitTransparent, ShaderKind::Sprite})
        if (name == ShaderKindName(k))
            return k;
    return std::nullopt;
}

const char* Material::ShaderKindName(ShaderKind kind)
{
    switch (kind) {
    case ShaderKind::Lit: return "Lit";
    case ShaderKind::Unlit: return "Unlit";
    case ShaderKind::UnlitTransparent: return "UnlitTransparent";
    case ShaderKind::Sprite: return "Sprite";
    }
    return "Lit";
}

std::shared_ptr<Material> Material::FromJson(std::string_view json, std::string_view asset, const Resources* resources)
{
    // The false argument turns exceptions off, so bad text comes back as a discarded value to be
    // tested below.
    const Json j = Json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("Material", "'" + std::string(asset) + "' is not a JSON object.");
        return nullptr;
    }
    auto m = std::make_shared<Material>(ShaderKind::Lit, std::string(asset));
    // Read ahead of the switches because SetShader resets them: with "Sprite" and "zWrite" true,
    // the reverse order would lose the explicit true.
    if (auto it = j.find("shader"); it != j.end()) {
        const auto kind = it->is_string() ? ParseShaderKind(it->get<std::string>()) : std::nullopt;
        if (kind)
            m->SetShader(*kind);
        else
            WrongType(asset, "shader", "one of Lit, Unlit, UnlitTransparent, Sprite");
    }
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string())
            m->SetName(it->get<std::string>());
        else
            WrongType(asset, "name", "a string");
    }
    float c[4] = {1, 1, 1, 1};
    if (ReadNumbers(j, asset, "color", 3, 4, c))
        m->color = {c[0], c[1], c[2], c[3]};
    float e[3] = {0, 0, 0};
    if (ReadNumbers(j, asset, "emission", 3, 3, e))
        m->emissionColor = {e[0], e[1], e[2], 1};
    // Left unset, since it is read only after ReadNumbers has returned true and filled both
    // elements.
    float v[2];
    if (ReadNumbers(j, asset, "textureScale", 2, 2, v))
        m->mainTextureScale = {v[0], v[1]};
    if (ReadNumbers(j, asset, "textureOffset", 2, 2, v))
        m->mainTextureOffset = {v[0], v[1]};
    ReadScalar(j, asset, "smoothness", m->smoothness);
    ReadScalar(j, asset, "metallic", m->metallic);
    ReadScalar(j, asset, "normalScale", m->normalScale);
    ReadScalar(j, asset, "pixelLights", m->perPixelLights);
    ReadScalar(j, asset, "renderQueue", m->renderQueue);
    ReadScalar(j, asset, "zTest", m->zTest);
    ReadScalar(j, asset, "zWrite", m->zWrite);
    if (auto it = j.find("cull"); it != j.end()) {
        // Stays false both for a non-string and for an unknown name, so either gives one warning
        // and keeps the kind's culling.
        bool ok = false;
        for (CullMode mode : {CullMode::Off, CullMode::Front, CullMode::Back})
            if (it->is_string() && it->get<std::string>() == CullName(mode)) {
                m->cullMode = mode;
                ok = true;
            }
        if (!ok)
            WrongType(asset, "cull", "one of Off, Front, Back");
    }
    if (auto it = j.find("floats"); it != j.end()) {
        if (it->is_object()) {
            // Each entry stands alone: one that is not a number is logged and skipped, and the
            // others are still stored.
            for (const auto& [key, value] : it->items())
                if (value.is_number())
                    m->SetFloat(key, value.get<float>());
                else
                    WrongType(asset, ("floats." + key).c_str(), "a number");
        } else {
            WrongType(asset, "floats", "an object");
        }
    }
    // Without resources a path is checked for type but otherwise ignored. A failed load is logged
    // and leaves the texture null, and the material is still returned.
    const auto readTexture = [&](const char* member, std::shared_ptr<Texture>& out, const char* without) {
        const auto it = j.find(member);
        if (it == j.end())
            return;
        if (!it->is_string()) {
            WrongType(asset, member, "a resource path");
        } else if (resources) {
            out = Texture2D::Load(*resources, it->get<std::string>());
            if (!out)
                Log::Warning("Material", "'" + std::string(asset) + "': " + member + " '" + it->get<std::string>() +
                                             "' is missing or unreadable; " + without + ".");
        }
    };
    readTexture("texture", m->mainTexture, "drawing untextured");
    readTexture("normalTexture", m->normalTexture, "drawing the surface flat");
    return m;
}

std::shared_ptr<Material> Material::Load(const Resources& resources, std::string_view path)
{
    // The path also serves as the material's name unless the JSON gives its own.
    const auto text = resources.LoadText(path);
    if (!text)
        return nullptr;
    return FromJson(*text, path, &resources);
}

} // namespace vk
