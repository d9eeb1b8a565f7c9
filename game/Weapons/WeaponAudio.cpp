/*
 * Subscribes to a weapon controller's events and answers each with a one-shot clip on a shared
 * audio source. Configuring drops the old subscriptions, stores the new references and subscribes
 * again if the component is active; enabling and disabling do the same without changing the
 * references. The handlers choose a clip, with the rack sound as a substitute for some, and pass
 * it to one play method. The stored handles and the attached controller pointer must change
 * together, since they are what a later detach relies on.
 */
#include "Weapons/WeaponAudio.h"

#include "Audio/SoundRecipes.h"
#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "Weapons/WeaponController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace velkaro {

namespace {
// Shared by the rack, reload, slide release and magazine eject clips, so these sound alike when
// the weapon's profile supplies none of its own.
constexpr const char* ReleaseFallback = "Audio/handgun release";

// The weapon's clip, or else the fallback path's file, or else its synthesised recipe, so that a
// damaged install still sounds.
vk::AudioClipPtr LoadClip(const WeaponDefinition* definition, std::string WeaponAudioProfile::*selector,
                          std::string_view fallbackPath)
{
    if (auto clip = RuntimeBootstrap::LoadWeaponAudioClip(definition, selector, fallbackPath))
        return clip;
    return SoundRecipes::LoadClipOrSynthesize(fallbackPath);
}
} // namespace

void WeaponAudio::Configure(WeaponController* controller, vk::AudioSource* source, vk::AudioClipPtr shot,
                            vk::AudioClipPtr dryFire, vk::AudioClipPtr rack, vk::AudioClipPtr reload,
                            vk::AudioClipPtr slideRelease, vk::AudioClipPtr magEject)
{
    // Must come before the weapon reference changes. Detach unsubscribes only while that reference
    // still equals attachedTo_, so after a swap the old controller would keep calling this
    // component.
    Detach();
    if (controller)
        weapon = controller;
    if (source)
        audioSource = source;
    if (shot)
        shotClip = std::move(shot);
    if (dryFire)
        dryFireClip = std::move(dryFire);
    if (rack)
        rackClip = std::move(rack);
    if (reload)
        reloadClip = std::move(reload);
    if (slideRelease)
        slideReleaseClip = std::move(slideRelease);
    if (magEject)
        magazineEjectClip = std::move(magEject);
    // While inactive the references are just stored, and OnEnable attaches later.
    if (IsActiveAndEnabled())
        Attach();
}

void WeaponAudio::ConfigureForWeapon(WeaponController* controller, vk::AudioSource* source,
                                     const WeaponDefinition* definition)
{
    using P = WeaponAudioProfile;
    // The member pointer tells LoadClip which path of the audio profile to read. By Configure's
    // rule, a clip that still comes back null leaves the previously configured one in place.
    Configure(controller, source, LoadClip(definition, &P::shotClipResourcePath, RuntimeBootstrap::DefaultShotAudioResource),
              LoadClip(definition, &P::dryFireClipResourcePath, RuntimeBootstrap::DefaultDryAudioResource),
              LoadClip(definition, &P::rackClipResourcePath, ReleaseFallback),
              LoadClip(definition, &P::reloadClipResourcePath, ReleaseFallback),
              LoadClip(definition, &P::slideReleaseClipResourcePath, ReleaseFallback),
              LoadClip(definition, &P::magazineEjectClipResourcePath, ReleaseFallback));
}

vk::AudioSource* WeaponAudio::BuildSharedSource(vk::Transform* parent)
{
    // The scene is reached through the parent, so without a parent there is no source. Passing
    // that null on to Configure keeps the earlier source.
    vk::Scene* scene = parent ? &parent->gameObject().scene() : nullptr;
    if (!scene)
        return nullptr;
    vk::SceneObject* object = scene->CreateObject("WeaponAudio", parent);
    auto* source = object->AddComponent<vk::AudioSource>();
    source->spatialBlend = 0;
    return source;
}

void WeaponAudio::OnEnable() { Attach(); }
void WeaponAudio::OnDisable() { Detach(); }
void WeaponAudio::OnDestroy() { Detach(); }

void WeaponAudio::Attach()
{
    WeaponController* controller = weapon.Get();
    // Already being attached to this controller is a no-op, so Configure followed by OnEnable
    // cannot subscribe twice and play each sound double.
    if (!controller || attachedTo_ == controller)
        return;
    Detach();
    // The callbacks capture this, so they must be removed before the component dies; the handles
    // are what Detach needs for that, and OnDestroy calls it.
    shotHandle_ = controller->ShotFired.Add([this](vk::Vec3, vk::Vec3) { HandleShot(); });
    dryFireHandle_ = controller->DryFire.Add([this] { HandleDryFire(); });
    rackHandle_ = controller->SlideRacked.Add([this] { HandleRack(); });
    reloadHandle_ = controller->Reloaded.Add([this] { HandleReload(); });
    ejectHandle_ = controller->MagazineEjected.Add([this] { HandleMagazineEjected(); });
    attachedTo_ = controller;
}

void WeaponAudio::Detach()
{
    // The controller may already be gone; only touch it while the reference still reads present.
    if (attachedTo_ && weapon.Get() == attachedTo_) {
        attachedTo_->ShotFired.Remove(shotHandle_);
        attachedTo_->DryFire.Remove(dryFireHandle_);
        attachedTo_->SlideRacked.Remove(rackHandle_);
        attachedTo_->Reloaded.Remove(reloadHandle_);
        attachedTo_->MagazineEjected.Remove(ejectHandle_);
    }
    // Cleared even if the controller is gone. A stale pointer could otherwise match a new
    // controller at the same address, and Attach would then skip subscribing.
    attachedTo_ = nullptr;
    shotHandle_ = dryFireHandle_ = rackHandle_ = reloadHandle_ = ejectHandle_ = 0;
}

void WeaponAudio::HandleShot() { PlayClip(shotClip, ShotVolume); }
void WeaponAudio::HandleDryFire() { PlayClip(dryFireClip, DryFireVolume); }

void WeaponAudio::HandleRack()
{
    const WeaponController* controller = weapon.Get();
    // The controller raises SlideRacked both for a full rack and for a slide release, and sets
    // this flag before raising it, so the flag read here belongs to the current event.
    const bool release = controller && controller->LastSlideActionWasRelease() && slideReleaseClip;
    PlayClip(release ? slideReleaseClip : rackClip, RackVolume);
}

// Without a reload clip the rack sound is used; if that is missing too, PlayClip stays silent.
void WeaponAudio::HandleReload() { PlayClip(reloadClip ? reloadClip : rackClip, ReloadVolume); }

void WeaponAudio::HandleMagazineEjected()
{
    PlayClip(magazineEjectClip ? magazineEjectClip : rackClip, MagazineEjectVolume);
}

void WeaponAudio::PlayClip(const vk::AudioClipPtr& clip, float volume)
{
    vk::AudioSource* source = audioSource.Get();
    if (!source || !clip)
        return;
    // Reached only when something will play, so a silenced sound draws no number from the
    // generator.
    vk::Random& random = random_ ? *random_ : vk::Random::Shared();
    // A factor between 0.97 and 1.03, set on the source itself because PlayOneShot is given only a
    // clip and a volume.
    source->pitch = random.Range(MinPitch, MaxPitch);
    source->PlayOneShot(clip, volume);
}

} // namespace velkaro
