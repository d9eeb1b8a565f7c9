// View-shot mode: the gun as the player sees it, drawn offscreen through the GLES back end into a PNG.
//   velkaro-sim --view-shot FILE [--pose aim|right|left] [--weapon ID] [--shots N] [--after-shot SECONDS]
//               [--size WxH] [--frames N]
// Starts the application headless, builds a plain lit range and the camera rig with the weapon's
// gun, settles the pose for --frames frames (aim: over the sights; right/left: swung side-on), then
// optionally fires N shots and draws --after-shot seconds later (flash, kick and casings in the air).
#include "OffscreenDrawing.h"
#include "SimCommand.h"
#include "SimSession.h"

#include "App/RuntimeBootstrap.h"
#include "App/WeaponCatalog.h"
#include "Camera/CameraRigBuilder.h"
#include "Input/AimSolver.h"
#include "Input/RangeGestureInput.h"
#include "Input/SensorInputService.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponDefinition.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

// The operation pose is normally chosen by a swipe; here it is set directly.
class PosedGestureInput : public RangeGestureInput {
public:
    void Pose(bool rotated, GunSide side)
    {
        isGunRotated_ = rotated;
        rotationSide_ = side;
    }
};

void Box(vk::Scene& scene, vk::Transform* parent, const char* name, vk::Vec3 centre, vk::Vec3 size, vk::Color colour)
{
    vk::SceneObject* o = vk::Primitives::Create(scene, vk::PrimitiveType::Box, name, parent);
    o->transform().SetPosition(centre);
    o->transform().SetLocalScale(size);
    o->GetComponent<vk::MeshRenderer>()->material()->color = colour;
}

// A lane: floor (casings bounce on it), walls, a bench at the firing line, a target, room lights.
void BuildRange(vk::Scene& scene)
{
    vk::SceneObject* root = scene.CreateObject("ViewShotRange");
    vk::Transform* r = &root->transform();
    Box(scene, r, "Floor", {0, -0.05f, 12}, {6, 0.1f, 26}, {0.4f, 0.4f, 0.38f, 1});
    Box(scene, r, "LeftWall", {-3.1f, 1.5f, 12}, {0.2f, 3, 26}, {0.55f, 0.57f, 0.6f, 1});
    Box(scene, r, "RightWall", {3.1f, 1.5f, 12}, {0.2f, 3, 26}, {0.55f, 0.57f, 0.6f, 1});
    Box(scene, r, "BackWall", {0, 1.5f, 25.1f}, {6.4f, 3, 0.2f}, {0.3f, 0.32f, 0.36f, 1});
    Box(scene, r, "Bench", {0, 0.9f, 1.45f}, {1.6f, 0.06f, 0.5f}, {0.43f, 0.37f, 0.3f, 1});
    Box(scene, r, "Target", {0, 1.45f, 23.86f}, {0.46f, 0.6f, 0.01f}, {0.93f, 0.93f, 0.9f, 1});
    Box(scene, r, "TargetCentre", {0, 1.45f, 23.85f}, {0.15f, 0.15f, 0.01f}, {0.05f, 0.05f, 0.05f, 1});
    vk::SceneObject* key = scene.CreateObject("KeyLight", r);
    key->transform().SetEulerAngles({40, 20, 0});
    key->AddComponent<vk::Light>()->intensity = 0.7f;
    vk::SceneObject* fill = scene.CreateObject("FillLight", r);
    fill->transform().SetEulerAngles({60, 200, 0});
    fill->AddComponent<vk::Light>()->intensity = 0.2f;
}

