// Manual-of-arms mode: the gun's working parts through one magazine, drawn offscreen into PNGs.
//   velkaro-sim --arms-shots DIR [--weapon ID] [--size WxH] [--side left|right] [--fov DEGREES]
// Builds a plain lit lane and the camera rig with the weapon's gun, then operates it through the
// weapon controller as a player would (side-on pose, left side showing): the staged magazine, the
// magazine seated, the slide drawn back by the finger, the slide home after the rack, a shot's
// blowback, the slide locked back on the last round, the magazine dropping, the next one staged and
// seated, and the slide released. One picture per stage ("01-staged.png" ...) and one JSON line each
// with the slide pull, magazine pull and hammer state. --side picks the swing of the operation pose
// (left by default); --fov widens the gameplay camera so the whole gun, grip and magazine are in view.
#include "GunStage.h"
#include "OffscreenDrawing.h"
#include "SimCommand.h"
#include "SimSession.h"

#include "Input/VolumeButtonInput.h"
#include "Session/RuntimeBootstrap.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <utility>

namespace velkaro::sim {
namespace {

// Gestures as the recogniser would report them, set by the script for the next frame.
class ScriptedArmsGestures : public PosedGestureInput {
public:
    bool rack = false, release = false, insert = false, eject = false;
    bool slideHeld = false;
    float slideHeldPull = 0;
    void Update() override
    {
        rackTriggered_ = std::exchange(rack, false);
        slideReleaseTriggered_ = std::exchange(release, false);
        insertTriggered_ = std::exchange(insert, false);
        ejectTriggered_ = std::exchange(eject, false);
        recenterTriggered_ = rotateTriggered_ = false;
        touchOnGun = slideDragActive = slideHeld;
        if (slideHeld)
            slidePull_ = slideHeldPull;
    }
};

struct ArmsShotOptions {
    std::string folder, side = "left", dataDir;
    std::optional<std::string> weaponId;
    std::optional<float> fov;
    int width = 720, height = 1280;
};

void DeclareArmsShots(SimOptions& o, ArmsShotOptions& v)
{
    o.Required("--arms-shots", "DIR", "folder for the pictures", v.folder, "a folder");
    o.Weapon(v.weaponId);
    o.Size(v.width, v.height);
    o.Text("--side", "left|right", "side of the gun shown (left)", v.side);
    o.Check([&v] {
        return v.side == "left" || v.side == "right" ? std::string() : "--side must be left or right, got '" + v.side + "'";
    });
    o.Float("--fov", "DEGREES", "camera field of view", v.fov);
    o.Check([&v] { return v.fov && (*v.fov < 10 || *v.fov > 150) ? "--fov must lie between 10 and 150 degrees" : ""; });
    o.DataDir(v.dataDir);
}

int RunArmsShots(const ArmsShotOptions& options)
{
    const std::filesystem::path folder = options.folder;
    if (!CreateOutputFolder(folder))
        return 1;

    SimSession session(options.dataDir);
    vk::Engine& engine = session.engine();
    const auto drawing = OffscreenDrawing::Open(engine, options.width, options.height);
    if (!drawing)
        return 1;
    session.StartWithoutMenu();
    vk::Scene& scene = engine.scene();
    GunStage gunStage;
    if (const int failure = gunStage.Open(scene, options.weaponId))
        return failure;
    auto* volume = scene.FindObjectOfType<VolumeButtonInput>();
    if (!volume) {
        std::cerr << "velkaro-sim: the start-up components are missing\n";
        return 1;
    }
    WeaponState* state = gunStage.state;
    WeaponController* controller = gunStage.controller;
    const WeaponView* view = gunStage.view;
    // Created after the controller: the controller reads its triggers in the following frame.
    auto* gestures = scene.CreateObject("ArmsGestures")->AddComponent<ScriptedArmsGestures>();
    gunStage.Build(scene);
    state->ConfigureWeapon(gunStage.definition.get());
    state->ConfigureRound(100, true);
    state->ResetWeapon();
    controller->Configure(volume, gestures, state, &gunStage.rig.muzzle->transform(), 0.05f);
    volume->SetVolumeCaptureEnabled(true);
    gunStage.MountGun(gestures);

    const auto run = [&](float seconds) {
        engine.RunFrames(std::max(1, int(std::lround(seconds / SimSession::FrameDelta))), SimSession::FrameDelta);
    };
    int index = 0;
    bool ok = true;
    const auto shoot = [&](const char* stage) {
        char name[64];
        std::snprintf(name, sizeof name, "%02d-%s.png", ++index, stage);
        const std::string file = (folder / name).string();
        if (!drawing->Save(file)) {
            ok = false;
            return;
        }
        nlohmann::ordered_json out;
        out["screenshot"] = file;
        out["stage"] = stage;
        out["hasMagazine"] = state->HasMagazine();
        out["magazineRounds"] = state->MagazineRounds();
        out["chamberRounds"] = state->ChamberRounds();
        out["slideLocked"] = state->IsSlideLocked();
        out["slidePull"] = view->GetSlidePull();
        out["magazineShown"] = view->Magazine().Inserted() && view->Magazine().Inserted()->activeSelf();
        out["magazinePull"] = view->GetMagazinePull();
        out["hammerCocked"] = state->IsHammerCocked();
        out["hammerShownCocked"] = view->Hammer().Node() ? nlohmann::ordered_json(view->Hammer().IsCocked()) : nlohmann::ordered_json();
        std::cout << out.dump() << std::endl;
    };

    if (options.fov)
        if (vk::Camera* camera = vk::Camera::main(scene))
            camera->fieldOfView = *options.fov;
    gestures->Pose(true, options.side == "left" ? GunSide::Left : GunSide::Right);
    run(1.5f); // settle into the operation pose
    controller->RequestMagazineEject();
    run(1.5f);
    shoot("staged");
    gestures->insert = true;
    run(0.4f);
    shoot("inserted");
    for (float pull : {0.35f, 0.7f, 1.0f}) {
        gestures->slideHeld = true;
        gestures->slideHeldPull = pull;
        run(0.05f);
    }
    shoot("slide-back");
    gestures->slideHeld = false;
    gestures->rack = true;
    run(0.5f);
    shoot("racked");
    // The volume input runs after the controller: a pulse is fired in the frame after it is set.
    volume->volumePulse = true;
    run(0.05f);
    shoot("blowback");
    while (state->ChamberRounds() > 0 && ok) {
        run(0.3f);
        volume->volumePulse = true;
        run(0.04f);
    }
    run(0.5f);
    shoot("locked-back");
    controller->RequestMagazineEject();
    run(0.2f);
    shoot("dropping");
    run(1.4f);
    shoot("next-staged");
    gestures->insert = true;
    run(0.4f);
    shoot("new-seated");
    gestures->release = true;
    run(0.4f);
    shoot("released");
    return ok ? 0 : 1;
}

SimCommandRegistration registration({"--arms-shots"}, "the gun's working parts through one magazine, drawn into DIR",
                                    &DeclareArmsShots, &RunArmsShots);

} // namespace
} // namespace velkaro::sim
