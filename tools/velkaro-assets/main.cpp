// velkaro-assets: writes the generated assets into a resource root (the source tree's by default):
// the synthesised sounds, the surface textures and the weapon view's tuning (its built-in values, as data).
//   velkaro-assets [--out <assets dir>] [--list]
// Each file is written atomically; the exit code is 1 when any file could not be written, 2 on a
// usage error.
#include "Audio/SoundRecipes.h"
#include "Models/SurfaceTextures.h"
#include "Weapons/WeaponViewSettingsFile.h"

#include "engine/audio/WavCodec.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

int Usage(const char* message)
{
    std::fprintf(stderr, "velkaro-assets: %s\nusage: velkaro-assets [--out <assets dir>] [--list]\n", message);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path out = VELKARO_SOURCE_ASSETS;
    bool listOnly = false;
    // Options are read in full before any work starts, so --list and --out may come in either
    // order and a bad option leaves no files behind.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An --out with no value after it fails this test and ends in the usage error as an
        // unknown option.
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--list")
            listOnly = true;
        else
            return Usage(("unknown option " + std::string(arg)).c_str());
    }
    int failures = 0;
    // Reports and counts a failure instead of stopping, so one unwritable file does not keep the
    // others from being written.
    const auto write = [&](const std::filesystem::path& file, const std::string& bytes) {
        std::string error;
        // The directory comes first because the file needs it; if that fails, the write is skipped
        // and the error text is the directory's.
        if (!vk::files::CreateDirectories(file.parent_path(), &error) || !vk::files::WriteAtomic(file, bytes, &error)) {
            std::fprintf(stderr, "velkaro-assets: cannot write %s: %s\n", file.string().c_str(), error.c_str());
            ++failures;
            return false;
        }
        return true;
    };
    for (const auto& recipe : velkaro::SoundRecipes::All()) {
        const std::filesystem::path file = out / (std::string(recipe.resourcePath) + ".wav");
        // Listing leaves the loop before build(), so no sound is synthesised and no file is
        // touched.
        if (listOnly) {
            std::printf("%s\n", file.string().c_str());
            continue;
        }
        const vk::AudioData data = recipe.build();
        if (!write(file, vk::wav::Encode16(data)))
            continue;
        // The size is worked out, not measured: a 44-byte WAV header plus two bytes per 16-bit
        // sample, so 1000 samples print as 2044 bytes.
        std::printf("%s  %.3f s  %zu bytes\n", file.string().c_str(), data.seconds(), 44 + data.samples.size() * 2);
    }
    for (const auto& recipe : velkaro::SurfaceTextures::All()) {
        const std::filesystem::path file = out / (std::string(recipe.resourcePath) + ".png");
        if (listOnly) {
            std::printf("%s\n", file.string().c_str());
            continue;
        }
        const vk::Image image = recipe.build();
        const std::vector<std::uint8_t> png = vk::image::EncodePng(image);
        // The PNG bytes are copied into a string because write takes one for all three kinds of
        // asset; a string holds zero bytes without cutting the data short.
        if (write(file, std::string(png.begin(), png.end())))
            std::printf("%s  %dx%d  %zu bytes\n", file.string().c_str(), image.width, image.height, png.size());
    }
    const std::filesystem::path tuning = out / (std::string(velkaro::WeaponViewSettingsFile::ResourcePath) + ".json");
    // The text is built in the second condition, which is evaluated only when not listing.
    // Write({}) receives default settings, so the file holds the built-in values.
    if (listOnly)
        std::printf("%s\n", tuning.string().c_str());
    else if (const std::string text = velkaro::WeaponViewSettingsFile::Write({}); write(tuning, text))
        std::printf("%s  %zu bytes\n", tuning.string().c_str(), text.size());
    // Any number of failures becomes 1, which keeps the result apart from the 2 of a usage error.
    return failures ? 1 : 0;
}
