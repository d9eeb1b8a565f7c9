// The game's frame logic on one core without the benchmark library, so that the same scenes time the same
// way natively and in WebAssembly (node or a browser: velkaro-frame-logic.js):
//   steady: a bullseye round at 25 yd between shots (nine on the target and landed);
//   volley: a round at 50 yd with ten shots a cooldown apart and the frames until they have landed.
// Prints one JSON line with the mean microseconds per frame of each, timed on a second pass.
#include "BenchWorld.h"

#include <chrono>
#include <cstdio>

namespace {

using velkaro::bench::BenchWorld;
using Clock = std::chrono::steady_clock;
using velkaro::bench::FramesBetweenShots;
using velkaro::bench::LandingFrames;
using velkaro::bench::ShotsPerVolley;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double SteadyFrame(int frames)
{
    BenchWorld world;
    world.StartSteadyBullseyeRound();
    world.Frames(60); // warm
    const auto start = Clock::now();
    world.Frames(frames);
    return Microseconds(Clock::now() - start) / frames;
}

double VolleyFrame(int volleys)
{
    BenchWorld world;
    world.Select("indoor_range", "b6", 50);
    Clock::duration spent{};
    int frames = 0;
    for (int v = 0; v < volleys; ++v) {
        world.StartRange();
        world.Frames(30);
        for (int i = 0; i < ShotsPerVolley * FramesBetweenShots + LandingFrames; ++i) {
            if (i < ShotsPerVolley * FramesBetweenShots && i % FramesBetweenShots == 0) {
                world.LoadGun();
                world.PressTrigger();
            }
            const auto start = Clock::now();
            world.Frames(1);
            spent += Clock::now() - start;
            ++frames;
        }
        world.EndRange();
    }
    return Microseconds(spent) / frames;
}

} // namespace

int main()
{
    // A first pass of both scenes, untimed, so that the timed one runs warm caches and, in WebAssembly,
    // the optimised code a page has after its first seconds rather than the engine's quick first compile.
    SteadyFrame(3000);
    VolleyFrame(16);
    const double steady = SteadyFrame(3000);
    const double volley = VolleyFrame(4);
    std::printf("{\"steadyFrameUs\":%.1f,\"volleyFrameUs\":%.1f}\n", steady, volley);
    return 0;
}
