// velkaro-sim --course-shot FILE: builds the timed plinking range headless, looks at the course from
// the firing line and writes the picture as a PNG (GLES offscreen).
//   velkaro-sim --course-shot FILE [--front "id,id,id"] [--back "id,id"] [--without-collection]
//                [--seconds S] [--size WxH] [--data-dir DIR]
// --front/--back name the plates of each row (default: the menu's selection); --without-collection
// builds from a resource root without the steel model collection, so the generated fallback course
// stands instead. --seconds lets the course run (the star and the spinning rack turn) before the
// picture. Prints one JSON line: the file, whether the fallback course was built, the units, the
// number of hittable plates and the course's mean distance.
#include "OffscreenDrawing.h"
#include "SimCommand.h"
#include "SimSession.h"

#include "Content/IdText.h"
#include "Content/LevelCatalog.h"
#include "Content/PlinkingSelection.h"
#include "Content/RoundRules.h"
#include "Range/RangeEnvironmentBuilder.h"
#include "Session/RuntimeBootstrap.h"
#include "Session/RuntimeBootstrapState.h"
#include "Targets/Target.h"

#include "engine/render/Camera.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <sstream>

#include <unistd.h>

namespace velkaro::sim {
namespace {

std::vector<std::string> SplitIds(const std::string& text)
{
    std::vector<std::string> ids;
    std::stringstream in(text);
    for (std::string id; std::getline(in, id, ',');)
        if (!IsBlankText(id))
            ids.push_back(TrimText(id));
    return ids;
}

struct CourseShotOptions {
    std::string file, dataDir;
    std::optional<std::string> front, back;
    bool withoutCollection = false;
    double seconds = 0.1;
    int width = 1280, height = 720;
};

void DeclareCourseShot(SimOptions& o, CourseShotOptions& v)
{
    o.Required("--course-shot", "FILE", "PNG to write", v.file, "a file name");
    o.Text("--front", "IDS", "front-row plates, comma-separated (default: the menu's)", v.front);
    o.Text("--back", "IDS", "back-row plates, comma-separated (default: the menu's)", v.back);
    o.Flag("--without-collection", "build without the steel model collection (generated course)", v.withoutCollection);
    o.Value("--seconds", "S", "seconds of the round to show", [&v](const std::string& s) {
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v.seconds);
        if (ec != std::errc() || end != s.data() + s.size() || v.seconds < 0 || v.seconds > 600)
            return "--seconds needs a number from 0 to 600, got '" + s + "'";
        return std::string();
    });
    o.Size(v.width, v.height);
    o.DataDir(v.dataDir);
}

int RunCourseShot(const CourseShotOptions& options)
{
    const std::string& file = options.file;
    SimSession session(options.dataDir);
    vk::Engine& engine = session.engine();
    const auto drawing = OffscreenDrawing::Open(engine, options.width, options.height);
    if (!drawing)
        return 1;
    session.StartWithoutMenu();

    using namespace RuntimeBootstrap;
    std::shared_ptr<RangeLevelDefinition> plinking;
    for (const auto& level : state.catalog.availableLevels)
        if (level && IsTimedPlinkingLevel(level.get()))
            plinking = level;
    if (!plinking) {
        std::cerr << "velkaro-sim: no timed plinking level in the catalog\n";
        return 1;
    }
    SetActiveLevelDefinition(plinking);
    AlignActiveTargetWithLevel();
    if (options.front || options.back) {
        SetTimedPlinkingCourse(SplitIds(options.front.value_or("")), SplitIds(options.back.value_or("")));
    }
    const std::filesystem::path assets = engine.resources().root();
    std::filesystem::path emptyRoot;
    if (options.withoutCollection) {
        emptyRoot = std::filesystem::temp_directory_path() / ("velkaro-course-" + std::to_string(::getpid()));
        std::filesystem::create_directories(emptyRoot);
        engine.resources().SetRoot(emptyRoot);
    }

    vk::SceneObject* range = engine.scene().CreateObject("RangeRuntime");
    state.scene.activeRange = range;
    BuildEnvironment(range);
    engine.resources().SetRoot(assets);
    if (!emptyRoot.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(emptyRoot, ec);
    }

    // The shooter's eye on the firing line, looking at the middle of the course.
    vk::SceneObject* eye = engine.scene().CreateObject("CourseCamera");
    eye->transform().SetPosition({GetPlayerLaneCenterX(), state.preferences.playerEyeLevelMeters, FiringPointZ - 0.6f});
    eye->transform().LookAt({GetPlayerLaneCenterX(), 0.95f, FiringPointZ + std::max(state.range.targetDistance, 4.0f)});
    auto* camera = eye->AddComponent<vk::Camera>();
    camera->taggedMain = true;
    camera->fieldOfView = 40;
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 80;
    camera->depth = 100;
    for (vk::Camera* other : engine.scene().FindObjectsOfType<vk::Camera>())
        if (other != camera)
            other->SetEnabled(false);
    const int frames = std::max(2, static_cast<int>(options.seconds / SimSession::FrameDelta));
    engine.RunFrames(frames, SimSession::FrameDelta);

    if (!drawing->Save(file))
        return 1;
    nlohmann::ordered_json out;
    out["screenshot"] = file;
    vk::SceneObject* group = state.range.activeTargetTransform.Get();
    nlohmann::ordered_json units = nlohmann::ordered_json::array();
    if (group)
        for (vk::Transform* child : group->transform().children())
            units.push_back(child->gameObject().name());
    int plates = 0;
    for (Target* target : engine.scene().FindObjectsOfType<Target>())
        plates += group && target->transform().IsChildOf(group->transform());
    out["fallback"] = group && group->transform().Find("PlinkingTarget_1") != nullptr;
    out["units"] = units;
    out["plates"] = plates;
    out["targetDistance"] = state.range.targetDistance;
    std::cout << out.dump() << std::endl;
    return 0;
}

SimCommandRegistration registration({"--course-shot"}, "the timed plinking course seen from the firing line, as a PNG",
                                    &DeclareCourseShot, &RunCourseShot);

} // namespace
} // namespace velkaro::sim
