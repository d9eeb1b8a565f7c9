#pragma once
// The generated pictures that give the range's surfaces their look: base colours (concrete, painted
// block, walnut) and tangent-space normal maps (slide serrations, grip checkering, polymer stipple,
// turned brass). Each is a deterministic recipe of noise and patterns: the asset tool writes them to
// assets/Textures as PNG files, and the game builds one in code when its file is missing or unreadable
// (with one log line), so every surface always has its look.
//
// A recipe covers a known patch of surface: `sizeMeters` along the picture's u and v, starting at
// `originMeters` (for the slides, the slide's own frame; the others repeat). Normal maps hold the bent
// normal in rgb (x along u, y along v) and a factor on the material's smoothness in alpha.
// Static; the built or loaded textures are cached for the process (main thread only).
#include "engine/core/Math.h"
#include "engine/render/Image.h"

#include <memory>
#include <span>
#include <string_view>

namespace vk {
class Resources;
class Texture2D;
} // namespace vk

namespace velkaro {

class SurfaceTextures {
public:
    struct Recipe {
        std::string_view resourcePath; // "Textures/..." without the extension
        vk::Vec2 sizeMeters;
        vk::Vec2 originMeters;
        bool normalMap;
        vk::Image (*build)();
    };
    static std::span<const Recipe> All();
    // The recipe at that resource path; null when there is none.
    static const Recipe* Find(std::string_view resourcePath);

    // Poured concrete: a floor's mottled grey with fine aggregate and a saw-cut joint at the tile's edge.
    static constexpr std::string_view Concrete = "Textures/Concrete";
    // Painted concrete block walls: 400 x 200 mm blocks in running bond, the joints a shade darker.
    static constexpr std::string_view PaintedBlock = "Textures/PaintedBlock";
    // Each slide's side: the grooves of its serrations (as the model cuts them) and fine lengthwise
    // polishing marks, in the slide's frame (u along z, v along y).
    static constexpr std::string_view M1911SlideNormal = "Textures/M1911SlideNormal";
    static constexpr std::string_view Glock19SlideNormal = "Textures/Glock19SlideNormal";
    // Diamond checkering at 20 lines to the inch, as cut into walnut grip panels.
    static constexpr std::string_view CheckeringNormal = "Textures/CheckeringNormal";
    // Walnut's colour: dark grain lines along the panel over a warm mottled brown (near white, to
    // multiply the part's own colour).
    static constexpr std::string_view Walnut = "Textures/Walnut";
    // A polymer frame's moulded stipple: close small bumps (strong on the grip, faint elsewhere).
    static constexpr std::string_view StippleNormal = "Textures/StippleNormal";
    // Drawn brass: fine turning rings round the case and bullet, their polish varying along it.
    static constexpr std::string_view BrassNormal = "Textures/BrassNormal";

    // The texture of a recipe: its file under the resources, else built from the recipe (logged once).
    // Repeating and mipmapped. Null only for an unknown path.
    static std::shared_ptr<vk::Texture2D> Get(const vk::Resources* resources, std::string_view resourcePath);
    // The same through the running engine's resources (built from the recipe without an engine).
    static std::shared_ptr<vk::Texture2D> Get(std::string_view resourcePath);
    static void ClearCache();
    // The average of a picture's colours (0..1 a channel, as stored).
    static vk::Color MeanColour(const vk::Texture2D& texture);

    // A target's paper: its fibre's streaks and cloudy formation as grey levels (236 a factor of 1),
    // repeating every 100 mm of the sheet.
    static constexpr std::string_view PaperFibreMap = "Textures/PaperFibre";
    // The fibre as a brightness factor (about 0.96 to 1.03) at a point of the sheet (metres) that
    // repeats every 100 mm: the recipe of PaperFibreMap.
    static float PaperFibre(float xMeters, float yMeters);
    // Multiplies a printed sheet's colours by the fibre map (paper and ink alike), its pixels of the
    // given size: the scoring rings keep their places and edges.
    static void AddPaperFibre(vk::Image& sheet, vk::Vec2 metersPerPixel);
};

} // namespace velkaro
