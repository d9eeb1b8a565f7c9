// Drawing one 720 x 1280 frame of a range-like room through the GLES back end offscreen (Mesa's
// software renderer on a machine without a GPU): a 50 m lane of boxes with baffles, a prep table, a
// textured target with its backer and posts, marks and labels, a gun-sized cluster of parts on its own
// layer with two fill lights, two room lights. Reports frames per second; the "focusblur" cases add
// the eye's depth of field on the camera (focus on the front sight) as the presets run it: over the
// whole picture at Extra High, over the band through the sight picture at High ("focusblur-high").
//   LP_NUM_THREADS=2 taskset -c 0,1 build/release/bench/velkaro_bench --benchmark_filter=Render
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gles/GlesRenderSystem.h"
#include "engine/render/gles/GlesWindow.h"
#include "engine/runtime/Engine.h"

#include "UI/DepthFocusBlurEffect.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace vk;

SceneObject* Box(Scene& scene, const char* name, Vec3 centre, Vec3 size, Color colour, int layer = 0)
{
    SceneObject* o = Primitives::Create(scene, PrimitiveType::Box, name);
    o->transform().SetPosition(centre);
    o->transform().SetLocalScale(size);
    o->GetComponent<MeshRenderer>()->material()->color = colour;
    o->SetLayer(layer);
    return o;
}

