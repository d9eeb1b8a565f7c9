#pragma once
// The calibration round's short status message ("CalibrationStatus"): Show puts a message up and takes
// it down after holdSeconds of unscaled time (never less than 0.1 s), so it also times out while the
// game is paused. Lives on an always-active object of the calibration screens; the text is not owned.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace vk {
class Text;
}

namespace velkaro {

class CalibrationToast : public vk::Component {
public:
    vk::Ref<vk::Text> text;
    float holdSeconds = 1.6f;
    double hideAtUnscaledTime = 0;

    void Show(const std::string& message);
    bool IsShowing() const;
    void Update() override;
};

} // namespace velkaro
