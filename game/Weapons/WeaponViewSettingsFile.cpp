/*
 * Turns JSON text into a WeaponViewSettings and back, with one table of fields driving both
 * directions. Parse starts from default settings, walks the table to overwrite each member whose
 * value passes its type and range test, then walks the document itself to name what the table does
 * not hold. Load wraps Parse with the engine's resources and the logging, and Write walks the
 * table in order to lay out the text. No state is kept between calls, but the table's order
 * matters because it decides the layout of the written groups.
 */
#include "Weapons/WeaponViewSettingsFile.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <variant>

namespace velkaro {
namespace {

using Json = nlohmann::ordered_json;
using FieldRef = std::variant<float*, int*, bool*, vk::Vec2*, vk::Vec3*>;

// One member of the asset: where it lives in the settings and the range a value (each component of
// a vector) must lie in to be taken. Reading and writing walk the same table, so the asset and the
// struct cannot drift apart member by member.
struct Field {
    // These two names are both the lookup path in the JSON and the text written out, so they must
    // match the asset exactly, including case.
    const char* group;
    const char* key;
    // A function rather than a stored pointer, since the table is shared while each call works on
    // its own settings object. The pointer type inside the returned variant selects how the value
    // is read and written.
    FieldRef (*ref)(WeaponViewSettings&);
    // Limits for numbers, tested on each component of a vector. They are not consulted for a bool,
    // which is why the switches in the table carry 0, 0.
    float lo, hi;
};

// The member's C++ name doubles as its JSON key, so renaming a struct member also renames the key,
// and an asset still using the old name would be reported as unknown. A member whose type is not
// among those of FieldRef does not compile here.
#define VIEW_FIELD(group, name, lo, hi)                                                                                \
    Field { #group, #name, [](WeaponViewSettings& s) -> FieldRef { return &s.group.name; }, lo, hi }

constexpr float Meter = 1; // offsets and travels: within a metre of their node
constexpr float Turn = 360;

// Fields of one group must stay next to each other: Write opens a new JSON object whenever the
// group name changes from one entry to the next, so a stray entry further down would produce the
// same group twice. Adding a member here is enough to have it read, range checked, recognised and
// written.
const Field Fields[] = {
    VIEW_FIELD(kick, recoilOffset, -Meter, Meter),
    VIEW_FIELD(kick, recoilDuration, 0, 10),
    VIEW_FIELD(kick, recoilRotation, -90, 90),
    VIEW_FIELD(kick, recoilRotationVariance, 0, 90),
    VIEW_FIELD(kick, recoilRotationDuration, 0, 10),
    VIEW_FIELD(kick, recoilMountRotation, -90, 90),
    VIEW_FIELD(kick, recoilMountVariance, 0, 90),
    VIEW_FIELD(kick, recoilMountVelocityDamping, 0, 1),
    VIEW_FIELD(kick, recoilMountKickMultiplier, 0, 10),
    VIEW_FIELD(kick, recoilMountReturnSpeed, 0, 1000),
    VIEW_FIELD(kick, recoilMountRecoveryTime, 0, 10),
    VIEW_FIELD(kick, recoilMountMaxSpeed, 0, 100000),
    VIEW_FIELD(kick, recoilMountClamp, 0, 90),
    VIEW_FIELD(kick, lockIronSightsOnFire, 0, 0),

    VIEW_FIELD(shotRecoil, usePhysicalTipRecoil, 0, 0),
    VIEW_FIELD(shotRecoil, recoilBulletMassGrains, 0, 2000),
    VIEW_FIELD(shotRecoil, recoilPowderMassGrains, 0, 200),
    VIEW_FIELD(shotRecoil, recoilGasVelocityFactor, 0, 10),
    VIEW_FIELD(shotRecoil, recoilPistolMassKg, 0.1f, 20),
    VIEW_FIELD(shotRecoil, recoilBoreAxisHeightMeters, 0, 0.2f),
    VIEW_FIELD(shotRecoil, recoilPitchInertiaKgM2, 0.001f, 10),
    VIEW_FIELD(shotRecoil, recoilYawInertiaKgM2, 0.001f, 10),
    VIEW_FIELD(shotRecoil, recoilTipVelocityScale, 0, 100),
    VIEW_FIELD(shotRecoil, recoilRightHandYawBias, 0, 10),
    VIEW_FIELD(shotRecoil, recoilRightHandYawJitter, 0, 10),
    VIEW_FIELD(shotRecoil, recoilResidualDegrees, 0, 10),
    VIEW_FIELD(shotRecoil, recoilKickReferencePitchRate, 0, 10000),

    VIEW_FIELD(pose, rackMountOffset, -Meter, Meter),
    VIEW_FIELD(pose, rackMountEuler, -Turn, Turn),
    VIEW_FIELD(pose, rackMountSpeed, 0, 1000),
    VIEW_FIELD(pose, rotateMountOffsetRight, -Meter, Meter),
    VIEW_FIELD(pose, rotateMountEulerRight, -Turn, Turn),
    VIEW_FIELD(pose, rotateMountOffsetLeft, -Meter, Meter),
    VIEW_FIELD(pose, rotateMountEulerLeft, -Turn, Turn),
    VIEW_FIELD(pose, rotateMountSpeed, 0, 1000),
    VIEW_FIELD(pose, poseScaleReferenceHeight, 1, 100000),
    VIEW_FIELD(pose, poseOffsetScaleMin, 0.01f, 10),
    VIEW_FIELD(pose, poseOffsetScaleMax, 0.01f, 10),
    VIEW_FIELD(pose, distanceScaleFactor, 0, 10),
    VIEW_FIELD(pose, distanceScaleRange, 0.01f, 10),
    VIEW_FIELD(pose, distanceScaleSmoothing, 0, 1000),
    VIEW_FIELD(pose, baseAimRandomPitch, 0, 45),
    VIEW_FIELD(pose, baseAimRandomYaw, 0, 45),
    VIEW_FIELD(pose, baseAimRandomRoll, 0, 45),
    VIEW_FIELD(pose, allowAutoOperationPose, 0, 0),

    VIEW_FIELD(tip, useTiltForSightPitch, 0, 0),
    VIEW_FIELD(tip, tiltPitchScale, -10, 10),
    VIEW_FIELD(tip, tiltPitchClamp, 0, 90),
    VIEW_FIELD(tip, tiltPitchSmoothing, 0, 1000),
    VIEW_FIELD(tip, tiltYawScale, -10, 10),
    VIEW_FIELD(tip, tiltYawClamp, 0, 90),
    VIEW_FIELD(tip, usePassiveTipSway, 0, 0),
    VIEW_FIELD(tip, tipSwayImpulsePitch, 0, 100),
    VIEW_FIELD(tip, tipSwayImpulseYaw, 0, 100),
    VIEW_FIELD(tip, tipSwaySpring, 0, 10000),
    VIEW_FIELD(tip, tipSwayDamping, 0, 1000),
    VIEW_FIELD(tip, tipSwayDeadZone, 0, 1000),
    VIEW_FIELD(tip, tipSwayCarryPitch, 0, 10),
    VIEW_FIELD(tip, tipSwayCarryYaw, 0, 10),
    VIEW_FIELD(tip, tipSwayRestDecay, 0, 100),
    VIEW_FIELD(tip, tipSwayPrecisionSpeed, 0, 1000),
    VIEW_FIELD(tip, tipSwayPrecisionSettle, 0, 1000),
    VIEW_FIELD(tip, tipSwayMaxPitch, 0, 90),
    VIEW_FIELD(tip, tipSwayMaxYaw, 0, 90),

    VIEW_FIELD(effects, muzzleFlashLifetime, 0, 600),
    VIEW_FIELD(effects, muzzleFlashLightIntensity, 0, 100),
    VIEW_FIELD(effects, muzzleFlashLightRange, 0, 100),
    VIEW_FIELD(effects, muzzleFlashLightSeconds, 0, 10),
    VIEW_FIELD(effects, casingLifetime, 0, 600),
    VIEW_FIELD(effects, maxMovingEjections, 0, 1000),
    VIEW_FIELD(effects, casingEjectForce, 0, 1000),
    VIEW_FIELD(effects, casingTorque, 0, 10000),
    VIEW_FIELD(effects, liveRoundEjectForce, 0, 1000),
    VIEW_FIELD(effects, liveRoundTorque, 0, 10000),
    VIEW_FIELD(effects, casingDrag, 0, 100),
    VIEW_FIELD(effects, casingAngularDrag, 0, 100),
    VIEW_FIELD(effects, casingImpactVolume, 0, 1),
    VIEW_FIELD(effects, casingImpactPitchRange, 0.1f, 4),
    VIEW_FIELD(effects, ejectMaxSpin, 0, 10000),

    VIEW_FIELD(slide, rackOffset, -Meter, Meter),
    VIEW_FIELD(slide, slideRackOffset, -Meter, Meter),
    VIEW_FIELD(slide, slideRackDistance, -Meter, Meter),
    VIEW_FIELD(slide, useDynamicSlideAxis, 0, 0),
    VIEW_FIELD(slide, slideFireOffset, -Meter, Meter),
    VIEW_FIELD(slide, slideFireDuration, 0, 10),
    VIEW_FIELD(slide, slideReturnDuration, 0, 10),
    VIEW_FIELD(slide, rackDuration, 0, 10),

    VIEW_FIELD(hammer, hammerDropEuler, -Turn, Turn),
    VIEW_FIELD(hammer, useAxisHammerDrop, 0, 0),
    VIEW_FIELD(hammer, hammerDropAxisLocal, -10, 10),
    VIEW_FIELD(hammer, hammerDropAngle, -Turn, Turn),
    VIEW_FIELD(hammer, hammerBaseOffsetAngle, -Turn, Turn),
    VIEW_FIELD(hammer, hammerDropDuration, 0, 10),
    VIEW_FIELD(hammer, hammerRecockDelay, 0, 10),
    VIEW_FIELD(hammer, hammerRecockDuration, 0, 10),

    VIEW_FIELD(magazine, magazineDropLifetime, 0, 600),
    VIEW_FIELD(magazine, magazineEjectForce, 0, 100),
    VIEW_FIELD(magazine, gentleMagazineDrop, 0, 0),
    VIEW_FIELD(magazine, magazineDropVelocity, 0, 10),
    VIEW_FIELD(magazine, magazineDropStartOffset, -Meter, Meter),
    VIEW_FIELD(magazine, lockMagazineDropRotation, 0, 0),
    VIEW_FIELD(magazine, magazineInsertDistance, 0, Meter),
    VIEW_FIELD(magazine, magazineInsertDuration, 0, 10),
    VIEW_FIELD(magazine, magazineStageDelay, 0, 60),
    VIEW_FIELD(magazine, magazineStageFraction, 0, 1),
    VIEW_FIELD(magazine, magazineStageDuration, 0, 10),
    VIEW_FIELD(magazine, magazineSeatInset, 0, 0.1f),
    VIEW_FIELD(magazine, topRoundHeightTolerance, 0, 0.1f),
    VIEW_FIELD(magazine, magazineDropDrag, 0, 100),
    VIEW_FIELD(magazine, magazineDropAngularDrag, 0, 100),
    VIEW_FIELD(magazine, operationMagazineOffset, -Meter, Meter),
    VIEW_FIELD(magazine, showSingleBulletInFullMagazine, 0, 0),
    VIEW_FIELD(magazine, forceShowTopRoundWhenLoaded, 0, 0),

    VIEW_FIELD(hotspots, slideReleaseAnchorOffset, -Meter, Meter),
    VIEW_FIELD(hotspots, magazineReleaseAnchorOffset, -Meter, Meter),

    VIEW_FIELD(sights, alignIronSights, 0, 0),
    VIEW_FIELD(sights, ironSightDistance, 0, 5),
    VIEW_FIELD(sights, useRearSightPivot, 0, 0),
    VIEW_FIELD(sights, rearSightPivotOffset, -Meter, Meter),
};

#undef VIEW_FIELD

constexpr const char* Tag = "WeaponViewSettings";

// Leaves out untouched on failure, which is how a refused member keeps its default. With a range
// of 0 to 10, both 10 and 2.5 are taken, while 10.5 and the string "2.5" are refused.
bool ToFloat(const Json& value, float lo, float hi, float& out)
{
    if (!value.is_number())
        return false;
    const double d = value.get<double>();
    // The finite test is needed beside the range, because NaN compares false with both limits and
    // would otherwise pass. Testing the double before the cast also keeps a number too large for a
    // float from being narrowed.
    if (!std::isfinite(d) || d < lo || d > hi)
        return false;
    out = static_cast<float>(d);
    return true;
}

// Takes a vector whole or not at all. The array must have exactly N elements, so a Vec3 is not
// filled from two numbers.
template <int N, typename Vec> bool ToVector(const Json& value, float lo, float hi, Vec& out)
{
    if (!value.is_array() || value.size() != N)
        return false;
    // Components collect in a local first. With limits of -1 and 1, [0.1, 0.2, 5] fails on its
    // third element, and by then x and y would already have been overwritten if they went straight
    // to out.
    Vec v{};
    for (int i = 0; i < N; ++i)
        if (!ToFloat(value[i], lo, hi, v[i]))
            return false;
    out = v;
    return true;
}

// Picks the conversion at compile time from the pointer type the field hands back. False means
// that the value was refused and the member still holds what it had before.
bool ReadField(const Json& value, const Field& field, WeaponViewSettings& settings)
{
    return std::visit(
        [&](auto* target) -> bool {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, bool>) {
                // Only JSON true and false count as a switch; 0 and 1 are refused.
                if (!value.is_boolean())
                    return false;
                *target = value.get<bool>();
                return true;
            } else if constexpr (std::is_same_v<T, int>) {
                // An int shares the float's range test and must then be whole: 12 and 12.0 are
                // both taken, 12.5 is refused. The value stays in f until both tests pass, so a
                // fraction never reaches the target.
                float f = 0;
                if (!ToFloat(value, field.lo, field.hi, f) || f != std::floor(f))
                    return false;
                *target = static_cast<int>(f);
                return true;
            } else if constexpr (std::is_same_v<T, float>) {
                return ToFloat(value, field.lo, field.hi, *target);
            } else if constexpr (std::is_same_v<T, vk::Vec2>) {
                return ToVector<2>(value, field.lo, field.hi, *target);
            } else {
                // Vec3 is the one alternative of FieldRef left at this point. A new type added to
                // the variant would land here too unless it gets its own branch, both here and in
                // FieldValue.
                return ToVector<3>(value, field.lo, field.hi, *target);
            }
        },
        field.ref(settings));
}

// The float as its shortest decimal text, so that 0.015f is written as 0.015 (and reads back as the
// same float) instead of the 0.014999999664... of its double. (std::to_chars for floats is missing
// from the web build's library.)
Json Number(float value)
{
    // Whole values become JSON integers, so 45 is written as 45 and not as 45.0. Below the limit
    // of 1e7 the conversion to long long is exact.
    if (value == std::floor(value) && std::fabs(value) < 1e7f)
        return static_cast<long long>(value);
    char text[32];
    // Tries ever more digits until the text reads back as the same float. For 0.015f, one digit
    // gives 0.01, which differs, and two give 0.015, which matches and ends the loop. Nine
    // significant digits are enough to identify any finite float, so the last pass needs no
    // fallback.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value)
            break;
    }
    // Parsing the short text yields the double nearest to that decimal, which dump then prints
    // with the same few digits. Storing the float directly would widen it and bring the long tail
    // back.
    return Json::parse(text);
}

// The counterpart of ReadField. It only reads, yet takes a mutable reference because the table's
// accessor needs one.
Json FieldValue(const Field& field, WeaponViewSettings& settings)
{
    return std::visit(
        [](auto* source) -> Json {
            using T = std::remove_pointer_t<decltype(source)>;
            if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int>)
                return *source;
            else if constexpr (std::is_same_v<T, float>)
                return Number(*source);
            else if constexpr (std::is_same_v<T, vk::Vec2>)
                return Json::array({Number(source->x), Number(source->y)});
            else
                return Json::array({Number(source->x), Number(source->y), Number(source->z)});
        },
        field.ref(settings));
}

