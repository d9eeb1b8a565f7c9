// Menu screenshot mode: start the application with the GLES back end offscreen, open every screen
// and overlay of the main menu in turn through its own buttons, and write each as a PNG.
//   velkaro-sim --menu-shots DIR [--size WxH] [--data-dir DIR]
// Pictures: menu_main, menu_type, menu_time, menu_distance, menu_plinking, menu_plinking_targets,
// menu_settings, menu_height, menu_history, menu_history_preview (when there is a bullseye card),
// menu_quit. A --data-dir with recorded rounds fills the history screen. Prints one JSON line with the
// files written.
#include "OffscreenDrawing.h"
#include "SimCommand.h"
#include "SimSession.h"

#include "Session/RuntimeBootstrap.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

class MenuShots {
public:
    MenuShots(vk::Engine& engine, OffscreenDrawing& drawing, std::filesystem::path folder)
        : engine_(engine), drawing_(drawing), folder_(std::move(folder))
    {
    }

    bool Has(const std::string& path) const
    {
        return engine_.scene().Find("RuntimeBootstrap/MainMenu/MenuSafeArea/" + path) != nullptr;
    }
    // Clicks the button at a path below the menu's safe area; false when it is not there.
    bool Click(const std::string& path)
    {
        vk::SceneObject* o = engine_.scene().Find("RuntimeBootstrap/MainMenu/MenuSafeArea/" + path);
        vk::Button* button = o ? o->GetComponent<vk::Button>() : nullptr;
        if (!button)
            return false;
        button->onClick.Invoke();
        engine_.RunFrames(2, SimSession::FrameDelta);
        return true;
    }
    void Back()
    {
        engine_.input().QueueKey(vk::Key::Escape, true);
        engine_.input().QueueKey(vk::Key::Escape, false);
        engine_.RunFrames(2, SimSession::FrameDelta);
    }
    bool Shoot(const std::string& name, std::string& error)
    {
        engine_.RunFrames(1, SimSession::FrameDelta);
        const std::string file = (folder_ / (name + ".png")).string();
        if (!drawing_.Save(file, error))
            return false;
        written_.push_back(file);
        return true;
    }
    const std::vector<std::string>& written() const { return written_; }

private:
    vk::Engine& engine_;
    OffscreenDrawing& drawing_;
    std::filesystem::path folder_;
    std::vector<std::string> written_;
};

bool ShootAll(MenuShots& shots, std::string& error)
{
    const std::string options = "Card/List/Viewport/Content/";
    auto step = [&](bool ok, const char* what) {
        if (!ok)
            error = std::string("menu control missing: ") + what;
        return ok;
    };
    if (!shots.Shoot("menu_main", error))
        return false;
    for (const auto& [row, name] : {std::pair{"TargetRow", "menu_type"}, std::pair{"TimeRow", "menu_time"},
                                    std::pair{"DistanceRow", "menu_distance"}}) {
        if (!step(shots.Click(std::string("MainPanel/") + row + "/Button"), row) || !shots.Shoot(name, error))
            return false;
        shots.Back();
    }
    if (!step(shots.Click("MainPanel/TargetRow/Button") && shots.Click("LevelPopup/" + options + "LevelOption_1"),
              "LevelOption_1") ||
        !shots.Shoot("menu_plinking", error))
        return false;
    if (!step(shots.Click("MainPanel/TargetCountRow/Button"), "TargetCountRow") || !shots.Shoot("menu_plinking_targets", error))
        return false;
    shots.Back();
    if (!step(shots.Click("MainPanel/TargetRow/Button") && shots.Click("LevelPopup/" + options + "LevelOption_0"),
              "LevelOption_0"))
        return false;
    if (!step(shots.Click("MainPanel/PreferencesButton"), "PreferencesButton") || !shots.Shoot("menu_settings", error))
        return false;
    if (!step(shots.Click("PreferencesPanel/PlayerHeightRow/Button"), "PlayerHeightRow") || !shots.Shoot("menu_height", error))
        return false;
    shots.Back();
    shots.Back();
    if (!step(shots.Click("MainPanel/HistoryButton"), "HistoryButton") || !shots.Shoot("menu_history", error))
        return false;
    // The first card with a picture, else the first bullseye card (its preview says there is none).
    std::string card;
    for (int i = 0; i < 120 && card.empty(); ++i)
        if (shots.Has("HistoryPanel/HistoryList/Viewport/Content/HistoryCard_" + std::to_string(i) + "/Thumbnail/Image"))
            card = "HistoryPanel/HistoryList/Viewport/Content/HistoryCard_" + std::to_string(i) + "/Thumbnail";
    for (int i = 0; i < 120 && card.empty(); ++i)
        if (shots.Has("HistoryPanel/HistoryList/Viewport/Content/HistoryCard_" + std::to_string(i) + "/Thumbnail"))
            card = "HistoryPanel/HistoryList/Viewport/Content/HistoryCard_" + std::to_string(i) + "/Thumbnail";
    if (!card.empty() && shots.Click(card)) {
        if (!shots.Shoot("menu_history_preview", error))
            return false;
        shots.Back();
    }
    shots.Back();
    shots.Back();
    return shots.Shoot("menu_quit", error);
}

struct MenuShotOptions {
    std::string folder, dataDir;
    int width = 720, height = 1280;
};

void DeclareMenuShots(SimOptions& o, MenuShotOptions& v)
{
    o.Required("--menu-shots", "DIR", "folder for the pictures", v.folder, "a folder");
    o.Size(v.width, v.height);
    o.DataDir(v.dataDir);
}

int RunMenuShots(const MenuShotOptions& options)
{
    const std::filesystem::path folder = options.folder;
    if (!CreateOutputFolder(folder))
        return 1;

    SimSession session(options.dataDir);
    vk::Engine& engine = session.engine();
    const auto drawing = OffscreenDrawing::Open(engine, options.width, options.height);
    if (!drawing)
        return 1;
    RuntimeBootstrap::Initialize();
    // The display-ready wait, then the showcase a frame later and a little of its turn.
    engine.RunFrames(30, SimSession::FrameDelta);

    MenuShots shots(engine, *drawing, folder);
    std::string error;
    const bool ok = ShootAll(shots, error);
    int code = 0;
    if (!ok) {
        std::cerr << "velkaro-sim: " << error << "\n";
        code = 1;
    }
    nlohmann::ordered_json out;
    out["menuShots"] = shots.written();
    out["width"] = options.width;
    out["height"] = options.height;
    out["driver"] = drawing->driver();
    std::cout << out.dump() << std::endl;
    return code;
}

SimCommandRegistration registration({"--menu-shots"}, "every screen and overlay of the main menu, drawn into DIR",
                                    &DeclareMenuShots, &RunMenuShots);

} // namespace
} // namespace velkaro::sim
