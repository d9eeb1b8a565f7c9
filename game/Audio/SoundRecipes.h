#pragma once
// The pistol's synthesised sounds: the recipes the asset tool writes to assets/Audio as WAV files, and
// the in-code fallback when such a file is missing, so the gun is never mute. All clips are mono
// 44.1 kHz and deterministic; the 9 mm shot peaks at full scale and every other clip is set to its
// A-weighted level against it, as a shooter hears them. Static and stateless apart from a cache of the
// clips already built, which lives for the process (main thread only).
#include "engine/audio/AudioClip.h"

#include <span>
#include <string_view>

namespace vk {
class Resources;
}

namespace velkaro {

enum class ShotCaliber { Acp45, Parabellum9 };

class SoundRecipes {
public:
    static constexpr int SampleRate = 44100;
    // The A-weighted energy (dB) of the 9 mm shot, the loudest sound of the range, peaking at full
    // scale: every other clip's level is set against it. Kept as a number so that building a clip
    // in the game never has to build the shot first.
    static constexpr double ShotLevelDb = 16.43;

    // A gunshot indoors: the muzzle report (a crack and its body in the low kilohertz), the first
    // reflections and the room's tail. The .45 ACP is rounder and 2.5 dB(A) quieter, the 9 mm sharper
    // and brighter.
    static vk::AudioData HandgunShot(ShotCaliber caliber);
    static vk::AudioData HandgunShot45() { return HandgunShot(ShotCaliber::Acp45); }
    static vk::AudioData HandgunShot9() { return HandgunShot(ShotCaliber::Parabellum9); }
    // The hammer or striker falling on an empty chamber: a small dry double click.
    static vk::AudioData DryClick();
    // The slide running forward into battery: a metallic clack with a chambering knock.
    static vk::AudioData SlideRelease();
    // A full rack: the slide dragged back over the hammer, a stop click, then the release.
    static vk::AudioData SlideRack();
    // A magazine pushed home: a dull knock and the catch snapping in.
    static vk::AudioData MagazineInsert();
    // The catch let go and the magazine sliding out of the grip.
    static vk::AudioData MagazineEject();
    // A struck steel plate: three inharmonic partials under one exponential decay. Plates of one
    // thickness ring at a pitch that goes with the inverse square of their size, so a small plate rings
    // higher (and dies sooner); the reference plate (8 in) rings at 1250 Hz for 0.26 s. `delaySeconds`
    // of silence come first: the time the sound takes to reach the shooter.
    static constexpr float ReferencePlateSize = 0.2032f; // metres
    static constexpr double SpeedOfSound = 343;          // m/s, air at 20 degrees C
    static vk::AudioData SteelPing(float plateSizeMeters, double delaySeconds = 0);
    static vk::AudioData SteelPing() { return SteelPing(ReferencePlateSize); }
    static float SteelPingHz(float plateSizeMeters);
    // A spent brass case bouncing on the floor.
    static vk::AudioData CasingImpact();

    struct Recipe {
        std::string_view resourcePath; // where the asset tool writes it and where the game loads it
        vk::AudioData (*build)();
    };
    static std::span<const Recipe> All();

    // The built clip for a resource path, named after its last segment ("handgun shot"); null when no
    // recipe has that path. Built once and cached.
    static vk::AudioClipPtr Synthesize(std::string_view resourcePath);
    // The clip file at the path, or else its recipe (with one log line), or null when there is neither.
    static vk::AudioClipPtr LoadClipOrSynthesize(const vk::Resources& resources, std::string_view resourcePath);
    // The same through the running engine's resources.
    static vk::AudioClipPtr LoadClipOrSynthesize(std::string_view resourcePath);
    // The shared steel ping "SteelPing" of the reference plate, built from SteelPing() once.
    static vk::AudioClipPtr GetSteelPingClip();
    // The ping of a plate of this size heard after this delay; built once per 5 mm of size and
    // millisecond of delay, and cached.
    static vk::AudioClipPtr GetSteelPingClip(float plateSizeMeters, double delaySeconds);
};

} // namespace velkaro
