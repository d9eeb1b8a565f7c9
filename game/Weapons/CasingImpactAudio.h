#pragma once
// The sound of an ejected casing landing: the weapon view puts one on every casing it throws, and
// the first collision of the casing's body with anything plays the impact clip once, mostly
// positional, at a random pitch. Later bounces are silent, so a casing that rattles about on the
// floor never turns into a drum roll. Lives and dies with its casing (and with it the sound).
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vk {
class AudioSource;
class Random;
}

namespace velkaro {

class CasingImpactAudio : public vk::Component {
public:
    // Spatial blend of the source added when the casing has none of its own.
    static constexpr float AddedSourceSpatialBlend = 0.8f;

    // Takes the clip when one is given; the volume and pitch range always. With a clip, the casing's
    // source is ready from here on (one is added when the casing has none).
    void Configure(vk::AudioClipPtr clip, float volume, float pitchMin, float pitchMax);
    // Where the pitch comes from; the shared generator unless a test gives its own.
    void SetRandomSource(vk::Random* random) { random_ = random; }

    void OnCollisionEnter(const vk::Collision& collision) override;
    bool WantsUpdate() const override { return false; }

    vk::AudioClipPtr impactClip;
    float impactVolume = 0.25f;
    vk::Vec2 impactPitchRange{0.9f, 1.1f};
    bool hasPlayed = false;

private:
    void PlayImpact();
    vk::AudioSource* SourceForImpact();
    vk::Random* random_ = nullptr;
};

} // namespace velkaro
