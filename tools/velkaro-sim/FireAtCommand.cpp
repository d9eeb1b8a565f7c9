// velkaro-sim --fire-at: builds the range headless and fires one shot per point at the target face.
//   velkaro-sim --fire-at "x,y;x,y;..." [--level ID] [--target ID] [--distance-yards N] [--weapon ID]
//                [--data-dir DIR]
// Each point is in metres from the face's centre (x to the shooter's right, y up). The bore points
// straight at it from the firing point, without dispersion, and the real solver flies the bullet, so
// shots land lower with distance. Prints one JSON line once every bullet has landed: score, xCount,
// groupInches, hasGroup, displayScore, displayGroup and the hits (struck object, world point, ring score).
#include "SimCommand.h"
#include "SimSession.h"

#include "Content/BuiltInTargets.h"
#include "Content/IdText.h"
#include "Content/LevelCatalog.h"
#include "Content/ShotLaunchTemplate.h"
#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "Range/RangeEnvironmentBuilder.h"
#include "Session/RuntimeBootstrap.h"
#include "Targets/HitIndex.h"
#include "Targets/HitSizing.h"
#include "Targets/ScoreSystem.h"
#include "Targets/Target.h"
#include "Weapons/BallisticsShot.h"
#include "Weapons/BallisticsSystem.h"
#include "Weapons/WeaponController.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace velkaro::sim {
namespace {

constexpr int MaxFlightFrames = 60 * 30; // a bullet that has not landed in 30 s of game time never will

// Splits on semicolons, then at the first comma of each piece, and appends to points as it goes.
// Blank pieces are skipped, so "0,0.1; -0.05,0;" gives two points despite the trailing semicolon.
// The first bad piece ends the parse with a message in error, and points parsed before it stay in
// the vector.
bool ParsePoints(const std::string& text, std::vector<vk::Vec2>& points, std::string& error)
{
    std::stringstream in(text);
    for (std::string pair; std::getline(in, pair, ';');) {
        if (IsBlankText(pair))
            continue;
        const auto comma = pair.find(',');
        const std::string xs = comma == std::string::npos ? pair : pair.substr(0, comma);
        // A piece without a comma gets an empty y, which the check below refuses. Only the first
        // comma splits: "1,2,3" leaves "2,3" for y, where strtof stops at the second comma and the
        // piece is refused too.
        const std::string ys = comma == std::string::npos ? "" : pair.substr(comma + 1);
        char* endX = nullptr;
        char* endY = nullptr;
        // The trimmed texts need names of their own, because endX and endY point into their
        // buffers and are read after the conversion.
        const std::string tx = TrimText(xs), ty = TrimText(ys);
        const float x = std::strtof(tx.c_str(), &endX);
        const float y = std::strtof(ty.c_str(), &endY);
        // The empty test is needed because strtof turns "" into 0 with the end pointer on the
        // terminator, which would pass as a valid zero. The finite test refuses "nan", "inf" and
        // values too large for a float, such as 1e99.
        if (tx.empty() || ty.empty() || *endX != '\0' || *endY != '\0' || !std::isfinite(x) || !std::isfinite(y)) {
            error = "--fire-at needs points \"x,y;x,y;...\", got '" + pair + "'";
            return false;
        }
        points.emplace_back(x, y);
    }
    // Reached with no points when the text holds nothing but blanks and separators, such as ";;".
    if (points.empty()) {
        error = "--fire-at needs at least one point";
        return false;
    }
    return true;
}

nlohmann::ordered_json Vec(vk::Vec3 v) { return nlohmann::ordered_json::array({v.x, v.y, v.z}); }

// An unset optional leaves the selection made at start-up as it is.
struct FireAtOptions {
    std::vector<vk::Vec2> points;
    std::optional<std::string> levelId, targetId, weaponId;
    std::optional<int> yards;
    std::string dataDir;
};

void DeclareFireAt(SimOptions& o, FireAtOptions& v)
{
    // The parse result can be ignored here, since error is filled exactly when ParsePoints fails
    // and an empty string means the value is accepted.
    o.Value("--fire-at", "\"x,y;x,y\"", "points in metres from the face's centre", [&v](const std::string& text) {
        std::string error;
        ParsePoints(text, v.points, error);
        return error;
    });
    o.Text("--level", "ID", "level id", v.levelId);
    o.Text("--target", "ID", "target id", v.targetId);
    o.Int("--distance-yards", "N", "distance to the target in yards", v.yards);
    o.Check([&v] { return v.yards && *v.yards < 1 ? "--distance-yards must be at least 1" : ""; });
    o.Weapon(v.weaponId);
    o.DataDir(v.dataDir);
}

// Makes the named level, target and weapon the session's selection; false with a message otherwise.
bool Select(const FireAtOptions& options, std::string& error)
{
    using namespace RuntimeBootstrap;
    // The level comes before the target: aligning the active target with the level afterwards
    // could replace the one asked for. The search has no early exit, so the last matching level
    // wins.
    if (const auto& levelId = options.levelId) {
        std::shared_ptr<RangeLevelDefinition> level;
        for (const auto& l : state.catalog.availableLevels)
            if (l && IdsMatch(l->levelId, *levelId))
                level = l;
        if (!level) {
            error = "unknown level " + *levelId;
            return false;
        }
        SetActiveLevelDefinition(level);
        AlignActiveTargetWithLevel();
    }
    if (const auto& targetId = options.targetId) {
        const auto target = FindTargetDefinitionById(*targetId);
        if (!target) {
            error = "unknown target " + *targetId;
            return false;
        }
        // Both selections precede the check below. A target other than the calibration bullseye
        // switches the calibration round off rather than leaving it as it was.
        SetActiveTargetDefinition(target);
        // The calibration bullseye is shot in the sight calibration round.
        SelectCalibrationRound(IdsMatch(target->targetId, GetCalibrationTargetDefinition()->targetId));
        // Selecting a target does not prove that the level plays it. Comparing with the resolved
        // one stops the run instead of reporting a score shot at a different target.
        const auto resolved = GetResolvedGameplayTargetDefinition();
        if (!resolved || !IdsMatch(resolved->targetId, target->targetId)) {
            error = "target " + *targetId + " is not played on level " + GetActiveLevelDefinition()->levelId;
            return false;
        }
    }
    if (const auto& weaponId = options.weaponId)
        if (!TrySelectActiveWeaponById(*weaponId)) {
            error = "unknown weapon " + *weaponId;
            return false;
        }
    return true;
}

int RunFireAt(const FireAtOptions& options)
{
    std::string error;
    const std::vector<vk::Vec2>& points = options.points;
    SimSession session(options.dataDir);
    vk::Scene& scene = session.engine().scene();
    RuntimeBootstrap::Initialize();
    session.engine().RunFrames(2, SimSession::FrameDelta);
    if (!Select(options, error))
        return UsageError(error);
    auto& state = RuntimeBootstrap::state;
    if (options.yards)
        RuntimeBootstrap::SelectTargetDistance(static_cast<float>(*options.yards) * RuntimeBootstrap::YardToMeters);

    auto* scores = scene.FindObjectOfType<ScoreSystem>(true);
    auto* ballistics = scene.FindObjectOfType<BallisticsSystem>(true);
    auto* controller = scene.FindObjectOfType<WeaponController>(true);
    if (!scores || !ballistics || !controller) {
        std::cerr << "velkaro-sim: the runtime scene lacks its score, shot resolution or weapon component\n";
        return 1;
    }

    // The round start's share that concerns shots: weapon, hit sizing, score and the range itself.
    const auto weapon = RuntimeBootstrap::GetActiveWeaponDefinition();
    // Stays null without a weapon. The weapon and launch variables live until the function
    // returns, so the pointers taken from them hold while the bullets fly.
    const auto* profile = weapon ? weapon->ballistics.get() : nullptr;
    const ShotLaunchTemplate launch = ShotLaunchTemplate::For(profile);
    HitSizing::Configure(launch);
    // Score and hit index are cleared before the first shot, so the printed figures cover this
    // run's points alone.
    scores->ResetScore();
    HitIndex::Reset();
    vk::SceneObject* range = scene.CreateObject("RangeRuntime");
    state.scene.activeRange = range;
    RuntimeBootstrap::BuildEnvironment(range);
    ballistics->Configure(controller, weapon.get(), &launch);
    vk::SceneObject* face = state.range.activeTargetTransform.Get();
    if (!face) {
        std::cerr << "velkaro-sim: the range has no target\n";
        return 1;
    }

    nlohmann::ordered_json hits = nlohmann::ordered_json::array();
    // Runs as each shot resolves, so hits are in landing order, which may differ from the order of
    // the points. It fills hits by reference and has to be added before the shots are fired. A
    // miss gives a null object and point with ring score 0; striking something without a Target
    // above it gives its name and 0.
    ballistics->ShotResolved.Add([&](const BallisticsHitData& data) {
        nlohmann::ordered_json hit;
        const vk::Collider* collider = data.DidHit ? data.HitInfo.collider.Get() : nullptr;
        hit["object"] = collider ? nlohmann::ordered_json(collider->gameObject()->name()) : nlohmann::ordered_json();
        hit["point"] = data.DidHit ? Vec(data.HitInfo.point) : nlohmann::ordered_json();
        int ringScore = 0;
        bool isX = false;
        if (const Target* target = collider ? collider->GetComponentInParent<Target>() : nullptr)
            target->CalculateScore(data.HitInfo.point, ringScore, isX);
        hit["ringScore"] = ringScore;
        hit["x"] = isX;
        hits.push_back(hit);
    });

    const vk::Vec3 center = face->transform().position();
    // Taking the height of the face's centre makes the bore level for a point with y = 0. With the
    // centre at (0, 1.5, 25), the point (0.1, -0.05) is aimed at (0.1, 1.45, 25).
    const vk::Vec3 firingPoint(RuntimeBootstrap::GetPlayerLaneCenterX(), center.y, RuntimeBootstrap::FiringPointZ);
    for (const vk::Vec2& p : points) {
        const vk::Vec3 aim = center + vk::Vec3(p.x, p.y, 0);
        // Raises the controller's event directly instead of working a trigger. All shots start
        // before the next frame runs, so the bullets fly side by side.
        controller->ShotFired.Invoke(firingPoint, glm::normalize(aim - firingPoint));
    }
    for (int frame = 0; frame < MaxFlightFrames && !scene.FindObjectsOfType<BallisticsShot>(true).empty(); ++frame)
        session.engine().RunFrames(1, SimSession::FrameDelta);
    // The loop also ends at its frame limit, so this second look keeps a partial score from being
    // printed as a result.
    if (!scene.FindObjectsOfType<BallisticsShot>(true).empty()) {
        std::cerr << "velkaro-sim: bullets still in flight after 30 s\n";
        return 1;
    }

    nlohmann::ordered_json out;
    out["score"] = scores->Score;
    out["xCount"] = scores->XCount;
    out["groupInches"] = scores->GroupInches;
    out["hasGroup"] = scores->HasGroup();
    out["displayScore"] = scores->DisplayScore();
    out["displayGroup"] = scores->DisplayGroup();
    out["target"] = face->name();
    // Taken from the range's state, so it gives the distance in use even without --distance-yards.
    out["distanceYards"] = state.range.targetDistance / RuntimeBootstrap::YardToMeters;
    out["hits"] = hits;
    std::cout << out.dump() << std::endl;
    return 0;
}

// Constructing this object at program start ties the option to its declare and run functions;
// nothing else here calls them.
SimCommandRegistration registration({"--fire-at"}, "one shot per point at the target face; prints the score as JSON",
                                    &DeclareFireAt, &RunFireAt);

} // namespace
} // namespace velkaro::sim
