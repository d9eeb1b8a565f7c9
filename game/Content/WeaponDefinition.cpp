#include "Content/WeaponDefinition.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace velkaro {

namespace {

constexpr const char* Tag = "WeaponDefinition";

// Reads the members of one JSON object into fields that already hold their defaults. Members that are
// missing are left alone; members of the wrong type are left alone and remembered, as are members no
// field asked for, so the whole asset can be reported in one line.
class MemberReader {
public:
    MemberReader(const nlohmann::json& object, std::string prefix, std::vector<std::string>& problems)
        : object_(object), prefix_(std::move(prefix)), problems_(problems)
    {
    }

    void Read(const char* key, std::string& out)
    {
        if (const nlohmann::json* v = Find(key)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                WrongType(key);
        }
    }

    void Read(const char* key, bool& out)
    {
        if (const nlohmann::json* v = Find(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                WrongType(key);
        }
    }

    void Read(const char* key, int& out)
    {
        if (const nlohmann::json* v = Find(key)) {
            if (v->is_number_integer() && FitsInt(*v))
                out = v->get<int>();
            else
                WrongType(key);
        }
    }

    void Read(const char* key, float& out)
    {
        if (const nlohmann::json* v = Find(key)) {
            if (v->is_number())
                out = v->get<float>();
            else
                WrongType(key);
        }
    }

    // Vectors are written as arrays of numbers: [x, y, z] or [width, height].
    template <int N, typename Vec> void ReadVector(const char* key, Vec& out)
    {
        const nlohmann::json* v = Find(key);
        if (!v)
            return;
        if (!v->is_array() || v->size() != N) {
            WrongType(key);
            return;
        }
        for (const auto& element : *v) {
            if (!element.is_number()) {
                WrongType(key);
                return;
            }
        }
        for (int i = 0; i < N; ++i)
            out[i] = (*v)[static_cast<size_t>(i)].get<float>();
    }
    void Read(const char* key, vk::Vec3& out) { ReadVector<3>(key, out); }
    void Read(const char* key, vk::Vec2& out) { ReadVector<2>(key, out); }

    // A nested profile: an object is read into the existing profile, null removes the profile.
    template <typename Profile, typename ReadMembers>
    void ReadProfile(const char* key, std::shared_ptr<Profile>& profile, ReadMembers readMembers)
    {
        const nlohmann::json* v = Find(key);
        if (!v)
            return;
        if (v->is_null()) {
            profile.reset();
            return;
        }
        if (!v->is_object()) {
            WrongType(key);
            return;
        }
        if (!profile)
            profile = std::make_shared<Profile>();
        MemberReader nested(*v, prefix_ + key + ".", problems_);
        readMembers(nested, *profile);
        nested.ReportUnknownMembers();
    }

    void ReportUnknownMembers()
    {
        for (const auto& [key, value] : object_.items())
            if (!asked_.count(key))
                problems_.push_back("unknown member " + prefix_ + key);
    }

private:
    const nlohmann::json* Find(const char* key)
    {
        asked_.insert(key);
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    static bool FitsInt(const nlohmann::json& v)
    {
        if (v.is_number_unsigned())
            return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
        const auto n = v.get<std::int64_t>();
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    }

    void WrongType(const char* key) { problems_.push_back("wrong type for " + prefix_ + key); }

    const nlohmann::json& object_;
    std::string prefix_;
    std::vector<std::string>& problems_;
    std::set<std::string> asked_;
};

void ReadBallistics(MemberReader& r, WeaponBallisticsProfile& p)
{
    r.Read("projectileResourcePath", p.projectileResourcePath);
    r.Read("environmentResourcePath", p.environmentResourcePath);
    r.Read("simulationConfigResourcePath", p.simulationConfigResourcePath);
    r.Read("fallbackMuzzleVelocity", p.fallbackMuzzleVelocity);
    r.Read("fallbackBallisticCoefficient", p.fallbackBallisticCoefficient);
    r.Read("fallbackCrossSectionalArea", p.fallbackCrossSectionalArea);
    r.Read("fallbackProjectileMass", p.fallbackProjectileMass);
    r.Read("fallbackBulletDiameterMeters", p.fallbackBulletDiameterMeters);
    r.Read("projectileVisualPrefabResourcePath", p.projectileVisualPrefabResourcePath);
    r.Read("projectileVisualScale", p.projectileVisualScale);
}

void ReadAudio(MemberReader& r, WeaponAudioProfile& p)
{
    r.Read("shotClipResourcePath", p.shotClipResourcePath);
    r.Read("dryFireClipResourcePath", p.dryFireClipResourcePath);
    r.Read("rackClipResourcePath", p.rackClipResourcePath);
    r.Read("reloadClipResourcePath", p.reloadClipResourcePath);
    r.Read("slideReleaseClipResourcePath", p.slideReleaseClipResourcePath);
    r.Read("magazineEjectClipResourcePath", p.magazineEjectClipResourcePath);
    r.Read("casingImpactClipResourcePath", p.casingImpactClipResourcePath);
}

void ReadEffects(MemberReader& r, WeaponEffectsProfile& p)
{
    r.Read("muzzleFlashPrefabResourcePath", p.muzzleFlashPrefabResourcePath);
    r.Read("casingPrefabResourcePath", p.casingPrefabResourcePath);
    r.Read("liveRoundPrefabResourcePath", p.liveRoundPrefabResourcePath);
    r.Read("magazinePrefabResourcePath", p.magazinePrefabResourcePath);
    r.Read("magazineFullPrefabResourcePath", p.magazineFullPrefabResourcePath);
    r.Read("forceFullMagazineVisual", p.forceFullMagazineVisual);
    r.Read("showAllRoundsInFullMagazine", p.showAllRoundsInFullMagazine);
    r.Read("hideLooseAmmoInGun", p.hideLooseAmmoInGun);
}

void ReadHotspots(MemberReader& r, WeaponHotspotProfile& p)
{
    r.Read("slideReleaseAnchorOffset", p.slideReleaseAnchorOffset);
    r.Read("magazineReleaseAnchorOffset", p.magazineReleaseAnchorOffset);
    r.Read("slideReleaseHotspotSize", p.slideReleaseHotspotSize);
    r.Read("magazineReleaseHotspotSize", p.magazineReleaseHotspotSize);
    r.Read("slideReleaseRightTrimFraction", p.slideReleaseRightTrimFraction);
}

void ReadRecoil(MemberReader& r, WeaponRecoilProfile& p)
{
    r.Read("bulletMassGrains", p.bulletMassGrains);
    r.Read("powderMassGrains", p.powderMassGrains);
    r.Read("gasVelocityFactor", p.gasVelocityFactor);
    r.Read("pistolMassKg", p.pistolMassKg);
    r.Read("boreAxisHeightMeters", p.boreAxisHeightMeters);
    r.Read("pitchInertiaKgM2", p.pitchInertiaKgM2);
    r.Read("yawInertiaKgM2", p.yawInertiaKgM2);
    r.Read("tipVelocityScale", p.tipVelocityScale);
    r.Read("rightHandYawBias", p.rightHandYawBias);
    r.Read("rightHandYawJitter", p.rightHandYawJitter);
}

void ReadHaptics(MemberReader& r, WeaponHapticsProfile& p)
{
    r.Read("enableShotHaptics", p.enableShotHaptics);
    r.Read("shotHapticIntensity", p.shotHapticIntensity);
    r.Read("minimumShotIntervalMs", p.minimumShotIntervalMs);
}

void ReadDefinition(MemberReader& r, WeaponDefinition& d)
{
    r.Read("weaponId", d.weaponId);
    r.Read("displayName", d.displayName);
    r.Read("ammoLabel", d.ammoLabel);
    r.Read("magazineSize", d.magazineSize);
    r.Read("totalMagazines", d.totalMagazines);
    r.Read("startWithMagazine", d.startWithMagazine);
    r.Read("chamberLoadedOnStart", d.chamberLoadedOnStart);
    r.Read("shotsPerRound", d.shotsPerRound);
    r.Read("limitShotsPerRound", d.limitShotsPerRound);
    r.Read("fireCooldownSeconds", d.fireCooldownSeconds);
    r.Read("mechanicalAccuracyMoa", d.mechanicalAccuracyMoa);
    r.Read("endOnLastMagazineDiscarded", d.endOnLastMagazineDiscarded);
    r.Read("ammoTypeId", d.ammoTypeId);
    r.Read("weaponWeightKg", d.weaponWeightKg);
    r.Read("resourceRoot", d.resourceRoot);
    r.Read("legacyResourceRoot", d.legacyResourceRoot);
    r.Read("gunPrefabResourcePath", d.gunPrefabResourcePath);
    r.Read("gunLocalPosition", d.gunLocalPosition);
    r.Read("gunLocalEuler", d.gunLocalEuler);
    r.Read("gunLocalScale", d.gunLocalScale);
    r.Read("gunModelTrueScale", d.gunModelTrueScale);
    r.Read("fallbackMuzzleLocalPosition", d.fallbackMuzzleLocalPosition);
    r.ReadProfile("ballistics", d.ballistics, ReadBallistics);
    r.ReadProfile("audio", d.audio, ReadAudio);
    r.ReadProfile("effects", d.effects, ReadEffects);
    r.ReadProfile("hotspots", d.hotspots, ReadHotspots);
    r.ReadProfile("recoil", d.recoil, ReadRecoil);
    r.ReadProfile("haptics", d.haptics, ReadHaptics);
    r.Read("menuTitle", d.menuTitle);
    r.Read("menuCapacityText", d.menuCapacityText);
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

std::shared_ptr<WeaponDefinition> Parse(const std::string& text, const std::string& resourcePath)
{
    auto definition = std::make_shared<WeaponDefinition>();
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        vk::Log::Warning(Tag, "Weapon asset " + resourcePath + " is not a JSON object; using the built-in defaults.");
        return definition;
    }
    std::vector<std::string> problems;
    MemberReader reader(doc, "", problems);
    ReadDefinition(reader, *definition);
    reader.ReportUnknownMembers();
    if (!problems.empty())
        vk::Log::Warning(Tag, "Weapon asset " + resourcePath + ": " + Join(problems) + "; defaults apply there.");
    return definition;
}

} // namespace

std::shared_ptr<WeaponDefinition> WeaponDefinition::Load(const std::string& resourcePath)
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return nullptr;
    // Keyed by resource root as well, so two engines (tests, tools) with different assets never share.
    static std::map<std::pair<std::string, std::string>, std::weak_ptr<WeaponDefinition>> loaded;
    const auto key = std::make_pair(engine->resources().root().string(), resourcePath);
    if (auto it = loaded.find(key); it != loaded.end()) {
        if (auto alive = it->second.lock())
            return alive;
        loaded.erase(it);
    }
    const auto text = engine->resources().LoadText(resourcePath);
    if (!text)
        return nullptr;
    auto definition = Parse(*text, resourcePath);
    loaded[key] = definition;
    return definition;
}

} // namespace velkaro
