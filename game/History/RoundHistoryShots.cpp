/*
 * Converts shot records to ordered JSON objects and back, with each aim trace packed into one
 * string. Writing rounds times, positions and directions before they are stored. Reading goes
 * through small readers that look a key up, test its type and range, and fall back to a default
 * when the value cannot be used. A missing key is silent and a malformed one adds to a shared
 * counter, but neither stops the load, so a bad member costs that member and not the shot. The
 * trace has to be decoded before the break index, which is checked against the number of samples.
 */
#include "History/RoundHistoryShots.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

namespace velkaro::RoundHistoryShots {
namespace {

using Json = nlohmann::ordered_json;

// Adding 0.0 turns a negative zero into a plain one: -0.00001 at 1e4 per unit rounds to -0.0 and
// is stored as 0.0.
double Round(double v, double perUnit) { return std::round(v * perUnit) / perUnit + 0.0; }
double Metres(float v) { return Round(v, 1e4); }
double Secs(float v) { return Round(v, 1e3); }

float ReadFloat(const Json& o, const char* key, int& bad)
{
    const auto it = o.find(key);
    if (it == o.end())
        return 0;
    // The bound is tested on the double before narrowing, since a finite double such as 1e300 lies
    // outside float's range.
    if (it->is_number() && std::isfinite(it->get<double>()) && std::fabs(it->get<double>()) < 1e9)
        return static_cast<float>(it->get<double>());
    ++bad;
    return 0;
}

int ReadInt(const Json& o, const char* key, int fallback, int& bad)
{
    const auto it = o.find(key);
    if (it == o.end())
        return fallback;
    // Only JSON integers pass, so 3.0 counts as bad.
    if (it->is_number_integer() && std::llabs(it->get<long long>()) < 1000000)
        return static_cast<int>(it->get<long long>());
    ++bad;
    return fallback;
}

bool ReadBool(const Json& o, const char* key, int& bad)
{
    const auto it = o.find(key);
    if (it == o.end())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    ++bad;
    return false;
}

// A missing key leaves out as the caller had it, while a malformed pair sets it to (0, 0).
bool ReadPair(const Json& o, const char* key, vk::Vec2& out, int& bad)
{
    const auto it = o.find(key);
    if (it == o.end())
        return false;
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        // Tested after the conversion, because a number that is finite as a double can become
        // infinite as a float.
        if (std::isfinite(out.x) && std::isfinite(out.y))
            return true;
    }
    ++bad;
    out = {0, 0};
    return false;
}

// Whole milliseconds and tenths of a millimetre, "t,x,y" per sample, samples separated by spaces: a
// round's traces stay a few kilobytes in the pretty-printed file.
std::string EncodeTrace(const std::vector<TracePoint>& trace)
{
    std::string out;
    out.reserve(trace.size() * 14);
    for (const TracePoint& p : trace) {
        if (!out.empty())
            out += ' ';
        // A sample at t = -0.25, x = 0.0123, y = -0.004 becomes "-250,123,-40".
        out += std::to_string(std::lround(p.t * 1000.0f)) + ',' + std::to_string(std::lround(p.p.x * 1e4f)) + ',' +
               std::to_string(std::lround(p.p.y * 1e4f));
    }
    return out;
}

// Appends to trace and can fail halfway with samples already added, so the caller has to clear it
// on false. Empty text is a valid trace without samples.
bool DecodeTrace(const std::string& text, std::vector<TracePoint>& trace)
{
    const char* c = text.c_str();
    const char* end = c + text.size();
    while (c < end) {
        long v[3];
        for (int k = 0; k < 3; ++k) {
            char* next = nullptr;
            v[k] = std::strtol(c, &next, 10);
            // An unmoved next means no digits were found. The limit equals 100000 seconds or 10000
            // metres.
            if (next == c || std::labs(v[k]) > 100000000L)
                return false;
            c = next;
            if (k < 2) {
                if (c >= end || *c != ',')
                    return false;
                ++c;
            }
        }
        trace.push_back({static_cast<float>(v[0]) / 1000.0f, {static_cast<float>(v[1]) / 1e4f, static_cast<float>(v[2]) / 1e4f}});
        if (c < end) {
            if (*c != ' ')
                return false;
            ++c;
        }
    }
    return true;
}

} // namespace

Json ToJson(const std::vector<ShotRecord>& shots)
{
    Json out = Json::array();
    for (const ShotRecord& s : shots) {
        Json j;
        j["number"] = s.number;
        j["time"] = Secs(s.timeSeconds);
        j["split"] = Secs(s.splitSeconds);
        j["score"] = s.score;
        j["isX"] = s.isX;
        j["onTarget"] = s.onTarget;
        j["afterPar"] = s.afterPar;
        // Leaving the key out is how a shot without a hit point is stored: on reading, the missing
        // pair makes hasHitPoint false.
        if (s.hasHitPoint)
            j["hit"] = {Metres(s.hitPoint.x), Metres(s.hitPoint.y)};
        j["hold"] = Metres(s.holdMeters);
        j["breakMove"] = Metres(s.breakMoveMeters);
        j["breakDirection"] = {Round(s.breakMoveDirection.x, 1e3), Round(s.breakMoveDirection.y, 1e3)};
        j["breakIndex"] = s.breakIndex;
        j["trace"] = EncodeTrace(s.trace);
        out.push_back(std::move(j));
    }
    return out;
}

std::vector<ShotRecord> FromJson(const Json& shots, int& badValues)
{
    std::vector<ShotRecord> out;
    if (!shots.is_array()) {
        ++badValues;
        return out;
    }
    for (const Json& j : shots) {
        if (!j.is_object()) {
            ++badValues;
            continue;
        }
        ShotRecord s;
        // A missing number falls back on the position among the shots kept so far, so dropped
        // entries leave no gap.
        s.number = ReadInt(j, "number", static_cast<int>(out.size()) + 1, badValues);
        s.timeSeconds = ReadFloat(j, "time", badValues);
        s.splitSeconds = ReadFloat(j, "split", badValues);
        // This flag is not written by ToJson; a shot read from the history is taken as resolved.
        s.resolved = true;
        s.score = ReadInt(j, "score", 0, badValues);
        s.isX = ReadBool(j, "isX", badValues);
        s.onTarget = ReadBool(j, "onTarget", badValues);
        s.afterPar = ReadBool(j, "afterPar", badValues);
        s.hasHitPoint = ReadPair(j, "hit", s.hitPoint, badValues);
        s.holdMeters = ReadFloat(j, "hold", badValues);
        s.breakMoveMeters = ReadFloat(j, "breakMove", badValues);
        ReadPair(j, "breakDirection", s.breakMoveDirection, badValues);
        if (const auto it = j.find("trace"); it != j.end()) {
            if (!it->is_string() || !DecodeTrace(it->get<std::string>(), s.trace)) {
                ++badValues;
                s.trace.clear();
            }
        }
        s.breakIndex = ReadInt(j, "breakIndex", -1, badValues);
        // With five samples 0 to 4 are valid, and -1 means no index. After a trace was cleared
        // above, a stored index of 3 counts as a second bad value.
        if (s.breakIndex >= static_cast<int>(s.trace.size()) || s.breakIndex < -1) {
            ++badValues;
            s.breakIndex = -1;
        }
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace velkaro::RoundHistoryShots
