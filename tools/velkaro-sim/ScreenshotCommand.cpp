// Screenshot mode: start the application headless, step frames, then draw the current frame through
// the GLES back end offscreen (no window pixels, no display needed) and write it as a PNG.
//   velkaro-sim --screenshot FILE [--size WxH] [--frames N] [--data-dir DIR]
// While the game has nothing to draw (no enabled camera), a small lit test room is built instead so the
// drawing path can still be seen and checked.
#include "OffscreenDrawing.h"
#include "Scenery.h"
#include "SimCommand.h"
#include "SimSession.h"

#include "Session/RuntimeBootstrap.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

// Hangs everything under one root object, with the camera included, so a frame drawn afterwards
// has something to look through. Sizes and places are tied to the lane from z 0 to 20, so a change
// to the lane has to be carried into the numbers below.
void BuildTestScene(vk::Scene& scene)
{
    vk::SceneObject* root = scene.CreateObject("ScreenshotTestRoom");
    vk::Transform* r = &root->transform();
    LaneShell(scene, r, 0, 20, {0.42f, 0.42f, 0.4f, 1});
    // Half of 0.12 below 3.06 is 3, so the underside rests on top of the 3 m walls.
    SceneryBox(scene, r, "Ceiling", {0, 3.06f, 10}, {6.4f, 0.12f, 20}, {0.8f, 0.8f, 0.78f, 1});
    SceneryBox(scene, r, "Table", {0, 0.8f, 2.4f}, {1.8f, 0.07f, 0.78f}, {0.43f, 0.37f, 0.3f, 1});
    SceneryBox(scene, r, "RedCrate", {-1.6f, 0.4f, 6}, {0.8f, 0.8f, 0.8f}, {0.8f, 0.15f, 0.1f, 1});
    SceneryBox(scene, r, "BlueCrate", {1.7f, 0.3f, 8}, {0.6f, 0.6f, 0.6f}, {0.15f, 0.3f, 0.8f, 1});
    // Its top stands 1.6 cm above the floor, so the two surfaces do not fight for the same depth.
    SceneryBox(scene, r, "Stripe", {0, 0.008f, 1.6f}, {5.8f, 0.016f, 0.08f}, {0.95f, 0.82f, 0.22f, 1});
    // The room's surfaces a little glossier than the default.
    std::vector<vk::MeshRenderer*> surfaces;
    // Collected before the target is made, so the gloss reaches the lane and its boxes but leaves
    // the target's material alone.
    root->GetComponentsInChildren<vk::MeshRenderer>(surfaces);
    for (vk::MeshRenderer* surface : surfaces)
        surface->material()->smoothness = 0.15f;

    vk::SceneObject* target = vk::Primitives::Create(scene, vk::PrimitiveType::Quad, "RangeTarget", r);
    target->transform().SetPosition({0, 1.4f, 12});
    target->transform().SetLocalScale({0.8f, 0.8f, 1});
    // Unlit, so the face shows the texture's own colours whatever the lights do.
    auto face = std::make_shared<vk::Material>(vk::ShaderKind::Unlit, "TargetFace");
    face->mainTexture = BullseyeTexture(0.02f, vk::FilterMode::Trilinear);
    target->GetComponent<vk::MeshRenderer>()->SetSharedMaterial(face);

    vk::SceneObject* label = scene.CreateObject("Label", r);
    // Slightly nearer the camera than the target and above its top edge, which is at 1.4 + 0.4 =
    // 1.8.
    label->transform().SetPosition({0, 2.0f, 11.9f});
    auto* text = label->AddComponent<vk::TextMesh>();
    text->SetText("VELKARO");
    text->SetFontSize(30);
    text->SetCharacterSize(0.1f);
    text->SetAnchor(vk::TextAnchor::MiddleCenter);
    text->SetColor({1, 0.9f, 0.2f, 1});

    vk::SceneObject* lineObject = scene.CreateObject("Line", r);
    auto* line = lineObject->AddComponent<vk::LineRenderer>();
    // Ends 0.1 m short of the target's plane, so the tip is not hidden in the face. It widens from
    // 1 to 2 cm and fades to an alpha of 0.2 on the way, which puts varying width and blending
    // into the picture.
    line->SetPositions({{0.4f, 1.0f, 1.5f}, {0.05f, 1.4f, 11.9f}});
    line->startWidth = 0.01f;
    line->endWidth = 0.02f;
    line->startColor = {0.2f, 0.6f, 1, 1};
    line->endColor = {0.2f, 0.6f, 1, 0.2f};

    SceneryLight(scene, r, "KeyLight", {36, 0, 0}, 0.56f);
    // Turned half a circle from the key light and much weaker, so sides facing away from the key
    // are not left black.
    SceneryLight(scene, r, "FillLight", {62, 180, 0}, 0.12f)->color = {0.88f, 0.91f, 0.98f, 1};
    vk::SceneObject* spot = scene.CreateObject("SpotLight", r);
    spot->transform().SetPosition({0, 2.9f, 6});
    // Aimed at a point short of the target. The target's centre is about 6.2 m from the lamp and
    // 12 degrees off its axis, well inside the range and the cone.
    spot->transform().LookAt({0, 0.5f, 11});
    auto* spotLight = spot->AddComponent<vk::Light>();
    spotLight->type = vk::LightType::Spot;
    spotLight->range = 12;
    spotLight->spotAngle = 60;
    spotLight->intensity = 1.2f;
    spotLight->color = {1, 0.98f, 0.94f, 1};

    SceneryCamera(scene, r, {0, 1.6f, 1}, {0, 1.4f, 12}, 58);
}

