// glTF 2.0 reading and writing of model templates (tinygltf, the system's compiled library).
#include "engine/render/ModelTemplate.h"

#include "engine/core/Math.h"
#include "engine/platform/Resources.h"
#include "engine/render/Texture2D.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>

namespace vk {
namespace {

// ---- coordinate mirroring (see the header) ----
Vec3 Mirror(Vec3 v) { return {-v.x, v.y, v.z}; }
// The mirror flips x, so a rotation keeps its x part and negates y and z: a quarter turn about y,
// (w 0.707, y 0.707), becomes (w 0.707, y -0.707). Applying either Mirror twice gives the input
// back, which is why reading and writing share them.
Quat Mirror(Quat q) { return Quat(q.w, q.x, -q.y, -q.z); }

// Callers may pass a null error pointer when they don't want the reason; the message is then
// dropped.
void SetError(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
}

// ---- reading ----

// Reads an accessor as floats, `components` per element (normalised integers become 0..1). Empty when
// the accessor is unusable.
std::vector<float> ReadFloats(const tinygltf::Model& model, int accessorIndex, int components)
{
    // The indices come straight from the file, so each hop from accessor to view to buffer is
    // range-checked before it is followed. An absent reference is -1 and ends here too.
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size()))
        return {};
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(accessorIndex)];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
        return {};
    // Both helpers return a negative number for a type or component type they don't know, and the
    // sizes below would be nonsense with it.
    const int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (have <= 0 || size <= 0)
        return {};
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
        return {};
    const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    // Attributes may be interleaved in one view: positions and normals side by side give a stride
    // of 24 while a position takes 12 bytes. When no usable stride is reported, elements are taken
    // as tightly packed.
    const size_t stride = a.ByteStride(view) > 0 ? static_cast<size_t>(a.ByteStride(view)) : static_cast<size_t>(have * size);
    const size_t start = view.byteOffset + a.byteOffset;
    // The last element counts with its own bytes only, because an interleaved view may end before
    // a full stride. Three positions at stride 24 need 24 * 2 + 12 = 60 bytes, not 72. The zero
    // test comes first since count - 1 would wrap around.
    if (a.count == 0 || start + stride * (a.count - 1) + static_cast<size_t>(have * size) > data.size())
        return {};
    // Components the file doesn't supply keep this fill. With four requested it is 1, so a COLOR_0
    // that holds only RGB comes out opaque; otherwise it is 0.
    std::vector<float> out(a.count * static_cast<size_t>(components), components == 4 ? 1.0f : 0.0f);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* e = data.data() + start + stride * i;
        // Extra components in the file are skipped and missing ones keep the fill, so the result
        // has exactly count * components values whatever the accessor's own width.
        for (int c = 0; c < std::min(have, components); ++c) {
            const unsigned char* p = e + c * size;
            float v = 0;
            switch (a.componentType) {
            // Copied byte by byte because the data pointer comes from file offsets and need not be
            // aligned for a float.
            case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, p, 4); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized ? *p / 255.0f : *p; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t s;
                std::memcpy(&s, p, 2);
                v = a.normalized ? s / 65535.0f : s;
                break;
            }
            // One unsupported component type discards the whole result, so callers see an empty
            // vector and not a partly filled one.
            default: return {};
            }
            out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] = v;
        }
    }
    return out;
}

// Widens the file's 8, 16 or 32 bit indices to 32 bits. The values are not compared with
// vertexCount here; ReadMesh does that for each triangle. An unusable accessor gives an empty
// list, whereas a negative index means the primitive has no index list at all.
std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& model, int accessorIndex, size_t vertexCount)
{
    std::vector<std::uint32_t> out;
    if (accessorIndex < 0) { // non-indexed: consecutive triangles
        for (size_t i = 0; i < vertexCount; ++i)
            out.push_back(static_cast<std::uint32_t>(i));
        return out;
    }
    if (accessorIndex >= static_cast<int>(model.accessors.size()))
        return out;
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(accessorIndex)];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
        return out;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
        return out;
    const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (size <= 0)
        return out;
    // Same stride and end-of-data rules as in ReadFloats, with one component per element.
    const size_t stride = a.ByteStride(view) > 0 ? static_cast<size_t>(a.ByteStride(view)) : static_cast<size_t>(size);
    const size_t start = view.byteOffset + a.byteOffset;
    if (a.count == 0 || start + stride * (a.count - 1) + static_cast<size_t>(size) > data.size())
        return out;
    out.reserve(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + stride * i;
        std::uint32_t v = 0;
        // The branch goes by component size and not by signedness. The copies through memcpy avoid
        // unaligned reads.
        if (size == 1)
            v = *p;
        else if (size == 2) {
            std::uint16_t s;
            std::memcpy(&s, p, 2);
            v = s;
        } else
            std::memcpy(&v, p, 4);
        out.push_back(v);
    }
    return out;
}

// Looks up a key without assuming that the value is an object, so extras that are absent or of
// another type simply read as a missing member. The pointer refers into the object and lives no
// longer than it does.
const tinygltf::Value* Member(const tinygltf::Value& object, const char* key)
{
    if (!object.IsObject() || !object.Has(key))
        return nullptr;
    return &object.Get(key);
}

