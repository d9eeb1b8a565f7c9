// velkaro-models: writes the models, materials and the paper target face the game builds in code into
// a resource root (by default the source tree's assets/), so that they ship as files:
//   velkaro-models [--out ASSETS_DIR]
// Prints one line per file written; exit code 1 when a file cannot be written, 2 for a bad command line.
#include "App/PrefabLibrary.h"
#include "App/TargetModels.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

bool Write(const fs::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!vk::files::WriteAtomic(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        std::cerr << "velkaro-models: cannot write " << file.string() << "\n";
        return false;
    }
    std::cout << file.string() << " (" << bytes.size() << " bytes)\n";
    return true;
}

std::string MaterialJson(const vk::Material& m)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "{\n  \"name\": \"%s\",\n  \"shader\": \"%s\",\n  \"color\": [%.3f, %.3f, %.3f, %.3f],\n"
                  "  \"smoothness\": %.3f,\n  \"metallic\": %.3f\n}\n",
                  m.name().c_str(), vk::Material::ShaderKindName(m.shader()), m.color.r, m.color.g, m.color.b, m.color.a,
                  m.smoothness, m.metallic);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path out = VELKARO_SOURCE_ASSETS;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else {
            std::cerr << "velkaro-models: unknown argument " << arg << "\nusage: velkaro-models [--out ASSETS_DIR]\n";
            return 2;
        }
    }
    bool ok = true;
    for (const auto& entry : velkaro::PrefabLibrary::BuiltInModels())
        ok = Write(out / (std::string(entry.path) + ".glb"), entry.build()->ToGlb()) && ok;
    for (const auto& entry : velkaro::PrefabLibrary::BuiltInMaterials()) {
        const std::string json = MaterialJson(*entry.build());
        ok = Write(out / (std::string(entry.path) + ".json"), {json.begin(), json.end()}) && ok;
    }
    // B-8 rings on the 21 x 24 inch paper, 60 pixels per inch.
    const vk::Image face = velkaro::BuildPaperTargetFace(0.5334f, 0.6096f,
                                                         {0.0215265f, 0.042672f, 0.070358f, 0.1016f, 0.1397f, 0.18796f, 0.249936f},
                                                         {10, 10, 9, 8, 7, 6, 5}, 60 / 0.0254f);
    ok = Write(out / "Targets/RangeTarget.png", vk::Texture2D::FromImage(face)->EncodeToPNG()) && ok;
    return ok ? 0 : 1;
}
