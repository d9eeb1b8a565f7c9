// Weapon mode: drive one weapon state through a list of operations and print the state after each.
//   velkaro-sim --weapon-ops "Op,Op:arg:arg,..." [--weapon ID] [--data-dir DIR]
// The weapon is the catalog's active one (or ID), configured and reset as a round start does. Each
// operation prints one JSON line: op, result (null for operations without one), ejectedChambered or
// fired where the operation reports it, and weapon. The whole list is checked before anything runs.
#include "SimCommand.h"
#include "SimSession.h"

#include "Content/WeaponCatalog.h"
#include "Session/RuntimeBootstrap.h"
#include "Weapons/WeaponState.h"

#include <charconv>
#include <iostream>
#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

// Turns a comma-separated list into calls on one WeaponState, with a JSON line for each call.
// ParseOps fills the options while the command line is being read, and RunWeaponOps replays them
// afterwards. Both use the table in Ops(): the parser for names and argument counts, the runner
// for the function to call. Handlers don't check their arguments again, so an operation must pass
// ParseOps before it runs.
struct WeaponOp {
    std::string name;
    std::vector<std::string> args;
};

// Runs one operation, filling in what it reports.
using OpFn = void (*)(WeaponState&, const std::vector<std::string>& args, nlohmann::ordered_json& line);

struct OpSpec {
    // Must match the highest args index the handler reads, since handlers index args without a
    // bounds check.
    int argumentCount;
    OpFn run;
};

