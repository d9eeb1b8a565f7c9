// Script actions that work the user interface the way a finger does:
//   {"do":"tap","object":"Path/To/Button"}  touches the centre of the object's rectangle (finger 9 goes
//       down in one frame and up in the next). The path is a scene path from a root object, or any tail
//       of one ("MainPanel/StartRoundButton"); the object must be active and on top where it is tapped.
//   {"do":"menuState"}  prints one line {"menu":{...}}: the open view and overlays, the set-up rows'
//       texts and the history list (cards and headers), or {"menu":null} when no menu is showing.
#include "ScriptAction.h"
#include "SimSession.h"

#include "Session/RuntimeBootstrapState.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace velkaro::sim {
namespace {

// Both halves of a tap use this one id, so the press and the lift belong to the same touch.
constexpr int TapFingerId = 9;

// A full path from a root, else the first active object whose own path ends with `path`.
vk::SceneObject* FindByPath(vk::Scene& scene, const std::string& path)
{
    // The scene's own lookup goes first, so a full path wins over a tail that happens to match
    // elsewhere.
    if (vk::SceneObject* found = scene.Find(path))
        return found;
    // "MainPanel/StartRoundButton" splits into the head "MainPanel" and the rest
    // "StartRoundButton". Without a slash, find gives npos and substr takes the whole path as the
    // head.
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    // Only objects with a RectTransform can start a tail. One whose name fits but whose children
    // don't is passed over, and the search goes on with the next of that name.
    for (vk::RectTransform* rect : scene.FindObjectsOfType<vk::RectTransform>()) {
        vk::SceneObject* start = rect->gameObject();
        if (start->name() != head)
            continue;
        if (slash == std::string::npos)
            return start;
        // The activity test sits inside the loop so that a hidden match doesn't end the search
        // while a visible one may still follow.
        if (vk::Transform* t = start->transform().Find(path.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
            return &t->gameObject();
    }
    return nullptr;
}

// Climbs the parents from the object itself, so an object counts as its own descendant. A null
// object gives false.
bool IsSelfOrDescendant(const vk::SceneObject* object, const vk::SceneObject* ancestor)
{
    for (const vk::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == ancestor)
            return true;
    return false;
}

// Built from the leaf upwards by putting each parent in front: "Button", then "Row/Button", and so
// on to the root. The object must not be null.
std::string PathOf(const vk::SceneObject* object)
{
    std::string path;
    for (const vk::Transform* t = &object->transform(); t; t = t->parent())
        path = t->gameObject().name() + (path.empty() ? "" : "/" + path);
    return path;
}

// Each failure fills the error and returns before a touch is queued, so a refused tap leaves no
// finger down.
bool RunTap(ScriptContext& context, const nlohmann::json& line, std::string& error)
{
    const auto it = line.find("object");
    if (it == line.end() || !it->is_string() || it->get<std::string>().empty()) {
        error = "\"object\" must be a path such as \"MainMenu/MenuSafeArea/MainPanel/StartRoundButton\"";
        return false;
    }
    const std::string path = it->get<std::string>();
    vk::Scene& scene = context.engine.scene();
    // Bring the layout up to date first, because both the rectangle and the raycast below depend
    // on it.
    vk::Canvas::ForceUpdateCanvases(scene);
    vk::SceneObject* target = FindByPath(scene, path);
    vk::RectTransform* rect = target ? target->GetComponent<vk::RectTransform>() : nullptr;
    if (!rect) {
        error = "no active interface object \"" + path + "\"";
        return false;
    }
    const vk::Rect box = rect->worldBounds();
    // A box at x 100 that is 200 wide is touched at x 200.
    const vk::Vec2 centre{box.x + box.width * 0.5f, box.y + box.height * 0.5f};
    if (vk::EventSystem* events = vk::EventSystem::Current(scene)) {
        vk::SceneObject* hit = events->Raycast(centre);
        // A hit on a child, such as a button's label, still counts as the target. Hitting nothing
        // doesn't stop the tap, and without an event system the covering test is skipped.
        if (hit && !IsSelfOrDescendant(hit, target)) {
            error = "\"" + path + "\" is covered by \"" + PathOf(hit) + "\"";
            return false;
        }
    }
    vk::Input& input = context.engine.input();
    // The frame between the two phases lets the interface see the finger down before it lifts. On
    // return, two frames of simulated time have passed.
    input.QueueTouch(TapFingerId, vk::TouchPhase::Began, centre);
    context.engine.RunFrames(1, SimSession::FrameDelta);
    input.QueueTouch(TapFingerId, vk::TouchPhase::Ended, centre);
    context.engine.RunFrames(1, SimSession::FrameDelta);
    return true;
}

// A null root, a missing path and an object without a Text all give an empty string, so callers
// can pass lookups on unchecked.
std::string TextAt(vk::SceneObject* root, const char* path)
{
    vk::Transform* t = root ? root->transform().Find(path) : nullptr;
    const vk::Text* text = t ? t->gameObject().GetComponent<vk::Text>() : nullptr;
    return text ? text->text : std::string();
}

// Uses the state in the hierarchy, so a panel that is switched on below a hidden parent counts as
// not shown.
bool Shown(vk::SceneObject* root, const char* path)
{
    vk::Transform* t = root ? root->transform().Find(path) : nullptr;
    return t && t->gameObject().activeInHierarchy();
}

// Neither reads its script line nor fails: a missing or hidden menu is a normal answer.
bool RunMenuState(ScriptContext& context, const nlohmann::json&, std::string&)
{
    nlohmann::ordered_json out;
    vk::SceneObject* menu = RuntimeBootstrap::state.scene.activeMenu.Get();
    if (!menu || !menu->activeInHierarchy()) {
        out["menu"] = nullptr;
        context.out << out.dump() << std::endl;
        return true;
    }
    // May stay null; Shown and TextAt then answer false and empty, and the view falls through to
    // "main".
    vk::SceneObject* safe = menu->transform().Find("MenuSafeArea") ? &menu->transform().Find("MenuSafeArea")->gameObject() : nullptr;
    nlohmann::ordered_json m;
    m["view"] = Shown(safe, "PreferencesPanel") ? "settings" : Shown(safe, "HistoryPanel") ? "history" : "main";
    nlohmann::ordered_json open = nlohmann::ordered_json::array();
    for (const char* overlay : {"LevelPopup", "TimePopup", "DistancePopup", "PlinkingTargetsPopup", "HeightPopup",
                                "HistoryPreviewOverlay", "QuitConfirmOverlay"})
        if (Shown(safe, overlay))
            open.push_back(overlay);
    m["open"] = open;
    nlohmann::ordered_json rows;
    // Hidden rows are left out rather than listed as empty. With no row showing, "rows" stays
    // null, while "open" is an empty array when nothing is open.
    for (const char* row : {"LevelRow", "TargetRow", "TimeRow", "DistanceRow", "TargetCountRow"})
        if (Shown(safe, (std::string("MainPanel/") + row).c_str()))
            rows[row] = TextAt(safe, (std::string("MainPanel/") + row + "/Value").c_str());
    m["rows"] = rows;
    m["weapon"] = TextAt(safe, "MainPanel/WeaponShowcaseArea/WeaponShowcase/WeaponStatsPanel/StatsTitle");
    nlohmann::ordered_json history = nlohmann::ordered_json::array();
    if (vk::Transform* content = safe ? safe->transform().Find("HistoryPanel/HistoryList/Viewport/Content") : nullptr)
        for (vk::Transform* child : content->children()) {
            // Tests the item's own flag, not its parents', so the list is reported even while the
            // history panel is closed.
            if (!child->gameObject().activeSelf())
                continue;
            // rfind from position 0 is a starts-with test: "HistoryCard_12" is a card, and other
            // names are treated as headers, whose caption is in "Text".
            const bool card = child->gameObject().name().rfind("HistoryCard_", 0) == 0;
            nlohmann::ordered_json item;
            item["name"] = child->gameObject().name();
            item["text"] = TextAt(&child->gameObject(), card ? "Title" : "Text");
            if (card) {
                item["details"] = TextAt(&child->gameObject(), "Details");
                // True only when the label is blank and the image is showing; a label with words
                // in it means there is no picture.
                item["thumbnail"] = TextAt(&child->gameObject(), "Thumbnail/Label").empty() && Shown(&child->gameObject(), "Thumbnail/Image");
            }
            history.push_back(item);
        }
    m["history"] = history;
    m["historyEmptyText"] = Shown(safe, "HistoryPanel/EmptyText");
    out["menu"] = m;
    context.out << out.dump() << std::endl;
    return true;
}

ScriptActionRegistration tapAction("tap", &RunTap);
ScriptActionRegistration menuStateAction("menuState", &RunMenuState);

} // namespace
} // namespace velkaro::sim
