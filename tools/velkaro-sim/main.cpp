// velkaro-sim: the headless runner. Picks the mode named on the command line and runs it.
#include "SimCommand.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace velkaro::sim {

namespace {
std::map<std::string, SimCommandFn>& Registry()
{
    static std::map<std::string, SimCommandFn> registry;
    return registry;
}
} // namespace

SimCommandRegistration::SimCommandRegistration(const char* trigger, SimCommandFn run) { Registry()[trigger] = run; }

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

bool SimArgs::Parse(const std::vector<std::string>& argv, const std::map<std::string, int>& spec, std::string& error)
{
    for (size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (a.rfind("--", 0) != 0) {
            words_.push_back(a);
            continue;
        }
        std::string name = a, inlineValue;
        bool hasInline = false;
        if (const auto eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            inlineValue = a.substr(eq + 1);
            hasInline = true;
        }
        const auto it = spec.find(name);
        if (it == spec.end()) {
            error = "unknown option " + name;
            return false;
        }
        if (it->second == 0) {
            values_[name] = "";
            continue;
        }
        if (hasInline) {
            values_[name] = inlineValue;
            continue;
        }
        if (i + 1 >= argv.size()) {
            error = "option " + name + " needs a value";
            return false;
        }
        values_[name] = argv[++i];
    }
    return true;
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

int main(int argc, char** argv)
{
    using namespace velkaro::sim;
    std::vector<std::string> args(argv + 1, argv + argc);
    SimCommandFn chosen = nullptr;
    std::string chosenName;
    for (const std::string& a : args) {
        const std::string key = a.substr(0, a.find('='));
        auto it = Registry().find(key);
        if (it != Registry().end() && !key.empty()) {
            if (chosen && chosen != it->second)
                return UsageError("choose one of " + chosenName + " and " + key);
            chosen = it->second;
            chosenName = key;
        }
    }
    if (!chosen) {
        auto it = Registry().find("");
        if (it == Registry().end())
            return UsageError("no default mode");
        chosen = it->second;
    }
    return chosen(args);
}
