// Script actions that operate the pistol the way a player does, through synthesised touches, the
// forwarded volume key and the device attitude, so they exercise the real gestures:
//   {"do":"turnGun","to":"operate"|"aim"}   the rotate swipe (and back), off the gun's parts
//   {"do":"insertMagazine"}                 drag the magazine up into the grip
//   {"do":"rackSlide"}                      draw the slide fully back and let go
//   {"do":"releaseSlide"}                   tap the slide-release hotspot
//   {"do":"ejectMagazine"}                  tap the magazine-release hotspot
//   {"do":"aimAt","x":m,"y":m}              tilt the device until the muzzle line meets that point of the
//                                           target face (metres from its centre, right and up as seen)
//   {"do":"aimAt","object":NAME[,"x","y"]} the same on one object of the range (a steel plate of a
//                                           course), measured from the centre of its drawn bounds
//   {"do":"fire"}                           one volume press, then the frames until the bullet has landed
// The parts are found on screen through the camera (their colliders' bounds and the hotspot anchors) and
// each stroke takes several frames. An action ends when its effect shows (state, pose settled); when it
// does not show within its frame limit the run fails (exit code 1) with the reason on stderr.
#include "ScriptAction.h"
#include "SimSession.h"

#include "Input/RangeGestureInput.h"
#include "Input/SensorInputService.h"
#include "Session/RuntimeBootstrapState.h"
#include "Weapons/BallisticsSystem.h"
#include "Weapons/SightCalibration.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace velkaro::sim {
namespace {

constexpr int FrameLimit = 900; // 15 s at the runner's 60 frames per second
constexpr int StrokeFrames = 8;

bool Fail(ScriptContext& context, std::string& error, std::string message)
{
    context.actionFailed = true;
    error = std::move(message);
    return false;
}

// A planned action (ScriptContext::plannedStroke) looks at the game as it is and steps no frames.
void Step(ScriptContext& context, int frames = 1)
{
    if (!context.plannedStroke)
        context.engine.RunFrames(frames, SimSession::FrameDelta);
}

// Runs frames until `done` holds; false when the limit passes first.
bool WaitFor(ScriptContext& context, const std::function<bool()>& done, int limit = FrameLimit)
{
    if (context.plannedStroke)
        return done();
    for (int i = 0; i < limit; ++i) {
        if (done())
            return true;
        Step(context);
    }
    return done();
}

// What the actions work with; `Find` fails the action when the round's pieces are missing.
struct Player {
    ScriptContext& context;
    RangeGestureInput* gestures = nullptr;
    WeaponState* weapon = nullptr;
    WeaponController* controller = nullptr;
    vk::Camera* camera = nullptr;

    vk::Input& input() const { return context.engine.input(); }
    vk::Scene& scene() const { return context.engine.scene(); }

    // Gesture positions are in the presented picture; the mirroring is its own inverse.
    vk::Vec2 Raw(vk::Vec2 presentation) const { return gestures->GetPresentationScreenPosition(presentation); }

    bool OverUi(vk::Vec2 presentation) const
    {
        const vk::EventSystem* events = vk::EventSystem::Current(scene());
        return events && events->IsScreenPointOverGameObject(Raw(presentation));
    }
    bool OnScreen(vk::Vec2 p) const
    {
        return p.x >= 1 && p.y >= 1 && p.x < input().screenWidth() - 1 && p.y < input().screenHeight() - 1;
    }

    float ShortSide() const { return float(std::min(input().screenWidth(), input().screenHeight())); }
    float FullPull() const { return std::max(gestures->minSwipePixels, gestures->gunSwipeThreshold * ShortSide()); }
    float RotateTravel() const
    {
        return std::max(gestures->minSwipePixels, gestures->rotateSwipeThreshold * ShortSide());
    }
    float DragStart() const
    {
        return std::max(0.25f * gestures->minSwipePixels, FullPull() * gestures->slideDragActivationFraction);
    }

