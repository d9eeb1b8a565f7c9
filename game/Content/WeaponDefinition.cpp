/*
 * Turns a weapon's JSON asset into a WeaponDefinition, starting from the struct's defaults and
 * overwriting what the asset supplies. Load first looks for a live definition in its cache, then
 * reads the text and hands it to Parse, which walks the DefinitionMembers table with a
 * MemberReader. A nested profile gets a reader and a table of its own, and the readers share one
 * list of problems that Parse logs as a single warning. A bad member does not stop the load; null
 * means there was no engine or no text.
 */
#include "Content/WeaponDefinition.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <map>
#include <set>
#include <utility>
#include <variant>
#include <vector>

namespace velkaro {

namespace {

constexpr const char* Tag = "WeaponDefinition";

// Reads the members of one JSON object into fields that already hold their defaults. Members that are
// missing are left alone; members of the wrong type are left alone and remembered, as are members no
// field asked for, so the whole asset can be reported in one line.
class MemberReader {
public:
    // Keeps references to the object and the problem list, so both must outlive the reader. The
    // prefix is the path to this object: with "audio." a bad shotClipResourcePath is reported as
    // audio.shotClipResourcePath.
    MemberReader(const nlohmann::json& object, std::string prefix, std::vector<std::string>& problems)
        : object_(object), prefix_(std::move(prefix)), problems_(problems)
    {
    }

    // The field's type picks the overload, and the overload decides which JSON type is accepted.
    // Nothing is converted: a number or null given for a string is reported, and out keeps its
    // default.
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
            // A value written as 7.0 is a floating-point number to the parser and is refused here,
            // as is an integer outside int's range, which get<int> would otherwise cut down
            // without notice.
            if (v->is_number_integer() && FitsInt(*v))
                out = v->get<int>();
            else
                WrongType(key);
        }
    }

