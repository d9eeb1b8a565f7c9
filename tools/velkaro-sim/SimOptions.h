#pragma once
// The options of one runner mode, declared once by the mode: each option's name, the name of its value
// and its help line (what --help prints), where its value goes and how it is checked. main.cpp has
// CLI11 read the command line against these declarations; then the given options' values are converted
// and the checks run, all in the order the mode declared them, and the first fault ends the run with
// its message and exit code 2 before the mode starts anything. Options that are not given keep the
// values their fields start with.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velkaro::sim {

class SimOptions {
public:
    // Converts and checks a given value: empty when it is taken, else the message to refuse it with.
    using Take = std::function<std::string(const std::string& value)>;

    struct Declared {
        std::string name;      // "--size"; empty for a check across options
        std::string valueName; // "WxH" as --help shows it; empty for a switch
        std::string help;
        Take take;            // for a value, or for a check (called with no value)
        bool* flag = nullptr; // for a switch: set when given
    };

    // A value with its own conversion.
    void Value(std::string name, std::string valueName, std::string help, Take take);
    void Text(std::string name, std::string valueName, std::string help, std::string& out);
    void Text(std::string name, std::string valueName, std::string help, std::optional<std::string>& out);
    // A value that must not be empty (a mode's output file or folder), refused with "NAME needs NEEDS".
    void Required(std::string name, std::string valueName, std::string help, std::string& out, const std::string& needs);
    void Int(std::string name, std::string valueName, std::string help, int& out);
    void Int(std::string name, std::string valueName, std::string help, std::optional<int>& out);
    void Float(std::string name, std::string valueName, std::string help, float& out);
    void Float(std::string name, std::string valueName, std::string help, std::optional<float>& out);
    void Flag(std::string name, std::string help, bool& out);
    // A switch that only selects its mode.
    void Flag(std::string name, std::string help);
    // A check over the values read so far (or the defaults): empty when they are fine, else the message.
    void Check(std::function<std::string()> fault);

    // The options several modes take, with the same help line everywhere.
    void DataDir(std::string& out);
    void Weapon(std::optional<std::string>& out);
    // "--size WxH": the picture's size, both sides whole numbers from minimumSide to 8192; the help
    // line names the default the fields hold.
    void Size(int& width, int& height, int minimumSide = 16);

    // The conversions behind Int and Float, for a Value that keeps more than the number: empty when
    // the whole value is a number, else "option NAME needs a whole number (a number), got 'VALUE'".
    static std::string ReadWhole(const std::string& name, const std::string& value, int& out);
    static std::string ReadNumber(const std::string& name, const std::string& value, float& out);

    const std::vector<Declared>& declared() const { return declared_; }

private:
    std::vector<Declared> declared_;
};

} // namespace velkaro::sim
