#pragma once
// The stored iron-sight calibration: one record per weapon scope in the running engine's settings store,
// under "gyro.calibration.scope.<scope>.<field>" (or "gyro.calibration.<field>" for the unscoped record
// written before weapons had their own). A record holds the sight offset (metres), the sight rotation
// (degrees) and the shot-direction correction. WeaponView loads it at every round start and saves it
// when the player commits a calibration. Without a running engine nothing loads and nothing is saved.
#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace velkaro {

struct SightCalibrationRecord {
    vk::Vec2 offset{0, 0};
    vk::Vec3 rotation{0, 0, 0};
    vk::Quat correction{1, 0, 0, 0};
};

class SightCalibrationPrefs {
public:
    static constexpr std::string_view KeyPrefix = "gyro.calibration.";

    // Blank: empty. Otherwise trimmed, lower-cased (ASCII), every character outside a-z, 0-9, '_' and
    // '-' replaced by '_', leading and trailing '_' stripped: " Glock 19! " -> "glock_19".
    static std::string NormalizeScope(std::string_view scope);
    // The key of one field of the scope's record (the scope is normalised first).
    static std::string BuildKey(std::string_view scope, std::string_view suffix);
    // The scope's record; a scope without one adopts an active unscoped record (copied under the scope).
    // False with the zero offset and rotation and the identity correction when there is none.
    static bool TryLoad(std::string_view scope, SightCalibrationRecord& record);
    // Writes the record as active under the scope (unscoped when blank) and saves the store.
    static void Save(std::string_view scope, const SightCalibrationRecord& record);
    // The rotation divided by its length; the identity when it has (almost) none.
    static vk::Quat NormalizeCorrection(const vk::Quat& rotation);
};

} // namespace velkaro