struct ScreenshotOptions {
    std::string file, dataDir;
    int width = 720, height = 1280, frames = 3;
};

void DeclareScreenshot(SimOptions& o, ScreenshotOptions& v)
{
    o.Required("--screenshot", "FILE", "PNG to write", v.file, "a file name");
    o.Size(v.width, v.height);
    o.Int("--frames", "N", "frames to step first", v.frames);
    // At least one frame is needed after the test room is built, or the saved picture could not
    // show it. An empty string accepts the value.
    o.Check([&v] { return v.frames < 1 ? "--frames must be at least 1" : ""; });
    o.DataDir(v.dataDir);
}

// The drawing is opened before the application is initialised, and the camera search waits until
// one frame has run. Swapping these steps could make the test room appear beside a game that was
// about to create its own camera.
int RunScreenshot(const ScreenshotOptions& options)
{
    const std::string& file = options.file;
    SimSession session(options.dataDir);
    vk::Engine& engine = session.engine();
    const auto drawing = OffscreenDrawing::Open(engine, options.width, options.height);
    if (!drawing)
        return 1;
    RuntimeBootstrap::Initialize();
    engine.RunFrames(1, SimSession::FrameDelta);
    // Asked before the test room is built, since that adds a camera of its own; the answer also
    // goes into the JSON.
    const bool testScene = engine.scene().FindObjectsOfType<vk::Camera>().empty();
    if (testScene)
        BuildTestScene(engine.scene());
    // These come on top of the frame above: the default of 3 steps 4 in all.
    engine.RunFrames(options.frames, SimSession::FrameDelta);

    const auto picture = drawing->Save(file);
    if (!picture)
        return 1;
    nlohmann::ordered_json out;
    out["screenshot"] = file;
    // The size is taken from the saved picture and not from the options, so the report matches the
    // file.
    out["width"] = picture->width;
    out["height"] = picture->height;
    out["backend"] = drawing->backendName();
    out["driver"] = drawing->driver();
    out["testScene"] = testScene;
    std::cout << out.dump() << std::endl;
    return 0;
}

SimCommandRegistration registration({"--screenshot"}, "step frames, then draw the current frame as a PNG", &DeclareScreenshot,
                                    &RunScreenshot);

} // namespace
} // namespace velkaro::sim
