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
