// {"do":"plan","action":{...}}: where the player's finger would go for a player or interface action
// ("insertMagazine", "rackSlide", "turnGun", "releaseSlide", "ejectMagazine", "tapUi"), without playing
// it. Prints {"plan":{"from":[x,y],"to":[x,y],"steps":n,"screen":[w,h]}} in screen pixels (origin at the
// bottom left), or {"plan":null,"error":reason} when the action has no stroke to make now (nothing to
// grip yet, the wrong pose). The game is not stepped. A browser test plays the stroke with real touches.
// {"do":"deviceAttitude"}: {"attitude":[x,y,z,w]}, the device's attitude the game read last (after
// "aimAt", the pose that aims there), for a browser test to report through the orientation sensor.
#include "ScriptAction.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <sstream>

namespace velkaro::sim {
namespace {

bool RunPlan(ScriptContext& context, const nlohmann::json& line, std::string& error)
{
    const auto action = line.find("action");
    if (action == line.end() || !action->is_object() || !action->contains("do") || (*action)["do"] == "plan") {
        error = "\"action\" must be a script line such as {\"do\":\"rackSlide\"}";
        return false;
    }
    std::optional<ScriptContext::Stroke> stroke;
    std::ostringstream printed, reasons;
    ScriptContext planning{context.engine, printed};
    planning.plannedStroke = &stroke;
    std::istringstream in(action->dump());
    std::streambuf* previous = std::cerr.rdbuf(reasons.rdbuf());
    const int code = RunScriptLines(planning, in, nullptr, [] {});
    std::cerr.rdbuf(previous);
    nlohmann::ordered_json out;
    if (stroke) {
        const vk::Input& input = context.engine.input();
        out["plan"] = {{"from", {stroke->from.x, stroke->from.y}},
                       {"to", {stroke->to.x, stroke->to.y}},
                       {"steps", stroke->steps},
                       {"screen", {input.screenWidth(), input.screenHeight()}}};
    } else {
        out["plan"] = nullptr;
        std::string reason = reasons.str();
        while (!reason.empty() && reason.back() == '\n')
            reason.pop_back();
        out["error"] = code == 0 ? "the action makes no stroke" : reason;
    }
    context.out << out.dump() << std::endl;
    return true;
}

bool RunDeviceAttitude(ScriptContext& context, const nlohmann::json&, std::string&)
{
    const vk::Quat q = context.engine.input().attitude();
    nlohmann::ordered_json out;
    out["attitude"] = {q.x, q.y, q.z, q.w};
    context.out << out.dump() << std::endl;
    return true;
}

ScriptActionRegistration planAction("plan", &RunPlan, ScriptActionKind::Report);
ScriptActionRegistration deviceAttitudeAction("deviceAttitude", &RunDeviceAttitude, ScriptActionKind::Report);

} // namespace
} // namespace velkaro::sim