// An empty key asks about the group alone; otherwise group and key must match in the same entry,
// so a real key placed under the wrong group counts as unknown.
bool IsKnown(const std::string& group, const std::string& key)
{
    for (const Field& field : Fields)
        if (group == field.group && (key.empty() || key == field.key))
            return true;
    return false;
}

std::string Join(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

} // namespace

// Members absent from the text are not problems: they keep the default without being listed. The
// settings returned are therefore usable even when problems is not empty.
WeaponViewSettingsFile::ReadResult WeaponViewSettingsFile::Parse(std::string_view text)
{
    ReadResult result;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // which the next test catches together with valid JSON of another kind, such as an array.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        result.readable = false;
        return result;
    }
    std::vector<std::string> badGroups;
    for (const Field& field : Fields) {
        const auto group = doc.find(field.group);
        if (group == doc.end())
            continue;
        // Every field of a mistyped group arrives here, so the name is recorded once. With
        // "sights": 5 the table's four sights fields all reach this test, but "sights" is listed a
        // single time.
        if (!group->is_object()) {
            if (std::find(badGroups.begin(), badGroups.end(), field.group) == badGroups.end())
                badGroups.emplace_back(field.group);
            continue;
        }
        const auto value = group->find(field.key);
        if (value != group->end() && !ReadField(*value, field, result.settings))
            result.problems.push_back(std::string(field.group) + "." + field.key);
    }
    result.problems.insert(result.problems.end(), badGroups.begin(), badGroups.end());
    // The walk over the table cannot notice names it does not hold, so a misspelt key shows up
    // only in this second pass over the document. The ordered JSON type keeps these reports in the
    // order of the text.
    for (const auto& [group, members] : doc.items()) {
        if (!IsKnown(group, "")) {
            // An unknown group is named once and its members are skipped, since each of them would
            // be unknown as well.
            result.problems.push_back("unknown " + group);
            continue;
        }
        // A known group that is not an object was already reported through badGroups and has no
        // members to check.
        if (members.is_object())
            for (const auto& [key, value] : members.items())
                if (!IsKnown(group, key))
                    result.problems.push_back("unknown " + group + "." + key);
    }
    return result;
}

