/*
 * Keeps an in-memory folder in step with the browser's IndexedDB. Mount starts the load, and the
 * page answers through velkaro_storage_loaded; OnLoaded then installs the file observer and runs
 * the caller's callback. After that a file change marks the state dirty, and Update, polled with
 * the page's clock, starts a sync whose answer arrives in OnSynced. One State object carries
 * everything between these steps, and Publish copies its public part to the page when it changes.
 */
#include "engine/platform/Html5Storage.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

namespace vk {

namespace {

// dirty and syncing are independent: both are true when a file changes while a sync is running.
struct State {
    void (*loaded)() = nullptr;
    bool mounted = false;
    bool dirty = false;   // changed since the last sync began
    bool syncing = false; // a sync is running
    int failures = 0;     // in a row
    double retryAt = 0;   // page clock before which a failed sync is not retried
    double now = 0;
    int saved = 0;        // syncs completed
    std::string lastError;
};

State state;

EM_JS(void, PublishToPage, (int pending, int saving, int saved, const char* lastError), {
    Module.velkaroStorage = {pending : !!pending, saving : !!saving, saved : saved, lastError : UTF8ToString(lastError)};
});

// A missing IndexedDB (private browsing on some browsers) fails the mount; the folder then stays in
// memory, and the log says so.
EM_JS(void, MountAndLoad, (const char* directory), {
    var dir = UTF8ToString(directory);
    try {
        // The mount point has to exist before IDBFS can be mounted on it.
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        // Reports through the same callback as a finished load, but from within the Mount call
        // itself. The return after it prevents a second report.
        Module.ccall("velkaro_storage_loaded", null, [ "number", "string" ], [ 0, "cannot mount: " + e ]);
        return;
    }
    FS.syncfs(true, function(err) {
        Module.ccall("velkaro_storage_loaded", null, [ "number", "string" ], [ err ? 0 : 1, err ? String(err) : "" ]);
    });
});

// The false argument writes memory out to IndexedDB; the true in MountAndLoad reads it in.
EM_JS(void, StartSync, (), {
    FS.syncfs(false, function(err) {
        Module.ccall("velkaro_storage_synced", null, [ "number", "string" ], [ err ? 0 : 1, err ? String(err) : "" ]);
    });
});

void Publish() { PublishToPage(state.dirty || state.syncing, state.syncing, state.saved, state.lastError.c_str()); }

void OnFileChanged(const std::filesystem::path&) { Html5Storage::RequestSync(); }

} // namespace

void Html5Storage::Mount(const std::filesystem::path& directory, void (*loaded)())
{
    // Set before MountAndLoad, because a failed mount calls OnLoaded before that function returns.
    state.loaded = loaded;
    Publish();
    MountAndLoad(directory.c_str());
}

void Html5Storage::OnLoaded(bool ok, const char* error)
{
    state.mounted = ok;
    if (ok) {
        Log::Info("Storage", "Data folder loaded from IndexedDB.");
    } else {
        state.lastError = error ? error : "";
        Log::Error("Storage", "Cannot load the data folder from IndexedDB (" + state.lastError +
                                  "); nothing written now will outlive the page.");
    }
    // Installed before the callback runs, so files written from the callback are already noticed.
    files::SetChangeObserver(&OnFileChanged);
    Publish();
    if (state.loaded)
        state.loaded();
}

void Html5Storage::RequestSync()
{
    // Only a mark: several changes between two updates share one sync.
    state.dirty = true;
    Publish();
}

bool Html5Storage::pending() { return state.dirty || state.syncing; }

void Html5Storage::Update(double nowSeconds)
{
    state.now = nowSeconds;
    if (!state.mounted || !state.dirty || state.syncing || nowSeconds < state.retryAt)
        return;
    // Cleared before the sync starts. A change made while it runs sets the mark again and so goes
    // with the next one.
    state.dirty = false;
    state.syncing = true;
    Publish();
    StartSync();
}

void Html5Storage::OnSynced(bool ok, const char* error)
{
    state.syncing = false;
    if (ok) {
        if (state.failures > 0)
            Log::Info("Storage", "Saved to IndexedDB after " + std::to_string(state.failures) + " failed attempts.");
        state.failures = 0;
        state.retryAt = 0;
        state.lastError.clear();
        ++state.saved;
    } else {
        // What failed is still only in memory: it goes with the next attempt.
        state.dirty = true;
        ++state.failures;
        // The wait doubles with each failure in a row: 1, 2, 4, 8, 16 s, then 32 cut to 30.
        // Capping the shift at 5 keeps it from overflowing however long the failures last.
        const double delay = std::min(30.0, double(1 << std::min(state.failures - 1, 5)));
        // The callback brings no time, so the delay counts from the clock of the last Update.
        state.retryAt = state.now + delay;
        state.lastError = error ? error : "";
        Log::Warning("Storage", "Saving to IndexedDB failed (" + state.lastError + "); retrying in " +
                                    std::to_string(int(delay)) + " s.");
    }
    Publish();
}

} // namespace vk

extern "C" {
// The C names are what ccall looks up, and EMSCRIPTEN_KEEPALIVE stops the linker from dropping
// functions that only JavaScript calls.
EMSCRIPTEN_KEEPALIVE void velkaro_storage_loaded(int ok, const char* error) { vk::Html5Storage::OnLoaded(ok != 0, error); }
EMSCRIPTEN_KEEPALIVE void velkaro_storage_synced(int ok, const char* error) { vk::Html5Storage::OnSynced(ok != 0, error); }
}
