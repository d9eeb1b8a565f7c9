#pragma once
// The textures and materials of hit marks (bullet holes, backer holes, steel splashes, the group line,
// the red legacy marker), generated on first use and shared by every target and surface for the rest
// of the process. Also the unit quad mark objects are built from: a quad mesh without a collider, so
// later shots never strike a mark, and the red number that labels a mark.
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace vk {
class SceneObject;
class TextMesh;
class Transform;
class Scene;
} // namespace vk

namespace velkaro {

class HitMarkMaterials {
public:
    static constexpr int TextureSize = 64;

    // Black noisy disc of radius 0.32 S with a soft edge (holes through boards and walls).
    static std::shared_ptr<vk::Texture2D> GenerateBulletHoleTexture(int size = TextureSize);
    // A hole through paper: the dark disc of the bullet hole inside a light rim of torn fibres out to about
    // 0.45 S, so that it reads on the black rings as well as on white paper.
    static std::shared_ptr<vk::Texture2D> GeneratePaperHoleTexture(int size = TextureSize);
    // Grey splash: ring, core and a noisy rim.
    static std::shared_ptr<vk::Texture2D> GenerateSteelImpactTexture(int size = TextureSize);
    // White disc of radius 0.25 S with a soft edge.
    static std::shared_ptr<vk::Texture2D> GenerateRedMarkerTexture(int size = TextureSize);

    static const std::shared_ptr<vk::Texture2D>& BulletHoleTexture();
    // Paper holes (the paper-hole texture): drawn on top of everything (queue 3998, no depth test).
    static const std::shared_ptr<vk::Material>& BulletHoleMaterial();
    // Holes punched through the backing board behind the paper (queue 3001, brown tint).
    static const std::shared_ptr<vk::Material>& BackerHoleMaterial();
    // Marks of HitSurface backers and walls: the hole texture untinted (queue 3001).
    static const std::shared_ptr<vk::Material>& SurfaceHoleMaterial();
    static const std::shared_ptr<vk::Material>& SteelImpactMaterial();
    static const std::shared_ptr<vk::Material>& RedMarkerMaterial();
    static const std::shared_ptr<vk::Material>& GroupLineMaterial();
    // The thin red line from a hole to its number when the number had to move away from it.
    static const std::shared_ptr<vk::Material>& LeaderLineMaterial();

    // A unit quad mark ("BulletHole", "HitMarker", ...) under `parent`, drawn with `material`.
    static vk::SceneObject* CreateMarkQuad(vk::Scene& scene, std::string name, vk::Transform* parent,
                                           std::shared_ptr<vk::Material> material, int sortingOrder);
    // Local scale that gives the mark `size` world units along each of its own axes, whatever the
    // (often far from uniform) scale of the surface it sits on: a room box 50 m deep would otherwise
    // stretch a hole into a streak. Call after the mark's rotation is set.
    static void SetWorldSize(vk::Transform& mark, float size);
    // The hole number n on `label` (placed and turned already): red, centred, 0.01 world units a
    // unit, without shadows, drawn in `renderQueue`.
    static vk::TextMesh* AddHitNumber(vk::SceneObject& label, int n, int renderQueue);
};

} // namespace velkaro