// A number from the file: one a float cannot hold keeps the fallback.
bool TryFloat(const tinygltf::Value& v, float& out)
{
    if (!v.IsNumber())
        return false;
    // The range test is done in double, before the cast: 1e39 is finite as a double but beyond a
    // float's range of about 3.4e38. On failure out is left untouched, which Vector relies on for
    // its fallbacks.
    const double d = v.GetNumberAsDouble();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(d);
    return true;
}

float Number(const tinygltf::Value& object, const char* key, float fallback)
{
    const tinygltf::Value* v = Member(object, key);
    float out = fallback;
    return v && TryFloat(*v, out) ? out : fallback;
}

// A count or index from the file, saturated into int's range (the caller checks its own bounds).
int WholeNumber(const tinygltf::Value& object, const char* key, int fallback)
{
    const tinygltf::Value* v = Member(object, key);
    return v && v->IsNumber() ? math::TruncateToInt(v->GetNumberAsDouble()) : fallback;
}

// Only a real JSON boolean counts; a 0 or 1 in the file gives the fallback.
bool Bool(const tinygltf::Value& object, const char* key, bool fallback)
{
    const tinygltf::Value* v = Member(object, key);
    return v && v->IsBool() ? v->Get<bool>() : fallback;
}

// Reads the first N entries of an array. A missing, non-array or too short value gives the whole
// fallback, while a single bad entry keeps only its own fallback component: [1, "x", 3] over (0,
// 0, 0) yields (1, 0, 3). Entries beyond N are ignored.
template <int N> glm::vec<N, float> Vector(const tinygltf::Value& object, const char* key, glm::vec<N, float> fallback)
{
    const tinygltf::Value* v = Member(object, key);
    if (!v || !v->IsArray() || static_cast<int>(v->ArrayLen()) < N)
        return fallback;
    for (int i = 0; i < N; ++i)
        TryFloat(v->Get(i), fallback[i]);
    return fallback;
}

// A "[min, max]" pair or a single number.
Vec2 Range(const tinygltf::Value& object, const char* key, Vec2 fallback)
{
    const tinygltf::Value* v = Member(object, key);
    // A lone number sets both ends, so 2 becomes (2, 2), a range without spread.
    if (float single = 0; v && TryFloat(*v, single))
        return Vec2(single);
    if (v && v->IsNumber())
        return fallback;
    return Vector<2>(object, key, fallback);
}

// Converts a texture's decoded image to a Texture2D, one per glTF texture index, so materials that
// name the same index share the object. Returns null for a bad index or an image in an unsupported
// layout, and the material then has no main texture.
std::shared_ptr<Texture2D> ReadTexture(const tinygltf::Model& model, int textureIndex,
                                       std::map<int, std::shared_ptr<Texture2D>>& cache)
{
    if (textureIndex < 0 || textureIndex >= static_cast<int>(model.textures.size()))
        return nullptr;
    if (auto it = cache.find(textureIndex); it != cache.end())
        return it->second;
    std::shared_ptr<Texture2D> texture;
    // A glTF texture only points at an image; the pixels are in the image, already decoded by the
    // loader.
    const int source = model.textures[static_cast<size_t>(textureIndex)].source;
    if (source >= 0 && source < static_cast<int>(model.images.size())) {
        const tinygltf::Image& image = model.images[static_cast<size_t>(source)];
        const int channels = image.component;
        // Accepts 8 bits per channel with one to four channels. The size comparison is what keeps
        // the pixel loop below within the image data, so it has to stay ahead of it.
        if (image.width > 0 && image.height > 0 && image.bits == 8 && channels >= 1 && channels <= 4 &&
            image.image.size() >= static_cast<size_t>(image.width) * image.height * channels) {
            texture = std::make_shared<Texture2D>(image.width, image.height, true);
            // glTF images start at the top row; ours at the bottom.
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    // Row y is taken from the opposite end: in an image 4 rows high, our row 0
                    // reads file row 3. This goes together with the 1 - v that ReadMesh applies to
                    // texture coordinates; changing one without the other turns textures upside
                    // down.
                    const unsigned char* p =
                        &image.image[(static_cast<size_t>(image.height - 1 - y) * image.width + x) * channels];
                    const float r = p[0] / 255.0f;
                    // One channel is grey and two are grey with alpha, so with fewer than three
                    // the first channel fills red, green and blue. Alpha is the fourth channel of
                    // four or the second of two, and otherwise 1.
                    const float g = channels >= 3 ? p[1] / 255.0f : r;
                    const float b = channels >= 3 ? p[2] / 255.0f : r;
                    const float a = channels == 4 ? p[3] / 255.0f : channels == 2 ? p[1] / 255.0f : 1.0f;
                    texture->SetPixel(x, y, {r, g, b, a});
                }
            texture->Apply();
        }
    }
    // A failed conversion is stored as well, so a later material using the same index gets null
    // without trying again.
    cache[textureIndex] = texture;
    return texture;
}

