#pragma once
// The weapon view's tuning as a data asset: one JSON object with a member per group of
// WeaponViewSettings ("kick", "pose", ...) holding the fields by name. Reading never fails: a
// missing asset, text that is not a JSON object, and members of a wrong type or out of their range
// each keep the built-in default and are logged in one line per read; members the view does not know
// are named in the log too (a misspelt key would otherwise be silently ignored). Writing gives the text
// velkaro-assets keeps as assets/WeaponView.json.
#include "Weapons/WeaponViewSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

class WeaponViewSettingsFile {
public:
    // Resource path of the shipped asset.
    static constexpr std::string_view ResourcePath = "WeaponView";

    struct ReadResult {
        WeaponViewSettings settings;
        // False for text that is not a JSON object (then every value is the default).
        bool readable = true;
        // "group.field" of each member that kept its default (wrong type, out of range), "group" of
        // a group that is not an object, then "unknown group.field" of members the view does not know.
        std::vector<std::string> problems;
    };

    // The settings of the shipped asset (through the running engine's resources), with one
    // "[WeaponViewSettings] ..." warning when anything fell back. No engine: the defaults, silently.
    static WeaponViewSettings Load(std::string_view resourcePath = ResourcePath);
    // Reads JSON text over the defaults; logs nothing.
    static ReadResult Parse(std::string_view text);
    // The settings as the asset's text: every field, in declaration order, two-space indented.
    static std::string Write(const WeaponViewSettings& settings);
};

} // namespace velkaro
