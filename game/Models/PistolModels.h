#pragma once
// The two pistols built in code at true scale (metres; x right, y up, z toward the muzzle; the bore
// axis is y = 0 and the slide's rear face z = 0). Each model has the named parts and locators the
// weapon presentation searches for:
//   "Slide" (first node whose name contains "slide"; carries "FrontSight" and "RearSight"), "Frame",
//   "Barrel", "Trigger", "Grip", "SlideStop", "MagazineRelease", "Hammer" (M1911 only; its rest pose is
//   the hammer-down pose and it pivots about its local x), "Barrel_Locator" (the muzzle, forward +z),
//   "EjectionPort_Locator" (right +x, up +y), "MagazineSocket" (where a seated magazine's base sits,
//   turned to the grip angle) with "MagazineInsertAxis" under it (its up is the magazine's way in),
//   and the sight points: "RearSightNotch_Locator" and "FrontSightPost_Locator" (top centre of the
//   notch and of the post, on their rear faces) with "RearSightEdge_Locator" and
//   "FrontSightEdge_Locator" at their right-hand top corners.
// Besides, the parts a shooter knows each gun by, named as they are called: the M1911's "GripSafety"
// (the beavertail), "ThumbSafety", "MainspringHousing", and under the slide "BarrelBushing" and
// "Extractor" (its ejection port, firing pin stop, plunger tube and pins are drawn on the slide and the
// frame); the Glock 19's "TriggerSafety" (under "Trigger"), "LockingBlockPin", and under the slide
// "StrikerChannel" (the rear cover plate over it) and "Extractor". None of these names contains a word the
// presentation searches for ("slide", "hammer", "trigger", "barrel", "magazine", "mag", ammunition words).
// The sight tops sit on a line parallel to the bore, so aligned sights put the bore on the line of sight.
// Overall length, barrel length and sight radius are those of the real pistols (M1911 Government
// 216 / 127 / 165 mm, Glock 19 187 / 102 / 153 mm); post and notch widths give the light bars of a
// true sight picture at arm's length.
#include "engine/render/ModelTemplate.h"

#include <memory>

namespace velkaro {

// Where a slide's serrations are cut, in the slide's frame (metres): `count` grooves evenly over z0..z1,
// each reaching from y0 to y1 on both sides. The model draws them and the slide's normal map shades
// their flanks, so both read these.
struct SerrationBand {
    float z0, z1;
    int count;
    float y0, y1;
};
inline constexpr SerrationBand M1911RearSerrations{0.004f, 0.031f, 10, -0.0085f, 0.0085f};
inline constexpr SerrationBand Glock19RearSerrations{0.007f, 0.035f, 9, -0.0100f, 0.0120f};
inline constexpr SerrationBand Glock19FrontSerrations{0.144f, 0.165f, 6, -0.0080f, 0.0110f};
// Each groove's width as a share of the spacing between grooves.
inline constexpr float SerrationGrooveShare = 0.45f;

std::shared_ptr<vk::ModelTemplate> BuildM1911Model();
std::shared_ptr<vk::ModelTemplate> BuildGlock19Model();

} // namespace velkaro