// Builds one engine material from a glTF one. The textures map is shared across the materials of a
// file through ReadTexture.
std::shared_ptr<Material> ReadMaterial(const tinygltf::Model& model, const tinygltf::Material& m,
                                       std::map<int, std::shared_ptr<Texture2D>>& textures)
{
    // The standard glTF fields give a first choice: Lit, or one of the two unlit kinds when the
    // extension is present. The shader name that GlbWriter stores in the extras then overrides it,
    // since the standard fields cannot tell each shader kind apart. An unknown name leaves the
    // first choice in place.
    ShaderKind shader = ShaderKind::Lit;
    if (m.extensions.count("KHR_materials_unlit"))
        shader = m.alphaMode == "BLEND" ? ShaderKind::UnlitTransparent : ShaderKind::Unlit;
    if (const tinygltf::Value* s = Member(m.extras, "shader"); s && s->IsString())
        if (auto kind = Material::ParseShaderKind(s->Get<std::string>()))
            shader = *kind;
    auto material = std::make_shared<Material>(shader, m.name);
    const auto& pbr = m.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
        material->color = {static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                           static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
    material->metallic = static_cast<float>(std::clamp(pbr.metallicFactor, 0.0, 1.0));
    // Smoothness is the complement of roughness: 0.25 in the file becomes 0.75 here.
    // GlbWriter::WriteMaterial applies the inverse.
    material->smoothness = static_cast<float>(1.0 - std::clamp(pbr.roughnessFactor, 0.0, 1.0));
    if (m.emissiveFactor.size() == 3)
        material->emissionColor = {static_cast<float>(m.emissiveFactor[0]), static_cast<float>(m.emissiveFactor[1]),
                                   static_cast<float>(m.emissiveFactor[2]), 1};
    if (pbr.baseColorTexture.index >= 0)
        material->mainTexture = ReadTexture(model, pbr.baseColorTexture.index, textures);
    if (m.doubleSided)
        material->cullMode = CullMode::Off;
    return material;
}

// Merges the primitives of a glTF mesh into one Mesh with a submesh per primitive. meshMaterials
// receives one entry per submesh in the same order; a skipped primitive adds to neither list, so
// the two stay parallel. Returns null when no primitive is usable.
std::shared_ptr<Mesh> ReadMesh(const tinygltf::Model& model, const tinygltf::Mesh& source,
                               const std::vector<std::shared_ptr<Material>>& materials,
                               std::vector<std::shared_ptr<Material>>& meshMaterials)
{
    auto mesh = std::make_shared<Mesh>(source.name);
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::vector<std::uint32_t>> submeshes;
    bool missingNormals = false;
    for (const tinygltf::Primitive& p : source.primitives) {
        // Points, lines, strips and fans are skipped. The value -1 is what tinygltf gives a
        // primitive whose mode was not set, and glTF's default mode is triangles.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
            continue;
        auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end())
            continue;
        const std::vector<float> xyz = ReadFloats(model, pos->second, 3);
        const size_t count = xyz.size() / 3;
        if (count == 0)
            continue;
        // Reads an optional attribute, but accepts it only if it has exactly one element per
        // position. The loop below indexes these arrays with the position count, so a shorter one
        // would be read past its end; a mismatch is treated as absent.
        auto attribute = [&](const char* name, int components) {
            auto it = p.attributes.find(name);
            std::vector<float> values = it == p.attributes.end() ? std::vector<float>{} : ReadFloats(model, it->second, components);
            return values.size() == count * static_cast<size_t>(components) ? values : std::vector<float>{};
        };
        const std::vector<float> n = attribute("NORMAL", 3), t = attribute("TEXCOORD_0", 2), c = attribute("COLOR_0", 4);
        // Indices in the file start at 0 for each primitive, while the merged mesh has one vertex
        // array. After a first primitive of 4 vertices, index 2 of the second becomes 6.
        const auto base = static_cast<std::uint32_t>(positions.size());
        // The four arrays grow in step, with a default where an attribute is absent, so that one
        // vertex index is valid in each of them. The up vector is a placeholder that the
        // recalculation at the end replaces.
        for (size_t i = 0; i < count; ++i) {
            positions.push_back(Mirror(Vec3(xyz[i * 3], xyz[i * 3 + 1], xyz[i * 3 + 2])));
            normals.push_back(n.empty() ? Vec3(0, 1, 0) : Mirror(Vec3(n[i * 3], n[i * 3 + 1], n[i * 3 + 2])));
            uvs.push_back(t.empty() ? Vec2(0, 0) : Vec2(t[i * 2], 1.0f - t[i * 2 + 1]));
            colors.push_back(c.empty() ? Color::White() : Color{c[i * 4], c[i * 4 + 1], c[i * 4 + 2], c[i * 4 + 3]});
        }
        std::vector<std::uint32_t> indices = ReadIndices(model, p.indices, count);
        std::vector<std::uint32_t> submesh;
        submesh.reserve(indices.size());
        // An incomplete triangle at the end is dropped: 7 indices give two triangles. A triangle
        // with an index outside this primitive's vertices is dropped whole, because after adding
        // base it could point into another primitive. Index order is kept, although the mirror
        // reverses the sense in which a triangle turns.
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            if (indices[i] < count && indices[i + 1] < count && indices[i + 2] < count)
                for (size_t k = 0; k < 3; ++k)
                    submesh.push_back(base + indices[i + k]);
        submeshes.push_back(std::move(submesh));
        // A primitive without a valid material still needs an entry to keep the lists parallel, so
        // it gets a default material of its own.
        meshMaterials.push_back(p.material >= 0 && p.material < static_cast<int>(materials.size())
                                    ? materials[static_cast<size_t>(p.material)]
                                    : std::make_shared<Material>());
        missingNormals = missingNormals || n.empty();
    }
    if (submeshes.empty())
        return nullptr;
    // Vertices and triangles go in before the normals, because recalculating normals needs the
    // geometry in place.
    mesh->SetVertices(std::move(positions));
    mesh->SetUVs(std::move(uvs));
    mesh->SetColors(std::move(colors));
    mesh->SetSubMeshCount(static_cast<int>(submeshes.size()));
    for (size_t i = 0; i < submeshes.size(); ++i)
        mesh->SetTriangles(std::move(submeshes[i]), static_cast<int>(i));
    // One primitive without normals causes the normals of the whole merged mesh to be
    // recalculated, including those the file did supply for other primitives.
    if (!missingNormals)
        mesh->SetNormals(std::move(normals));
    else
        mesh->RecalculateNormals();
    return mesh;
}

