// velkaro-sim: the headless runner. Picks the mode named on the command line, reads its options and runs it.
#include "SimCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace velkaro::sim {

namespace {
struct SimMode {
    SimCommandFn run = nullptr;
    std::string summary;
    std::vector<SimOption> options;
};

std::map<std::string, SimMode>& Registry()
{
    static std::map<std::string, SimMode> registry;
    return registry;
}

// A mode's trigger as --help shows it: the option with its value, or the bare word.
std::string TriggerUsage(const std::string& trigger, const SimMode& mode)
{
    for (const SimOption& o : mode.options)
        if (o.name == trigger)
            return o.valueName.empty() ? o.name : o.name + " " + o.valueName;
    return trigger;
}

void PrintUsage(std::ostream& out)
{
    out << "velkaro-sim " VELKARO_VERSION ": the game run headless, for tests, pictures and scripts.\n\n"
           "usage: velkaro-sim [MODE] [OPTIONS]\n"
           "       velkaro-sim -h | --help | --version\n\n"
           "One mode a run; without one, start-up frames are stepped. Each mode takes the options listed under it.\n";
    for (const auto& [trigger, mode] : Registry()) {
        if (mode.summary.empty())
            continue;
        out << "\n" << (trigger.empty() ? std::string("(no mode)") : TriggerUsage(trigger, mode)) << "\n    "
            << mode.summary << "\n";
        for (const SimOption& o : mode.options) {
            if (o.name == trigger)
                continue;
            std::string left = "  " + o.name + (o.valueName.empty() ? "" : " " + o.valueName);
            left.resize(std::max<size_t>(left.size() + 1, 30), ' ');
            out << left << o.help << "\n";
        }
    }
    for (const auto& [trigger, mode] : Registry())
        if (mode.summary.empty())
            out << "\n" << TriggerUsage(trigger, mode) << " runs the same mode as the other triggers with its options.\n";
}
} // namespace

SimCommandRegistration::SimCommandRegistration(const char* trigger, SimCommandFn run, const char* summary,
                                               std::vector<SimOption> options)
{
    Registry()[trigger] = SimMode{run, summary, std::move(options)};
}

bool CreateOutputFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        std::cerr << "velkaro-sim: cannot create " << folder.string() << ": " << ec.message() << "\n";
    return !ec;
}

int UsageError(const std::string& message)
{
    std::cerr << "velkaro-sim: " << message << "\n";
    return 2;
}

std::optional<std::string> SimArgs::Get(const std::string& name) const
{
    auto it = values_.find(name);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

std::string SimArgs::GetOr(const std::string& name, const std::string& fallback) const
{
    return Get(name).value_or(fallback);
}

bool SimArgs::GetInt(const std::string& name, int& out, std::string& error) const
{
    auto v = Get(name);
    if (!v)
        return true;
    const char* b = v->data();
    const char* e = b + v->size();
    auto [p, ec] = std::from_chars(b, e, out);
    if (ec != std::errc() || p != e) {
        error = "option " + name + " needs a whole number, got '" + *v + "'";
        return false;
    }
    return true;
}

bool SimArgs::GetFloat(const std::string& name, float& out, std::string& error) const
{
    auto v = Get(name);
    if (!v)
        return true;
    char* end = nullptr;
    const float f = std::strtof(v->c_str(), &end);
    if (v->empty() || end != v->c_str() + v->size()) {
        error = "option " + name + " needs a number, got '" + *v + "'";
        return false;
    }
    out = f;
    return true;
}

bool SimArgs::GetSize(const std::string& name, int& width, int& height, std::string& error, int minimumSide) const
{
    auto v = Get(name);
    if (!v)
        return true;
    const auto x = v->find('x');
    const char* b = v->data();
    int w = 0, h = 0;
    bool ok = x != std::string::npos;
    if (ok) {
        auto [p1, e1] = std::from_chars(b, b + x, w);
        auto [p2, e2] = std::from_chars(b + x + 1, b + v->size(), h);
        ok = e1 == std::errc() && e2 == std::errc() && p1 == b + x && p2 == b + v->size() && w >= minimumSide &&
             h >= minimumSide && w <= 8192 && h <= 8192;
    }
    if (!ok) {
        error = name + " needs WxH with each side between " + std::to_string(minimumSide) + " and 8192, got '" + *v + "'";
        return false;
    }
    width = w;
    height = h;
    return true;
}

} // namespace velkaro::sim

namespace {
using namespace velkaro::sim;

// Reads the command line of the chosen mode with CLI11 into SimArgs; anything the mode does not take is
// refused with the runner's own messages (exit code 2) before the mode runs.
int ParseAndRun(const std::string& trigger, const SimMode& mode, std::vector<std::string> args)
{
    // A bare-word trigger ("trajectory") selects the mode and is no argument of it.
    if (!trigger.empty() && trigger.rfind("--", 0) != 0)
        args.erase(std::remove(args.begin(), args.end(), trigger), args.end());
    CLI::App app("velkaro-sim", "velkaro-sim");
    app.set_help_flag("-h,--help");
    app.set_version_flag("--version", "velkaro-sim " VELKARO_VERSION);
    app.allow_extras();
    std::map<std::string, std::string> values;
    std::map<std::string, CLI::Option*> given;
    for (const SimOption& o : mode.options) {
        if (o.valueName.empty())
            given[o.name] = app.add_flag(o.name, o.help);
        else
            given[o.name] =
                app.add_option(o.name, values[o.name], o.help)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    // CLI11 reads the arguments from the back.
    std::reverse(args.begin(), args.end());
    try {
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        PrintUsage(std::cout);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ArgumentMismatch& e) {
        const std::string what = e.what();
        return UsageError("option " + what.substr(0, what.find(':')) + " needs a value");
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what());
    }
    if (const std::vector<std::string> rest = app.remaining(); !rest.empty()) {
        const std::string& first = rest.front();
        if (first.rfind("-", 0) == 0 && first.size() > 1)
            return UsageError("unknown option " + first.substr(0, first.find('=')));
        return UsageError("unknown argument " + first);
    }
    SimArgs parsed;
    for (const auto& [name, option] : given)
        if (option->count() > 0)
            parsed.Set(name, values[name]);
    return mode.run(parsed);
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string chosen;
    bool found = false;
    for (const std::string& a : args) {
        const std::string key = a.substr(0, a.find('='));
        auto it = Registry().find(key);
        if (it == Registry().end() || key.empty())
            continue;
        if (found && Registry()[chosen].run != it->second.run)
            return UsageError("choose one of " + chosen + " and " + key);
        if (!found)
            chosen = key;
        found = true;
    }
    const auto it = Registry().find(chosen);
    if (it == Registry().end())
        return UsageError("no default mode");
    return ParseAndRun(chosen, it->second, std::move(args));
}
