// View-shot mode: the gun as the player sees it, drawn offscreen through the GLES back end into a PNG.
//   velkaro-sim --view-shot FILE [--pose aim|right|left] [--weapon ID] [--shots N] [--after-shot SECONDS]
//               [--size WxH] [--frames N]
// Starts the application headless, builds a plain lit range and the camera rig with the weapon's
// gun, settles the pose for --frames frames (aim: over the sights; right/left: swung side-on), then
// optionally fires N shots and draws --after-shot seconds later (flash, kick and casings in the air).
#include "GunStage.h"
#include "OffscreenDrawing.h"
#include "Scenery.h"
#include "SimCommand.h"
#include "SimSession.h"

#include "Content/WeaponDefinition.h"
#include "Session/RuntimeBootstrap.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

struct ViewShotOptions {
    std::string file, pose = "aim", dataDir;
    std::optional<std::string> weaponId;
    int width = 720, height = 1280, frames = 90, shots = 0;
    float afterShot = 0.03f;
};

void DeclareViewShot(SimOptions& o, ViewShotOptions& v)
{
    o.Required("--view-shot", "FILE", "PNG to write", v.file, "a file name");
    o.Text("--pose", "aim|right|left", "held pose (aim)", v.pose);
    o.Check([&v] {
        return v.pose == "aim" || v.pose == "right" || v.pose == "left"
                   ? std::string()
                   : "--pose must be aim, right or left, got '" + v.pose + "'";
    });
    o.Weapon(v.weaponId);
    o.Int("--shots", "N", "shots fired before drawing", v.shots);
    o.Float("--after-shot", "SECONDS", "draw this long after the last shot", v.afterShot);
    o.Size(v.width, v.height);
    o.Int("--frames", "N", "frames to settle the pose", v.frames);
    o.Check([&v] {
        return v.frames < 1 || v.shots < 0 || v.afterShot < 0 ? "--frames must be at least 1, --shots and --after-shot at least 0"
                                                              : "";
    });
    o.DataDir(v.dataDir);
}

int RunViewShot(const ViewShotOptions& options)
{
    SimSession session(options.dataDir);
    vk::Engine& engine = session.engine();
    const auto drawing = OffscreenDrawing::Open(engine, options.width, options.height);
    if (!drawing)
        return 1;
    session.StartWithoutMenu();
    vk::Scene& scene = engine.scene();
    GunStage stage;
    if (const int failure = stage.Open(scene, options.weaponId))
        return failure;
    auto* gestures = scene.CreateObject("ViewShot")->AddComponent<PosedGestureInput>();
    stage.Build(scene);
    // A target downrange to aim at.
    SceneryBox(scene, stage.lane, "Target", {0, 1.45f, 23.86f}, {0.46f, 0.6f, 0.01f}, {0.93f, 0.93f, 0.9f, 1});
    SceneryBox(scene, stage.lane, "TargetCentre", {0, 1.45f, 23.85f}, {0.15f, 0.15f, 0.01f}, {0.05f, 0.05f, 0.05f, 1});
    stage.state->ConfigureWeapon(stage.definition.get());
    stage.state->ResetWeapon();
    bool ejected = false;
    stage.state->RackSlide(ejected);
    stage.MountGun(gestures);
    gestures->Pose(options.pose != "aim", options.pose == "left" ? GunSide::Left : GunSide::Right);
    engine.RunFrames(options.frames, SimSession::FrameDelta);
    for (int i = 0; i < options.shots; ++i)
    {
        const vk::Transform& muzzle = stage.rig.muzzle->transform();
        stage.controller->ShotFired.Invoke(muzzle.position(), muzzle.forward());
    }
    if (options.shots > 0) {
        const int after = std::max(1, int(std::lround(options.afterShot / SimSession::FrameDelta)));
        engine.RunFrames(after, SimSession::FrameDelta);
    }

    const auto picture = drawing->Save(options.file);
    if (!picture)
        return 1;
    const WeaponView* view = stage.view;
    const vk::Vec3 sight = view->GetRearSightPoint();
    nlohmann::ordered_json out;
    out["screenshot"] = options.file;
    out["width"] = picture->width;
    out["height"] = picture->height;
    out["weapon"] = stage.definition->weaponId;
    out["pose"] = options.pose;
    out["shots"] = options.shots;
    out["ironSightsAligned"] = view->Sights().IsAligned();
    out["rearSight"] = {sight.x, sight.y, sight.z};
    const vk::Vec3 mountRecoil = view->Pose().RecoilMountEuler();
    out["recoilMountEuler"] = {mountRecoil.x, mountRecoil.y, mountRecoil.z};
    std::cout << out.dump() << std::endl;
    return 0;
}

SimCommandRegistration registration({"--view-shot"}, "the gun as the player sees it, as a PNG", &DeclareViewShot, &RunViewShot);

} // namespace
} // namespace velkaro::sim
