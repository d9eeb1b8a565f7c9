// The settings file as the player's disk might hold it: reading never crashes, and what was read can be
// saved and read back.
#include "FuzzWorld.h"

#include "engine/platform/SettingsStore.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    auto& world = velkaro::fuzz::FuzzWorld::Get();
    const auto file = world.dataDirectory() / "fuzz-settings.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    vk::SettingsStore store(file);
    (void)store.GetInt("gyro.aim_sensitivity_mode", 1);
    (void)store.GetFloat("gyro.calibration.m1911", 0);
    (void)store.GetString("gyro.menu.last_level_id");
    store.SetInt("gyro.fuzz", 1);
    store.Save();
    vk::SettingsStore reread(file);
    if (reread.GetInt("gyro.fuzz", 0) != 1)
        __builtin_trap();
    std::filesystem::remove(file);
    return 0;
}
