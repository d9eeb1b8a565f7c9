#pragma once
// A shooter's range card from a predicted trajectory: at every `stepYards` from the muzzle, how far
// the bullet has dropped below the bore line, its speed, energy and time of flight. Positions
// between the solver's states come from the step's own constant-acceleration motion.
#include "ballistics/BallisticsPrediction.h"

#include <vector>

namespace velkaro {

struct RangeCardRow {
    int yards = 0;
    float dropCentimeters = 0; // below the bore line, positive downwards
    float speed = 0;           // m/s
    float energy = 0;          // J
    float timeOfFlight = 0;    // s
};

class RangeCard {
public:
    static constexpr float MetersPerYard = 0.9144f;
    // Rows at 0, stepYards, ... up to maxYards, as far as the trajectory reaches (measured along the
    // bore). stepSeconds is the step the prediction was made with.
    static std::vector<RangeCardRow> Build(const BallisticsPrediction& prediction, const Projectile& projectile,
                                           float stepSeconds, int stepYards, int maxYards);
};

} // namespace velkaro
