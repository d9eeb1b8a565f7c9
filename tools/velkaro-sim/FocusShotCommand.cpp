// Focus-shot mode: the eye's three focus planes drawn through the GLES back end offscreen. A sight
// line like the shooter's (a rear sight notch 0.6 m and a front sight post with a white dot 0.82 m
// from the eye, as the focus uses without a gun model, just under a bullseye 18 m away in a room,
// seen with a narrow field of view) is drawn once per plane with the
// vision focus and its depth-of-field blur, and written as "focus_back.png", "focus_front.png" and
// "focus_target.png" in DIR. The JSON names each file and, for the front sight and the target, a
// sharpness figure (mean difference between neighbouring pixels around the sight's dot and over the
// target's upper rings), so the
// blur of the plane out of focus can be checked without looking.
//   velkaro-sim --focus-shot DIR [--size WxH] [--quality low|medium|high|extra-high]
#include "OffscreenDrawing.h"
#include "Scenery.h"
#include "SimCommand.h"
#include "SimSession.h"

#include "Session/RuntimeBootstrapState.h"
#include "UI/VisionFocusController.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

struct FocusScene {
    vk::Camera* camera = nullptr;
    vk::SceneObject* frontSightDot = nullptr;
    vk::SceneObject* target = nullptr;
};

// The eye at 1.6 m looking downrange; the sights hang on the camera so they stay on the line of sight.
FocusScene BuildFocusScene(vk::Scene& scene)
{
    FocusScene out;
    vk::SceneObject* root = scene.CreateObject("FocusShotRoom");
    vk::Transform* r = &root->transform();
    LaneShell(scene, r, -1, 21, {0.42f, 0.42f, 0.4f, 1});
    SceneryBox(scene, r, "Ceiling", {0, 3.06f, 10}, {6.4f, 0.12f, 22}, {0.8f, 0.8f, 0.78f, 1});
    for (float z = 4; z < 21; z += 4)
        SceneryBox(scene, r, "FloorStripe", {0, 0.008f, z}, {5.8f, 0.016f, 0.08f}, {0.95f, 0.82f, 0.22f, 1});

    out.target = vk::Primitives::Create(scene, vk::PrimitiveType::Quad, "RangeTarget", r);
    out.target->transform().SetPosition({0, 1.6f, 19});
    out.target->transform().SetLocalScale({0.9f, 0.9f, 1});
    auto face = std::make_shared<vk::Material>(vk::ShaderKind::Unlit, "TargetFace");
    face->mainTexture = BullseyeTexture(0.03f, vk::FilterMode::Bilinear);
    out.target->GetComponent<vk::MeshRenderer>()->SetSharedMaterial(face);

    SceneryLight(scene, r, "KeyLight", {36, 0, 0}, 0.6f);
    SceneryLight(scene, r, "FillLight", {62, 180, 0}, 0.2f);

    out.camera = SceneryCamera(scene, r, {0, 1.6f, 1}, {0, 1.6f, 19}, 30);

    // Slide, rear sight blades either side of the notch and the front sight post, their tops on one
    // line just under the bull, each with white dots.
    const vk::Color steel{0.12f, 0.12f, 0.13f, 1}, dot{0.95f, 0.95f, 0.92f, 1};
    vk::Transform* e = &out.camera->transform();
    SceneryBox(scene, e, "Slide", {0, -0.034f, 0.71f}, {0.03f, 0.02f, 0.24f}, {0.22f, 0.22f, 0.24f, 1});
    const float rearTop = -0.012f * 0.6f / 0.82f;
    for (float side : {-1.0f, 1.0f}) {
        SceneryBox(scene, e, "RearSightBlade", {side * 0.0095f, rearTop - 0.01f, 0.6f}, {0.011f, 0.02f, 0.006f}, steel);
        SceneryBox(scene, e, "RearSightDot", {side * 0.0095f, rearTop - 0.006f, 0.5965f}, {0.003f, 0.003f, 0.001f}, dot);
    }
    SceneryBox(scene, e, "FrontSight", {0, -0.012f - 0.008f, 0.82f}, {0.006f, 0.016f, 0.005f}, steel);
    out.frontSightDot = SceneryBox(scene, e, "FrontSightDot", {0, -0.016f, 0.8172f}, {0.003f, 0.003f, 0.001f}, dot);
    return out;
}

