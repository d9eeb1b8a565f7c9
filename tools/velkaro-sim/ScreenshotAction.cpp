// The script action {"do":"screenshot","file":PATH}: draws the current frame through the GLES back end
// offscreen at the screen's size and writes it as a PNG. The first one brings up the drawing, which then
// draws every later frame as well (the run gets slower, the game does not change).
#include "ScriptAction.h"
#include "SimSession.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

bool RunScreenshotAction(ScriptContext& context, const nlohmann::json& line, std::string& error)
{
    const auto file = line.find("file");
    if (file == line.end() || !file->is_string() || file->get<std::string>().empty()) {
        error = "\"file\" must name the PNG to write";
        return false;
    }
    if (!context.drawing) {
        const vk::Input& input = context.engine.input();
        context.drawing = OffscreenDrawing::Create(input.screenWidth(), input.screenHeight(), error);
        if (!context.drawing) {
            context.actionFailed = true;
            error = "cannot draw: " + error;
            return false;
        }
        context.drawing->Install(context.engine);
    }
    context.engine.RunFrames(1, SimSession::FrameDelta);
    if (!context.drawing->Save(file->get<std::string>(), error)) {
        context.actionFailed = true;
        return false;
    }
    return true;
}

ScriptActionRegistration screenshotAction("screenshot", &RunScreenshotAction, ScriptActionKind::Report);

} // namespace
} // namespace velkaro::sim
