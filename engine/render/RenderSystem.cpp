/*
 * Turns a scene into sorted draw lists and feeds them to the back end. Render orders the enabled
 * cameras, and for each one BuildCameraFrame culls renderers, picks lights and fills a
 * CameraFrame, which DrawCamera draws either into the camera's own target or into a temporary that
 * image effects then pass along. A camera without effects can skip its draw when the hash of its
 * frame equals the one kept from before. The member vectors are scratch space shared by these
 * steps and are overwritten camera by camera. Overlays follow after all cameras, and warm-up
 * requests are dropped last.
 */
#include "engine/render/RenderSystem.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace vk {

namespace {

// Six planes stored as normal plus offset, with the inside where dot(n, p) + w >= 0. They are not
// normalised, which is enough because Intersects looks only at the sign.
struct Frustum {
    std::array<Vec4, 6> planes;

    explicit Frustum(const Mat4& m)
    {
        // glm indexes by column first, so a row is gathered from the four columns. A point is
        // inside when -w <= x <= w in clip space, which gives the planes r3 + r0 and r3 - r0; y
        // and z follow the same way, with depth running from -w to w.
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    }
    bool Intersects(const Bounds& b) const
    {
        for (const Vec4& p : planes) {
            const Vec3 n(p);
            // The farthest the box extends along the normal. With n = (1, 0, 0), w = 0, centre x =
            // -3 and half-size 2, the sum is -3 + 2 = -1, so the box is wholly outside; at centre
            // x = -2 it touches the plane and is kept.
            const float reach = std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
            if (glm::dot(n, b.center) + p.w + reach < 0)
                return false;
        }
        return true;
    }
};

// Zero when the point lies inside the box, since the clamp then returns the point itself.
float DistanceToBounds(Vec3 p, const Bounds& b) { return glm::length(glm::clamp(p, b.min(), b.max()) - p); }

// The range test comes first because shifting a 32-bit mask by a negative amount or by 32 and more
// is undefined.
bool OnMask(std::uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer & 1u) != 0; }

// Stable insertion sort, for the short lists of a frame (cameras, overlays, a renderer's lights):
// std::stable_sort would take a buffer from the heap on every call.
template <typename T, typename Less> void SortSmallStable(std::vector<T>& items, Less less)
{
    // Items move only past strictly greater ones, so equal keys keep their order. The cost grows
    // with the square of the length.
    for (size_t i = 1; i < items.size(); ++i)
        for (size_t j = i; j > 0 && less(items[j], items[j - 1]); --j)
            std::swap(items[j], items[j - 1]);
}

const Material& DefaultMaterial()
{
    // Built at the first call and kept until the program ends, so draw items can hold its address.
    static const Material fallback(ShaderKind::Lit, "Default");
    return fallback;
}

