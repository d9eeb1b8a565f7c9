#pragma once
// The benches' drawing through the GLES back end: the context that carries it (it outlives the world's
// engine, so it is made first) and the back end installed on the world's engine before the application
// starts, drawing the screen offscreen into a texture of a phone's size (720 x 1280). LP_NUM_THREADS
// defaults to 2 here (Mesa's software rasteriser threads) when it is not set.
#include "engine/render/gles/GlesRenderSystem.h"
#include "engine/render/gles/GlesWindow.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace benchmark {
class State;
}

namespace vk {
class Engine;
}

namespace velkaro::bench {

inline constexpr int ScreenWidth = 720, ScreenHeight = 1280;

class DrawnScreen {
public:
    DrawnScreen();
    bool ok() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }
    std::string Describe() const { return window_ ? window_->Describe() : std::string(); }

    // For BenchWorld: the back end drawing the screen into a texture of the phone's size.
    void Install(vk::Engine& engine);
    vk::GlesRenderSystem* gles() const { return gles_; }

private:
    std::string error_;
    std::unique_ptr<vk::GlesWindow> window_;
    vk::GlesRenderSystem* gles_ = nullptr;
};

class BenchWorld;

// A world drawing through `screen`, past the tutorial (no panel over the range); none, with the benchmark
// skipped and the reason given, when there is no GLES context or back end.
std::unique_ptr<BenchWorld> OpenDrawnWorld(benchmark::State& state, DrawnScreen& screen);

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

} // namespace velkaro::bench
