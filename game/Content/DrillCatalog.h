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

namespace RuntimeBootstrap {

const std::vector<std::shared_ptr<DrillDefinition>>& GetDrillCatalog();
std::shared_ptr<DrillDefinition> FindDrillById(std::string_view drillId);
// None outside a drill.
std::shared_ptr<DrillDefinition> GetActiveDrill();
// Makes the drill's level, target and distance the round's (none leaves the drill); false when its
// level is not in the catalog (nothing changes then).
bool SetActiveDrill(const std::shared_ptr<DrillDefinition>& drill);

// The menu's texts: "Drill: NRA Rapid Fire (5 shots)" and "Par 10 s" ("No par" without one).
std::string GetMenuDrillLabel(const DrillDefinition& drill);
std::string GetMenuDrillParLabel(const DrillDefinition& drill);
// The drill's distance for the round about to start (the menu sets the distance row's before).
void ApplyActiveDrillDistance();

} // namespace RuntimeBootstrap
} // namespace velkaro
