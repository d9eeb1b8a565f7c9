/*
 * Resolves resource paths to model templates and materials, preferring what the engine's resources
 * can load and falling back to builders compiled into the game. Paths are first brought to one
 * spelling, which then serves as lookup key, cache key and warning key. Models are kept in a
 * process-wide cache, while materials are loaded or built anew on each request. The weapon
 * presentation gets its models through a loader that has to be installed before it asks for them.
 */
#include "Models/PrefabLibrary.h"

#include "Camera/CameraRigBuilder.h"
#include "Models/AmmunitionModels.h"
#include "Models/ModelSurfaces.h"
#include "Models/PistolModels.h"
#include "Models/TargetModels.h"
#include "Models/WeaponModelPlacement.h"
#include "Weapons/WeaponModelSource.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

#include <map>
#include <set>

namespace velkaro {
namespace {

// Holds null entries too, for paths that gave no model. As a function-local static it is built on
// first use, so callers don't depend on static initialisation order.
std::map<std::string, std::shared_ptr<vk::ModelTemplate>, std::less<>>& Cache()
{
    static std::map<std::string, std::shared_ptr<vk::ModelTemplate>, std::less<>> cache;
    return cache;
}

// Models and materials share this set, so a path that fails as both is logged once, by whichever
// load came first.
std::set<std::string, std::less<>>& Reported()
{
    static std::set<std::string, std::less<>> reported;
    return reported;
}

// Turns " \Prefabs\MuzzleFlash/" into "Prefabs/MuzzleFlash". Letter case, inner spaces and any
// extension stay, so they must match the tables exactly. A path of only blanks and slashes becomes
// empty, which the callers treat as no path.
std::string Normalized(std::string_view path)
{
    std::string p(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    const auto b = p.find_first_not_of(" \t\r\n/");
    const auto e = p.find_last_not_of(" \t\r\n/");
    return b == std::string::npos ? std::string() : p.substr(b, e - b + 1);
}

// The path itself, or its tail after a resource folder ("Weapons/glock19/" + a built-in path).
template <typename Table> auto FindIn(const Table& table, std::string_view path) -> decltype(table.front().build)
{
    const std::string p = Normalized(path);
    for (const auto& entry : table) {
        // The size test comes first because it keeps the subtraction from wrapping. The slash test
        // makes the tail start at a folder boundary: "Weapons/Prefabs/Watermelon" matches
        // "Prefabs/Watermelon", but "OldPrefabs/Watermelon" does not.
        const std::string_view known = entry.path;
        if (p == known || (p.size() > known.size() && p.compare(p.size() - known.size(), known.size(), known) == 0 &&
                           p[p.size() - known.size() - 1] == '/'))
            return entry.build;
    }
    return nullptr;
}

std::shared_ptr<vk::Material> Glock19MainMaterial()
{
    auto m = std::make_shared<vk::Material>(vk::ShaderKind::Lit, "Glock19_Main");
    m->smoothness = 0.22f;
    m->metallic = 0.05f;
    return m;
}

std::shared_ptr<vk::Material> Glock19AmmoMaterial()
{
    auto m = std::make_shared<vk::Material>(vk::ShaderKind::Lit, "Glock19_Ammo");
    m->smoothness = 0.6f;
    m->metallic = 0.85f;
    return m;
}

} // namespace

const std::vector<PrefabLibrary::BuiltInModel>& PrefabLibrary::BuiltInModels()
{
    // The first match wins in FindIn. Captureless lambdas bind the cartridge kind so that these
    // entries take no arguments, like the plain functions.
    static const std::vector<BuiltInModel> models{
        {"Prefabs/M1911 Handgun_Black_Shooting", &BuildM1911Model},
        {"Prefabs/Glock19 Handgun_Black_Shooting", &BuildGlock19Model},
        {"Prefabs/M1911 Magazine_Black_Full", [] { return BuildMagazineModel(CartridgeKind::Acp45); }},
        {"Prefabs/Glock19 Magazine_Black_Full", [] { return BuildMagazineModel(CartridgeKind::Luger9mm); }},
        {"Prefabs/45ACP Bullet", [] { return BuildLiveRoundModel(CartridgeKind::Acp45); }},
        {"Prefabs/45ACP Bullet_Casing", [] { return BuildCasingModel(CartridgeKind::Acp45); }},
        {"Prefabs/9mm Bullet", [] { return BuildLiveRoundModel(CartridgeKind::Luger9mm); }},
        {"Prefabs/9mm Bullet_Casing", [] { return BuildCasingModel(CartridgeKind::Luger9mm); }},
        {"Prefabs/MuzzleFlash", &BuildMuzzleFlashModel},
        {"Prefabs/Watermelon", &BuildWatermelonModel},
        {"PlinkingTargets/ShootingTargetCollection", &BuildShootingTargetCollection},
    };
    return models;
}

const std::vector<PrefabLibrary::BuiltInMaterial>& PrefabLibrary::BuiltInMaterials()
{
    static const std::vector<BuiltInMaterial> materials{
        {"Materials/Glock19_Main", &Glock19MainMaterial},
        {"Materials/Glock19_Ammo", &Glock19AmmoMaterial},
    };
    return materials;
}

PrefabLibrary::ModelBuilder PrefabLibrary::FindBuiltInModel(std::string_view path) { return FindIn(BuiltInModels(), path); }

PrefabLibrary::MaterialBuilder PrefabLibrary::FindBuiltInMaterial(std::string_view path)
{
    return FindIn(BuiltInMaterials(), path);
}

// Builds and loads nothing: a file that is found here may still fail to parse in LoadModel.
// Without a running engine only the built-in table counts.
bool PrefabLibrary::HasModel(std::string_view path)
{
    const std::string p = Normalized(path);
    if (p.empty())
        return false;
    vk::Engine* engine = vk::Engine::Current();
    return FindBuiltInModel(p) || (engine && !engine->resources().Locate(p, {".glb", ".gltf"}).empty());
}

std::shared_ptr<vk::ModelTemplate> PrefabLibrary::LoadModel(std::string_view path)
{
    const std::string p = Normalized(path);
    if (p.empty())
        return nullptr;
    // A cached null is returned as well, so a failed path is not tried again until ClearCache.
    if (auto it = Cache().find(p); it != Cache().end())
        return it->second;
    // Stays as the logged reason when there is no engine to load from.
    std::string error = "no resources";
    std::shared_ptr<vk::ModelTemplate> model;
    if (vk::Engine* engine = vk::Engine::Current())
        model = vk::ModelTemplate::Load(engine->resources(), p, &error);
    if (!model) {
        const ModelBuilder build = FindBuiltInModel(p);
        if (Reported().insert(p).second)
            vk::Log::Warning("PrefabLibrary", "Model '" + p + "' not loaded (" + error + ")" +
                                                   (build ? "; using the built-in one." : "; there is no built-in one."));
        if (build)
            model = build();
    }
    // Runs before the template is cached, so cache hits return it already dressed and it is not
    // dressed twice.
    if (model)
        ModelSurfaces::Dress(*model);
    Cache()[p] = model;
    return model;
}

// Returns a separate material per call when the built-in is used, so changing one leaves the
// others alone.
std::shared_ptr<vk::Material> PrefabLibrary::LoadMaterial(std::string_view path)
{
    const std::string p = Normalized(path);
    if (p.empty())
        return nullptr;
    std::shared_ptr<vk::Material> material;
    if (vk::Engine* engine = vk::Engine::Current())
        material = vk::Material::Load(engine->resources(), p);
    if (!material) {
        const MaterialBuilder build = FindBuiltInMaterial(p);
        if (Reported().insert(p).second)
            vk::Log::Warning("PrefabLibrary", "Material '" + p + "' not loaded" +
                                                   std::string(build ? "; using the built-in one." : "; there is no built-in one."));
        if (build)
            material = build();
    }
    return material;
}

void PrefabLibrary::InstallForWeaponPresentation()
{
    // The returned function holds its own reference to the template, so it can still instantiate
    // after ClearCache. A path without a model yields an empty result instead.
    WeaponModelSource::SetLoader([](const std::string& path) -> ModelTemplate {
        std::shared_ptr<vk::ModelTemplate> model = LoadModel(path);
        if (!model)
            return {};
        return [model](vk::Scene& scene, vk::Transform* parent) { return model->Instantiate(scene, parent); };
    });
    RuntimeBootstrap::SetGunModelPlacement(&RuntimeBootstrap::PlaceGameplayWeaponModel);
}

// Clearing both lets later calls retry failed paths and log them again; templates still held
// elsewhere live on.
void PrefabLibrary::ClearCache()
{
    Cache().clear();
    Reported().clear();
}

} // namespace velkaro
