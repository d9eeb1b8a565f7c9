#include "Weapons/RecoilSwing.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

void RecoilSwing::Kick(vk::Vec2 rate, vk::Vec2 residual)
{
    velocity_ += rate;
    rest_ = residual;
}

void RecoilSwing::Step(float dt)
{
    if (dt <= 0)
        return;
    // x'' = -w^2 (x - rest) - 2 w x' has, with y = x - rest, y(t) = (y0 + (v0 + w y0) t) e^(-w t).
    const float w = std::max(frequency, 0.01f);
    const float decay = std::exp(-w * dt);
    const vk::Vec2 offset = angles_ - rest_;
    const vk::Vec2 a = velocity_ + offset * w;
    angles_ = rest_ + (offset + a * dt) * decay;
    velocity_ = (velocity_ - a * (w * dt)) * decay;
    // Snap once the motion is far below anything that shows, so an idle gun holds exactly still.
    if (glm::dot(angles_ - rest_, angles_ - rest_) < 1e-10f && glm::dot(velocity_, velocity_) < 1e-8f) {
        angles_ = rest_;
        velocity_ = {0, 0};
    }
}

void RecoilSwing::Reset() { angles_ = velocity_ = rest_ = {0, 0}; }

float RecoilSwing::PeakAngle(float rate) const { return std::abs(rate) / (std::max(frequency, 0.01f) * std::exp(1.0f)); }

} // namespace velkaro