// Fills position, rotation and scale from either form glTF allows. Parts the file leaves out keep
// the node's defaults.
void ReadPlacement(const tinygltf::Node& n, ModelNode& node)
{
    if (n.matrix.size() == 16) {
        Mat4 m;
        // The file stores the matrix column by column, which is also how glm indexes it. Elements
        // 12 to 14 are therefore the translation in m[3].
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                m[c][r] = static_cast<float>(n.matrix[static_cast<size_t>(c * 4 + r)]);
        const Vec3 sx(m[0]), sy(m[1]), sz(m[2]);
        // The length of each basis column is the scale along that axis. Dividing it out leaves a
        // pure rotation for quat_cast; with a zero length that division is impossible, so the
        // rotation then stays at its default. Lengths don't change under the mirror, so scale is
        // not mirrored.
        const Vec3 scale(glm::length(sx), glm::length(sy), glm::length(sz));
        node.position = Mirror(Vec3(m[3]));
        node.scale = scale;
        if (scale.x > 0 && scale.y > 0 && scale.z > 0)
            node.rotation = Mirror(glm::quat_cast(glm::mat3(sx / scale.x, sy / scale.y, sz / scale.z)));
        return;
    }
    if (n.translation.size() == 3)
        node.position = Mirror(Vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                    static_cast<float>(n.translation[2])));
    // The file's order is x, y, z, w while the Quat constructor takes w first, hence index 3 in
    // front. Normalising removes rounding or a non-unit value from the file.
    if (n.rotation.size() == 4)
        node.rotation = glm::normalize(Mirror(Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                                   static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]))));
    if (n.scale.size() == 3)
        node.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
}

// Reads the engine's own settings from the node's extras, under the keys that GlbWriter::WriteNode
// writes; a key changed here must change there too. Missing values keep the defaults of the hint
// structs.
void ReadHints(const tinygltf::Node& n, ModelNode& node, const std::vector<std::shared_ptr<Material>>& materials)
{
    node.active = Bool(n.extras, "active", true);
    if (const tinygltf::Value* c = Member(n.extras, "collider"); c && c->IsObject()) {
        ModelColliderHint hint;
        const tinygltf::Value* shape = Member(*c, "shape");
        // A missing or unknown shape name becomes a box.
        const std::string kind = shape && shape->IsString() ? shape->Get<std::string>() : "box";
        hint.shape = kind == "sphere" ? ModelColliderShape::Sphere
                   : kind == "mesh"   ? ModelColliderShape::Mesh
                                      : ModelColliderShape::Box;
        // The centre is a position and is mirrored like one; the size is an extent and stays as it
        // is.
        hint.center = Mirror(Vector<3>(*c, "center", hint.center));
        hint.size = Vector<3>(*c, "size", hint.size);
        hint.radius = Number(*c, "radius", hint.radius);
        hint.trigger = Bool(*c, "trigger", false);
        node.collider = hint;
    }
    if (const tinygltf::Value* p = Member(n.extras, "particles"); p && p->IsObject()) {
        ModelParticleHint hint;
        hint.duration = Number(*p, "duration", hint.duration);
        hint.loop = Bool(*p, "loop", hint.loop);
        hint.lifetime = Range(*p, "lifetime", hint.lifetime);
        hint.speed = Range(*p, "speed", hint.speed);
        hint.size = Range(*p, "size", hint.size);
        const Vec4 colour = Vector<4>(*p, "color", Vec4(hint.color.r, hint.color.g, hint.color.b, hint.color.a));
        hint.color = {colour.x, colour.y, colour.z, colour.w};
        hint.rate = Number(*p, "rate", hint.rate);
        // A file's particle counts stay within what a frame can draw.
        constexpr int MostParticles = 10000;
        hint.burst = std::clamp(WholeNumber(*p, "burst", hint.burst), 0, MostParticles);
        hint.radius = Number(*p, "radius", hint.radius);
        hint.gravity = Number(*p, "gravity", hint.gravity);
        hint.fadeOut = Bool(*p, "fadeOut", hint.fadeOut);
        hint.endSizeScale = std::clamp(Number(*p, "endSizeScale", hint.endSizeScale), 0.0f, 100.0f);
        hint.worldSpace = Bool(*p, "worldSpace", hint.worldSpace);
        hint.maxParticles = std::clamp(WholeNumber(*p, "maxParticles", hint.maxParticles), 0, MostParticles);
        // The number indexes the file's material list, which Convert reads in file order, so it
        // can be used directly. Without a valid number the hint keeps its default material.
        const int material = WholeNumber(*p, "material", -1);
        if (material >= 0 && material < static_cast<int>(materials.size()))
            hint.material = materials[static_cast<size_t>(material)];
        node.particles = hint;
    }
}

