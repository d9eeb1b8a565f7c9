// The moments a player waits on, drawn through the GLES back end offscreen at 720 x 1280: a round's end
// (the result's button pressed: the snapshot read back, encoded and written, the history saved, the
// range taken down) with the frames until the menu is back, and History opening over 120 stored rounds
// that each have a snapshot. A frame over 50 ms is a stall a player feels. Each iteration starts a new
// world, plays a ten-shot bullseye round at 25 yd and stores its snapshot, then copies it for the 120
// entries of the history. Reported (medians over the iterations): round_end_ms, the frame that ends the
// round (the end itself and the frame drawn after it; round_end_call_ms the end alone), menu_back_ms,
// the slowest frame after it until the menu shows; history_open_ms, the frame in which History opens
// (history_click_ms the button's handler alone: reading the history and building its cards), and
// history_next_ms, the slowest of the 60 frames after it (thumbnails are decoded as cards come into
// view). A first shot's frame is DrawScreen720x1280/firstshots.
//   taskset -c 0,1 build/dev/bench/velkaro_bench --benchmark_filter=Stalls
#include "BenchWorld.h"
#include "DrawnScreen.h"

#include "History/RoundHistory.h"
#include "Input/RangeGestureInput.h"
#include "Session/RangeSession.h"
#include "Session/RuntimeBootstrap.h"
#include "engine/core/SceneObject.h"
#include "engine/render/gles/GlesRenderSystem.h"
#include "engine/ui/Button.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using velkaro::bench::BenchWorld;
using velkaro::bench::DrawnScreen;
using velkaro::bench::FramesBetweenShots;
using velkaro::bench::LandingFrames;
using velkaro::bench::Median;
using velkaro::bench::OpenDrawnWorld;
using velkaro::bench::ShotsPerVolley;
using Clock = std::chrono::steady_clock;
namespace RB = velkaro::RuntimeBootstrap;

constexpr int HistoryRounds = 120;

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// A frame drawn to the end, in ms.
double DrawnFrame(BenchWorld& world, vk::GlesRenderSystem& gles)
{
    const auto start = Clock::now();
    world.Frames(1);
    gles.WaitForGpu();
    return MsSince(start);
}

// The round's own history entry copied HistoryRounds times, each with its own copy of the snapshot
// (named as the game names them: a name it does not write would make the history read as faulty).
bool FillHistory()
{
    std::vector<velkaro::RoundHistoryEntryData> entries = RB::LoadRoundHistory();
    if (entries.empty() || entries.front().targetSnapshotFile.empty())
        return false;
    const velkaro::RoundHistoryEntryData played = entries.front();
    const std::filesystem::path images = RB::GetRoundHistoryImagesDirectoryPath();
    entries.clear();
    for (int i = 0; i < HistoryRounds; ++i) {
        velkaro::RoundHistoryEntryData e = played;
        e.timestampUnixSeconds -= i * 600;
        e.score -= i % 7;
        e.targetSnapshotFile = "round_" + std::to_string(1700000000000LL + i) + ".png";
        std::error_code error;
        std::filesystem::copy_file(images / played.targetSnapshotFile, images / e.targetSnapshotFile,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error)
            return false;
        entries.push_back(e);
    }
    return RB::SaveRoundHistory(entries);
}

void Stalls(benchmark::State& state)
{
    std::vector<double> roundEnd, endCall, menuBack, historyOpen, historyClick, historyNext;
    for (auto _ : state) {
        DrawnScreen screen;
        auto owned = OpenDrawnWorld(state, screen);
        if (!owned)
            return;
        BenchWorld& world = *owned;
        vk::GlesRenderSystem& gles = *screen.gles();
        world.Select("indoor_range", "b6", 25);
        world.StartRange();
        world.Frames(30);
        world.LoadGun();
        if (auto* gestures = world.engine().scene().FindObjectOfType<velkaro::RangeGestureInput>(true))
            gestures->SetGunRotated(false, false);
        world.Frames(30);
        for (int shot = 0; shot < ShotsPerVolley; ++shot) {
            world.LoadGun();
            world.PressTrigger();
            world.Frames(FramesBetweenShots);
        }
        world.Frames(LandingFrames + 60);
        gles.WaitForGpu();

        // The result's menu button ends the round inside a frame; here the end runs just before it.
        auto start = Clock::now();
        RB::EndRange();
        endCall.push_back(MsSince(start));
        world.Frames(1);
        gles.WaitForGpu();
        roundEnd.push_back(MsSince(start));
        double slowest = 0;
        for (int i = 0; i < 100 && !RB::state.scene.activeMenu; ++i)
            slowest = std::max(slowest, DrawnFrame(world, gles));
        menuBack.push_back(slowest);
        for (int i = 0; i < 30; ++i)
            DrawnFrame(world, gles);

        const std::filesystem::path images = RB::GetRoundHistoryImagesDirectoryPath(), historyFile = RB::GetRoundHistoryFilePath();
        if (!FillHistory()) {
            state.SkipWithError("the round left no history entry with a snapshot");
            return;
        }
        vk::SceneObject* button = world.engine().scene().Find("HistoryButton");
        vk::Button* history = button ? button->GetComponent<vk::Button>() : nullptr;
        if (!history) {
            state.SkipWithError("no History button on the menu");
            return;
        }
        start = Clock::now();
        history->onClick.Invoke();
        historyClick.push_back(MsSince(start));
        world.Frames(1);
        gles.WaitForGpu();
        historyOpen.push_back(MsSince(start));
        slowest = 0;
        for (int i = 0; i < 60; ++i)
            slowest = std::max(slowest, DrawnFrame(world, gles));
        historyNext.push_back(slowest);
        // 120 copies of a snapshot are about 90 MB: the scratch data folder does not keep them.
        owned.reset();
        std::error_code ignored;
        std::filesystem::remove_all(images, ignored);
        std::filesystem::remove(historyFile, ignored);
        state.SetIterationTime(std::max(roundEnd.back(), historyOpen.back()) / 1000);
    }
    state.counters["round_end_ms"] = Median(roundEnd);
    state.counters["round_end_call_ms"] = Median(endCall);
    state.counters["menu_back_ms"] = Median(menuBack);
    state.counters["history_open_ms"] = Median(historyOpen);
    state.counters["history_click_ms"] = Median(historyClick);
    state.counters["history_next_ms"] = Median(historyNext);
}
BENCHMARK(Stalls)->Name("Stalls720x1280")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
