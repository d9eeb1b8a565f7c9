#pragma once
// Where the gun presentation gets its model templates (gun, muzzle flash, casing, live round) by
// resource path. A template is anything that can put a fresh copy of a model under a parent; the
// asset loader installs itself with SetLoader at start-up. A path the loader cannot serve (or any
// path before a loader exists) falls back to the built-in stand-in models of StandInModels.h, with
// one log line per path, so a round always has a gun, a flash and casings.
//
// Main thread only; the loader and the stand-ins live for the process.
#include <functional>
#include <string>

namespace vk {
class Scene;
class SceneObject;
class Transform;
} // namespace vk

namespace velkaro {

// Makes one copy of a model under `parent` (none: the top of the scene) and returns its root.
using ModelTemplate = std::function<vk::SceneObject*(vk::Scene&, vk::Transform* parent)>;

class WeaponModelSource {
public:
    using Loader = std::function<ModelTemplate(const std::string& resourcePath)>;

    // Replaces the loader (an empty one removes it).
    static void SetLoader(Loader loader);
    // The loader's template for the path, else the stand-in the path names, else empty.
    static ModelTemplate Load(const std::string& resourcePath);
    // The built-in stand-in a resource path names ("...Handgun...", "...Glock...", "...MuzzleFlash",
    // "...Casing", "...Bullet"/"...Round"), else empty.
    static ModelTemplate ResolveStandIn(const std::string& resourcePath);
};

} // namespace velkaro