// FNV-1a over the bytes of what a picture is made of.
class Signature {
public:
    template <typename T>
    void Add(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i)
            hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    // Zero is reserved by PictureSignature and KeepsPicture for "must be drawn", so a hash that
    // happens to be zero becomes 1.
    std::uint64_t value() const { return hash_ == 0 ? 1 : hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

} // namespace

RenderSystem::~RenderSystem() = default;

std::uint64_t RenderSystem::PictureSignature(const CameraFrame& frame) const
{
    // The frame must have a target, which KeepsPicture checks before calling. Draw items are
    // hashed in list order, so a change of drawing order alone also changes the result.
    Signature s;
    const Camera& camera = *frame.camera;
    s.Add(frame.target);
    s.Add(frame.target->version());
    s.Add(frame.viewport);
    s.Add(frame.view);
    s.Add(frame.projection);
    s.Add(camera.clearFlags);
    s.Add(camera.backgroundColor);
    s.Add(settings.ambientLight);
    s.Add(settings.skyColor);
    for (const Light* l : frame.lights) {
        const Transform& t = l->transform();
        s.Add(t.position());
        s.Add(t.forward());
        s.Add(l->type);
        s.Add(l->color);
        s.Add(l->intensity);
        s.Add(l->range);
        s.Add(l->spotAngle);
    }
    // A texture's pixels are its version's, except a render texture's, which change with every drawing.
    bool live = false;
    // Hashes the address and the version, so both a swapped texture and one edited in place are
    // noticed. One render texture anywhere in the lists makes the whole signature 0.
    auto texture = [&](const std::shared_ptr<Texture>& t) {
        s.Add(t.get());
        if (t) {
            s.Add(t->version());
            live = live || dynamic_cast<const RenderTexture*>(t.get()) != nullptr;
        }
    };
    for (const std::vector<DrawItem>* list : {&frame.opaque, &frame.transparent})
        for (const DrawItem& item : *list) {
            s.Add(item.mesh);
            s.Add(item.mesh->version());
            s.Add(item.submesh);
            s.Add(item.model);
            // These are indices into frame.lights, whose contents are hashed above. Unused slots
            // stay zero from DrawItem's initialiser, so hashing the full array gives steady
            // results.
            s.Add(item.lights);
            s.Add(item.lightCount);
            const Material& m = *item.material;
            s.Add(&m);
            s.Add(m.shader());
            s.Add(m.color);
            texture(m.mainTexture);
            s.Add(m.mainTextureScale);
            s.Add(m.mainTextureOffset);
            texture(m.normalTexture);
            s.Add(m.normalScale);
            s.Add(m.emissionColor);
            s.Add(m.smoothness);
            s.Add(m.metallic);
            s.Add(m.perPixelLights);
            s.Add(m.renderQueue);
            s.Add(m.zTest);
            s.Add(m.zWrite);
            s.Add(m.cullMode);
        }
    return live ? 0 : s.value();
}

bool RenderSystem::KeepsPicture(const CameraFrame& frame)
{
    const Camera* camera = frame.camera;
    // The target check must precede PictureSignature, which dereferences it. Pending warm-ups
    // force a draw, as they would otherwise be dropped at the end of the frame without having run.
    const std::uint64_t signature =
        camera->redrawOnlyWhenChanged && frame.target && frame.warmUp.empty() ? PictureSignature(frame) : 0;
    if (signature == 0) {
        // Forget the old signature, because the coming draw replaces the picture it described.
        keptPictures_.erase(camera);
        return false;
    }
    const auto kept = keptPictures_.find(camera);
    if (kept != keptPictures_.end() && kept->second == signature)
        return true;
    // The signature is stored before the drawing happens, so a caller that gets false has to draw
    // the frame. With keeping switched off the outdated entry is removed instead, which makes the
    // camera draw again later.
    if (keepDrawnPictures_)
        keptPictures_[camera] = signature;
    else if (kept != keptPictures_.end())
        keptPictures_.erase(kept);
    return false;
}

void RenderSystem::DrawDepthOfField(const RenderTexture& source, RenderTexture* destination, const DepthOfFieldPass&)
{
    Blit(source, destination);
}

void RenderSystem::DrawEdgeSmoothing(const RenderTexture& source, RenderTexture* destination) { Blit(source, destination); }

RenderTexture& RenderSystem::GetTemporary(int width, int height, int antiAliasing)
{
    // A free texture is reused only when size and sample count match exactly. The returned
    // reference survives growth of the vector because each texture sits behind its own shared_ptr;
    // it stays reserved until the next Render clears the flags.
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
    // Disabled lights are removed here, while disabled renderers are skipped later in
    // BuildCameraFrame.
    scene.FindObjectsOfType(renderers_);
    scene.FindObjectsOfType(lights_);
    std::erase_if(lights_, [](const Light* l) { return !l->enabled(); });
}

void RenderSystem::BuildCameraFrame(Scene& scene, Camera& camera, CameraFrame& out)
{
    // Refills renderers_ and lights_. The lights are copied into the frame below in the same
    // order, so the indices stored in draw items fit both lists.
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
    out.warmUp.clear();
    out.drawn = true;

    // Projection times view takes world space to clip space, so the planes come out in world
    // space, where renderer bounds are given.
    const Frustum frustum(out.projection * out.view);
    const Vec3 forward = camera.transform().forward();
    // DrawItem::lights has eight slots, so a larger setting must not get through.
    const int maxLights = std::clamp(settings.maxLightsPerObject, 0, 8);
    std::vector<std::pair<float, int>>& candidates = lightCandidates_;
    int sequence = 0;
    for (Renderer* r : renderers_) {
        if (!r->enabled())
            continue;
        const int layer = r->gameObject()->layer();
        if (!OnMask(camera.cullingMask, layer))
            continue;
        const Bounds b = r->bounds();
        if (!frustum.Intersects(b))
            continue;
        // Asked only after the culling tests, so renderers out of view do not rebuild their
        // meshes.
        const Mesh* mesh = r->PrepareMesh(camera);
        if (!mesh || mesh->vertexCount() == 0)
            continue;

        DrawItem base;
        base.renderer = r;
        base.mesh = mesh;
        base.model = r->meshToWorldMatrix();
        // Measured along the view direction, not as straight distance: a centre 4 ahead and 3 to
        // the side has depth 4, not 5. Centres behind the camera give negative values.
        base.depth = glm::dot(b.center - out.position, forward);
        if (std::isnan(base.depth)) // a broken placement sorts as the farthest rather than breaking the sort
            base.depth = std::numeric_limits<float>::infinity();
        base.sortingOrder = r->sortingOrder;
        base.layer = layer;
        candidates.clear();
        for (int i = 0; i < static_cast<int>(lights_.size()); ++i) {
            const Light* l = lights_[static_cast<size_t>(i)];
            if (!OnMask(l->cullingMask, layer) || l->intensity <= 0)
                continue;
            if (l->type == LightType::Directional) {
                // Real distances are never below zero, so -1 sorts directional lights ahead of all
                // others.
                candidates.push_back({-1.0f, i});
                continue;
            }
            // Taken to the nearest point of the box, so a large object is lit as soon as the
            // light's range touches its edge.
            const float d = DistanceToBounds(l->transform().position(), b);
            if (d <= l->range)
                candidates.push_back({d, i});
        }
        // Lights at equal distance stay in list order. With room for two, a directional light and
        // others at distances 3 and 1 yield the directional one and the one at 1.
        SortSmallStable(candidates, [](const auto& a, const auto& c) { return a.first < c.first; });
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
            // Submeshes beyond the material list reuse its last entry: with two materials, submesh
            // 2 takes materials[1]. An empty list or a null entry falls back to the default
            // material.
            const Material* m = materials.empty() ? nullptr
                                                  : materials[std::min(static_cast<size_t>(s), materials.size() - 1)].get();
            item.material = m ? m : &DefaultMaterial();
            item.queue = item.material->renderQueue;
            item.sequence = sequence++;
            (item.queue > renderqueue::LastOpaque ? out.transparent : out.opaque).push_back(item);
        }
    }
    // The sequence decides between equal keys, which makes std::sort as stable as std::stable_sort
    // without the buffer the latter allocates.
    std::sort(out.opaque.begin(), out.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        // Nearer surfaces first, so the depth test can reject hidden pixels behind them.
        if (a.depth != b.depth)
            return a.depth < b.depth;
        return a.sequence < b.sequence;
    });
    std::sort(out.transparent.begin(), out.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        // Farther surfaces first, because blending needs what lies behind to be drawn already.
        if (a.depth != b.depth)
            return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
}

