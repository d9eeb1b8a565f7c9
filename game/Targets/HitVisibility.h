#pragma once
// Decides, once per frame after all other updates, whether a hit mark and its number label are drawn.
// Labels (and marks flagged markerOnlyWhenMagnified, such as the group line) show only while the
// target magnifier's camera is set and enabled; a shown label turns to face that camera. Sits on the
// mark it governs; the magnifier sets the shared camera.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace vk {
class Camera;
class Renderer;
class SceneObject;
} // namespace vk

namespace velkaro {

class HitVisibility : public vk::Component {
public:
    vk::Ref<vk::Renderer> markerRenderer;
    vk::Ref<vk::SceneObject> labelObject;
    std::vector<vk::Ref<vk::Renderer>> extraRenderers;
    bool markerOnlyWhenMagnified = false;
    float revealDistance = 2;

    // A reveal > 0 replaces revealDistance.
    void Configure(vk::Renderer* marker, vk::SceneObject* label, float reveal,
                   std::vector<vk::Renderer*> extras = {}, bool onlyWhenMagnified = false);

    static void SetMagnifierCamera(vk::Camera* camera);
    static vk::Camera* MagnifierCamera();
    static bool IsMagnified();

    void LateUpdate() override;
};

} // namespace velkaro
