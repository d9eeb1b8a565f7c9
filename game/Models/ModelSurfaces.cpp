#include "Models/ModelSurfaces.h"

#include "Models/SurfaceTextures.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

#include <map>
#include <string>

namespace velkaro {
namespace {

struct Look {
    std::string_view normalMap;
    std::string_view baseColour; // empty: the part's colours alone
    float normalScale = 1;
};

// Which map a part takes: by the model, the part's name and its finish.
const Look* LookFor(const std::string& model, const std::string& part, const std::string& finish)
{
    static constexpr Look M1911Slide{SurfaceTextures::M1911SlideNormal, {}};
    static constexpr Look GlockSlide{SurfaceTextures::Glock19SlideNormal, {}};
    static constexpr Look Walnut{SurfaceTextures::CheckeringNormal, SurfaceTextures::Walnut};
    static constexpr Look StippledGrip{SurfaceTextures::StippleNormal, {}};
    // The frame's moulded texture is finer and shallower than the grip's stipple.
    static constexpr Look PolymerFrame{SurfaceTextures::StippleNormal, {}, 0.3f};
    static constexpr Look Brass{SurfaceTextures::BrassNormal, {}};
    const bool m1911 = model.find("M1911") != std::string::npos, glock = model.find("Glock19") != std::string::npos;
    if (finish == "Velkaro_Brass")
        return &Brass;
    if (part == "Slide")
        return m1911 ? &M1911Slide : glock ? &GlockSlide : nullptr;
    if (part == "Grip" && finish == "Velkaro_Wood")
        return &Walnut;
    if (glock && finish == "Velkaro_Polymer")
        return part == "Grip" ? &StippledGrip : part == "Frame" ? &PolymerFrame : nullptr;
    return nullptr;
}

// One textured copy of each finish per look, shared by every model and instance.
std::shared_ptr<vk::Material> Dressed(const std::shared_ptr<vk::Material>& finish, const Look& look)
{
    // By the finish's name: a finish read from a model file and the built-in one are the same.
    static std::map<std::pair<std::string, const Look*>, std::shared_ptr<vk::Material>> made;
    auto& slot = made[{finish->name(), &look}];
    if (slot)
        return slot;
    const SurfaceTextures::Recipe* recipe = SurfaceTextures::Find(look.normalMap);
    auto normal = SurfaceTextures::Get(look.normalMap);
    if (!recipe || !normal)
        return finish;
    auto m = std::make_shared<vk::Material>(*finish);
    m->normalTexture = normal;
    m->normalScale = look.normalScale;
    if (!look.baseColour.empty())
        m->mainTexture = SurfaceTextures::Get(look.baseColour);
    // Metres of the part's frame to the picture: its patch fills 0..1.
    m->mainTextureScale = {1 / recipe->sizeMeters.x, 1 / recipe->sizeMeters.y};
    m->mainTextureOffset = -recipe->originMeters * m->mainTextureScale;
    slot = m;
    return slot;
}

} // namespace

bool ModelSurfaces::ProjectAcrossTheBore(vk::Mesh& mesh)
{
    const auto& uv = mesh.uv();
    if (uv.size() == mesh.vertices().size() && !uv.empty())
        for (const vk::Vec2& t : uv)
            if (t != uv.front())
                return false;
    std::vector<vk::Vec2> projected;
    projected.reserve(mesh.vertices().size());
    for (const vk::Vec3& p : mesh.vertices())
        projected.emplace_back(p.z, p.y);
    mesh.SetUVs(std::move(projected));
    return true;
}

void ModelSurfaces::Dress(vk::ModelTemplate& model)
{
    const std::string& modelName = model.root >= 0 && model.name.empty() ? model.node(model.root).name : model.name;
    for (vk::ModelNode& node : model.nodes) {
        if (!node.mesh)
            continue;
        bool projected = false;
        for (auto& material : node.materials) {
            if (!material || material->shader() != vk::ShaderKind::Lit || material->normalTexture)
                continue;
            const Look* look = LookFor(modelName, node.name, material->name());
            if (!look)
                continue;
            if (!projected) {
                ProjectAcrossTheBore(*node.mesh);
                projected = true;
            }
            material = Dressed(material, *look);
        }
    }
}

} // namespace velkaro
