#pragma once
// Readies at a round's start what its first shot and hit would otherwise ready in their own frames:
// the effect models the gun loads on its first shot, their programs and textures and those of the
// hole and splash marks (drawn once, unseen, by the round's first frame: a software rasteriser
// compiles each program and state at its first draw, which stalled the first shot's frame for about
// 60 ms when its shaders were not cached yet), and the weapon's sounds uploaded to the audio output.
// Called once the gun's view and sounds are configured.
namespace vk {
class AudioClip;
class Scene;
} // namespace vk

namespace velkaro {

class WeaponAudio;
class WeaponView;

// targetLayer: the layer the round's targets (and so their marks) are drawn on.
void WarmUpShotEffects(vk::Scene& scene, WeaponView* view, const WeaponAudio* audio, int targetLayer);

} // namespace velkaro
