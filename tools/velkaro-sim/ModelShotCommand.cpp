// Model close-up mode: load one model template by resource path (the file, else the game's built-in
// model), frame it in a neutral studio and write the picture as a PNG through the offscreen GLES path.
//   velkaro-sim --model PATH --image FILE [--view right|left|quarter|rear|front|top] [--size WxH]
//               [--cocked] [--slide-back]
// --cocked turns a hammer back by the presentation's 60 degrees; --slide-back draws the slide locked
// open. Prints JSON with the model's node count and its render bounds (metres).
#include "OffscreenDrawing.h"
#include "Scenery.h"
#include "SimCommand.h"
#include "SimSession.h"

#include "Models/PrefabLibrary.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <cmath>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

// Returns false and leaves the output untouched when there is no renderer below the root.
bool RenderBounds(vk::SceneObject& root, vk::Bounds& out)
{
    std::vector<vk::Renderer*> renderers;
    root.GetComponentsInChildren<vk::Renderer>(renderers, true);
    bool any = false;
    for (vk::Renderer* r : renderers) {
        const vk::Bounds b = r->bounds();
        // The first box replaces the output instead of growing it; otherwise whatever the caller's
        // box held at the start would be counted as part of the model.
        if (any)
            out.Encapsulate(b);
        else
            out = b;
        any = true;
    }
    return any;
}

// Where the camera looks from, by --view.
const std::map<std::string, vk::Vec3>& Views()
{
    // Each vector points from the model towards the camera. They aren't of unit length, so they
    // must be normalised before being scaled by a distance.
    static const std::map<std::string, vk::Vec3> views{{"right", {1, 0.08f, 0.02f}},   {"left", {-1, 0.08f, 0.02f}},
                                                        {"quarter", {0.8f, 0.45f, 0.6f}}, {"rear", {0.05f, 0.12f, -1}},
                                                        {"front", {0.25f, 0.15f, 1}},     {"top", {0.02f, 1, -0.05f}}};
    return views;
}

struct ModelShotOptions {
    std::string path, file, viewName = "right", dataDir;
    int width = 1200, height = 800;
    bool cocked = false, slideBack = false;
};

void DeclareModelShot(SimOptions& o, ModelShotOptions& v)
{
    o.Text("--model", "PATH", "model resource path", v.path);
    o.Text("--image", "FILE", "PNG to write", v.file);
    // Neither option is declared as required, so this check is what demands both. An empty string
    // means the check passed.
    o.Check([&v] {
        return v.path.empty() || v.file.empty() ? "--model needs a resource path and --image a file name" : "";
    });
    o.Text("--view", "SIDE", "right, left, quarter, rear, front or top (right)", v.viewName);
    // RunModelShot uses the result of its lookup without testing it, and relies on this check to
    // have turned unknown names away.
    o.Check([&v] {
        return Views().count(v.viewName) ? std::string()
                                          : "--view must be right, left, quarter, rear, front or top, got '" + v.viewName + "'";
    });
    o.Size(v.width, v.height);
    o.DataDir(v.dataDir);
    o.Flag("--cocked", "hammer back", v.cocked);
    o.Flag("--slide-back", "slide locked open", v.slideBack);
}