// Turns a parsed glTF model into a template: materials first, since meshes and particle hints
// refer to them, then meshes, then nodes. Returns null when the single root index lies outside the
// node list.
std::shared_ptr<ModelTemplate> Convert(const tinygltf::Model& model, std::string name)
{
    auto result = std::make_shared<ModelTemplate>();
    result->name = std::move(name);
    std::map<int, std::shared_ptr<Texture2D>> textures;
    std::vector<std::shared_ptr<Material>> materials;
    for (const tinygltf::Material& m : model.materials)
        materials.push_back(ReadMaterial(model, m, textures));
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::vector<std::shared_ptr<Material>>> meshMaterials(model.meshes.size());
    // A mesh that can't be used is stored as null and not skipped, so that positions in this list
    // still match the mesh indices in the nodes.
    for (size_t i = 0; i < model.meshes.size(); ++i)
        meshes.push_back(ReadMesh(model, model.meshes[i], materials, meshMaterials[i]));

    // Template nodes keep the file's node order; the scene's roots go under one root.
    std::vector<int> roots;
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (sceneIndex < static_cast<int>(model.scenes.size()))
        roots = model.scenes[static_cast<size_t>(sceneIndex)].nodes;
    else
        for (size_t i = 0; i < model.nodes.size(); ++i) { // no scene: every node that is nobody's child
            bool child = false;
            for (const auto& n : model.nodes)
                child = child || std::find(n.children.begin(), n.children.end(), static_cast<int>(i)) != n.children.end();
            if (!child)
                roots.push_back(static_cast<int>(i));
        }
    // With exactly one root, file and template indices are the same. Otherwise a wrapper node
    // takes index 0 and the rest move up by one: roots 0 and 3 become children 1 and 4 of the
    // wrapper. References to file nodes must have offset added when stored.
    const int offset = roots.size() == 1 ? 0 : 1;
    if (offset == 1) {
        ModelNode wrapper;
        wrapper.name = result->name;
        result->nodes.push_back(wrapper);
    }
    for (const tinygltf::Node& n : model.nodes) {
        ModelNode node;
        node.name = n.name;
        ReadPlacement(n, node);
        if (n.mesh >= 0 && n.mesh < static_cast<int>(meshes.size()) && meshes[static_cast<size_t>(n.mesh)]) {
            // Nodes that name the same glTF mesh share one Mesh object and the same material
            // objects.
            node.mesh = meshes[static_cast<size_t>(n.mesh)];
            node.materials = meshMaterials[static_cast<size_t>(n.mesh)];
        }
        ReadHints(n, node, materials);
        // Child indices outside the node list are dropped, so the stored ones are valid even
        // though some children may not have been appended yet.
        for (int c : n.children)
            if (c >= 0 && c < static_cast<int>(model.nodes.size()))
                node.children.push_back(c + offset);
        result->nodes.push_back(std::move(node));
    }
    if (offset == 1) {
        for (int r : roots)
            if (r >= 0 && r < static_cast<int>(model.nodes.size()))
                result->nodes[0].children.push_back(r + offset);
        result->root = 0;
    } else {
        // No wrapper exists in this branch, so the file's index is already the template's. It is
        // checked because it comes from the scene in the file.
        result->root = roots.front() >= 0 && roots.front() < static_cast<int>(model.nodes.size()) ? roots.front() : -1;
    }
    if (result->root < 0)
        return nullptr;
    return result;
}

// ---- writing ----

class GlbWriter {
public:
    // Creates the one buffer that View appends to. The writer keeps a reference to the template,
    // which must outlive it.
    explicit GlbWriter(const ModelTemplate& source) : source_(source) { model_.buffers.emplace_back(); }

