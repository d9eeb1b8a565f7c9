#pragma once
// The tuning of the weapon view: plain values, grouped by the part of the view that reads them.
// It is data: the shipped values are the asset "WeaponView" (assets/WeaponView.json, written from
// the defaults below by velkaro-assets), read by WeaponViewSettingsFile when the view is created;
// the defaults below are what a missing or bad file falls back to. A caller that wants other values
// (a test, a tool) assigns them to WeaponView::settings.
//
// The view keeps this struct and hands each part a reference to its group; a part reads its group
// whenever it runs, so a value set between calls takes effect at the next call. Two writers besides
// the caller: ApplyWeaponDefinition lays a weapon's own values over some groups (hotspot offsets,
// recoil load, the Glock's side-on offsets and magazine seat), and the calibration round's adjustment
// mode holds a still picture by switching the tilt, the forward push and the hand jitter off until it
// ends. Field names are the ones the assets use.
#include "engine/core/Math.h"

namespace velkaro {

struct WeaponViewSettings {
    // The shot's kick of the gun model and of the mount (WeaponView's shot handling, GunKick, WeaponPose).
    struct Kick {
        vk::Vec3 recoilOffset{0, -0.015f, -0.04f};
        float recoilDuration = 0.07f;
        vk::Vec3 recoilRotation{-2.4f, 0.4f, 0.15f};
        vk::Vec3 recoilRotationVariance{0.4f, 0.25f, 0.2f};
        float recoilRotationDuration = 0.08f;
        vk::Vec3 recoilMountRotation{-1.4f, 0.2f, 0.3f};
        vk::Vec3 recoilMountVariance{0.3f, 0.2f, 0.25f};
        float recoilMountVelocityDamping = 0.35f;
        float recoilMountKickMultiplier = 1;
        float recoilMountReturnSpeed = 10;
        float recoilMountRecoveryTime = 0.16f;
        float recoilMountMaxSpeed = 60;
        vk::Vec3 recoilMountClamp{4, 2.5f, 3.5f};
        // A shot resets the recoil pose instead of kicking.
        bool lockIronSightsOnFire = false;
    };

    // The muzzle's swing from the shot's momentum (ShotRecoil). The defaults are a 230 grain .45
    // hardball from the 1.1 kg M1911; a weapon's recoil profile replaces the load and the gun.
    struct ShotRecoil {
        bool usePhysicalTipRecoil = true;
        float recoilBulletMassGrains = 230, recoilPowderMassGrains = 6.5f, recoilGasVelocityFactor = 1.5f;
        float recoilPistolMassKg = 1.1f, recoilBoreAxisHeightMeters = 0.032f;
        float recoilPitchInertiaKgM2 = 0.095f, recoilYawInertiaKgM2 = 0.62f;
        float recoilTipVelocityScale = 2.8f;
        float recoilRightHandYawBias = 0.11f, recoilRightHandYawJitter = 0.05f;
        // The grip leaves the swing settled up to this far (degrees) from where it was held.
        float recoilResidualDegrees = 0.12f;
        // The pitch rate (degrees per second, before recoilTipVelocityScale) the kicks above are
        // drawn for: the default load's. Other loads scale them by their own rate.
        float recoilKickReferencePitchRate = 81.26f;
    };

    // Where the mount is held (WeaponPose).
    struct Pose {
        vk::Vec3 rackMountOffset{0, 0.03f, 0.05f};
        vk::Vec3 rackMountEuler{-9, 0, 0};
        float rackMountSpeed = 6;
        // Side-on the gun comes up close for the hands to work it: the true-size pistol sits about as
        // far from the eye as its rear sight does when aiming.
        vk::Vec3 rotateMountOffsetRight{0.04f, 0.06f, 0.02f};
        vk::Vec3 rotateMountEulerRight{-6, -52, 0};
        vk::Vec3 rotateMountOffsetLeft{-0.04f, 0.06f, 0.02f};
        vk::Vec3 rotateMountEulerLeft{-6, 52, 0};
        float rotateMountSpeed = 7;
        float poseScaleReferenceHeight = 1700;
        float poseOffsetScaleMin = 0.8f, poseOffsetScaleMax = 1.05f;
        // The gun root's scale with the phone's forward push.
        float distanceScaleFactor = 0.16f;
        vk::Vec2 distanceScaleRange{0.85f, 1.15f};
        float distanceScaleSmoothing = 8;
        // Degrees of a random turn of the gun in the hand, drawn once per aligned pose. Off: a turn
        // about the rear sight moves the front post out of the notch, and the sights must be zeroed
        // at rest.
        float baseAimRandomPitch = 0, baseAimRandomYaw = 0, baseAimRandomRoll = 0;
        // Side-on by itself whenever the gun needs working.
        bool allowAutoOperationPose = false;
    };

