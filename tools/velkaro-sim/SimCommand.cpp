// The runner's command-line helpers that every mode uses (SimCommand.h); main.cpp reads the command line.
#include "SimCommand.h"

#include <charconv>
#include <cstdlib>
#include <iostream>

namespace velkaro::sim {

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