// Mean absolute difference between horizontal neighbours over the square around a screen point.
double Sharpness(const vk::Image& image, vk::Vec3 screen, int halfSide)
{
    const int cx = static_cast<int>(screen.x), cy = static_cast<int>(screen.y);
    double sum = 0;
    int count = 0;
    for (int y = std::max(0, cy - halfSide); y < std::min(image.height, cy + halfSide); ++y)
        for (int x = std::max(1, cx - halfSide); x < std::min(image.width, cx + halfSide); ++x) {
            const size_t a = (static_cast<size_t>(y) * image.width + x) * 4, b = a - 4;
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(image.rgba[a + c]) - int(image.rgba[b + c]));
            ++count;
        }
    return count ? sum / count : 0;
}

bool ParseQuality(const std::string& text, GraphicsQualityMode& out)
{
    const std::pair<const char*, GraphicsQualityMode> names[] = {{"low", GraphicsQualityMode::Low},
                                                                 {"medium", GraphicsQualityMode::Medium},
                                                                 {"high", GraphicsQualityMode::High},
                                                                 {"extra-high", GraphicsQualityMode::ExtraHigh}};
    for (const auto& [name, mode] : names)
        if (text == name) {
            out = mode;
            return true;
        }
    return false;
}

struct FocusShotOptions {
    std::string folder;
    int width = 720, height = 1280;
    GraphicsQualityMode quality = GraphicsQualityMode::High;
};

void DeclareFocusShot(SimOptions& o, FocusShotOptions& v)
{
    o.Required("--focus-shot", "DIR", "folder for the pictures", v.folder, "a directory");
    o.Size(v.width, v.height, 64);
    o.Value("--quality", "PRESET", "low, medium, high or extra-high", [&v](const std::string& s) {
        return ParseQuality(s, v.quality) ? std::string() : "--quality needs low, medium, high or extra-high, got '" + s + "'";
    });
}

int RunFocusShot(const FocusShotOptions& options)
{
    const std::filesystem::path directory = options.folder;
    const int width = options.width, height = options.height;
    if (!CreateOutputFolder(directory))
        return 1;

    SimSession session("");
    vk::Engine& engine = session.engine();
    // Single-sampled: the sharpness figures measure the edges as the back end draws them.
    const auto drawing = OffscreenDrawing::Open(engine, width, height, 1);
    if (!drawing)
        return 1;
    RuntimeBootstrap::state.preferences.graphicsQualityMode = options.quality;

    const FocusScene scene = BuildFocusScene(engine.scene());
    auto* focus = engine.scene().CreateObject("VisionFocus")->AddComponent<VisionFocusController>();
    focus->Configure(scene.camera, nullptr, nullptr, scene.target, nullptr, nullptr, nullptr, nullptr, true);
    focus->useTargetDistanceForFarFocus = true;

    nlohmann::ordered_json out;
    out["backend"] = drawing->backendName();
    out["driver"] = drawing->driver();
    out["depthOfField"] = drawing->renderer().SupportsDepthOfField();
    const int half = std::max(6, height / 64); // the target's measuring square, half its side
    const std::pair<FocusPlane, const char*> planes[] = {
        {FocusPlane::Back, "back"}, {FocusPlane::Front, "front"}, {FocusPlane::Target, "target"}};
    for (const auto& [plane, name] : planes) {
        focus->SetFocusPlane(plane);
        engine.RunFrames(2, SimSession::FrameDelta);
        const std::string file = (directory / (std::string("focus_") + name + ".png")).string();
        const auto picture = drawing->Save(file);
        if (!picture)
            return 1;
        nlohmann::ordered_json shot;
        shot["file"] = file;
        shot["focusDistance"] = focus->GetFocusSettings().distance;
        const vk::Vec3 sight = scene.camera->WorldToScreenPoint(scene.frontSightDot->transform().position());
        shot["frontSightSharpness"] = Sharpness(*picture, sight, std::max(4, height / 200));
        // The upper rings: above the sights.
        const vk::Vec3 target = scene.camera->WorldToScreenPoint(scene.target->transform().position() + vk::Vec3(0, 0.25f, 0));
        shot["targetSharpness"] = Sharpness(*picture, target, half * 2);
        out[name] = shot;
    }
    std::cout << out.dump() << std::endl;
    return 0;
}

SimCommandRegistration registration({"--focus-shot"}, "the eye's three focus planes, drawn into DIR", &DeclareFocusShot,
                                    &RunFocusShot);

} // namespace
} // namespace velkaro::sim
