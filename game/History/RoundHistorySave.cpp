#include "History/RoundHistorySave.h"

#include "History/RoundHistory.h"
#include "History/RoundHistorySnapshot.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/runtime/Engine.h"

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

void SaveRoundInBackground(std::optional<vk::Image> picture, RoundHistoryEntryData entry)
{
#if defined(__EMSCRIPTEN__)
    Save(picture, entry);
#else
    WaitForRoundHistorySave();
    if (vk::Engine* engine = vk::Engine::Current(); engine && engine != waitingEngine) {
        waitingEngine = engine;
        engine->AtShutdown([] {
            WaitForRoundHistorySave();
            waitingEngine = nullptr;
        });
    }
    struct Round {
        std::optional<vk::Image> picture;
        RoundHistoryEntryData entry;
    };
    const auto round = std::make_shared<Round>(Round{std::move(picture), std::move(entry)});
    try {
        saving = std::jthread([round] { Save(round->picture, round->entry); });
    } catch (const std::system_error& e) {
        vk::Log::Warning("MenuHistory", std::string("Saving the round on this thread: no thread to save it on (") + e.what() + ").");
        Save(round->picture, round->entry);
    }
#endif
}

void WaitForRoundHistorySave()
{
#if !defined(__EMSCRIPTEN__)
    if (saving.joinable() && saving.get_id() != std::this_thread::get_id())
        saving.join();
#endif
}

} // namespace velkaro::RuntimeBootstrap
