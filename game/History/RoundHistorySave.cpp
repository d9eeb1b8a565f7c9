/*
 * Runs history work one job at a time on the thread held in `saving`. RunInBackground joins the
 * previous job, hooks the wait into the current engine's shutdown once, then starts the next;
 * WaitForRoundHistorySave is the join they all share.
 */
#include "History/RoundHistorySave.h"

#include "History/RoundHistory.h"
#include "History/RoundHistorySnapshot.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/runtime/Engine.h"

#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <thread>
#endif

namespace velkaro::RuntimeBootstrap {

namespace {

// Replaces any snapshot name the entry came with and moves the entry out, so a job can run only
// once.
void Save(const std::optional<vk::Image>& picture, RoundHistoryEntryData& entry)
{
    entry.targetSnapshotFile = picture ? WriteRoundHistorySnapshot(*picture) : std::string();
    StoreRoundHistoryEntry(std::move(entry));
}

#if !defined(__EMSCRIPTEN__)
std::jthread saving;
// The engine whose shutdown waits for the save (its data folder lock must outlive the writes).
const vk::Engine* waitingEngine = nullptr;
#endif

} // namespace

#if !defined(__EMSCRIPTEN__)
namespace {

// Runs the work on the saving thread, once the one before it is done.
void RunInBackground(const std::shared_ptr<std::function<void()>>& work)
{
    // Needed for the fallback below too: without it, work done on this thread could overlap the
    // job still running.
    WaitForRoundHistorySave();
    if (vk::Engine* engine = vk::Engine::Current(); engine && engine != waitingEngine) {
        waitingEngine = engine;
        engine->AtShutdown([] {
            WaitForRoundHistorySave();
            // Cleared so that a later engine, even one at the same address, gets its own hook.
            waitingEngine = nullptr;
        });
    }
    // The thread captures its own share of the work, so the work outlives this call and is still
    // here to run if no thread starts.
    try {
        saving = std::jthread([work] { (*work)(); });
    } catch (const std::system_error& e) {
        vk::Log::Warning("MenuHistory", std::string("No thread to save the round history on (") + e.what() + "); done on this one.");
        (*work)();
    }
}

} // namespace
#endif

void SaveRoundInBackground(std::optional<vk::Image> picture, RoundHistoryEntryData entry)
{
#if defined(__EMSCRIPTEN__)
    Save(picture, entry);
#else
    RunInBackground(std::make_shared<std::function<void()>>(
        [picture = std::move(picture), entry = std::move(entry)]() mutable { Save(picture, entry); }));
#endif
}

void LoadRoundHistoryInBackground()
{
#if !defined(__EMSCRIPTEN__)
    RunInBackground(std::make_shared<std::function<void()>>([] { LoadRoundHistory(); }));
#endif
}

void WaitForRoundHistorySave()
{
#if !defined(__EMSCRIPTEN__)
    // A job that reaches this wait through the history's public calls must not join itself.
    if (saving.joinable() && saving.get_id() != std::this_thread::get_id())
        saving.join();
#endif
}

} // namespace velkaro::RuntimeBootstrap
