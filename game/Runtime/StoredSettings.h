#pragma once
// The settings store of the running engine, for the catalog selections that outlive a run. Absent when
// no engine runs (then nothing is read or stored and the in-memory selection still works).
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"

namespace velkaro {

inline vk::SettingsStore* StoredSettings()
{
    vk::Engine* engine = vk::Engine::Current();
    return engine ? &engine->settings() : nullptr;
}

} // namespace velkaro
