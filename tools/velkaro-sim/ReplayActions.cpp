// Script actions that recordings use (InputRecorder.h) to put a replay where the session was:
//   {"do":"seed","value":N}                   seeds the shared random generator (set-up)
//   {"do":"settings","values":{...}}          the player's settings file as it was (set-up)
//   {"do":"screen","width":W,"height":H[,"safeArea":[x,y,w,h]]}   the screen size in pixels (set-up)
//   {"do":"scroll","x":dx,"y":dy}             a turn of the mouse wheel
// Set-up lines at the head of a script run before the application starts, so the seed covers start-up
// and the settings are the ones it reads.
#include "ScriptAction.h"

#include "engine/core/Random.h"
#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

bool RunSeed(ScriptContext&, const nlohmann::json& line, std::string& error)
{
    const auto value = line.find("value");
    if (value == line.end() || !value->is_number_unsigned()) {
        error = "\"value\" must be a whole number, 0 or more";
        return false;
    }
    vk::Random::Shared().Seed(value->get<std::uint64_t>());
    return true;
}

bool RunSettings(ScriptContext& context, const nlohmann::json& line, std::string& error)
{
    const auto values = line.find("values");
    if (values == line.end() || !values->is_object()) {
        error = "\"values\" must be an object";
        return false;
    }
    vk::SettingsStore& settings = context.engine.settings();
    if (!settings.file().empty() && !vk::files::WriteAtomic(settings.file(), values->dump(2), &error))
        return false;
    settings.Reload();
    return true;
}

bool ReadInt(const nlohmann::json& line, const char* name, int low, int& out, std::string& error)
{
    const auto it = line.find(name);
    if (it == line.end() || !it->is_number_integer() || it->get<long long>() < low || it->get<long long>() > 100000) {
        error = std::string("\"") + name + "\" must be a whole number from " + std::to_string(low) + " to 100000";
        return false;
    }
    out = it->get<int>();
    return true;
}

bool RunScreen(ScriptContext& context, const nlohmann::json& line, std::string& error)
{
    int width = 0, height = 0;
    if (!ReadInt(line, "width", 1, width, error) || !ReadInt(line, "height", 1, height, error))
        return false;
    vk::Rect safe{0, 0, float(width), float(height)};
    if (const auto area = line.find("safeArea"); area != line.end()) {
        if (!area->is_array() || area->size() != 4 || !std::all_of(area->begin(), area->end(), [](const auto& v) { return v.is_number(); })) {
            error = "\"safeArea\" must be an array of 4 numbers";
            return false;
        }
        safe = {(*area)[0].get<float>(), (*area)[1].get<float>(), (*area)[2].get<float>(), (*area)[3].get<float>()};
    }
    context.engine.input().SetScreen(width, height, safe);
    return true;
}

bool RunScroll(ScriptContext& context, const nlohmann::json& line, std::string& error)
{
    const auto x = line.find("x"), y = line.find("y");
    if (x == line.end() || y == line.end() || !x->is_number() || !y->is_number()) {
        error = "\"x\" and \"y\" must be numbers";
        return false;
    }
    context.engine.input().QueueScroll({x->get<float>(), y->get<float>()});
    return true;
}

ScriptActionRegistration seedAction("seed", &RunSeed, ScriptActionKind::SetUp);
ScriptActionRegistration settingsAction("settings", &RunSettings, ScriptActionKind::SetUp);
ScriptActionRegistration screenAction("screen", &RunScreen, ScriptActionKind::SetUp);
ScriptActionRegistration scrollAction("scroll", &RunScroll, ScriptActionKind::Input);

} // namespace
} // namespace velkaro::sim
