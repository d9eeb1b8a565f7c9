#pragma once
// Model templates and materials by resource path, with the game's own builders as the fallback for
// every model and material the weapons and the course name, so the game always has a gun, a magazine,
// rounds, casings, a flash and a steel course even when a file is missing or broken.
//
// Loaded templates are cached for the process (templates are immutable). A fallback logs one line per
// path: "[PrefabLibrary] Model 'Prefabs/MuzzleFlash' not loaded (missing); using the built-in one."
#include "engine/render/Material.h"
#include "engine/render/ModelTemplate.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

class PrefabLibrary {
public:
    using ModelBuilder = std::shared_ptr<vk::ModelTemplate> (*)();
    using MaterialBuilder = std::shared_ptr<vk::Material> (*)();
    struct BuiltInModel {
        const char* path;
        ModelBuilder build;
    };
    struct BuiltInMaterial {
        const char* path;
        MaterialBuilder build;
    };

    // Every model path with a built-in builder (the paths the weapon definitions and the course use).
    static const std::vector<BuiltInModel>& BuiltInModels();
    static const std::vector<BuiltInMaterial>& BuiltInMaterials();
    // The builder for a path, also under a weapon's resource folder ("Weapons/m1911/Prefabs/...");
    // none for an unknown path.
    static ModelBuilder FindBuiltInModel(std::string_view path);
    static MaterialBuilder FindBuiltInMaterial(std::string_view path);

    // The template at the path: the file, else the built-in model, else none (logged once per path).
    static std::shared_ptr<vk::ModelTemplate> LoadModel(std::string_view path);
    // The material asset at the path: the file, else the built-in material, else none (logged).
    static std::shared_ptr<vk::Material> LoadMaterial(std::string_view path);
    // Whether the path would give a model (a file or a built-in one) without loading it.
    static bool HasModel(std::string_view path);

    // Makes these models the weapon presentation's model source and the full gameplay placement the
    // camera rig's (called once at start-up).
    static void InstallForWeaponPresentation();

    // Forgets the cache (tests that swap the resource root).
    static void ClearCache();
};

} // namespace velkaro
