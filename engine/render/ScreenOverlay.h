#pragma once
// A component that draws straight onto the screen after every camera (user interfaces). Each frame the
// render system asks every enabled, active overlay, lowest sortingOrder first (then creation order),
// for its draws; the back end draws them in that order over the finished 3-D picture, without depth,
// blended per material. Positions are screen pixels with the origin at the bottom left (z is ignored).
// The meshes and materials an overlay hands out must stay alive until its next CollectOverlayDraws.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace vk {

class Material;
class Mesh;

struct OverlayDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    bool clip = false; // when set, only pixels inside clipRect are touched
    Rect clipRect;
};

class ScreenOverlay : public Component {
public:
    int sortingOrder = 0;

    virtual void CollectOverlayDraws(int screenWidth, int screenHeight, std::vector<OverlayDraw>& out) = 0;
    bool WantsUpdate() const override { return false; }
};

} // namespace vk