    // Builds the model in memory and serialises it. Meant for one call per writer, since it adds
    // to model_ and may remove the buffer that View needs. Writing a node pulls in its mesh,
    // materials and textures on first use.
    std::vector<std::uint8_t> Write()
    {
        model_.asset.version = "2.0";
        model_.asset.generator = "velkaro";
        // Nodes are written in template order without gaps, so child and root indices carry over
        // unchanged.
        for (const ModelNode& node : source_.nodes)
            model_.nodes.push_back(WriteNode(node));
        tinygltf::Scene scene;
        scene.name = source_.name;
        if (source_.root >= 0)
            scene.nodes.push_back(source_.root);
        model_.scenes.push_back(scene);
        model_.defaultScene = 0;
        if (model_.buffers[0].data.empty()) // nothing but nodes: a binary chunk may not be empty
            model_.buffers.clear();
        std::ostringstream out;
        tinygltf::TinyGLTF gltf;
        // The two flags turn pretty printing off and binary output on.
        gltf.WriteGltfSceneToStream(&model_, out, false, true);
        const std::string bytes = out.str();
        return {bytes.begin(), bytes.end()};
    }

private:
    // Appends a block of bytes to the shared buffer and returns the index of the view that covers
    // it.
    int View(const void* data, size_t size, int target)
    {
        std::vector<unsigned char>& buffer = model_.buffers[0].data;
        // Accessor data must start at a multiple of its component size, at most 4 here. Three 16
        // bit indices take 6 bytes, so two zero bytes follow and the next view begins at 8. The
        // padding must be added before the offset is taken.
        while (buffer.size() % 4)
            buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buffer.size();
        view.byteLength = size;
        view.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), p, p + size);
        model_.bufferViews.push_back(view);
        return static_cast<int>(model_.bufferViews.size() - 1);
    }

    // Describes tightly packed elements and returns the accessor's index. Here data must hold
    // count elements of the full element size, for example 12 bytes for a VEC3 of floats;
    // componentBytes has to agree with componentType.
    int Accessor(const void* data, size_t count, int componentType, int type, int componentBytes, bool normalized,
                 int target)
    {
        tinygltf::Accessor a;
        const size_t elementBytes =
            static_cast<size_t>(componentBytes) * static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type)));
        a.bufferView = View(data, count * elementBytes, target);
        a.componentType = componentType;
        a.type = type;
        a.count = count;
        a.normalized = normalized;
        model_.accessors.push_back(a);
        return static_cast<int>(model_.accessors.size() - 1);
    }

    // Returns the material's index in the file, writing it on first use. A null material gives -1,
    // glTF's "none" in tinygltf, which ReadMesh turns into a default material.
    int WriteMaterial(const std::shared_ptr<Material>& material)
    {
        if (!material)
            return -1;
        if (auto it = materials_.find(material.get()); it != materials_.end())
            return it->second;
        tinygltf::Material m;
        m.name = material->name();
        const Color c = material->color;
        m.pbrMetallicRoughness.baseColorFactor = {c.r, c.g, c.b, c.a};
        m.pbrMetallicRoughness.metallicFactor = material->metallic;
        m.pbrMetallicRoughness.roughnessFactor = 1.0 - material->smoothness;
        const Color e = material->emissionColor;
        // Black is glTF's default emission, so it is left out. The alpha of the emission colour
        // isn't stored; ReadMaterial sets it to 1.
        if (e.r > 0 || e.g > 0 || e.b > 0)
            m.emissiveFactor = {e.r, e.g, e.b};
        m.doubleSided = material->cullMode == CullMode::Off;
        // Only a Texture2D has pixels that can be written here. For another texture type, or none,
        // the cast gives null and the index stays at -1.
        if (const auto* texture = dynamic_cast<const Texture2D*>(material->mainTexture.get()))
            m.pbrMetallicRoughness.baseColorTexture.index = WriteTexture(*texture);
        if (material->blended())
            m.alphaMode = "BLEND";
        if (material->shader() != ShaderKind::Lit) {
            m.extensions["KHR_materials_unlit"] = tinygltf::Value(tinygltf::Value::Object{});
            // The file must list an extension it uses once, however many materials use it.
            if (std::find(model_.extensionsUsed.begin(), model_.extensionsUsed.end(), "KHR_materials_unlit") ==
                model_.extensionsUsed.end())
                model_.extensionsUsed.push_back("KHR_materials_unlit");
        }
        // Keeps the exact shader kind, which ReadMaterial prefers over its guess from the
        // extension and alpha mode. Other glTF readers can ignore extras.
        m.extras = tinygltf::Value(tinygltf::Value::Object{
            {"shader", tinygltf::Value(std::string(Material::ShaderKindName(material->shader())))}});
        model_.materials.push_back(m);
        const int index = static_cast<int>(model_.materials.size() - 1);
        materials_[material.get()] = index;
        return index;
    }

    // The texture as a PNG inside the file (a data URI), read back by ReadTexture.
    int WriteTexture(const Texture2D& texture)
    {
        if (auto it = textures_.find(&texture); it != textures_.end())
            return it->second;
        tinygltf::Image image;
        image.name = texture.name().empty() ? "texture" : texture.name();
        image.mimeType = "image/png";
        image.width = texture.width();
        image.height = texture.height();
        image.component = 4;
        image.bits = 8;
        image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
        const std::vector<std::uint8_t>& pixels = texture.rawData();
        // Four bytes per pixel. For a texture 2 wide and 2 high a row is 8 bytes, so bytes 8 to 15
        // are written first and then 0 to 7, the reverse of the flip in ReadTexture.
        const size_t row = static_cast<size_t>(image.width) * 4;
        // glTF images start at the top row; ours at the bottom.
        for (int y = image.height - 1; y >= 0; --y)
            image.image.insert(image.image.end(), pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)),
                               pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y + 1)));
        model_.images.push_back(std::move(image));
        tinygltf::Texture t;
        t.source = static_cast<int>(model_.images.size() - 1);
        model_.textures.push_back(t);
        const int index = static_cast<int>(model_.textures.size() - 1);
        textures_[&texture] = index;
        return index;
    }

    // Writes the node's mesh on first use and returns its index afterwards. The node must have a
    // mesh, which WriteNode checks before calling.
    int WriteMesh(const ModelNode& node)
    {
        const Mesh& mesh = *node.mesh;
        if (auto it = meshes_.find(&mesh); it != meshes_.end())
            return it->second;
        const size_t count = mesh.vertices().size();
        std::vector<Vec3> positions, normals;
        std::vector<Vec2> uvs;
        std::vector<std::uint8_t> colors;
        // Start values that the first vertex replaces in both directions. glTF requires the bounds
        // on the POSITION accessor, and they are taken from the mirrored positions because those
        // are what the file contains.
        Vec3 lo(1e30f), hi(-1e30f);
        for (size_t i = 0; i < count; ++i) {
            const Vec3 p = Mirror(mesh.vertices()[i]);
            positions.push_back(p);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            // An array whose length differs from the vertex count is replaced by defaults, since
            // the accessors below share one count.
            normals.push_back(mesh.normals().size() == count ? Mirror(mesh.normals()[i]) : Vec3(0, 1, 0));
            const Vec2 t = mesh.uv().size() == count ? mesh.uv()[i] : Vec2(0, 0);
            uvs.push_back({t.x, 1.0f - t.y});
            const Color c = mesh.colors().size() == count ? mesh.colors()[i] : Color::White();
            // Colours are stored as normalised bytes, so values outside 0 to 1 are clamped and the
            // rest rounded: 0.5 becomes 128. ReadFloats divides by 255 on the way back.
            for (float v : {c.r, c.g, c.b, c.a})
                colors.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)));
        }
        tinygltf::Mesh out;
        out.name = mesh.name();
        std::map<std::string, int> attributes;
        const int position = Accessor(positions.data(), count, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4,
                                      false, TINYGLTF_TARGET_ARRAY_BUFFER);
        model_.accessors[static_cast<size_t>(position)].minValues = {lo.x, lo.y, lo.z};
        model_.accessors[static_cast<size_t>(position)].maxValues = {hi.x, hi.y, hi.z};
        attributes["POSITION"] = position;
        attributes["NORMAL"] = Accessor(normals.data(), count, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4,
                                        false, TINYGLTF_TARGET_ARRAY_BUFFER);
        attributes["TEXCOORD_0"] = Accessor(uvs.data(), count, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, 4,
                                            false, TINYGLTF_TARGET_ARRAY_BUFFER);
        attributes["COLOR_0"] = Accessor(colors.data(), count, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                         TINYGLTF_TYPE_VEC4, 1, true, TINYGLTF_TARGET_ARRAY_BUFFER);
        // Each submesh becomes a primitive with its own indices, but they share the same attribute
        // accessors, so the vertices are stored once.
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const std::vector<std::uint32_t>& indices = mesh.GetTriangles(s);
            if (indices.empty())
                continue;
            tinygltf::Primitive p;
            p.attributes = attributes;
            p.mode = TINYGLTF_MODE_TRIANGLES;
            // With at most 65535 vertices the highest index is 65534, which fits 16 bits and
            // leaves out 65535, a value glTF reserves for primitive restart.
            if (count <= 65535) {
                std::vector<std::uint16_t> small(indices.begin(), indices.end());
                p.indices = Accessor(small.data(), small.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                     TINYGLTF_TYPE_SCALAR, 2, false, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            } else {
                p.indices = Accessor(indices.data(), indices.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                     TINYGLTF_TYPE_SCALAR, 4, false, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            }
            // A submesh beyond the end of the material list uses the last material: with 2
            // materials, submesh 3 takes slot 1. The empty list is handled apart because size() -
            // 1 would wrap around. The slot follows s, so skipping an empty submesh doesn't shift
            // the materials of later ones.
            const size_t slot = std::min(static_cast<size_t>(s), node.materials.empty() ? 0 : node.materials.size() - 1);
            p.material = node.materials.empty() ? -1 : WriteMaterial(node.materials[slot]);
            out.primitives.push_back(p);
        }
        model_.meshes.push_back(out);
        const int index = static_cast<int>(model_.meshes.size() - 1);
        meshes_[&mesh] = index;
        return index;
    }

    // Builds the JSON arrays for the extras, in the form that Vector and Range read back.
    static tinygltf::Value Array(std::initializer_list<double> values)
    {
        tinygltf::Value::Array a;
        for (double v : values)
            a.emplace_back(v);
        return tinygltf::Value(a);
    }

    // Converts one template node. Values equal to glTF's defaults are left out, and engine
    // settings go into the extras that ReadHints understands.
    tinygltf::Node WriteNode(const ModelNode& node)
    {
        tinygltf::Node n;
        n.name = node.name;
        const Vec3 p = Mirror(node.position);
        const Quat q = Mirror(node.rotation);
        if (p != Vec3(0))
            n.translation = {p.x, p.y, p.z};
        // Mirroring the identity can produce -0, which compares equal to 0, so an unrotated node
        // still has its rotation omitted.
        if (q != Quat(1, 0, 0, 0))
            n.rotation = {q.x, q.y, q.z, q.w};
        if (node.scale != Vec3(1))
            n.scale = {node.scale.x, node.scale.y, node.scale.z};
        // A node with nothing to say would be written as null, which no reader (ours included) takes.
        if (n.name.empty() && n.translation.empty() && n.rotation.empty() && n.scale.empty())
            n.translation = {0, 0, 0};
        n.children = node.children;
        if (node.mesh)
            n.mesh = WriteMesh(node);
        tinygltf::Value::Object extras;
        // Written only when false, because ReadHints takes a missing value as active.
        if (!node.active)
            extras["active"] = tinygltf::Value(false);
        if (node.collider) {
            const ModelColliderHint& c = *node.collider;
            const char* shape = c.shape == ModelColliderShape::Sphere ? "sphere" : c.shape == ModelColliderShape::Mesh ? "mesh" : "box";
            const Vec3 centre = Mirror(c.center);
            extras["collider"] = tinygltf::Value(tinygltf::Value::Object{
                {"shape", tinygltf::Value(std::string(shape))},
                {"center", Array({centre.x, centre.y, centre.z})},
                {"size", Array({c.size.x, c.size.y, c.size.z})},
                {"radius", tinygltf::Value(static_cast<double>(c.radius))},
                {"trigger", tinygltf::Value(c.trigger)}});
        }
        if (node.particles) {
            const ModelParticleHint& h = *node.particles;
            tinygltf::Value::Object particles{
                {"duration", tinygltf::Value(static_cast<double>(h.duration))},
                {"loop", tinygltf::Value(h.loop)},
                {"lifetime", Array({h.lifetime.x, h.lifetime.y})},
                {"speed", Array({h.speed.x, h.speed.y})},
                {"size", Array({h.size.x, h.size.y})},
                {"color", Array({h.color.r, h.color.g, h.color.b, h.color.a})},
                {"rate", tinygltf::Value(static_cast<double>(h.rate))},
                {"burst", tinygltf::Value(h.burst)},
                {"radius", tinygltf::Value(static_cast<double>(h.radius))},
                {"gravity", tinygltf::Value(static_cast<double>(h.gravity))},
                {"fadeOut", tinygltf::Value(h.fadeOut)},
                {"endSizeScale", tinygltf::Value(static_cast<double>(h.endSizeScale))},
                {"worldSpace", tinygltf::Value(h.worldSpace)},
                {"maxParticles", tinygltf::Value(h.maxParticles)}};
            // WriteMaterial adds the material to the file if no mesh has done so yet; the index it
            // returns is what ReadHints looks up.
            if (h.material)
                particles["material"] = tinygltf::Value(WriteMaterial(h.material));
            extras["particles"] = tinygltf::Value(particles);
        }
        if (!extras.empty())
            n.extras = tinygltf::Value(extras);
        return n;
    }

    const ModelTemplate& source_;
    tinygltf::Model model_;
    // Maps from engine objects to their indices in the file, so that a shared object is written
    // once. The keys are plain pointers and rely on the template keeping the objects alive during
    // the write.
    std::map<const Mesh*, int> meshes_;
    std::map<const Material*, int> materials_;
    std::map<const Texture2D*, int> textures_;
};

} // namespace