WeaponViewSettings WeaponViewSettingsFile::Load(std::string_view resourcePath)
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return {};
    const std::string path(resourcePath);
    const std::optional<std::string> text = engine->resources().LoadText(path);
    if (!text) {
        vk::Log::Warning(Tag, "Asset " + path + " missing; using the built-in weapon view tuning.");
        return {};
    }
    // Parse does no logging itself, so its findings are folded into a single warning here, with
    // the path in front.
    ReadResult result = Parse(*text);
    if (!result.readable)
        vk::Log::Warning(Tag, "Asset " + path + " is not a readable JSON object; using the built-in weapon view tuning.");
    else if (!result.problems.empty())
        vk::Log::Warning(Tag, "Asset " + path + ": " + Join(result.problems) +
                                  " not usable (wrong type, out of range or unknown); the built-in values stand.");
    // Serves all outcomes: plain defaults for unreadable text, and otherwise the accepted values
    // with defaults in place of the refused ones.
    return result.settings;
}

std::string WeaponViewSettingsFile::Write(const WeaponViewSettings& settings)
{
    // Written by hand rather than by dump(2) so that a vector stays on its member's line.
    WeaponViewSettings copy = settings; // the table hands out references to a mutable struct
    std::string out = "{";
    const char* group = nullptr;
    for (const Field& field : Fields) {
        // A change of group closes the previous object, if there is one, and opens the next.
        // Separators are put in front of an entry rather than behind it, so no trailing comma,
        // which JSON forbids, can follow the last field.
        if (!group || std::string_view(group) != field.group) {
            out += group ? "\n  },\n" : "\n";
            out += "  \"" + std::string(field.group) + "\": {\n";
            group = field.group;
        } else {
            out += ",\n";
        }
        const Json value = FieldValue(field, copy);
        std::string text;
        // Elements are dumped one at a time and joined by hand, giving for example [0, 0.015, -1]
        // on one line.
        if (value.is_array()) {
            for (const Json& item : value)
                text += (text.empty() ? "[" : ", ") + item.dump();
            text += "]";
        } else {
            text = value.dump();
        }
        // Group and key go out without escaping, which holds because both are C++ identifiers
        // turned into strings by the table's macro.
        out += "    \"" + std::string(field.key) + "\": " + text;
    }
    // The loop leaves the last group open, so its brace is closed here along with the outer one.
    return out + "\n  }\n}\n";
}

} // namespace velkaro
