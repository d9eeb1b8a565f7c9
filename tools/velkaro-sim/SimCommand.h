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

// Parsed options of one run: "--name value" pairs, "--flag" switches and bare words.
class SimArgs {
public:
    // spec: option name -> number of values it takes (0 for a switch). Unknown options or missing
    // values make Parse fail with a message.
    bool Parse(const std::vector<std::string>& argv, const std::map<std::string, int>& spec, std::string& error);

    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    std::optional<std::string> Get(const std::string& name) const;
    std::string GetOr(const std::string& name, const std::string& fallback) const;
    // Numeric value; false with a message when present but not a number.
    bool GetInt(const std::string& name, int& out, std::string& error) const;
    bool GetFloat(const std::string& name, float& out, std::string& error) const;
    // Picture size "WxH", both sides whole numbers from minimumSide to 8192; false with a message when
    // present but not such a size.
    bool GetSize(const std::string& name, int& width, int& height, std::string& error, int minimumSide = 16) const;
    const std::vector<std::string>& words() const { return words_; }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> words_;
};

using SimCommandFn = int (*)(const std::vector<std::string>& argv);

struct SimCommandRegistration {
    // trigger: the word or option that selects the mode ("" for the default mode).
    SimCommandRegistration(const char* trigger, SimCommandFn run);
};

// Creates the folder a mode writes its files into; false after "velkaro-sim: cannot create FOLDER:
// reason" on stderr (the mode then exits with 1).
bool CreateOutputFolder(const std::filesystem::path& folder);

// Prints a message on stderr and returns exit code 2 (bad command line).
int UsageError(const std::string& message);

} // namespace velkaro::sim
