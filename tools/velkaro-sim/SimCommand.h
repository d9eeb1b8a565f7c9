#pragma once
// velkaro-sim is a set of modes, each in its own file, chosen by a trigger word or option on the
// command line ("--weapon-ops", "trajectory", ...). A mode registers itself with a static
// SimCommandRegistration; the mode without a trigger ("" - stepping frames) runs when no trigger is given.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velkaro::sim {

// The options of one run, as the command line's reader (main.cpp) found them: "--name value" pairs
// and "--flag" switches, checked against the chosen mode's option list before the mode runs.
class SimArgs {
public:
    void Set(const std::string& name, std::string value) { values_[name] = std::move(value); }
    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    std::optional<std::string> Get(const std::string& name) const;
    std::string GetOr(const std::string& name, const std::string& fallback) const;
    // Numeric value; false with a message when present but not a number.
    bool GetInt(const std::string& name, int& out, std::string& error) const;
    bool GetFloat(const std::string& name, float& out, std::string& error) const;
    // Picture size "WxH", both sides whole numbers from minimumSide to 8192; false with a message when
    // present but not such a size.
    bool GetSize(const std::string& name, int& width, int& height, std::string& error, int minimumSide = 16) const;

private:
    std::map<std::string, std::string> values_;
};

using SimCommandFn = int (*)(const SimArgs& args);

// One option a mode takes. valueName is what --help shows for its value; empty for a switch.
struct SimOption {
    std::string name, valueName, help;
};

// Options several modes take, with one help line each.
inline const SimOption DataDirOption{"--data-dir", "DIR", "data folder for settings and history (default: a fresh temporary one)"};
inline const SimOption WeaponOption{"--weapon", "ID", "weapon id (default: the menu's)"};
inline const SimOption SizeOption{"--size", "WxH", "picture size (default 720x1280)"};

struct SimCommandRegistration {
    // trigger: the word or option that selects the mode ("" for the default mode). summary: the mode's
    // line in --help (empty for a second trigger of a mode already listed). options: everything the
    // mode accepts, the trigger option among them; anything else is refused before the mode runs.
    SimCommandRegistration(const char* trigger, SimCommandFn run, const char* summary, std::vector<SimOption> options);
};

// Creates the folder a mode writes its files into; false after "velkaro-sim: cannot create FOLDER:
// reason" on stderr (the mode then exits with 1).
bool CreateOutputFolder(const std::filesystem::path& folder);

// Prints a message on stderr and returns exit code 2 (bad command line).
int UsageError(const std::string& message);

} // namespace velkaro::sim