    void Read(const char* key, float& out)
    {
        if (const nlohmann::json* v = Find(key)) {
            // Whole numbers are accepted too, so 1 and 1.0 both fill a float field.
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
        // Checks every element before any is written, so [1, "a", 3] leaves the whole vector at
        // its default instead of replacing part of it.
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
        // Tested before is_object, since null would otherwise be reported as a wrong type. Code
        // that uses a profile must therefore expect it to be absent.
        if (v->is_null()) {
            profile.reset();
            return;
        }
        if (!v->is_object()) {
            WrongType(key);
            return;
        }
        // An existing profile is filled in place, so members the object omits keep the values
        // already there. A new one is made only where the definition has none.
        if (!profile)
            profile = std::make_shared<Profile>();
        MemberReader nested(*v, prefix_ + key + ".", problems_);
        readMembers(nested, *profile);
        // Has to follow readMembers: until the table's keys have been asked for, every member of
        // the object would count as unknown.
        nested.ReportUnknownMembers();
    }

    void ReportUnknownMembers()
    {
        for (const auto& [key, value] : object_.items())
            if (!asked_.count(key))
                problems_.push_back("unknown member " + prefix_ + key);
    }

private:
    // Notes the key even if it is absent or its value turns out to have the wrong type, so a
    // member already reported for its type is not reported again as unknown. The pointer leads
    // into object_; a JSON null gives a valid pointer, and nullptr means the key is missing.
    const nlohmann::json* Find(const char* key)
    {
        asked_.insert(key);
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    // Expects an integer value. Unsigned numbers are compared as unsigned because a huge one read
    // as int64 could turn negative: 18446744073709551615 would become -1 and pass the range check.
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

// One member of an object in the asset and the field it fills, or the nested profile it fills through
// its own table. The key is the field's name, so the asset and the struct cannot drift apart; a field
// the asset may hold is one line in its table.
template <typename Owner> struct Member {
    using NestedRead = void (*)(MemberReader&, const char* key, Owner&);
    const char* key;
    // The alternative held here selects the Read overload, so a field of a new type needs both an
    // alternative in this variant and a matching overload in MemberReader.
    std::variant<std::string Owner::*, bool Owner::*, int Owner::*, float Owner::*, vk::Vec2 Owner::*, vk::Vec3 Owner::*,
                 NestedRead>
        field;
};

// Works through the table in order, which is also the order in which wrong types appear in the
// warning.
template <typename Owner, std::size_t N> void ReadMembers(MemberReader& r, Owner& owner, const Member<Owner> (&members)[N])
{
    for (const Member<Owner>& member : members)
        std::visit(
            [&](auto field) {
                // The lambda is compiled for every alternative of the variant. The constexpr test
                // is required because owner.*field would not compile for a function pointer.
                if constexpr (std::is_same_v<decltype(field), typename Member<Owner>::NestedRead>)
                    field(r, member.key, owner);
                else
                    r.Read(member.key, owner.*field);
            },
            member.field);
}

// The profile and its table are template arguments rather than captured values, so each instance
// is a plain function that fits NestedRead and can be stored in a constant table.
template <auto Profile, const auto& Members> void ReadProfileMember(MemberReader& r, const char* key, WeaponDefinition& d)
{
    r.ReadProfile(key, d.*Profile, [](MemberReader& nested, auto& profile) { ReadMembers(nested, profile, Members); });
}

// The key is the spelling of the field. Renaming a field therefore renames the member assets must
// use: one still holding the old key gets an unknown member warning, and the field keeps its
// default.
#define MEMBER(Owner, name) Member<Owner>{#name, &Owner::name}
// The members table must be declared above its use, because it becomes a template argument.
#define PROFILE(name, members) Member<WeaponDefinition>{#name, &ReadProfileMember<&WeaponDefinition::name, members>}

// Fields are filled one by one, so an asset with only fallbackMuzzleVelocity under ballistics
// changes that value and keeps the other defaults. A field left out of its table cannot be set
// from an asset, and an attempt is reported as unknown.
const Member<WeaponBallisticsProfile> BallisticsMembers[] = {
    MEMBER(WeaponBallisticsProfile, projectileResourcePath),
    MEMBER(WeaponBallisticsProfile, environmentResourcePath),
    MEMBER(WeaponBallisticsProfile, simulationConfigResourcePath),
    MEMBER(WeaponBallisticsProfile, fallbackMuzzleVelocity),
    MEMBER(WeaponBallisticsProfile, fallbackBallisticCoefficient),
    MEMBER(WeaponBallisticsProfile, fallbackCrossSectionalArea),
    MEMBER(WeaponBallisticsProfile, fallbackProjectileMass),
    MEMBER(WeaponBallisticsProfile, fallbackBulletDiameterMeters),
    MEMBER(WeaponBallisticsProfile, projectileVisualPrefabResourcePath),
    MEMBER(WeaponBallisticsProfile, projectileVisualScale),
};

// A blank string in the asset is still a string and replaces the default path, unlike leaving the
// member out. LoadWeaponAudioClip then turns to its caller's fallback path.
const Member<WeaponAudioProfile> AudioMembers[] = {
    MEMBER(WeaponAudioProfile, shotClipResourcePath),
    MEMBER(WeaponAudioProfile, dryFireClipResourcePath),
    MEMBER(WeaponAudioProfile, rackClipResourcePath),
    MEMBER(WeaponAudioProfile, reloadClipResourcePath),
    MEMBER(WeaponAudioProfile, slideReleaseClipResourcePath),
    MEMBER(WeaponAudioProfile, magazineEjectClipResourcePath),
    MEMBER(WeaponAudioProfile, casingImpactClipResourcePath),
};

const Member<WeaponEffectsProfile> EffectsMembers[] = {
    MEMBER(WeaponEffectsProfile, muzzleFlashPrefabResourcePath),
    MEMBER(WeaponEffectsProfile, casingPrefabResourcePath),
    MEMBER(WeaponEffectsProfile, liveRoundPrefabResourcePath),
    MEMBER(WeaponEffectsProfile, magazinePrefabResourcePath),
    MEMBER(WeaponEffectsProfile, magazineFullPrefabResourcePath),
    MEMBER(WeaponEffectsProfile, forceFullMagazineVisual),
    MEMBER(WeaponEffectsProfile, showAllRoundsInFullMagazine),
    MEMBER(WeaponEffectsProfile, hideLooseAmmoInGun),
};

const Member<WeaponHotspotProfile> HotspotsMembers[] = {
    MEMBER(WeaponHotspotProfile, slideReleaseAnchorOffset),
    MEMBER(WeaponHotspotProfile, magazineReleaseAnchorOffset),
    MEMBER(WeaponHotspotProfile, slideReleaseHotspotSize),
    MEMBER(WeaponHotspotProfile, magazineReleaseHotspotSize),
    MEMBER(WeaponHotspotProfile, slideReleaseRightTrimFraction),
};

const Member<WeaponRecoilProfile> RecoilMembers[] = {
    MEMBER(WeaponRecoilProfile, bulletMassGrains),
    MEMBER(WeaponRecoilProfile, powderMassGrains),
    MEMBER(WeaponRecoilProfile, gasVelocityFactor),
    MEMBER(WeaponRecoilProfile, pistolMassKg),
    MEMBER(WeaponRecoilProfile, boreAxisHeightMeters),
    MEMBER(WeaponRecoilProfile, pitchInertiaKgM2),
    MEMBER(WeaponRecoilProfile, yawInertiaKgM2),
    MEMBER(WeaponRecoilProfile, tipVelocityScale),
    MEMBER(WeaponRecoilProfile, rightHandYawBias),
    MEMBER(WeaponRecoilProfile, rightHandYawJitter),
};

const Member<WeaponHapticsProfile> HapticsMembers[] = {
    MEMBER(WeaponHapticsProfile, enableShotHaptics),
    MEMBER(WeaponHapticsProfile, shotHapticIntensity),
    MEMBER(WeaponHapticsProfile, minimumShotIntervalMs),
};

// Reading checks types, not ranges. A weaponWeightKg of 0 is stored as written, and
// BuildMenuWeaponStats raises it to 0.1 for display, so code using these numbers has to apply its
// own limits.
const Member<WeaponDefinition> DefinitionMembers[] = {
    MEMBER(WeaponDefinition, weaponId),
    MEMBER(WeaponDefinition, displayName),
    MEMBER(WeaponDefinition, ammoLabel),
    MEMBER(WeaponDefinition, magazineSize),
    MEMBER(WeaponDefinition, totalMagazines),
    MEMBER(WeaponDefinition, startWithMagazine),
    MEMBER(WeaponDefinition, chamberLoadedOnStart),
    MEMBER(WeaponDefinition, shotsPerRound),
    MEMBER(WeaponDefinition, limitShotsPerRound),
    MEMBER(WeaponDefinition, fireCooldownSeconds),
    MEMBER(WeaponDefinition, mechanicalAccuracyMoa),
    MEMBER(WeaponDefinition, endOnLastMagazineDiscarded),
    MEMBER(WeaponDefinition, ammoTypeId),
    MEMBER(WeaponDefinition, weaponWeightKg),
    MEMBER(WeaponDefinition, resourceRoot),
    MEMBER(WeaponDefinition, legacyResourceRoot),
    MEMBER(WeaponDefinition, gunPrefabResourcePath),
    MEMBER(WeaponDefinition, gunLocalPosition),
    MEMBER(WeaponDefinition, gunLocalEuler),
    MEMBER(WeaponDefinition, gunLocalScale),
    MEMBER(WeaponDefinition, gunModelTrueScale),
    MEMBER(WeaponDefinition, fallbackMuzzleLocalPosition),
    PROFILE(ballistics, BallisticsMembers),
    PROFILE(audio, AudioMembers),
    PROFILE(effects, EffectsMembers),
    PROFILE(hotspots, HotspotsMembers),
    PROFILE(recoil, RecoilMembers),
    PROFILE(haptics, HapticsMembers),
    MEMBER(WeaponDefinition, menuTitle),
    MEMBER(WeaponDefinition, menuCapacityText),
};

#undef PROFILE
#undef MEMBER

std::string Join(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

// Does not return null: text that is not a JSON object yields a definition made entirely of
// defaults, with a warning naming the asset.
std::shared_ptr<WeaponDefinition> Parse(const std::string& text, const std::string& resourcePath)
{
    auto definition = std::make_shared<WeaponDefinition>();
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested next, instead of throwing.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        vk::Log::Warning(Tag, "Weapon asset " + resourcePath + " is not a JSON object; using the built-in defaults.");
        return definition;
    }
    std::vector<std::string> problems;
    MemberReader reader(doc, "", problems);
    ReadMembers(reader, *definition, DefinitionMembers);
    // Covers the top level only; nested profiles have reported their own unknown members while
    // being read.
    reader.ReportUnknownMembers();
    if (!problems.empty())
        vk::Log::Warning(Tag, "Weapon asset " + resourcePath + ": " + Join(problems) + "; defaults apply there.");
    return definition;
}

} // namespace

// Callers asking for the same asset share one object while any of them holds it, so a change made
// through one pointer is seen by the others. The cache has no lock, so calls must come from one
// thread.
std::shared_ptr<WeaponDefinition> WeaponDefinition::Load(const std::string& resourcePath)
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return nullptr;
    // Keyed by resource root as well, so two engines (tests, tools) with different assets never share.
    static std::map<std::pair<std::string, std::string>, std::weak_ptr<WeaponDefinition>> loaded;
    const auto key = std::make_pair(engine->resources().root().string(), resourcePath);
    // The cache holds weak pointers and keeps no definition alive. Once the last holder lets go,
    // the stale entry is erased and the asset is read afresh.
    if (auto it = loaded.find(key); it != loaded.end()) {
        if (auto alive = it->second.lock())
            return alive;
        loaded.erase(it);
    }
    const auto text = engine->resources().LoadText(resourcePath);
    if (!text)
        return nullptr;
    // Reached only when text was read, so a missing asset is not remembered and the next call
    // looks again. Malformed text is different: its default definition is cached like any other.
    auto definition = Parse(*text, resourcePath);
    loaded[key] = definition;
    return definition;
}

} // namespace velkaro