    // One finger: down at `from`, moved in `steps` frames to `to`, lifted there. `each` runs after
    // every frame of the stroke.
    void Stroke(vk::Vec2 from, vk::Vec2 to, int steps, const std::function<void()>& each = {})
    {
        if (context.plannedStroke) {
            if (!*context.plannedStroke)
                *context.plannedStroke = ScriptContext::Stroke{Raw(from), Raw(to), steps};
            return;
        }
        input().QueueTouch(0, vk::TouchPhase::Began, Raw(from));
        Step(context);
        if (each)
            each();
        for (int i = 1; i <= steps; ++i) {
            input().QueueTouch(0, vk::TouchPhase::Moved, Raw(from + (to - from) * (float(i) / float(steps))));
            Step(context);
            if (each)
                each();
        }
        input().QueueTouch(0, vk::TouchPhase::Ended, Raw(to));
        Step(context);
    }

    bool ScreenRect(const vk::SceneObject* node, vk::Rect& rect) const
    {
        vk::Bounds bounds;
        return node && camera && RangeGestureInput::TryGetBounds(node->transform(), bounds) &&
               RangeGestureInput::TryGetScreenRect(bounds, *camera, rect);
    }

    // The grid point of `rect` nearest its centre for which `ok` holds.
    static std::optional<vk::Vec2> FindPoint(const vk::Rect& rect, const std::function<bool(vk::Vec2)>& ok)
    {
        constexpr int N = 24;
        const vk::Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
        std::vector<vk::Vec2> points;
        for (int i = 0; i < N; ++i)
            for (int j = 0; j < N; ++j)
                points.push_back({rect.x + rect.width * (i + 0.5f) / N, rect.y + rect.height * (j + 0.5f) / N});
        std::stable_sort(points.begin(), points.end(), [&](vk::Vec2 a, vk::Vec2 b) {
            return glm::dot(a - centre, a - centre) < glm::dot(b - centre, b - centre);
        });
        for (vk::Vec2 p : points)
            if (ok(p))
                return p;
        return std::nullopt;
    }

    // Runs frames until the gun's picture stops moving (three frames under a pixel), at most two seconds.
    void SettleGun()
    {
        vk::Rect last{};
        int still = 0;
        for (int i = 0; i < 120 && still < 3; ++i) {
            Step(context);
            vk::Rect now{};
            if (!ScreenRect(gestures->gunRoot.Get(), now))
                return;
            const float moved = std::abs(now.x - last.x) + std::abs(now.y - last.y) + std::abs(now.width - last.width) +
                                std::abs(now.height - last.height);
            still = moved < 1 ? still + 1 : 0;
            last = now;
        }
    }

