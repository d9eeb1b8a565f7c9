#pragma once
// The web page's data folder: Emscripten's IndexedDB file system (IDBFS) mounted at the data directory.
// Its files live in memory; Mount loads what IndexedDB holds before the game starts, and every change
// that vk::files makes (an atomic write, a removal, a rename) asks for a sync back to IndexedDB, which
// starts at the next Update. One sync runs at a time; changes during it are carried by the next. A
// failed sync is logged and retried with a growing delay; only a sync that completed counts as saved.
// Main thread only. The page reads the state from Module.velkaroStorage (pending, saving, saved,
// lastError), which the tests wait on before they reload the page.
#include <filesystem>

namespace vk {

class Html5Storage {
public:
    // Mounts IndexedDB at `directory` and loads its files; calls `loaded` once done (also after a failed
    // load, logged: the game then starts with an empty folder, and what it writes is saved as usual).
    static void Mount(const std::filesystem::path& directory, void (*loaded)());
    // Marks the folder changed (files' change observer; Mount installs it).
    static void RequestSync();
    // Starts the sync that is due, if any: call once per frame with the page's clock in seconds.
    static void Update(double nowSeconds);
    // Changes not yet in IndexedDB (0 once everything written is saved).
    static bool pending();

    // From the page's JavaScript when IndexedDB answered.
    static void OnLoaded(bool ok, const char* error);
    static void OnSynced(bool ok, const char* error);
};

} // namespace vk
