/*
 * Turns a mode's option declarations into a list of closures that convert a value's text and store
 * the result. Typed declarations go through Value, while switches and checks add entries of their
 * own shape to the same list. The closures run after the declaring call has returned and hold
 * references to the mode's fields, so those fields must stay in place until then. An empty string
 * from a closure means success, and other text is the message for the user.
 */
#include "SimOptions.h"

#include <charconv>
#include <cstdlib>

namespace velkaro::sim {
namespace {

// A number into an optional, which stays empty unless the whole value reads.
template <typename T>
SimOptions::Take IntoOptional(const std::string& name, std::optional<T>& out,
                              std::string (*read)(const std::string&, const std::string&, T&))
{
    // The name is copied because the closure outlives this call, while out must refer to the
    // mode's field. The scratch number is needed because a read can store a value and still report
    // a fault.
    return [&out, name, read](const std::string& v) {
        T number{};
        std::string fault = read(name, v, number);
        if (fault.empty())
            out = number;
        return fault;
    };
}

} // namespace

void SimOptions::Value(std::string name, std::string valueName, std::string help, Take take)
{
    declared_.push_back({std::move(name), std::move(valueName), std::move(help), std::move(take)});
}

void SimOptions::Text(std::string name, std::string valueName, std::string help, std::string& out)
{
    Value(std::move(name), std::move(valueName), std::move(help), [&out](const std::string& v) {
        out = v;
        return std::string();
    });
}

// Here an option given with an empty value can be told from one not given: the first holds an
// empty string, the second holds nothing.
void SimOptions::Text(std::string name, std::string valueName, std::string help, std::optional<std::string>& out)
{
    Value(std::move(name), std::move(valueName), std::move(help), [&out](const std::string& v) {
        out = v;
        return std::string();
    });
}

void SimOptions::Required(std::string name, std::string valueName, std::string help, std::string& out,
                          const std::string& needs)
{
    // The message is built first because the next statement moves name away.
    const std::string message = name + " needs " + needs;
    Text(std::move(name), std::move(valueName), std::move(help), out);
    // The check is declared after the value, so it sees what was read. It does not depend on the
    // option being given, so leaving it out and giving it empty bring the same message when the
    // field starts empty.
    Check([&out, message] { return out.empty() ? message : std::string(); });
}

void SimOptions::Int(std::string name, std::string valueName, std::string help, int& out)
{
    // The name is copied, not moved, because the closure captures it within the same call and the
    // order in which arguments are evaluated is not fixed.
    Value(name, std::move(valueName), std::move(help), [&out, name](const std::string& v) { return ReadWhole(name, v, out); });
}

void SimOptions::Int(std::string name, std::string valueName, std::string help, std::optional<int>& out)
{
    Value(name, std::move(valueName), std::move(help), IntoOptional(name, out, &ReadWhole));
}

void SimOptions::Float(std::string name, std::string valueName, std::string help, float& out)
{
    Value(name, std::move(valueName), std::move(help), [&out, name](const std::string& v) { return ReadNumber(name, v, out); });
}

void SimOptions::Float(std::string name, std::string valueName, std::string help, std::optional<float>& out)
{
    Value(name, std::move(valueName), std::move(help), IntoOptional(name, out, &ReadNumber));
}

std::string SimOptions::ReadWhole(const std::string& name, const std::string& v, int& out)
{
    const char* end = v.data() + v.size();
    // Reading must end at the last character, so "12px" is refused, as is a number too large for
    // int. For "12px" out already holds 12 by then, so callers must go by the returned message.
    const auto [p, ec] = std::from_chars(v.data(), end, out);
    return ec != std::errc() || p != end ? "option " + name + " needs a whole number, got '" + v + "'" : std::string();
}

std::string SimOptions::ReadNumber(const std::string& name, const std::string& v, float& out)
{
    char* end = nullptr;
    const float f = std::strtof(v.c_str(), &end);
    // An empty value needs its own test, since there the end of reading equals the end of the
    // text. For "1.5x" reading stops before the x, and out keeps its old value.
    if (v.empty() || end != v.c_str() + v.size())
        return "option " + name + " needs a number, got '" + v + "'";
    out = f;
    return {};
}

void SimOptions::Flag(std::string name, std::string help, bool& out)
{
    declared_.push_back({std::move(name), "", std::move(help), nullptr, &out});
}

void SimOptions::Flag(std::string name, std::string help) { declared_.push_back({std::move(name), "", std::move(help)}); }

void SimOptions::Check(std::function<std::string()> fault)
{
    // The empty name marks the entry as a check, and the closure ignores the value it is called
    // with.
    declared_.push_back({"", "", "", [fault = std::move(fault)](const std::string&) { return fault(); }});
}

void SimOptions::DataDir(std::string& out)
{
    Text("--data-dir", "DIR", "data folder for settings and history (default: a fresh temporary one)", out);
}

void SimOptions::Weapon(std::optional<std::string>& out) { Text("--weapon", "ID", "weapon id (default: the menu's)", out); }

void SimOptions::Size(int& width, int& height, int minimumSide)
{
    // The default is taken from the fields at the time of declaration, so they must hold it before
    // this call.
    std::string help = "picture size (default " + std::to_string(width) + "x" + std::to_string(height);
    if (minimumSide != 16)
        help += ", at least " + std::to_string(minimumSide) + " a side";
    Value("--size", "WxH", help + ")", [&width, &height, minimumSide](const std::string& v) {
        const auto x = v.find('x');
        const char* b = v.data();
        int w = 0, h = 0;
        bool ok = x != std::string::npos;
        if (ok) {
            // Each number must fill its part exactly. In "640x480" the x is at index 3, so the
            // width must end there and the height at the end of the text; "640x480x2" fails at the
            // second x.
            auto [p1, e1] = std::from_chars(b, b + x, w);
            auto [p2, e2] = std::from_chars(b + x + 1, b + v.size(), h);
            ok = e1 == std::errc() && e2 == std::errc() && p1 == b + x && p2 == b + v.size() && w >= minimumSide &&
                 h >= minimumSide && w <= 8192 && h <= 8192;
        }
        if (!ok)
            return "--size needs WxH with each side between " + std::to_string(minimumSide) + " and 8192, got '" + v + "'";
        // The fields change only once both sides have passed, so a refused size leaves the default
        // whole.
        width = w;
        height = h;
        return std::string();
    });
}

} // namespace velkaro::sim