    // The wrist's tilt control and the tip's passive sway (TipSway).
    struct Tip {
        bool useTiltForSightPitch = true;
        float tiltPitchScale = 1.65f, tiltPitchClamp = 24, tiltPitchSmoothing = 10;
        float tiltYawScale = 1.4f, tiltYawClamp = 20;
        bool usePassiveTipSway = true;
        float tipSwayImpulsePitch = 1.25f, tipSwayImpulseYaw = 0.82f;
        float tipSwaySpring = 26, tipSwayDamping = 4.8f;
        float tipSwayDeadZone = 0.2f; // degrees per second
        float tipSwayCarryPitch = 0.72f, tipSwayCarryYaw = 0.58f;
        float tipSwayRestDecay = 0.005f;
        float tipSwayPrecisionSpeed = 2.2f; // degrees per second
        float tipSwayPrecisionSettle = 14;
        float tipSwayMaxPitch = 4.5f, tipSwayMaxYaw = 3;
    };

    // Spawned effects (WeaponEffects).
    struct Effects {
        float muzzleFlashLifetime = 0.6f;
        // The flash's light: full at the shot, gone after this long (two frames at 60 fps).
        float muzzleFlashLightIntensity = 2.5f, muzzleFlashLightRange = 5, muzzleFlashLightSeconds = 0.034f;
        float casingLifetime = 20;
        // Ejected casings and rounds that still move under physics: one at rest, or the oldest beyond
        // this many, loses its body and lies where it is as a plain collider, so a new casing landing
        // on the pile no longer wakes and solves the whole pile.
        int maxMovingEjections = 8;
        float casingEjectForce = 14, casingTorque = 45;
        float liveRoundEjectForce = 10, liveRoundTorque = 35;
        float casingDrag = 1.2f, casingAngularDrag = 1.6f;
        float casingImpactVolume = 0.25f;
        vk::Vec2 casingImpactPitchRange{0.9f, 1.1f};
        // Spin of an ejected object is limited to this (rad/s): the torque impulses above were tuned
        // for bodies whose spin the physics engine caps, and a 1 kg body of casing size would
        // otherwise turn at a million radians per second.
        float ejectMaxSpin = 7;
    };

    // The slide's travel and timing (WeaponSlide).
    struct Slide {
        vk::Vec3 rackOffset{0, 0, -0.06f};      // kick of the whole gun on a rack when the model has no slide
        vk::Vec3 slideRackOffset{0, 0, -0.04f}; // slide travel when its own axis is off or unusable
        float slideRackDistance = 0.04f;        // travel along the slide's axis; <= 0: |slideRackOffset|
        bool useDynamicSlideAxis = true;
        vk::Vec3 slideFireOffset{0, 0, -0.045f}; // blowback on a shot
        float slideFireDuration = 0.08f;
        float slideReturnDuration = 0.14f; // run home after a drag or a slide release
        float rackDuration = 0.32f;
    };

    // The hammer's fall and re-cock (WeaponHammer).
    struct Hammer {
        vk::Vec3 hammerDropEuler{-60.6f, 8.4f, -10.5f}; // drop rotation when the axis form is off
        bool useAxisHammerDrop = true;
        vk::Vec3 hammerDropAxisLocal{1, 0, 0};
        float hammerDropAngle = 60.6f;     // degrees from cocked to down
        float hammerBaseOffsetAngle = -60; // about the same axis, applied to both poses
        float hammerDropDuration = 0.05f;
        float hammerRecockDelay = 0.06f;
        float hammerRecockDuration = 0.08f;
    };

    // The magazine's motion and which cartridges it shows (WeaponMagazine, MagazineCartridges).
    struct Magazine {
        float magazineDropLifetime = 6;
        float magazineEjectForce = 2.4f;
        bool gentleMagazineDrop = true;
        float magazineDropVelocity = 0.2f; // m/s
        float magazineDropStartOffset = 0.03f;
        bool lockMagazineDropRotation = true;
        float magazineInsertDistance = 0.22f; // seated to fully out along the insert axis
        float magazineInsertDuration = 0.18f;
        float magazineStageDelay = 1;
        float magazineStageFraction = 0.5f; // from fully out towards seated
        float magazineStageDuration = 0.22f;
        float magazineSeatInset = 0.003f;
        float topRoundHeightTolerance = 0.015f;
        float magazineDropDrag = 0.6f, magazineDropAngularDrag = 0.8f;
        vk::Vec3 operationMagazineOffset{0, 0, -0.01f};
        bool showSingleBulletInFullMagazine = true, forceShowTopRoundWhenLoaded = true;
    };

    // Local positions of the two hotspot anchors under the trigger, for models without the controls
    // as parts (WeaponLocators); a weapon's hotspots profile replaces them.
    struct Hotspots {
        vk::Vec3 slideReleaseAnchorOffset{0.019f, 0.012f, 0.01f};
        vk::Vec3 magazineReleaseAnchorOffset{-0.04f, -0.011f, -0.048f};
    };

    // The gun over the iron sights (IronSights).
    struct Sights {
        bool alignIronSights = true;
        float ironSightDistance = 0.6f; // eye to rear sight
        bool useRearSightPivot = true;
        // The rear sight from the barrel node, along its axes, for models without a rear notch node.
        vk::Vec3 rearSightPivotOffset{0, 0.03f, -0.12f};
    };

    Kick kick;
    ShotRecoil shotRecoil;
    Pose pose;
    Tip tip;
    Effects effects;
    Slide slide;
    Hammer hammer;
    Magazine magazine;
    Hotspots hotspots;
    Sights sights;
};

} // namespace velkaro
