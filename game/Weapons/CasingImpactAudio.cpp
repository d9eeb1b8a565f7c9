/*
 * Gives the casing a source at Configure time and spends its one sound on the first collision,
 * after which hasPlayed keeps it quiet.
 */
#include "Weapons/CasingImpactAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

namespace velkaro {

void CasingImpactAudio::Configure(vk::AudioClipPtr clip, float volume, float pitchMin, float pitchMax)
{
    // A null clip keeps the one already set.
    if (clip)
        impactClip = std::move(clip);
    impactVolume = volume;
    impactPitchRange = {pitchMin, pitchMax};
    // The source is made now, while the casing is being thrown, not in the frame it lands.
    if (impactClip && !hasPlayed)
        SourceForImpact();
}

vk::AudioSource* CasingImpactAudio::SourceForImpact()
{
    vk::AudioSource* source = GetComponent<vk::AudioSource>();
    if (!source) {
        source = gameObject()->AddComponent<vk::AudioSource>();
        // Applied to an added source only; one the casing already has keeps its own blend.
        source->spatialBlend = AddedSourceSpatialBlend;
    }
    return source;
}

void CasingImpactAudio::OnCollisionEnter(const vk::Collision&) { PlayImpact(); }

void CasingImpactAudio::PlayImpact()
{
    if (hasPlayed || !impactClip)
        return;
    vk::AudioSource* source = SourceForImpact();
    vk::Random& random = random_ ? *random_ : vk::Random::Shared();
    source->pitch = random.Range(impactPitchRange.x, impactPitchRange.y);
    source->PlayOneShot(impactClip, impactVolume);
    // Set only after playing, so a landing without a clip does not use up the sound.
    hasPlayed = true;
}

} // namespace velkaro
