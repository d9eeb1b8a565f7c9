#pragma once
// Building blocks of the models the game makes in code (guns, magazines, ammunition, steel targets):
// a template under construction with named parts and locators, and the shared finishes. The builders
// in PistolModels, AmmunitionModels and TargetModels use it; the tool velkaro-models writes their
// results to assets/ and PrefabLibrary uses them as fallbacks when a file is missing.
//
// Colours live in the vertex colours and materials carry the finish (smoothness, metallic) with a
// white colour, so a material swapped in later (the Glock 19's two override materials) keeps each
// part's colour.
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshBuilderShapes.h"
#include "engine/render/ModelTemplate.h"

#include <memory>
#include <string>

namespace velkaro {

enum class ModelFinish { BluedSteel, Polymer, PolishedSteel, Brass, Copper, Wood, PaintedSteel, Rubber, Fruit, ParkerisedSteel };

class ModelKit {
public:
    explicit ModelKit(std::string rootName);

    // A drawn part from the builder's content (which is consumed), under `parent` (-1: the root).
    int AddPart(const std::string& name, vk::MeshBuilder& content, ModelFinish finish, int parent = -1,
                vk::Vec3 localPosition = {0, 0, 0}, vk::Quat localRotation = {1, 0, 0, 0});
    // A part sharing an existing part's mesh and material (repeated cartridges, plates).
    int AddInstance(const std::string& name, int meshSource, int parent, vk::Vec3 localPosition,
                    vk::Quat localRotation = {1, 0, 0, 0});
    // An empty node: a locator, a socket or a group.
    int AddEmpty(const std::string& name, int parent = -1, vk::Vec3 localPosition = {0, 0, 0},
                 vk::Quat localRotation = {1, 0, 0, 0});
    void SetBoxCollider(int node, vk::Vec3 center, vk::Vec3 size);
    void SetSphereCollider(int node, vk::Vec3 center, float radius);

    vk::ModelTemplate& model() { return *model_; }
    std::shared_ptr<vk::ModelTemplate> Finish() { return std::move(model_); }

    // One shared material per finish (name "Velkaro_<finish>").
    static std::shared_ptr<vk::Material> MaterialFor(ModelFinish finish);

private:
    std::shared_ptr<vk::ModelTemplate> model_;
};

// Placement shorthands the builders share: a translation, and one turned about an axis.
namespace placement {
inline constexpr float Pi = 3.14159265358979f;
inline vk::Mat4 At(vk::Vec3 p) { return glm::translate(vk::Mat4(1.0f), p); }
inline vk::Mat4 AtTurned(vk::Vec3 p, float degrees, vk::Vec3 axis) { return glm::rotate(At(p), degrees * Pi / 180.0f, axis); }
} // namespace placement

// Colours used across the models (sRGB). On metal finishes the colour is the metal's reflectance
// (what it mirrors), on the others the diffuse colour: blued steel mirrors little and bluish, bright
// steel and brass much.
namespace palette {
inline constexpr vk::Color Blued{0.2f, 0.215f, 0.245f, 1};
inline constexpr vk::Color BluedDark{0.12f, 0.128f, 0.145f, 1};
inline constexpr vk::Color SteelBright{0.78f, 0.78f, 0.80f, 1};
inline constexpr vk::Color Polymer{0.085f, 0.085f, 0.08f, 1};
inline constexpr vk::Color PolymerDark{0.05f, 0.05f, 0.048f, 1};
inline constexpr vk::Color Nitride{0.30f, 0.305f, 0.31f, 1};
inline constexpr vk::Color Brass{0.94f, 0.76f, 0.42f, 1};
inline constexpr vk::Color Copper{0.92f, 0.6f, 0.45f, 1};
inline constexpr vk::Color Primer{0.72f, 0.72f, 0.7f, 1};
inline constexpr vk::Color Walnut{0.36f, 0.19f, 0.09f, 1};
inline constexpr vk::Color WalnutDark{0.22f, 0.11f, 0.05f, 1};
inline constexpr vk::Color SightWhite{0.95f, 0.95f, 0.92f, 1};
inline constexpr vk::Color SightDark{0.02f, 0.02f, 0.02f, 1};
inline constexpr vk::Color SteelPlate{0.86f, 0.87f, 0.88f, 1};
inline constexpr vk::Color StandGrey{0.2f, 0.21f, 0.23f, 1};
inline constexpr vk::Color HostageRed{0.78f, 0.16f, 0.12f, 1};
inline constexpr vk::Color TargetOrange{0.95f, 0.52f, 0.12f, 1};
} // namespace palette

} // namespace velkaro