bool ParseBool(const std::string& text, bool& out)
{
    if (text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

bool ParseInt(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // The end check refuses trailing text: "12x" stops at x. Overflow sets ec, and a leading space
    // or plus sign is refused too.
    return ec == std::errc() && p == end;
}

const std::map<std::string, OpSpec>& Ops()
{
    static const std::map<std::string, OpSpec> ops = {
        {"ResetWeapon", {0, [](WeaponState& w, const auto&, auto& line) {
             w.ResetWeapon();
             line["result"] = nullptr;
         }}},
        {"ConfigureRound", {2, [](WeaponState& w, const auto& args, auto& line) {
             int shots = 0;
             bool limit = false;
             // The results can be ignored because ParseOps has already parsed these same strings
             // successfully.
             ParseInt(args[0], shots);
             ParseBool(args[1], limit);
             w.ConfigureRound(shots, limit);
             line["result"] = nullptr;
         }}},
        {"RackSlide", {0, [](WeaponState& w, const auto&, auto& line) {
             bool ejected = false;
             line["result"] = w.RackSlide(ejected);
             line["ejectedChambered"] = ejected;
         }}},
        {"TryPullTrigger", {0, [](WeaponState& w, const auto&, auto& line) {
             bool fired = false;
             line["result"] = w.TryPullTrigger(fired);
             line["fired"] = fired;
         }}},
        {"TryReleaseSlide", {0, [](WeaponState& w, const auto&, auto& line) { line["result"] = w.TryReleaseSlide(); }}},
        {"TryEjectMagazine", {0, [](WeaponState& w, const auto&, auto& line) { line["result"] = w.TryEjectMagazine(); }}},
        {"TryDiscardStagedMagazine",
         {0, [](WeaponState& w, const auto&, auto& line) { line["result"] = w.TryDiscardStagedMagazine(); }}},
        {"TryInsertFreshMagazine",
         {0, [](WeaponState& w, const auto&, auto& line) { line["result"] = w.TryInsertFreshMagazine(); }}},
    };
    return ops;
}

// Keeps empty parts, so "a,,b" gives three and an empty text gives one. The result therefore has
// at least one element, which lets ParseOps read parts[0] unchecked.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

bool ParseOps(const std::string& list, std::vector<WeaponOp>& ops, std::string& error)
{
    for (std::string token : Split(list, ',')) {
        // On an all-blank token the search returns npos, so this erases everything. The next line
        // then computes npos + 1, which wraps to 0 and is harmless on the empty string.
        token.erase(0, token.find_first_not_of(" \t"));
        token.erase(token.find_last_not_of(" \t") + 1);
        if (token.empty()) {
            error = "empty weapon operation in '" + list + "'";
            return false;
        }
        std::vector<std::string> parts = Split(token, ':');
        // "ConfigureRound:3:true" becomes the name ConfigureRound with args "3" and "true". Only
        // the token's ends were trimmed, so a blank after a colon stays in the argument.
        WeaponOp op{parts[0], {parts.begin() + 1, parts.end()}};
        const auto spec = Ops().find(op.name);
        if (spec == Ops().end()) {
            error = "unknown weapon operation '" + token + "'";
            return false;
        }
        // "RackSlide:" is refused here, because the trailing colon yields one empty argument. This
        // check also has to come before the ConfigureRound test below, which indexes args 0 and 1.
        if (static_cast<int>(op.args.size()) != spec->second.argumentCount) {
            error = "weapon operation " + op.name + " takes " + std::to_string(spec->second.argumentCount) +
                    " argument(s), got '" + token + "'";
            return false;
        }
        int shots = 0;
        bool limit = false;
        if (op.name == "ConfigureRound" && (!ParseInt(op.args[0], shots) || !ParseBool(op.args[1], limit))) {
            error = "ConfigureRound needs shots:limit as a whole number and true/false, got '" + token + "'";
            return false;
        }
        // Operations are appended as they pass, so after a failure ops still holds the earlier
        // ones.
        ops.push_back(std::move(op));
    }
    return true;
}

struct WeaponOpsOptions {
    std::vector<WeaponOp> ops;
    std::optional<std::string> weaponId;
    std::string dataDir;
};

void DeclareWeaponOps(SimOptions& o, WeaponOpsOptions& v)
{
    o.Value("--weapon-ops", "\"Op,Op:arg,...\"", "operations to run in order", [&v](const std::string& list) {
        std::string error;
        // The return value isn't needed: each failure path sets error, and success leaves it
        // empty. A non-empty string makes the caller stop with a usage error before the mode runs.
        ParseOps(list, v.ops, error);
        return error;
    });
    o.Weapon(v.weaponId);
    o.DataDir(v.dataDir);
}

int RunWeaponOps(const WeaponOpsOptions& options)
{
    SimSession session(options.dataDir);
    auto& state = RuntimeBootstrap::state;
    // Stored first because the catalog is resolved from this config, and the active definition is
    // looked up after that.
    state.catalog.activeConfig = RuntimeBootstrap::ResolveGameConfig(nullptr);
    RuntimeBootstrap::ResolveWeaponCatalog(state.catalog.activeConfig.get());
    std::shared_ptr<WeaponDefinition> definition = RuntimeBootstrap::GetActiveWeaponDefinition();
    if (const auto& id = options.weaponId) {
        definition = RuntimeBootstrap::FindWeaponDefinitionById(*id);
        if (!definition) {
            std::string known;
            for (const auto& w : state.catalog.availableWeapons)
                known += (known.empty() ? "" : ", ") + (w ? w->weaponId : std::string());
            return UsageError("unknown weapon '" + *id + "' (catalog: " + known + ")");
        }
    }

    WeaponState* weapon = session.engine().scene().CreateObject("Weapon")->AddComponent<WeaponState>();
    weapon->ConfigureWeapon(definition.get());
    weapon->ResetWeapon();
    for (const WeaponOp& op : options.ops) {
        // The ordered type prints keys in insertion order: op, the handler's fields, then weapon.
        nlohmann::ordered_json line;
        line["op"] = op.name;
        // at() finds the name because ParseOps accepts only names in this table.
        Ops().at(op.name).run(*weapon, op.args, line);
        line["weapon"] = WeaponStateJson(*weapon);
        std::cout << line.dump() << "\n";
    }
    std::cout.flush();
    return 0;
}

// Nothing reads this object; its constructor enters the mode in the registry that main searches.
SimCommandRegistration registration({"--weapon-ops"}, "drive one weapon through operations, printing its state after each",
                                    &DeclareWeaponOps, &RunWeaponOps);

} // namespace
} // namespace velkaro::sim