// Parses a binary glTF from memory and converts it. On failure it returns null and sets error if
// given; on success error is left untouched, and loader warnings are not passed on.
std::shared_ptr<ModelTemplate> ModelTemplate::FromGlb(const std::vector<std::uint8_t>& bytes, std::string name,
                                                      std::string* error)
{
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    // The loader takes a 32 bit length, so a larger size is refused before the cast could cut it
    // short.
    if (bytes.empty() || bytes.size() > 0xFFFFFFFFu ||
        !loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()))) {
        SetError(error, err.empty() ? "not a glTF binary" : err);
        return nullptr;
    }
    auto result = Convert(model, std::move(name));
    if (!result)
        SetError(error, "the file has no nodes");
    return result;
}

// Same steps as FromGlb for the JSON form. The loader resolves buffers and images that the text
// names by relative path against baseDirectory.
std::shared_ptr<ModelTemplate> ModelTemplate::FromGltfText(std::string_view text, std::string name,
                                                           const std::filesystem::path& baseDirectory, std::string* error)
{
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    if (text.empty() || text.size() > 0xFFFFFFFFu ||
        !loader.LoadASCIIFromString(&model, &err, &warn, text.data(), static_cast<unsigned>(text.size()),
                                    baseDirectory.string())) {
        SetError(error, err.empty() ? "not a glTF document" : err);
        return nullptr;
    }
    auto result = Convert(model, std::move(name));
    if (!result)
        SetError(error, "the file has no nodes");
    return result;
}

