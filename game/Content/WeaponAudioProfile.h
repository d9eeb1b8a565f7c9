#pragma once
// The weapon's sound clips by resource path. An empty path means the weapon has no clip of its own for
// that sound. Part of a WeaponDefinition; read when the weapon sound is configured.
#include <string>

namespace velkaro {

struct WeaponAudioProfile {
    std::string shotClipResourcePath = "Audio/handgun shot";
    std::string dryFireClipResourcePath = "Audio/handgun click";
    std::string rackClipResourcePath = "Audio/handgun release";
    std::string reloadClipResourcePath;
    std::string slideReleaseClipResourcePath;
    std::string magazineEjectClipResourcePath = "Audio/handgun release";
    std::string casingImpactClipResourcePath = "Audio/handgun release";
};

} // namespace velkaro