// Fills an empty scene with everything the camera sees, and the camera itself. The camera is made
// and aimed before the gun and its lights, which hang from its transform.
void BuildRoom(Scene& scene)
{
    const Color wall{0.55f, 0.57f, 0.6f, 1};
    // The lane runs from z = 0 to 50.292, hence the centre at half of that. The side walls sit at
    // 6.958, which is half the floor's width (6.858) plus half their own thickness (0.1), so their
    // inner faces meet the floor's edges.
    Box(scene, "RangeFloor", {0, -0.05f, 25.146f}, {13.716f, 0.1f, 50.292f}, {0.4f, 0.4f, 0.38f, 1});
    Box(scene, "LeftWall", {-6.958f, 1.5f, 25.146f}, {0.2f, 3, 50.292f}, wall);
    Box(scene, "RightWall", {6.958f, 1.5f, 25.146f}, {0.2f, 3, 50.292f}, wall);
    Box(scene, "BackWall", {0, 1.5f, 50.392f}, {14.116f, 3, 0.2f}, {0.3f, 0.32f, 0.36f, 1});
    Box(scene, "RearWall", {0, 1.5f, -0.1f}, {14.116f, 3, 0.2f}, wall);
    Box(scene, "Ceiling", {0, 3.06f, 25.146f}, {14.116f, 0.12f, 50.292f}, {0.8f, 0.8f, 0.78f, 1});
    Box(scene, "FiringLineStripe", {0, 0.008f, 0.8f}, {13.566f, 0.016f, 0.08f}, {0.95f, 0.82f, 0.22f, 1});
    Box(scene, "TargetCarrierRail", {0, 2.82f, 25.146f}, {0.08f, 0.08f, 50.292f}, {0.32f, 0.34f, 0.38f, 1});
    // Gives six baffles, at z = 6, 14, 22, 30, 38 and 46.
    for (float z = 6; z <= 47.292f; z += 8)
        Box(scene, "CeilingBaffle", {0, 2.64f, z}, {10.9728f, 0.06f, 0.36f}, {0.18f, 0.2f, 0.24f, 1});
    Box(scene, "BulletTrapSlope", {0, 1.05f, 49.15f}, {14.116f, 0.72f, 2.12f}, {0.2f, 0.2f, 0.22f, 1})
        ->transform()
        .SetEulerAngles({-34, 0, 0});
    Box(scene, "RangePrepTableTop", {0, 0.805f, 2.45f}, {1.82f, 0.07f, 0.78f}, {0.43f, 0.37f, 0.3f, 1});
    // Four legs, one for each pair of signs. They are 0.77 high and centred at 0.385, so they
    // reach from the floor to the underside of the table top (0.805 - 0.035).
    for (int i : {-1, 1})
        for (int j : {-1, 1})
            Box(scene, "RangePrepTableLeg", {i * 0.84f, 0.385f, 2.45f + j * 0.32f}, {0.1f, 0.77f, 0.1f}, {0.24f, 0.26f, 0.29f, 1});

    // The target at 25 yards: a textured quad, its backer and two posts, a few holes and labels.
    auto face = std::make_shared<Texture2D>(512, 512, true);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            // Distance from the middle of the 512-pixel face, where 1 is about the edge; the
            // corners reach roughly 1.41.
            const float r = std::hypot(x - 255.5f, y - 255.5f) / 256;
            // Black inside 0.3, then a thin ring at each further multiple of 0.15 (0.45, 0.6 and
            // so on). A ring is 0.01 wide, about 2.5 pixels.
            face->SetPixel(x, y, r < 0.3f || std::fmod(r, 0.15f) < 0.01f ? Color{0.05f, 0.05f, 0.05f, 1} : Color{0.96f, 0.96f, 0.94f, 1});
        }
    face->Apply();
    auto faceMaterial = std::make_shared<Material>(ShaderKind::Unlit, "Target");
    faceMaterial->mainTexture = face;
    // The camera stands at z = 1, so the 22.86 m (25 yards) are counted from there.
    const float zt = 22.86f + 1;
    SceneObject* target = Primitives::Create(scene, PrimitiveType::Quad, "RangeTarget");
    target->transform().SetPosition({0, 1.3716f, zt});
    target->transform().SetLocalScale({0.5334f, 0.6096f, 1});
    target->GetComponent<MeshRenderer>()->SetSharedMaterial(faceMaterial);
    SceneObject* backer = Primitives::Create(scene, PrimitiveType::Quad, "TargetBacker");
    // The layers of the target are kept at slightly different depths so they do not fight in the
    // depth buffer: the backer 10 mm behind the face, the holes 1 mm in front of it and the labels
    // 2 mm in front of the holes.
    backer->transform().SetPosition({0, 1.3716f, zt + 0.01f});
    backer->transform().SetLocalScale({0.82f, 0.82f, 1});
    backer->GetComponent<MeshRenderer>()->material()->color = {0.7f, 0.6f, 0.45f, 1};
    for (int side : {-1, 1})
        Box(scene, "TargetPost", {side * 0.44f, 0.9f, zt + 0.044f}, {0.06f, 1.8f, 0.06f}, {0.45f, 0.35f, 0.25f, 1});
    // One material serves all ten holes.
    auto hole = std::make_shared<Material>(ShaderKind::Sprite, "Hole");
    hole->color = {0.02f, 0.02f, 0.02f, 1};
    for (int i = 0; i < 10; ++i) {
        SceneObject* h = Primitives::Create(scene, PrimitiveType::Quad, "BulletHole");
        // The holes step 0.02 to the right each time, while i % 3 cycles their height through 0,
        // 0.015 and 0.03, so they form a slanting cluster and not a line.
        h->transform().SetPosition({-0.1f + 0.02f * i, 1.3f + 0.015f * (i % 3), zt - 0.001f});
        h->transform().SetLocalScale(Vec3(0.011f));
        h->GetComponent<MeshRenderer>()->SetSharedMaterial(hole);
        SceneObject* label = scene.CreateObject("HitLabel");
        label->transform().SetPosition(h->transform().position() + Vec3(0.02f, 0.02f, -0.002f));
        label->transform().SetLocalScale(Vec3(0.01f));
        auto* text = label->AddComponent<TextMesh>();
        text->SetText(std::to_string(i + 1));
        text->SetFontSize(26);
        text->SetColor({1, 0, 0, 1});
    }

    // Room lights light everything but the gun's layer.
    for (auto [euler, intensity] : {std::pair{Vec3(36, 0, 0), 0.56f}, std::pair{Vec3(62, 180, 0), 0.12f}}) {
        SceneObject* o = scene.CreateObject("RoomLight");
        o->transform().SetEulerAngles(euler);
        Light* l = o->AddComponent<Light>();
        l->intensity = intensity;
        // All layers except 8. The gun's own lights use exactly the opposite mask, so no object is
        // lit by both sets.
        l->cullingMask = ~(1u << 8);
    }

    SceneObject* camObject = scene.CreateObject("Main Camera");
    camObject->transform().SetPosition({0, 1.6f, 1});
    camObject->transform().LookAt({0, 1.3716f, zt});
    auto* camera = camObject->AddComponent<Camera>();
    // Camera::main has to find this camera later, when the muzzle flash or the focus blur is
    // attached to it.
    camera->taggedMain = true;
    camera->fieldOfView = 58;
    // The gun's nearest part begins about 0.3 in front of the camera, so the near plane has to lie
    // well inside that.
    camera->nearClipPlane = 0.02f;

    // A pistol-sized cluster on layer 8 in front of the camera with its two fill lights.
    Transform* mountParent = &camObject->transform();
    // As a child of the camera the gun is placed in the camera's own axes, so the camera's tilt
    // towards the target does not shift it in the picture.
    SceneObject* gun = scene.CreateObject("GunMount", mountParent);
    gun->transform().SetLocalPosition({0, -0.06f, 0.35f});
    const Color steel{0.15f, 0.15f, 0.16f, 1};
    for (auto [pos, size] : {std::pair{Vec3(0, 0.02f, 0.05f), Vec3(0.03f, 0.035f, 0.2f)},
                             std::pair{Vec3(0, -0.035f, -0.02f), Vec3(0.028f, 0.08f, 0.04f)},
                             std::pair{Vec3(0, 0.043f, 0.14f), Vec3(0.004f, 0.01f, 0.006f)},
                             std::pair{Vec3(0, 0.043f, -0.04f), Vec3(0.02f, 0.01f, 0.006f)}}) {
        SceneObject* part = Primitives::Create(scene, PrimitiveType::Box, "GunPart", &gun->transform());
        part->transform().SetLocalPosition(pos);
        part->transform().SetLocalScale(size);
        part->GetComponent<MeshRenderer>()->material()->color = steel;
        // The layer is set on each part because the parts carry the meshes; the mount draws
        // nothing itself.
        part->SetLayer(8);
    }
    for (auto [pos, aim, intensity, range] :
         {std::tuple{Vec3(0.08f, 0.03f, 0.18f), Vec3(0.02f, -0.07f, 0.38f), 0.62f, 1.35f},
          std::tuple{Vec3(-0.12f, 0.01f, 0.22f), Vec3(0, -0.08f, 0.42f), 0.34f, 1.2f}}) {
        SceneObject* o = scene.CreateObject("GunFillLight", mountParent);
        o->transform().SetLocalPosition(pos);
        // The aim points are written in the camera's space, while LookAt takes a world position,
        // so they are converted first. The light must already be in place, since its direction is
        // worked out from where it stands.
        o->transform().LookAt(mountParent->TransformPoint(aim));
        Light* l = o->AddComponent<Light>();
        l->type = LightType::Spot;
        l->spotAngle = 115;
        l->intensity = intensity;
        l->range = range;
        l->color = {1, 0.98f, 0.95f, 1};
        l->cullingMask = 1u << 8;
    }
}