// Finds the file, picks the reader by the extension of what was found, and names the template
// after the last part of the requested path: "props/crate" gives "crate". Errors from parsing come
// from the reader it calls.
std::shared_ptr<ModelTemplate> ModelTemplate::Load(const Resources& resources, std::string_view path, std::string* error)
{
    const std::filesystem::path file = resources.Locate(path, {".glb", ".gltf"});
    if (file.empty()) {
        SetError(error, "missing");
        return nullptr;
    }
    const std::string name = std::filesystem::path(std::string(path)).filename().string();
    if (file.extension() == ".glb") {
        auto bytes = resources.LoadBytes(path, ".glb");
        if (!bytes) {
            SetError(error, "unreadable");
            return nullptr;
        }
        return FromGlb(*bytes, name, error);
    }
    auto text = resources.LoadText(path, ".gltf");
    if (!text) {
        SetError(error, "unreadable");
        return nullptr;
    }
    // The folder of the located file is passed along, since a text glTF may keep its buffers and
    // images in files beside it.
    return FromGltfText(*text, name, file.parent_path(), error);
}

// The writer is a temporary, used for a single Write while this template is certainly alive.
std::vector<std::uint8_t> ModelTemplate::ToGlb() const { return GlbWriter(*this).Write(); }

} // namespace vk