int RunViewShot(const std::vector<std::string>& argv)
{
    SimArgs args;
    std::string error;
    if (!args.Parse(argv,
                    {{"--view-shot", 1}, {"--pose", 1}, {"--weapon", 1}, {"--shots", 1}, {"--after-shot", 1},
                     {"--size", 1}, {"--frames", 1}, {"--data-dir", 1}},
                    error))
        return UsageError(error);
    if (!args.words().empty())
        return UsageError("unknown argument " + args.words().front());
    const std::string file = args.GetOr("--view-shot", "");
    if (file.empty())
        return UsageError("--view-shot needs a file name");
    const std::string pose = args.GetOr("--pose", "aim");
    if (pose != "aim" && pose != "right" && pose != "left")
        return UsageError("--pose must be aim, right or left, got '" + pose + "'");
    int width = 720, height = 1280, frames = 90, shots = 0;
    float afterShot = 0.03f;
    if (!args.GetSize("--size", width, height, error) || !args.GetInt("--frames", frames, error) ||
        !args.GetInt("--shots", shots, error) || !args.GetFloat("--after-shot", afterShot, error))
        return UsageError(error);
    if (frames < 1 || shots < 0 || afterShot < 0)
        return UsageError("--frames must be at least 1, --shots and --after-shot at least 0");

    SimSession session(args.GetOr("--data-dir", ""));
    vk::Engine& engine = session.engine();
    const auto drawing = OffscreenDrawing::Open(engine, width, height);
    if (!drawing)
        return 1;
    RuntimeBootstrap::Initialize();
    // The menu appears once the display has settled (a few frames); wait for it so it can be removed.
    for (int frame = 0; frame < 20 && !RuntimeBootstrap::state.activeMenu; ++frame)
        engine.RunFrames(1, SimSession::FrameDelta);
    vk::Scene& scene = engine.scene();
    // The menu's cameras and canvases are not part of this picture.
    if (vk::SceneObject* menu = RuntimeBootstrap::state.activeMenu.Get())
        scene.DestroyImmediate(menu);

    std::shared_ptr<WeaponDefinition> definition = RuntimeBootstrap::GetActiveWeaponDefinition();
    if (args.Has("--weapon")) {
        definition = RuntimeBootstrap::FindWeaponDefinitionById(*args.Get("--weapon"));
        if (!definition)
            return UsageError("unknown weapon '" + *args.Get("--weapon") + "'");
    }
    vk::SceneObject* root = scene.CreateObject("ViewShot");
    auto* sensor = scene.FindObjectOfType<SensorInputService>();
    auto* aim = scene.FindObjectOfType<AimSolver>();
    auto* state = scene.FindObjectOfType<WeaponState>();
    auto* controller = scene.FindObjectOfType<WeaponController>();
    auto* view = scene.FindObjectOfType<WeaponView>();
    if (!sensor || !aim || !state || !controller || !view) {
        std::cerr << "velkaro-sim: the start-up components are missing\n";
        return 1;
    }
    auto* gestures = root->AddComponent<PosedGestureInput>();
    BuildRange(scene);
    const CameraRigBuildResult rig = RuntimeBootstrap::BuildCameraRig(aim, controller, definition.get());
    state->ConfigureWeapon(definition.get());
    state->ResetWeapon();
    bool ejected = false;
    state->RackSlide(ejected);
    view->ApplyWeaponDefinition(definition.get());
    view->SetRuntimeModelParts(nullptr, {}, {}, false);
    view->Configure(controller, state, &rig.gun->transform(), &rig.gunMount->transform(), gestures, sensor);
    gestures->Pose(pose != "aim", pose == "left" ? GunSide::Left : GunSide::Right);
    engine.RunFrames(frames, SimSession::FrameDelta);
    for (int i = 0; i < shots; ++i)
        controller->ShotFired.Invoke(rig.muzzle->transform().position(), rig.muzzle->transform().forward());
    if (shots > 0) {
        const int after = std::max(1, int(std::lround(afterShot / SimSession::FrameDelta)));
        engine.RunFrames(after, SimSession::FrameDelta);
    }

    const auto picture = drawing->Save(file);
    if (!picture)
        return 1;
    const vk::Vec3 sight = view->GetRearSightPoint();
    nlohmann::ordered_json out;
    out["screenshot"] = file;
    out["width"] = picture->width;
    out["height"] = picture->height;
    out["weapon"] = definition->weaponId;
    out["pose"] = pose;
    out["shots"] = shots;
    out["ironSightsAligned"] = view->ironSightsAligned;
    out["rearSight"] = {sight.x, sight.y, sight.z};
    out["recoilMountEuler"] = {view->recoilMountEuler.x, view->recoilMountEuler.y, view->recoilMountEuler.z};
    std::cout << out.dump() << std::endl;
    return 0;
}

SimCommandRegistration registration("--view-shot", &RunViewShot);

} // namespace
} // namespace velkaro::sim