// None adds no depth of field at all. The other two attach the same effect and differ only in the
// region it blurs.
enum class FocusBlur { None, WholePicture, SightBand };

// The frame of a shot: the muzzle flash's light in front of the gun, on the gun's layer as in the game.
void AddMuzzleFlashLight(Scene& scene)
{
    // Needs the camera that BuildRoom makes, so it can only run after it. The light is level with
    // the gun's long upper part (-0.06 + 0.02) and about 0.11 beyond that part's front end, which
    // lies at 0.5.
    SceneObject* o = scene.CreateObject("Flash_Light", &Camera::main(scene)->transform());
    o->transform().SetLocalPosition({0, -0.04f, 0.61f});
    Light* l = o->AddComponent<Light>();
    l->type = LightType::Point;
    l->color = {1, 0.74f, 0.45f, 1};
    l->intensity = 2.5f;
    l->range = 5;
    l->cullingMask = 1u << 8;
}

// Sets up a context, engine and scene of its own, draws warm-up frames, then times one frame per
// iteration. The window is declared before the engine, so the context is still there when the
// engine and its renderer are destroyed, on the early returns as well.
void RunRangeFrames(benchmark::State& state, int samples, FocusBlur focusBlur, bool muzzleFlash = false)
{
    GlesWindowOptions o = GlesWindowOptions::ContextOnly();
    std::string error;
    auto window = GlesWindow::Create(o, &error);
    if (!window) {
        state.SkipWithError(("no GLES context: " + error).c_str());
        return;
    }
    const auto data = std::filesystem::temp_directory_path() / "velkaro-render-bench";
    auto engine = std::make_unique<Engine>(EngineOptions{data, {}, true});
    auto renderer = GlesRenderSystem::Create(&error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer->RenderScreenOffscreen(720, 1280, samples);
    // Kept for WaitForGpu, because ownership passes to the engine two lines further on.
    GlesRenderSystem* gles = renderer.get();
    engine->input().SetScreen(720, 1280);
    engine->SetRenderer(std::move(renderer));
    BuildRoom(engine->scene());
    if (muzzleFlash)
        AddMuzzleFlashLight(engine->scene());
    if (focusBlur != FocusBlur::None) {
        // The front-sight focus of the vision focus: 0.84 m, strength 0.144 (f/10.6, 37.2 mm).
        using velkaro::DepthFocusBlurEffect;
        using velkaro::GraphicsQualityMode;
        auto* dof = Camera::main(engine->scene())->gameObject()->AddComponent<DepthOfField>();
        // Aperture, focal length and kernel size are all derived from this one strength, so they
        // stay consistent with each other.
        const float strength = DepthFocusBlurEffect::GetFocusStrength(2.8f, 0.42f, 0);
        dof->focusDistance = 0.84f;
        dof->aperture = DepthFocusBlurEffect::GetAperture(strength);
        dof->focalLength = DepthFocusBlurEffect::GetFocalLength(strength);
        dof->kernelSize = DepthFocusBlurEffect::GetKernelSize(strength);
        dof->region = DepthFocusBlurEffect::GetBlurRegion(focusBlur == FocusBlur::SightBand ? GraphicsQualityMode::High
                                                                                           : GraphicsQualityMode::ExtraHigh);
        dof->regionFeather = DepthFocusBlurEffect::SightBandFeather;
    }
    // A few frames run untimed so that work done on first use stays out of the measurement. The
    // wait then empties the GPU's queue, which the first timed frame would otherwise pay for.
    engine->RunFrames(3);
    gles->WaitForGpu();
    for (auto _ : state) {
        engine->Frame(1.0f / 60);
        // GL calls may return before the drawing is done. Waiting inside the loop makes each
        // iteration cover the finished frame and not just its submission.
        gles->WaitForGpu();
    }
    // A rate counter is divided by the elapsed time, so 100 iterations in 2 s show as 50. The
    // benchmarks below ask for real time, which makes that wall-clock time and includes waiting
    // for rasteriser threads.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(window->Describe());
    // The engine goes before its data directory is deleted, so nothing it still does on shutdown
    // finds the directory gone.
    engine.reset();
    std::filesystem::remove_all(data);
}
// The benchmark's argument is the number of samples per pixel.
void RenderRangeFrame(benchmark::State& state) { RunRangeFrames(state, static_cast<int>(state.range(0)), FocusBlur::None); }
void RenderRangeFrameWithFocusBlur(benchmark::State& state)
{
    RunRangeFrames(state, static_cast<int>(state.range(0)), FocusBlur::WholePicture);
}
// Blurs only the band that the High preset uses, and is reported as "focusblur-high".
void RenderRangeFrameWithCentralFocusBlur(benchmark::State& state)
{
    RunRangeFrames(state, static_cast<int>(state.range(0)), FocusBlur::SightBand);
}
void RenderRangeFrameWithMuzzleFlash(benchmark::State& state)
{
    RunRangeFrames(state, static_cast<int>(state.range(0)), FocusBlur::None, true);
}
// Google Benchmark appends the argument to the name, so the sample count follows "msaa/" in the
// report. The flash is measured at one sample only.
BENCHMARK(RenderRangeFrameWithMuzzleFlash)
    ->Arg(1)
    ->Name("RenderRangeFrame720x1280/muzzleflash/msaa")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Registers two runs, with one sample and with four, so the cost of multisampling can be read from
// their difference.
BENCHMARK(RenderRangeFrame)->Arg(1)->Arg(4)->Name("RenderRangeFrame720x1280/msaa")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RenderRangeFrameWithFocusBlur)
    ->Arg(1)
    ->Arg(4)
    ->Name("RenderRangeFrame720x1280/focusblur/msaa")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Takes the same two sample counts as the whole-picture case above, so the two blur regions can be
// compared directly.
BENCHMARK(RenderRangeFrameWithCentralFocusBlur)
    ->Arg(1)
    ->Arg(4)
    ->Name("RenderRangeFrame720x1280/focusblur-high/msaa")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