void RenderSystem::WarmUp(std::shared_ptr<const Material> material, int layer)
{
    // A null material is ignored. The request shares ownership, so the material lives at least
    // until Render has drawn the frame.
    if (material)
        warmUps_.push_back({std::move(material), layer});
}

void RenderSystem::AddWarmUps(const Camera& camera, CameraFrame& frame)
{
    if (warmUps_.empty())
        return;
    // Created at the first request and shared by all later ones.
    if (!warmUpMesh_) {
        warmUpMesh_ = std::make_shared<Mesh>();
        warmUpMesh_->SetVertices({{0, 0, 1}, {0.01f, 0, 1}, {0, 0.01f, 1}});
        warmUpMesh_->SetTriangles({0, 1, 2}, 0);
    }
    const int maxLights = std::clamp(settings.maxLightsPerObject, 0, 8);
    for (const WarmUpRequest& request : warmUps_) {
        if (!OnMask(camera.cullingMask, request.layer))
            continue;
        // The renderer stays null and the model matrix identity, so code reading the warmUp list
        // must not expect a renderer.
        DrawItem item;
        item.mesh = warmUpMesh_.get();
        item.material = request.material.get();
        item.queue = request.material->renderQueue;
        item.layer = request.layer;
        // Every light that could reach the layer: a lit material is readied for the lights it may meet.
        for (int i = 0; i < static_cast<int>(frame.lights.size()) && item.lightCount < maxLights; ++i) {
            const Light* l = frame.lights[static_cast<size_t>(i)];
            if (OnMask(l->cullingMask, request.layer) && l->intensity > 0)
                item.lights[static_cast<size_t>(item.lightCount++)] = static_cast<std::uint8_t>(i);
        }
        frame.warmUp.push_back(item);
    }
}

void RenderSystem::CollectEffects(const Camera& camera, std::vector<ImageEffect*>& out)
{
    out.clear();
    cameraEffects_.clear();
    camera.gameObject()->GetComponents(cameraEffects_);
    // Two passes keep component order within each group. Depth readers lead because only the first
    // effect receives the texture the camera itself drew into.
    for (ImageEffect* e : cameraEffects_)
        if (e->enabled() && e->UsesCameraDepth())
            out.push_back(e);
    for (ImageEffect* e : cameraEffects_)
        if (e->enabled() && !e->UsesCameraDepth())
            out.push_back(e);
}

