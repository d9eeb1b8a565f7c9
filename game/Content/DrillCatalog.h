#pragma once
// The drills (Content/DrillDefinition.h) found under "Content/Drills", loaded on first use and kept for
// the run, and the drill the next round plays. Choosing a drill chooses its level, target and distance;
// choosing a level of the menu's round types again leaves the drill. Outside a drill every round plays
// by its level's own rules.
#include "Content/DrillDefinition.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

struct ShotRecord;

namespace RuntimeBootstrap {

const std::vector<std::shared_ptr<DrillDefinition>>& GetDrillCatalog();
std::shared_ptr<DrillDefinition> FindDrillById(std::string_view drillId);
// None outside a drill.
std::shared_ptr<DrillDefinition> GetActiveDrill();
// Makes the drill's level, target and distance the round's (none leaves the drill); false when its
// level is not in the catalog (nothing changes then).
bool SetActiveDrill(const std::shared_ptr<DrillDefinition>& drill);

// The outcome of a drill round by its pass rule.
bool IsDrillPassed(const DrillDefinition& drill, int score, const std::vector<ShotRecord>& shots);
// "PASS" / "FAIL" with what decided it, e.g. "NRA Rapid Fire: PASS (46, 40 to pass, all 5 shots in 10 s)".
std::string BuildDrillResultLine(const DrillDefinition& drill, int score, const std::vector<ShotRecord>& shots);

// The menu's texts: "Drill: NRA Rapid Fire (5 shots)" and "Par 10 s" ("No par" without one).
std::string GetMenuDrillLabel(const DrillDefinition& drill);
std::string GetMenuDrillParLabel(const DrillDefinition& drill);
// The drill's distance for the round about to start (the menu sets the distance row's before).
void ApplyActiveDrillDistance();

// The best stored score of this drill with this weapon (catalog id), or -1 when it has none yet.
int GetDrillPersonalBest(std::string_view drillId, std::string_view weaponId);

} // namespace RuntimeBootstrap
} // namespace velkaro
