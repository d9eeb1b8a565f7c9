// velkaro-models: writes the models, materials, the paper target face and the program's icon the game builds in code into
// a resource root (by default the source tree's assets/), so that they ship as files:
//   velkaro-models [--out ASSETS_DIR]
// Prints one line per file written; exit code 1 when a file cannot be written, 2 for a bad command line.
#include "Models/PrefabLibrary.h"
#include "Models/TargetModels.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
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

// The program's icon: a bullseye with a tight group, on a dark rounded square, drawn with smooth edges
// (four samples a pixel) so it stays clean at every size a desktop shrinks it to.
vk::Image BuildIcon(int size)
{
    vk::Image icon{size, size, std::vector<std::uint8_t>(static_cast<size_t>(size) * size * 4)};
    struct Hole {
        float x, y;
    };
    const Hole holes[] = {{0.035f, 0.05f}, {-0.06f, -0.02f}, {0.02f, -0.07f}};
    const auto colourAt = [&](float x, float y, float out[4]) {
        // x, y from -0.5 to 0.5 about the centre.
        const float corner = 0.12f, half = 0.5f - corner;
        const float qx = std::max(std::abs(x) - half, 0.0f), qy = std::max(std::abs(y) - half, 0.0f);
        if (qx * qx + qy * qy > corner * corner) {
            out[0] = out[1] = out[2] = out[3] = 0;
            return;
        }
        float r = 0.13f, g = 0.15f, b = 0.17f; // slate
        const float d = std::sqrt(x * x + y * y);
        if (d < 0.42f) {
            const bool black = d < 0.22f;
            const float ring = std::fmod(d, 0.07f);
            const bool line = ring < 0.006f && d > 0.03f;
            const float paper = black ? (line ? 0.92f : 0.06f) : (line ? 0.06f : 0.93f);
            r = paper, g = paper, b = paper * 0.96f;
            if (d < 0.035f)
                r = 0.85f, g = 0.12f, b = 0.10f; // the X ring
        }
        for (const Hole& h : holes)
            if ((x - h.x) * (x - h.x) + (y - h.y) * (y - h.y) < 0.022f * 0.022f)
                r = 0.78f, g = 0.62f, b = 0.30f; // torn paper round a hole
        for (const Hole& h : holes)
            if ((x - h.x) * (x - h.x) + (y - h.y) * (y - h.y) < 0.016f * 0.016f)
                r = g = b = 0.0f;
        out[0] = r, out[1] = g, out[2] = b, out[3] = 1;
    };
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float sum[4] = {0, 0, 0, 0};
            for (int s = 0; s < 4; ++s) {
                float c[4];
                colourAt((px + 0.25f + 0.5f * (s % 2)) / size - 0.5f, (py + 0.25f + 0.5f * (s / 2)) / size - 0.5f, c);
                for (int k = 0; k < 4; ++k)
                    sum[k] += c[k] * (k < 3 ? c[3] : 1);
            }
            std::uint8_t* p = icon.Pixel(px, py);
            const float alpha = sum[3] / 4;
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<std::uint8_t>(std::lround(255 * (alpha > 0 ? sum[k] / 4 / alpha : 0)));
            p[3] = static_cast<std::uint8_t>(std::lround(255 * alpha));
        }
    return icon;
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
    ok = Write(out / "Targets/RangeTarget.png", vk::image::EncodePng(velkaro::BuildRangeTargetFace())) && ok;
    ok = Write(out / "Icons/velkaro.png", vk::image::EncodePng(BuildIcon(256))) && ok;
    return ok ? 0 : 1;
}