bool RenderSystem::ScreenNeedsClear(const std::vector<Camera*>& cameras, int screenWidth, int screenHeight)
{
    const auto first = std::find_if(cameras.begin(), cameras.end(), [](const Camera* c) { return !c->targetTexture; });
    // No camera draws to the screen, so nothing would cover last frame's pixels.
    if (first == cameras.end())
        return true;
    const Camera& camera = **first;
    const Rect r = camera.pixelRect();
    // A viewport that leaves any border uncovered needs the clear.
    if (r.x > 0 || r.y > 0 || r.x + r.width < float(screenWidth) || r.y + r.height < float(screenHeight))
        return true;
    // Borrows effects_ as scratch; Render fills it again for each camera.
    CollectEffects(camera, effects_);
    if (effects_.empty())
        return camera.clearFlags != CameraClearFlags::Skybox && camera.clearFlags != CameraClearFlags::SolidColor;
    // The effects write every pixel but leave the screen's depth alone, which a later camera that clears
    // nothing would test against.
    return std::any_of(first + 1, cameras.end(), [](const Camera* c) {
        return !c->targetTexture && c->clearFlags == CameraClearFlags::Nothing;
    });
}

void RenderSystem::Render(Scene& scene)
{
    std::vector<Camera*>& cameras = cameras_;
    scene.FindObjectsOfType(cameras);
    std::erase_if(cameras, [](const Camera* c) { return !c->enabled(); });
    SortSmallStable(cameras, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    for (Temporary& t : temporaries_)
        t.inUse = false;
    const Input* input = scene.FindSystem<Input>();
    const int screenWidth = input ? input->screenWidth() : 1080;
    const int screenHeight = input ? input->screenHeight() : 2400;
    BeginDraw(screenWidth, screenHeight, ScreenNeedsClear(cameras, screenWidth, screenHeight));
    // Sized before the loop so that references to its elements stay valid, and surviving frames
    // keep their vectors' storage.
    frames_.resize(cameras.size());
    std::vector<ImageEffect*>& effects = effects_;
    for (size_t i = 0; i < cameras.size(); ++i) {
        Camera& camera = *cameras[i];
        CameraFrame& frame = frames_[i];
        BuildCameraFrame(scene, camera, frame);
        AddWarmUps(camera, frame);
        CollectEffects(camera, effects);
        // Has to be set before DrawCamera. Looking at the first effect is enough, since
        // CollectEffects puts depth readers in front.
        frame.keepDepth = !effects.empty() && effects.front()->UsesCameraDepth();
        if (effects.empty()) {
            frame.drawn = !KeepsPicture(frame);
            if (frame.drawn)
                DrawCamera(frame);
            continue;
        }
        // The target will now hold the effects' output, so a signature from before must not match
        // once the effects are gone.
        keptPictures_.erase(&camera);
        const int w = std::max(1, static_cast<int>(frame.viewport.width));
        const int h = std::max(1, static_cast<int>(frame.viewport.height));
        const int samples = camera.allowMSAA && camera.targetTexture ? camera.targetTexture->antiAliasing() : 1;
        RenderTexture* source = &GetTemporary(w, h, samples);
        RenderTexture* finalTarget = frame.target;
        frame.target = source;
        // The temporary is only as large as the viewport, so drawing starts at its corner.
        frame.viewport = {0, 0, float(w), float(h)};
        DrawCamera(frame);
        for (size_t e = 0; e < effects.size(); ++e) {
            // With two effects, the first reads the camera's temporary and writes a second one,
            // and the second reads that and writes the final target. The source is still marked in
            // use, so it cannot come back as its own destination.
            RenderTexture* destination = e + 1 == effects.size() ? finalTarget : &GetTemporary(w, h);
            effects[e]->OnRenderImage(*source, destination, *this);
            source = destination;
        }
    }
    overlay_.clear();
    std::vector<ScreenOverlay*>& overlays = overlays_;
    scene.FindObjectsOfType(overlays);
    std::erase_if(overlays, [](const ScreenOverlay* o) { return !o->enabled(); });
    SortSmallStable(overlays, [](const ScreenOverlay* a, const ScreenOverlay* b) { return a->sortingOrder < b->sortingOrder; });
    for (ScreenOverlay* o : overlays)
        o->CollectOverlayDraws(screenWidth, screenHeight, overlay_);
    // The null tests run before vertexCount is called, and the remaining draws keep their order.
    std::erase_if(overlay_, [](const OverlayDraw& d) { return !d.mesh || !d.material || d.mesh->vertexCount() == 0; });
    if (!overlay_.empty())
        DrawOverlay(overlay_, screenWidth, screenHeight);
    EndDraw();
    // Cleared only after drawing, because the warm-up items point at materials these requests own.
    warmUps_.clear();
    ++framesRendered_;
}

} // namespace vk