    // Where a hotspot anchor shows, and its rotation on screen (0 when unknown).
    bool AnchorFrame(const vk::SceneObject* anchor, vk::Vec2& centre, float& radians) const
    {
        if (!anchor || !camera)
            return false;
        const vk::Vec3 s = camera->WorldToScreenPoint(anchor->transform().position());
        if (s.z < 0)
            return false;
        centre = {s.x, s.y};
        float degrees = 0;
        radians = RangeGestureInput::TryGetAnchorScreenRotationDegrees(*camera, anchor->transform(), degrees)
                      ? glm::radians(degrees)
                      : 0.0f;
        return true;
    }
};

bool Find(ScriptContext& context, Player& player, std::string& error)
{
    if (!RuntimeBootstrap::state.round.gameStarted)
        return Fail(context, error, "no round is running");
    vk::Scene& scene = context.engine.scene();
    player.gestures = scene.FindObjectOfType<RangeGestureInput>(true);
    player.weapon = scene.FindObjectOfType<WeaponState>(true);
    player.controller = scene.FindObjectOfType<WeaponController>(true);
    if (player.gestures)
        player.camera = player.gestures->aimCamera ? player.gestures->aimCamera.Get() : vk::Camera::main(scene);
    if (!player.gestures || !player.weapon || !player.controller || !player.camera)
        return Fail(context, error, "the round has no gun to operate");
    return true;
}

bool NeedOperationPose(Player& player, std::string& error)
{
    if (!player.gestures->IsGunRotated())
        return Fail(player.context, error, "the gun is in the aiming pose; turn it to operate first");
    if (!player.gestures->LeftSideVisible())
        return Fail(player.context, error, "the gun's right side faces the camera; its controls are out of reach");
    return true;
}

bool RunTurnGun(ScriptContext& context, const nlohmann::json& line, std::string& error)
{
    const auto to = line.find("to");
    if (to == line.end() || !to->is_string() || (*to != "operate" && *to != "aim")) {
        error = "\"to\" must be \"operate\" or \"aim\"";
        return false;
    }
    Player player{context};
    if (!Find(context, player, error))
        return false;
    RangeGestureInput& g = *player.gestures;
    const bool operate = *to == "operate";
    if (g.IsGunRotated() != operate) {
        // Swung to the right the gun shows its left side with the controls; the way back is the opposite swipe.
        const float direction = operate ? 1.0f : (g.RotationSide() == GunSide::Right ? -1.0f : 1.0f);
        const vk::Vec2 travel{direction * player.RotateTravel() * 1.25f, 0};
        const vk::Rect safe = player.input().safeArea();
        // The operation zone (the lower half of the safe area), above the bottom bar, away from the gun's parts.
        const vk::Rect zone{safe.x, safe.y + safe.height * 0.12f, safe.width, safe.height * 0.36f};
        auto clear = [&](vk::Vec2 p) {
            return player.OnScreen(p) && !player.OverUi(p) && !g.IsTouchOnSlide(p) && !g.IsTouchOnMagazine(p) &&
                   !g.IsTouchOnSlideRelease(p) && !g.IsTouchOnMagazineRelease(p);
        };
        const auto start = Player::FindPoint(zone, [&](vk::Vec2 p) {
            if (g.IsTouchOnGun(p))
                return false;
            for (int i = 0; i <= StrokeFrames; ++i)
                if (!clear(p + travel * (float(i) / StrokeFrames)))
                    return false;
            return true;
        });
        if (!start)
            return Fail(context, error, "no room on screen for the rotate swipe");
        player.Stroke(*start, *start + travel, StrokeFrames);
        if (g.IsGunRotated() != operate)
            return Fail(context, error, std::string("the swipe did not turn the gun to ") + to->get<std::string>());
    }
    player.SettleGun();
    return true;
}

bool RunInsertMagazine(ScriptContext& context, const nlohmann::json&, std::string& error)
{
    Player player{context};
    if (!Find(context, player, error) || !NeedOperationPose(player, error))
        return false;
    RangeGestureInput& g = *player.gestures;
    if (player.weapon->HasMagazine())
        return Fail(context, error, "a magazine is already seated");
    // The magazine shows below the grip once the gun view has brought it out.
    if (!WaitFor(context, [&] { return g.MagazinePull() > g.MagazineInsertThreshold(); }, 120))
        return Fail(context, error, "no magazine is out to insert");
    vk::Rect rect;
    if (!player.ScreenRect(g.magazineRoot.Get(), rect))
        return Fail(context, error, "the magazine is not on screen");
    const float lift = player.FullPull() * 1.2f;
    const vk::Vec2 firstMove{0, player.DragStart() * 1.5f};
    const auto start = Player::FindPoint(rect, [&](vk::Vec2 p) {
        return g.IsTouchOnMagazine(p) && g.IsTouchOnMagazine(p + firstMove) && !player.OverUi(p) &&
               !g.IsTouchOnMagazineRelease(p) && !g.IsTouchOnSlideRelease(p) && player.OnScreen(p + vk::Vec2{0, lift});
    });
    if (!start)
        return Fail(context, error, "no spot on the magazine to drag it by");
    player.Stroke(*start, *start + vk::Vec2{0, lift}, StrokeFrames);
    if (!WaitFor(context, [&] { return player.weapon->HasMagazine(); }))
        return Fail(context, error, "the magazine did not seat (pull " + vk::Format("{0:0.00}", g.MagazinePull()) + ")");
    WaitFor(context, [&] { return g.MagazinePull() <= 0.01f; }, 120);
    return true;
}

bool RunRackSlide(ScriptContext& context, const nlohmann::json&, std::string& error)
{
    Player player{context};
    if (!Find(context, player, error))
        return false;
    RangeGestureInput& g = *player.gestures;
    if (!g.IsGunRotated())
        return Fail(context, error, "the gun is in the aiming pose; turn it to operate first");
    // The slide moves back towards the side the muzzle does not point to: right with its left side showing.
    const float direction = g.LeftSideVisible() ? 1.0f : -1.0f;
    // Past the full pull (the slide stops at its cap), as a hand does, so a tilted slide still cycles.
    const vk::Vec2 pull{direction * player.FullPull() * 1.4f, 0};
    const vk::Vec2 firstMove{direction * player.DragStart() * 1.5f, 0};
    vk::SceneObject* slide = g.slideRoot ? g.slideRoot.Get() : g.gunRoot.Get();
    vk::Rect rect;
    if (!player.ScreenRect(slide, rect))
        return Fail(context, error, "the slide is not on screen");
    auto onSlide = [&](vk::Vec2 p) { return g.slideRoot ? g.IsTouchOnSlide(p) : g.IsTouchOnGun(p) && !g.IsTouchOnMagazine(p); };
    const auto start = Player::FindPoint(rect, [&](vk::Vec2 p) {
        return onSlide(p) && onSlide(p + firstMove) && !player.OverUi(p) && !g.IsTouchOnSlideRelease(p) &&
               !g.IsTouchOnMagazineRelease(p) && player.OnScreen(p + pull);
    });
    if (!start)
        return Fail(context, error, "no spot on the slide to grip it by");
    float furthest = 0;
    player.Stroke(*start, *start + pull, StrokeFrames, [&] { furthest = std::max(furthest, g.SlidePull()); });
    if (!g.RackTriggered() && !g.SlideReleaseTriggered())
        return Fail(context, error, "the slide drag did not cycle the action (pulled to " + vk::Format("{0:0.00}", furthest) + ")");
    // The slide runs home (or stays locked open on an empty magazine).
    WaitFor(context, [&] { return g.SlidePull() <= 0.02f || player.weapon->IsSlideLocked(); }, 120);
    return true;
}

// Taps a release hotspot at its centre; `inside` is the gesture's own hit test.
bool TapHotspot(Player& player, const vk::SceneObject* anchor, vk::Vec2 centreInHotspot,
                const std::function<bool(vk::Vec2)>& inside, const char* what, std::string& error)
{
    vk::Vec2 centre;
    float theta = 0;
    if (!player.AnchorFrame(anchor, centre, theta))
        return Fail(player.context, error, std::string("the ") + what + " is not on screen");
    const vk::Vec2 v = centreInHotspot;
    vk::Vec2 p = centre + vk::Vec2{v.x * std::cos(theta) - v.y * std::sin(theta), v.x * std::sin(theta) + v.y * std::cos(theta)};
    if (!inside(p) || player.OverUi(p)) {
        const vk::Rect around{centre.x - 160, centre.y - 160, 320, 320};
        const auto found = Player::FindPoint(around, [&](vk::Vec2 q) { return inside(q) && !player.OverUi(q); });
        if (!found)
            return Fail(player.context, error, std::string("the ") + what + " cannot be reached");
        p = *found;
    }
    player.Stroke(p, p, 0);
    return true;
}

bool RunReleaseSlide(ScriptContext& context, const nlohmann::json&, std::string& error)
{
    Player player{context};
    if (!Find(context, player, error) || !NeedOperationPose(player, error))
        return false;
    RangeGestureInput& g = *player.gestures;
    const vk::Vec2 size = g.SlideReleaseHotspotSize();
    const float w = std::max(1.0f, size.x);
    const float kept = std::max(1.0f, w * (1 - g.SlideReleaseRightTrimFraction()));
    if (!TapHotspot(player, g.slideReleaseAnchor.Get(), {-w / 2 + kept / 2, 0},
                    [&](vk::Vec2 p) { return g.IsTouchOnSlideRelease(p); }, "slide release", error))
        return false;
    if (!g.SlideReleaseTriggered())
        return Fail(context, error, "the tap did not press the slide release");
    WaitFor(context, [&] { return !player.weapon->IsSlideLocked() && g.SlidePull() <= 0.02f; }, 120);
    return true;
}

bool RunEjectMagazine(ScriptContext& context, const nlohmann::json&, std::string& error)
{
    Player player{context};
    if (!Find(context, player, error) || !NeedOperationPose(player, error))
        return false;
    RangeGestureInput& g = *player.gestures;
    if (!player.weapon->HasMagazine())
        return Fail(context, error, "no magazine is seated");
    if (!TapHotspot(player, g.magazineReleaseAnchor.Get(), {0, 0},
                    [&](vk::Vec2 p) { return g.IsTouchOnMagazineRelease(p); }, "magazine release", error))
        return false;
    if (!WaitFor(context, [&] { return !player.weapon->HasMagazine(); }))
        return Fail(context, error, "the magazine release did not drop the magazine");
    WaitFor(context, [&] { return g.MagazinePull() >= 0.99f; }, 120);
    return true;
}

// Pitch (down positive) and yaw (right positive) of a direction, degrees, as the scene's Euler angles.
vk::Vec2 PitchYaw(vk::Vec3 d)
{
    d = glm::normalize(d);
    return {glm::degrees(-std::asin(std::clamp(d.y, -1.0f, 1.0f))), glm::degrees(std::atan2(d.x, d.z))};
}

bool RunAimAt(ScriptContext& context, const nlohmann::json& line, std::string& error)
{
    const auto x = line.find("x"), y = line.find("y"), object = line.find("object");
    const bool named = object != line.end();
    if (named && !object->is_string()) {
        error = "\"object\" must be the name of an object of the range";
        return false;
    }
    const bool offsetsGiven = x != line.end() && y != line.end() && x->is_number() && y->is_number();
    const bool offsetsAbsent = x == line.end() && y == line.end();
    if (!offsetsGiven && !(named && offsetsAbsent)) {
        error = "\"x\" and \"y\" must be numbers (metres on the target face)";
        return false;
    }
    Player player{context};
    if (!Find(context, player, error))
        return false;
    if (player.gestures->IsGunRotated())
        return Fail(context, error, "the gun is side-on; turn it to aim first");
    const vk::SceneObject* muzzle = player.controller->muzzle.Get();
    if (!muzzle)
        return Fail(context, error, "the round has no muzzle to aim");
    const vk::Vec2 offset = offsetsGiven ? vk::Vec2(x->get<float>(), y->get<float>()) : vk::Vec2(0, 0);
    vk::Vec3 point, normal;
    if (named) {
        const vk::SceneObject* aimed = context.engine.scene().Find(object->get<std::string>());
        const vk::Renderer* drawn = aimed ? aimed->GetComponent<vk::Renderer>() : nullptr;
        if (!drawn)
            return Fail(context, error, "the range has no drawn object \"" + object->get<std::string>() + "\"");
        // Seen face-on from the muzzle: right is level, up completes the frame.
        point = drawn->bounds().center;
        normal = glm::normalize(muzzle->transform().position() - point);
        const vk::Vec3 right = glm::normalize(glm::cross(normal, vk::Vec3(0, 1, 0)));
        point += right * offset.x + glm::cross(right, normal) * offset.y;
    } else {
        const vk::SceneObject* face = RuntimeBootstrap::state.range.activeTargetTransform.Get();
        if (!face)
            return Fail(context, error, "the round has no target to aim at");
        // Right and up as the shooter sees the face, whichever way its quad is turned.
        const vk::Transform& f = face->transform();
        const vk::Vec3 right = glm::dot(f.right(), vk::Vec3(1, 0, 0)) >= 0 ? f.right() : -f.right();
        const vk::Vec3 up = glm::dot(f.up(), vk::Vec3(0, 1, 0)) >= 0 ? f.up() : -f.up();
        point = f.position() + right * offset.x + up * offset.y;
        normal = f.forward();
    }

    // The device pose the sensor is reading now, relative to the reference the round took when it
    // started (upright and level before the first reading). The player tilts by pitch and yaw about that
    // reference and never rolls: poses taken in the device's own frame would roll more with every round,
    // since each round takes the pose the last one ended in as its reference.
    vk::Input& input = player.input();
    const SensorInputService* sensor = context.engine.scene().FindObjectOfType<SensorInputService>(true);
    const vk::Quat reference = sensor && sensor->hasCalibration ? glm::inverse(sensor->calibration) : vk::Quat(1, 0, 0, 0);
    vk::Vec2 pose{0, 0};
    if (input.gyroAvailable()) {
        const vk::Vec3 e = vk::math::EulerAngles(glm::inverse(reference) * SensorInputService::ConvertAttitude(input.attitude()));
        pose = {e.x > 180 ? e.x - 360 : e.x, e.y > 180 ? e.y - 360 : e.y};
    }
    auto muzzleLineMiss = [&] {
        const vk::Vec3 origin = muzzle->transform().position();
        const vk::Vec3 direction = SightCalibration::Apply(muzzle->transform().forward());
        const float along = glm::dot(direction, normal);
        if (std::abs(along) < 1e-4f)
            return 1e9f;
        const vk::Vec3 hit = origin + direction * (glm::dot(point - origin, normal) / along);
        return glm::length(hit - point);
    };
    // Tilt by the angle between the muzzle line and the line to the point, let the aim settle, repeat.
    for (int attempt = 0; attempt < 40; ++attempt) {
        const vk::Vec3 origin = muzzle->transform().position();
        const vk::Vec2 have = PitchYaw(SightCalibration::Apply(muzzle->transform().forward()));
        const vk::Vec2 want = PitchYaw(point - origin);
        if (muzzleLineMiss() < 0.002f)
            return true;
        pose += want - have;
        input.SetGyro(true, SensorInputService::DeviceAttitudeFor(reference * vk::math::Euler(pose.x, pose.y, 0)), {}, {},
                      input.gravity());
        vk::Vec3 last = muzzle->transform().forward();
        for (int i = 0; i < 90; ++i) {
            Step(context);
            const vk::Vec3 now = muzzle->transform().forward();
            const bool still = glm::length(now - last) < 2e-6f;
            last = now;
            if (still)
                break;
        }
    }
    if (muzzleLineMiss() < 0.005f)
        return true;
    return Fail(context, error, "the muzzle line does not settle on the point (" +
                                    vk::Format("{0:0.000}", muzzleLineMiss()) + " m off)");
}

bool RunFire(ScriptContext& context, const nlohmann::json&, std::string& error)
{
    Player player{context};
    if (!Find(context, player, error))
        return false;
    WeaponController& controller = *player.controller;
    if (!controller.enabled())
        return Fail(context, error, "the gun cannot fire now (paused or the round is over)");
    // The trigger takes no press during the fire cooldown.
    WaitFor(context, [&] { return context.engine.scene().time().time >= controller.nextFireTime; }, 120);
    bool fired = false, clicked = false, landed = false;
    const vk::EventHandle shot = controller.ShotFired.Add([&](vk::Vec3, vk::Vec3) { fired = true; });
    const vk::EventHandle click = controller.DryFire.Add([&] { clicked = true; });
    BallisticsSystem* ballistics = context.engine.scene().FindObjectOfType<BallisticsSystem>(true);
    const vk::EventHandle land =
        ballistics ? ballistics->ShotResolved.Add([&](const BallisticsHitData&) { landed = true; }) : 0;
    context.engine.scene().PostMessage("VolumeInputBridge", "OnVolumeKey", "VolumeUp");
    const bool reacted = WaitFor(context, [&] { return fired || clicked; }, 30);
    const bool done = reacted && (!fired || !ballistics || WaitFor(context, [&] { return landed; }));
    controller.ShotFired.Remove(shot);
    controller.DryFire.Remove(click);
    if (ballistics)
        ballistics->ShotResolved.Remove(land);
    if (!reacted)
        return Fail(context, error, "the volume press did not pull the trigger");
    if (!done)
        return Fail(context, error, "the bullet did not land");
    Step(context);
    return true;
}

ScriptActionRegistration turnGunAction("turnGun", &RunTurnGun);
ScriptActionRegistration insertMagazineAction("insertMagazine", &RunInsertMagazine);
ScriptActionRegistration rackSlideAction("rackSlide", &RunRackSlide);
ScriptActionRegistration releaseSlideAction("releaseSlide", &RunReleaseSlide);
ScriptActionRegistration ejectMagazineAction("ejectMagazine", &RunEjectMagazine);
ScriptActionRegistration aimAtAction("aimAt", &RunAimAt);
ScriptActionRegistration fireAction("fire", &RunFire);

} // namespace
} // namespace velkaro::sim
