// Script action that presses an on-screen control the way a finger does:
//   {"do":"tapUi","object":"RearSightPad/UpButton"[,"frames":N]}
// The object is named by its name, or by the end of its path ("Parent/Child"), among the active
// interface elements; the first match in creation order is touched at the centre of its on-screen
// rectangle, held for "frames" frames (default 1) and released in the frame after.
#include "ScriptAction.h"
#include "SimSession.h"

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

namespace velkaro::sim {
namespace {

std::vector<std::string_view> SplitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return parts;
}

bool PathEndsWith(const vk::Transform* node, const std::vector<std::string_view>& parts)
{
    for (auto it = parts.rbegin(); it != parts.rend(); ++it, node = node->parent())
        if (!node || node->gameObject().name() != *it)
            return false;
    return true;
}

vk::RectTransform* FindElement(const vk::Scene& scene, std::string_view path)
{
    const std::vector<std::string_view> parts = SplitPath(path);
    if (parts.empty())
        return nullptr;
    for (vk::RectTransform* rect : scene.FindObjectsOfType<vk::RectTransform>())
        if (rect->gameObject()->activeInHierarchy() && PathEndsWith(&rect->gameObject()->transform(), parts))
            return rect;
    return nullptr;
}

bool RunTapUi(ScriptContext& context, const nlohmann::json& line, std::string& error)
{
    const auto object = line.find("object");
    if (object == line.end() || !object->is_string() || object->get<std::string>().empty()) {
        error = "\"object\" must name an interface element";
        return false;
    }
    int frames = 1;
    if (const auto it = line.find("frames"); it != line.end()) {
        if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > 100000) {
            error = "\"frames\" must be a whole number of frames, 1 or more";
            return false;
        }
        frames = it->get<int>();
    }
    const vk::RectTransform* element = FindElement(context.engine.scene(), object->get<std::string>());
    if (!element) {
        error = "no active interface element \"" + object->get<std::string>() + "\"";
        return false;
    }
    const vk::Rect bounds = element->worldBounds();
    const vk::Vec2 centre{bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f};
    if (context.plannedStroke) {
        *context.plannedStroke = ScriptContext::Stroke{centre, centre, frames};
        return true;
    }
    vk::Input& input = context.engine.input();
    input.QueueTouch(0, vk::TouchPhase::Began, centre);
    context.engine.RunFrames(1, SimSession::FrameDelta);
    for (int i = 1; i < frames; ++i) {
        input.QueueTouch(0, vk::TouchPhase::Stationary, centre);
        context.engine.RunFrames(1, SimSession::FrameDelta);
    }
    input.QueueTouch(0, vk::TouchPhase::Ended, centre);
    context.engine.RunFrames(1, SimSession::FrameDelta);
    return true;
}

ScriptActionRegistration tapUiAction("tapUi", &RunTapUi);

} // namespace
} // namespace velkaro::sim
