#pragma once
// The pistol's sounds: listens to the weapon events of a WeaponController and plays one-shot clips on
// one shared, non-spatial source, each with a slight random pitch so a string of shots does not sound
// machine-made. One per session root for the life of the application; every round start configures
// it with that round's source (the "WeaponAudio" object under the range root, which goes with the
// range) and the active weapon's clips. The handlers run inside the controller's event dispatch.
// A missing source or clip silences that sound without error.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace vk {
class AudioSource;
class Random;
class Transform;
} // namespace vk

namespace velkaro {

class WeaponController;
struct WeaponDefinition;

class WeaponAudio : public vk::Component {
public:
    static constexpr float ShotVolume = 1.0f;
    static constexpr float DryFireVolume = 0.7f;
    static constexpr float RackVolume = 0.8f;
    static constexpr float ReloadVolume = 0.75f;
    static constexpr float MagazineEjectVolume = 0.7f;
    static constexpr float MinPitch = 0.97f, MaxPitch = 1.03f;

    // Detaches from the previously bound controller, takes every reference that is given (null keeps
    // the stored one) and, while active and enabled, attaches to the bound controller.
    void Configure(WeaponController* controller, vk::AudioSource* source, vk::AudioClipPtr shot,
                   vk::AudioClipPtr dryFire, vk::AudioClipPtr rack, vk::AudioClipPtr reload,
                   vk::AudioClipPtr slideRelease, vk::AudioClipPtr magEject);
    // The round start's form: loads the six clips of the weapon's audio profile (each with its fixed
    // fallback path) and configures with them.
    void ConfigureForWeapon(WeaponController* controller, vk::AudioSource* source, const WeaponDefinition* definition);
    // The shared source: a child "WeaponAudio" of `parent`, silent until asked, plain stereo.
    static vk::AudioSource* BuildSharedSource(vk::Transform* parent);
    // Where the pitch jitter comes from; the shared generator unless a test gives its own.
    void SetRandomSource(vk::Random* random) { random_ = random; }

    void HandleShot();
    void HandleDryFire();
    void HandleRack();
    void HandleReload();
    void HandleMagazineEjected();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    vk::Ref<WeaponController> weapon;
    vk::Ref<vk::AudioSource> audioSource;
    vk::AudioClipPtr shotClip;
    vk::AudioClipPtr dryFireClip;
    vk::AudioClipPtr rackClip;
    vk::AudioClipPtr reloadClip;
    vk::AudioClipPtr slideReleaseClip;
    vk::AudioClipPtr magazineEjectClip;

private:
    void PlayClip(const vk::AudioClipPtr& clip, float volume);
    void Attach();
    void Detach();

    WeaponController* attachedTo_ = nullptr;
    vk::EventHandle shotHandle_ = 0, dryFireHandle_ = 0, rackHandle_ = 0, reloadHandle_ = 0, ejectHandle_ = 0;
    vk::Random* random_ = nullptr;
};

} // namespace velkaro
