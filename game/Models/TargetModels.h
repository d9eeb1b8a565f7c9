#pragma once
// Target models built in code: the steel course collection, the watermelon and the printed paper face.
//
// The collection "ShootingTargetCollection" holds every unit side by side, all parts as direct children
// of its root so the course builder can keep a unit's parts by name and find a hub among the root's
// children: "Popper_Stand", "Popper_Target"; "DuelTree_Stand", "DuelTree_Target_01".."_06";
// "Steel66"; "PlateRack_Stand", "PlateRack_ResetArm", "PlateRack_Plate_01".."_06"; "HostageSteel",
// "HostageSteel_Stand", "HostageSteel_Target"; "Steel10Inch"; "SpinningPlateRack_Stand",
// "SpinningPlateRack_Rack", "SpinningPlateRack_Plate_01".."_08"; "TexasStar_Stand", "TexasStar_Arm",
// "TexasStar_Plate_01".."_05". Units stand on y = 0 and face -z (the shooter); each moving plate's
// origin is its pivot. Every part has a box collider hint of its own size.
#include "engine/render/Image.h"
#include "engine/render/ModelTemplate.h"

#include <memory>
#include <vector>

namespace velkaro {

std::shared_ptr<vk::ModelTemplate> BuildShootingTargetCollection();
std::shared_ptr<vk::ModelTemplate> BuildWatermelonModel();

// A printed bullseye for a paper of the given size (metres): scoring rings at the given radii (X ring
// first, metres from the centre), the centre black up to the third ring, ring numbers from the scores,
// drawn at `pixelsPerMeter`. Row 0 is the bottom of the paper.
vk::Image BuildPaperTargetFace(float paperWidth, float paperHeight, const std::vector<float>& ringRadii,
                               const std::vector<int>& ringScores, float pixelsPerMeter);
// The range's B-8 face: its rings on the 21 x 24 inch paper at 60 pixels per inch, as shipped in
// "Targets/RangeTarget.png" (velkaro-models writes it).
vk::Image BuildRangeTargetFace();

} // namespace velkaro