int RunModelShot(const ModelShotOptions& options)
{
    const auto view = Views().find(options.viewName);
    SimSession session(options.dataDir);
    vk::Engine& engine = session.engine();
    const auto drawing = OffscreenDrawing::Open(engine, options.width, options.height);
    if (!drawing)
        return 1;
    vk::Scene& scene = engine.scene();

    auto model = PrefabLibrary::LoadModel(options.path);
    vk::SceneObject* root = model ? model->Instantiate(scene) : nullptr;
    if (!root) {
        std::cerr << "velkaro-sim: no model at " << options.path << "\n";
        return 1;
    }
    // Multiplying on the right turns the hammer about its own x axis, on top of its rest rotation.
    // A model without a "Hammer" child is drawn as it is.
    if (options.cocked)
        if (vk::Transform* hammer = root->transform().Find("Hammer"))
            hammer->SetLocalRotation(hammer->localRotation() * glm::angleAxis(glm::radians(-60.0f), vk::Vec3(1, 0, 0)));
    // Moves the slide 4 cm along negative z, the side that the rear view looks from. The offset is
    // added to the rest position.
    if (options.slideBack)
        if (vk::Transform* slide = root->transform().Find("Slide"))
            slide->SetLocalPosition(slide->localPosition() + vk::Vec3(0, 0, -0.04f));
    // Measured after the hammer and slide have moved, so the framing and the printed bounds cover
    // the pose in the picture.
    vk::Bounds bounds;
    RenderBounds(*root, bounds);

    // Frame the box: far enough that its bounding sphere fits the narrower field of view.
    const float fov = 24, aspect = static_cast<float>(options.width) / static_cast<float>(options.height);
    // The 1 cm floor keeps the distance and the clip planes above zero for an empty or tiny model.
    const float radius = std::max(glm::length(bounds.extents), 0.01f);
    // Half of 24 degrees is 12. At 1200x800 the aspect of 1.5 is capped at 1 and the angle stays
    // 12; at 800x1200 it shrinks to 8, which moves the camera back so that the width fits.
    const float halfAngle = glm::radians(fov * 0.5f) * std::min(1.0f, aspect);
    // With a radius of 0.1 and 12 degrees, 0.1 / 0.208 is 0.48, and the factor 0.92 brings the
    // camera in to about 0.44 for a tighter picture.
    const float distance = radius / std::sin(halfAngle) * 0.92f;
    const vk::Vec3 direction = glm::normalize(view->second);
    vk::SceneObject* cam = scene.CreateObject("Main Camera");
    cam->transform().SetPosition(bounds.center + direction * distance);
    // Seen from the top, the view direction is almost parallel to the y axis, which can't then
    // serve as up, so z takes its place. The other views stay well below 0.9; "quarter" has about
    // 0.41.
    cam->transform().LookAt(bounds.center, std::abs(direction.y) > 0.9f ? vk::Vec3(0, 0, 1) : vk::Vec3(0, 1, 0));
    auto* camera = cam->AddComponent<vk::Camera>();
    camera->taggedMain = true;
    camera->fieldOfView = fov;
    // Both planes scale with the model: a distance of 0.44 and radius of 0.1 give roughly 0.022
    // and 2.2. The near plane never goes below 5 mm.
    camera->nearClipPlane = std::max(distance * 0.05f, 0.005f);
    camera->farClipPlane = distance * 4 + radius * 4;
    camera->clearFlags = vk::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.62f, 0.64f, 0.67f, 1};
    // The key light is the strongest, and the other two, at about a third of it, come from other
    // directions to lift the shaded sides.
    SceneryLight(scene, nullptr, "KeyLight", {35, -60, 0}, 0.95f)->color = {1, 0.98f, 0.95f, 1};
    SceneryLight(scene, nullptr, "FillLight", {15, 120, 0}, 0.35f)->color = {0.85f, 0.9f, 1, 1};
    SceneryLight(scene, nullptr, "RimLight", {-20, 180, 0}, 0.3f)->color = {1, 1, 1, 1};
    engine.RunFrames(2, SimSession::FrameDelta);

    if (!drawing->Save(options.file))
        return 1;
    int nodes = 0;
    // Walks the tree with an explicit stack instead of recursion. The root is counted too, so a
    // model without children reports 1.
    std::vector<vk::Transform*> stack{&root->transform()};
    while (!stack.empty()) {
        vk::Transform* t = stack.back();
        stack.pop_back();
        ++nodes;
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
    // Reached only once the picture is saved, so a printed line means that the file was written.
    nlohmann::ordered_json out;
    out["model"] = options.path;
    out["image"] = options.file;
    out["view"] = options.viewName;
    out["nodes"] = nodes;
    out["boundsCenter"] = {bounds.center.x, bounds.center.y, bounds.center.z};
    out["boundsSize"] = {bounds.size().x, bounds.size().y, bounds.size().z};
    out["driver"] = drawing->driver();
    std::cout << out.dump() << std::endl;
    return 0;
}

SimCommandRegistration registration({"--model"}, "one model in a neutral studio, as a PNG", &DeclareModelShot, &RunModelShot);

} // namespace
} // namespace velkaro::sim
