#include "engine/render/RenderSystem.h"

#include "engine/platform/Engine.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace vk {

namespace {

struct Frustum {
    std::array<Vec4, 6> planes;

    explicit Frustum(const Mat4& m)
    {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    }
    bool Intersects(const Bounds& b) const
    {
        for (const Vec4& p : planes) {
            const Vec3 n(p);
            const float reach = std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
            if (glm::dot(n, b.center) + p.w + reach < 0)
                return false;
        }
        return true;
    }
};

float DistanceToBounds(Vec3 p, const Bounds& b) { return glm::length(glm::clamp(p, b.min(), b.max()) - p); }

bool OnMask(std::uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer & 1u) != 0; }

const Material& DefaultMaterial()
{
    static const Material fallback(ShaderKind::Lit, "Default");
    return fallback;
}

} // namespace

RenderSystem::~RenderSystem() = default;

void RenderSystem::DrawDepthOfField(const RenderTexture& source, RenderTexture* destination, const DepthOfFieldPass&)
{
    Blit(source, destination);
}

RenderTexture& RenderSystem::GetTemporary(int width, int height, int antiAliasing)
{
    for (Temporary& t : temporaries_)
        if (!t.inUse && t.texture->width() == width && t.texture->height() == height &&
            t.texture->antiAliasing() == std::max(1, antiAliasing)) {
            t.inUse = true;
            return *t.texture;
        }
    temporaries_.push_back({std::make_shared<RenderTexture>(width, height, 24, antiAliasing), true});
    return *temporaries_.back().texture;
}

void RenderSystem::Collect(Scene& scene)
{
    renderers_ = scene.FindObjectsOfType<Renderer>();
    lights_.clear();
    for (Light* l : scene.FindObjectsOfType<Light>())
        if (l->enabled())
            lights_.push_back(l);
}

void RenderSystem::BuildCameraFrame(Scene& scene, Camera& camera, CameraFrame& out)
{
    Collect(scene);
    out.camera = &camera;
    out.target = camera.targetTexture.get();
    out.viewport = camera.pixelRect();
    out.view = camera.worldToCameraMatrix();
    out.projection = camera.projectionMatrix();
    out.position = camera.transform().position();
    out.opaque.clear();
    out.transparent.clear();
    out.lights = lights_;
    out.keepDepth = false;

    const Frustum frustum(out.projection * out.view);
    const Vec3 forward = camera.transform().forward();
    const int maxLights = std::clamp(settings.maxLightsPerObject, 0, 8);
    std::vector<std::pair<float, int>> candidates;
    for (Renderer* r : renderers_) {
        if (!r->enabled())
            continue;
        const int layer = r->gameObject()->layer();
        if (!OnMask(camera.cullingMask, layer))
            continue;
        const Bounds b = r->bounds();
        if (!frustum.Intersects(b))
            continue;
        const Mesh* mesh = r->PrepareMesh(camera);
        if (!mesh || mesh->vertexCount() == 0)
            continue;

        DrawItem base;
        base.renderer = r;
        base.mesh = mesh;
        base.model = r->meshToWorldMatrix();
        base.depth = glm::dot(b.center - out.position, forward);
        base.sortingOrder = r->sortingOrder;
        base.layer = layer;
        candidates.clear();
        for (int i = 0; i < static_cast<int>(lights_.size()); ++i) {
            const Light* l = lights_[static_cast<size_t>(i)];
            if (!OnMask(l->cullingMask, layer) || l->intensity <= 0)
                continue;
            if (l->type == LightType::Directional) {
                candidates.push_back({-1.0f, i});
                continue;
            }
            const float d = DistanceToBounds(l->transform().position(), b);
            if (d <= l->range)
                candidates.push_back({d, i});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& c) { return a.first < c.first; });
        for (const auto& [d, index] : candidates) {
            if (base.lightCount >= maxLights)
                break;
            base.lights[static_cast<size_t>(base.lightCount++)] = static_cast<std::uint8_t>(index);
        }

        const auto& materials = r->sharedMaterials();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            if (mesh->GetTriangles(s).empty())
                continue;
            DrawItem item = base;
            item.submesh = s;
            const Material* m = materials.empty() ? nullptr
                                                  : materials[std::min(static_cast<size_t>(s), materials.size() - 1)].get();
            item.material = m ? m : &DefaultMaterial();
            item.queue = item.material->renderQueue;
            (item.queue > renderqueue::LastOpaque ? out.transparent : out.opaque).push_back(item);
        }
    }
    std::stable_sort(out.opaque.begin(), out.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        return a.depth < b.depth;
    });
    std::stable_sort(out.transparent.begin(), out.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        return a.depth > b.depth;
    });
}

void RenderSystem::Render(Scene& scene)
{
    std::vector<Camera*> cameras;
    for (Camera* c : scene.FindObjectsOfType<Camera>())
        if (c->enabled())
            cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    for (Temporary& t : temporaries_)
        t.inUse = false;
    Engine* engine = Engine::Current();
    const int screenWidth = engine ? engine->input().screenWidth() : 1080;
    const int screenHeight = engine ? engine->input().screenHeight() : 2400;
    BeginDraw(screenWidth, screenHeight);
    frames_.resize(cameras.size());
    std::vector<ImageEffect*> effects;
    for (size_t i = 0; i < cameras.size(); ++i) {
        Camera& camera = *cameras[i];
        CameraFrame& frame = frames_[i];
        BuildCameraFrame(scene, camera, frame);
        effects.clear();
        camera.gameObject()->GetComponents(effects);
        std::erase_if(effects, [](ImageEffect* e) { return !e->enabled(); });
        std::stable_partition(effects.begin(), effects.end(), [](const ImageEffect* e) { return e->UsesCameraDepth(); });
        frame.keepDepth = !effects.empty() && effects.front()->UsesCameraDepth();
        if (effects.empty()) {
            DrawCamera(frame);
            continue;
        }
        const int w = std::max(1, static_cast<int>(frame.viewport.width));
        const int h = std::max(1, static_cast<int>(frame.viewport.height));
        const int samples = camera.allowMSAA && camera.targetTexture ? camera.targetTexture->antiAliasing() : 1;
        RenderTexture* source = &GetTemporary(w, h, samples);
        RenderTexture* finalTarget = frame.target;
        frame.target = source;
        frame.viewport = {0, 0, float(w), float(h)};
        DrawCamera(frame);
        for (size_t e = 0; e < effects.size(); ++e) {
            RenderTexture* destination = e + 1 == effects.size() ? finalTarget : &GetTemporary(w, h);
            effects[e]->OnRenderImage(*source, destination, *this);
            source = destination;
        }
    }
    overlay_.clear();
    std::vector<ScreenOverlay*> overlays;
    for (ScreenOverlay* o : scene.FindObjectsOfType<ScreenOverlay>())
        if (o->enabled())
            overlays.push_back(o);
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const ScreenOverlay* a, const ScreenOverlay* b) { return a->sortingOrder < b->sortingOrder; });
    for (ScreenOverlay* o : overlays)
        o->CollectOverlayDraws(screenWidth, screenHeight, overlay_);
    std::erase_if(overlay_, [](const OverlayDraw& d) { return !d.mesh || !d.material || d.mesh->vertexCount() == 0; });
    if (!overlay_.empty())
        DrawOverlay(overlay_, screenWidth, screenHeight);
    EndDraw();
    ++framesRendered_;
}

} // namespace vk
