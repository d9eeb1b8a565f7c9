// velkaro-sim: the headless runner. Picks the mode named on the command line, reads its options and runs it.
#include "SimCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <map>

namespace velkaro::sim {

namespace {
struct SimMode {
    std::vector<std::string> triggers;
    std::string summary;
    SimModeDeclare declare;

    // What the mode takes, for --help (the values go nowhere).
    SimOptions Options() const
    {
        SimOptions reader;
        declare(reader);
        return reader;
    }
};

// Each trigger to its mode; a mode with several triggers is listed once for each.
std::map<std::string, std::shared_ptr<const SimMode>>& Registry()
{
    static std::map<std::string, std::shared_ptr<const SimMode>> registry;
    return registry;
}

// A mode's trigger as --help shows it: the option with its value, or the bare word.
std::string TriggerUsage(const std::string& trigger, const SimOptions& options)
{
    for (const SimOptions::Declared& o : options.declared())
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
        if (trigger != mode->triggers.front())
            continue;
        const SimOptions options = mode->Options();
        out << "\n" << (trigger.empty() ? std::string("(no mode)") : TriggerUsage(trigger, options)) << "\n    "
            << mode->summary << "\n";
        for (const SimOptions::Declared& o : options.declared()) {
            if (o.name == trigger || o.name.empty())
                continue;
            std::string left = "  " + o.name + (o.valueName.empty() ? "" : " " + o.valueName);
            left.resize(std::max<size_t>(left.size() + 1, 30), ' ');
            out << left << o.help << "\n";
        }
    }
    for (const auto& [trigger, mode] : Registry())
        if (trigger != mode->triggers.front())
            out << "\n" << TriggerUsage(trigger, mode->Options()) << " runs the same mode as the other triggers with its options.\n";
}
} // namespace

SimCommandRegistration::SimCommandRegistration(std::initializer_list<const char*> triggers, const char* summary,
                                               SimModeDeclare declare)
{
    auto mode = std::make_shared<SimMode>(SimMode{{triggers.begin(), triggers.end()}, summary, std::move(declare)});
    for (const std::string& trigger : mode->triggers)
        Registry()[trigger] = mode;
}

} // namespace velkaro::sim

namespace {
using namespace velkaro::sim;

// Reads the command line of the chosen mode with CLI11 against the options it declares; anything it
// does not take, and any value its declarations refuse, ends the run with the runner's own message
// (exit code 2) before the mode runs.
int ParseAndRun(const std::string& trigger, const SimMode& mode, std::vector<std::string> args)
{
    // A bare-word trigger ("trajectory") selects the mode and is no argument of it.
    if (!trigger.empty() && trigger.rfind("--", 0) != 0)
        args.erase(std::remove(args.begin(), args.end(), trigger), args.end());
    SimOptions reader;
    const std::function<int()> run = mode.declare(reader);
    CLI::App app("velkaro-sim", "velkaro-sim");
    app.set_help_flag("-h,--help");
    app.set_version_flag("--version", "velkaro-sim " VELKARO_VERSION);
    app.allow_extras();
    const std::vector<SimOptions::Declared>& declared = reader.declared();
    std::vector<std::string> values(declared.size());
    std::vector<CLI::Option*> given(declared.size(), nullptr);
    for (size_t i = 0; i < declared.size(); ++i) {
        const SimOptions::Declared& o = declared[i];
        if (o.name.empty())
            continue;
        if (o.valueName.empty())
            given[i] = app.add_flag(o.name, o.help);
        else
            given[i] = app.add_option(o.name, values[i], o.help)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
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
    for (size_t i = 0; i < declared.size(); ++i) {
        const SimOptions::Declared& o = declared[i];
        const bool check = o.name.empty();
        if (!check && given[i]->count() == 0)
            continue;
        if (o.flag)
            *o.flag = true;
        if (o.take)
            if (const std::string fault = o.take(values[i]); !fault.empty())
                return UsageError(fault);
    }
    return run();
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
        if (found && Registry()[chosen] != it->second)
            return UsageError("choose one of " + chosen + " and " + key);
        if (!found)
            chosen = key;
        found = true;
    }
    const auto it = Registry().find(chosen);
    if (it == Registry().end())
        return UsageError("no default mode");
    return ParseAndRun(chosen, *it->second, std::move(args));
}
