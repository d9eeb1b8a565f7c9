/*
 * Checks how a weapon's JSON file becomes a definition and what happens when the file is wrong.
 * Members left out keep their defaults, a bad or unknown member costs only itself, and text that
 * is no JSON object gives the complete built-in definition. The problems of a file are gathered
 * into one log line, whose exact wording the tests compare. A missing file gives no definition at
 * all, and a path that is still in use gives the same object again.
 */
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace velkaro {
namespace {

using Warnings = vk::test::LogCapture;

TEST(ShippedWeaponsTest, LoadCleanlyWithTheirOwnValues)
{
    // This world is given no folder of its own, unlike the other tests here, so the weapons come
    // from the shipped assets.
    vk::test::TestWorld world;
    Warnings warnings;
    const auto m1911 = WeaponDefinition::Load("Weapons/m1911");
    const auto glock = WeaponDefinition::Load("Weapons/glock19");
    ASSERT_TRUE(m1911 && glock);
    // The message is only evaluated when the check fails, so taking the first line of an empty
    // list does not happen.
    EXPECT_TRUE(warnings.lines.empty()) << warnings.lines.front();

    EXPECT_EQ(m1911->weaponId, "m1911");
    EXPECT_EQ(m1911->ammoLabel, ".45 ACP");
    EXPECT_EQ(m1911->magazineSize, 7);
    EXPECT_FLOAT_EQ(m1911->recoil->bulletMassGrains, 230);
    EXPECT_EQ(m1911->ballistics->projectileResourcePath, "Ballistics/Projectile_45ACP");

    EXPECT_EQ(glock->weaponId, "glock19");
    EXPECT_EQ(glock->magazineSize, 15);
    EXPECT_EQ(glock->menuCapacityText, "15+1 rounds");
    EXPECT_EQ(glock->ammoTypeId, "9mm");
    EXPECT_FLOAT_EQ(glock->recoil->bulletMassGrains, 115);
    // The bullet's mass is held twice, in kilograms for ballistics and in grains for recoil. One
    // kilogram is 15432.358 grains, and the two have to agree to within half a grain.
    EXPECT_NEAR(glock->ballistics->fallbackProjectileMass * 15432.358f, 115, 0.5);
    EXPECT_EQ(glock->ballistics->projectileResourcePath, "Ballistics/Projectile_9mm");
    EXPECT_EQ(glock->resourceRoot, "Weapons/glock19");
    EXPECT_LT(glock->weaponWeightKg, m1911->weaponWeightKg);

    // The empty fallback matters: a default clip would hide a file missing from one of the
    // weapons. Both weapons are checked for all seven clips.
    for (const auto& weapon : {m1911, glock})
        for (auto clip : {&WeaponAudioProfile::shotClipResourcePath, &WeaponAudioProfile::dryFireClipResourcePath,
                          &WeaponAudioProfile::rackClipResourcePath, &WeaponAudioProfile::reloadClipResourcePath,
                          &WeaponAudioProfile::slideReleaseClipResourcePath, &WeaponAudioProfile::magazineEjectClipResourcePath,
                          &WeaponAudioProfile::casingImpactClipResourcePath})
            EXPECT_TRUE(RuntimeBootstrap::LoadWeaponAudioClip(weapon.get(), clip, ""))
                << weapon->weaponId << ": " << (*weapon->audio).*clip;
}

// Gives each test an empty asset folder and loads JSON text from it as if it were a shipped
// weapon. The members depend on their order: the first world lends the folder, and the second one
// runs on it.
class WeaponAssetTest : public ::testing::Test {
protected:
    WeaponAssetTest() : root(probe.MakeTempDir("assets")), world(root) {}

    std::shared_ptr<WeaponDefinition> LoadText(const std::string& json)
    {
        // Each text gets its own file name, because loading a path whose definition is still held
        // returns that older definition. The count starts at 0 in each test, and the expected log
        // lines rely on the first file being test0.
        const std::string name = "Weapons/test" + std::to_string(counter++);
        // An ASSERT would not compile here, since it can only leave a function that returns
        // nothing.
        EXPECT_TRUE(vk::files::WriteAtomic(root / (name + ".json"), json));
        return WeaponDefinition::Load(name);
    }

    vk::test::TestWorld probe; // only lends its temporary directories
    std::filesystem::path root;
    vk::test::TestWorld world;
    int counter = 0;
};

TEST_F(WeaponAssetTest, MissingMembersKeepDefaults)
{
    // The capture has to exist before the load, or the warnings would already have gone by.
    Warnings warnings;
    const auto d = LoadText(R"({"weaponId": "p226", "magazineSize": 15, "gunLocalEuler": [0, 90, 5],
                                "ballistics": {"fallbackMuzzleVelocity": 360}, "haptics": {}})");
    ASSERT_TRUE(d);
    EXPECT_TRUE(warnings.lines.empty());
    EXPECT_EQ(d->weaponId, "p226");
    EXPECT_EQ(d->magazineSize, 15);
    EXPECT_EQ(d->displayName, "M1911");
    EXPECT_FLOAT_EQ(d->gunLocalEuler.y, 90);
    EXPECT_FLOAT_EQ(d->gunLocalPosition.y, -0.02f);
    EXPECT_FLOAT_EQ(d->ballistics->fallbackMuzzleVelocity, 360);
    // A profile given in part is merged member by member: the velocity comes from the file, the
    // mass stays at its default. The empty haptics object and the hotspots left out altogether
    // keep their defaults too.
    EXPECT_FLOAT_EQ(d->ballistics->fallbackProjectileMass, 0.0149f);
    EXPECT_FLOAT_EQ(d->haptics->minimumShotIntervalMs, 55);
    ASSERT_TRUE(d->hotspots);
    EXPECT_FLOAT_EQ(d->hotspots->slideReleaseHotspotSize.x, 240);
}

// One bad file, the end of the log line it must cause, and a look at the definition that results.
// The name becomes part of the test's name.
struct BadAssetCase {
    const char* name;
    const char* json;
    const char* logged; // the one warning line, as players' logs have always shown it
    std::function<void(const WeaponDefinition&)> check;
};

// Two kinds of failure are listed. A member problem starts with a colon and names the member; text
// that is no JSON object gets a message about the whole file. A whole number beyond the range of
// int, such as 99999999999, counts as a wrong type instead of being cut down. A vector with one
// bad or missing part falls back as a unit, so x is 0 and not the 1 from the file.
const BadAssetCase BadAssets[] = {
    {"WrongTypeKeepsThatDefaultOnly", R"({"magazineSize": "fifteen", "displayName": "P226"})", ": wrong type for magazineSize; defaults apply there.",
     [](const WeaponDefinition& d) {
         EXPECT_EQ(d.magazineSize, 7);
         EXPECT_EQ(d.displayName, "P226");
     }},
    {"FractionForWholeNumber", R"({"magazineSize": 7.5})", ": wrong type for magazineSize; defaults apply there.",
     [](const WeaponDefinition& d) { EXPECT_EQ(d.magazineSize, 7); }},
    {"WholeNumberTooLarge", R"({"totalMagazines": 99999999999})", ": wrong type for totalMagazines; defaults apply there.",
     [](const WeaponDefinition& d) { EXPECT_EQ(d.totalMagazines, 5); }},
    {"ShortVector", R"({"gunLocalPosition": [1, 2]})", ": wrong type for gunLocalPosition; defaults apply there.",
     [](const WeaponDefinition& d) { EXPECT_FLOAT_EQ(d.gunLocalPosition.x, 0); }},
    {"VectorOfText", R"({"gunLocalPosition": [1, "2", 3]})", ": wrong type for gunLocalPosition; defaults apply there.",
     [](const WeaponDefinition& d) { EXPECT_FLOAT_EQ(d.gunLocalPosition.x, 0); }},
    {"NestedWrongType", R"({"recoil": {"pistolMassKg": true, "bulletMassGrains": 124}})", ": wrong type for recoil.pistolMassKg; defaults apply there.",
     [](const WeaponDefinition& d) {
         // Only the bad member falls back; its neighbour in the same profile is still read as 124.
         EXPECT_FLOAT_EQ(d.recoil->pistolMassKg, 1.1f);
         EXPECT_FLOAT_EQ(d.recoil->bulletMassGrains, 124);
     }},
    {"ProfileNotAnObject", R"({"audio": "loud"})", ": wrong type for audio; defaults apply there.",
     [](const WeaponDefinition& d) { EXPECT_EQ(d.audio->shotClipResourcePath, "Audio/handgun shot"); }},
    {"UnknownMember", R"({"magazineSise": 10})", ": unknown member magazineSise; defaults apply there.",
     [](const WeaponDefinition& d) { EXPECT_EQ(d.magazineSize, 7); }},
    {"UnknownNestedMember", R"({"haptics": {"strength": 1}})", ": unknown member haptics.strength; defaults apply there.", [](const WeaponDefinition&) {}},
    {"Truncated", R"({"weaponId": "glock19", "magazineSize": 15, )", " is not a JSON object; using the built-in defaults.",
     [](const WeaponDefinition& d) {
         // The id and magazine size stand before the point where the text breaks off, yet neither
         // is kept. A file that cannot be parsed is dropped whole, so a half-read weapon never
         // appears.
         EXPECT_EQ(d.weaponId, "m1911");
         EXPECT_EQ(d.magazineSize, 7);
     }},
    {"NotAnObject", R"([1, 2, 3])", " is not a JSON object; using the built-in defaults.", [](const WeaponDefinition& d) { EXPECT_EQ(d.weaponId, "m1911"); }},
    {"Empty", "", " is not a JSON object; using the built-in defaults.", [](const WeaponDefinition&) {}},
};

class BadWeaponAssetTest : public WeaponAssetTest, public ::testing::WithParamInterface<BadAssetCase> {};

// The number of lines is asserted before the first one is read, so a load that logs nothing fails
// cleanly instead of reading past an empty list.
TEST_P(BadWeaponAssetTest, LogsOneLineAndFallsBack)
{
    Warnings warnings;
    const auto d = LoadText(GetParam().json);
    ASSERT_TRUE(d) << "a bad asset still yields a definition";
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(warnings.lines[0], "[WeaponDefinition] Weapon asset Weapons/test0" + std::string(GetParam().logged));
    GetParam().check(*d);
}

// Without this naming function the cases would be numbered. GoogleTest needs the names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, BadWeaponAssetTest, ::testing::ValuesIn(BadAssets),
                         [](const auto& param) { return std::string(param.param.name); });

// Every member the asset can hold, in reading order: a full asset of wrong values names each of them
// once, in this order, and no member is taken for unknown (a key the reader spells differently would be).
TEST_F(WeaponAssetTest, AFullAssetOfWrongValuesNamesEveryMemberInOneLineAndKeepsEveryDefault)
{
    // The order is that of the reader, not of the file: the JSON library sorts an object's keys
    // when it writes them, so the expected line can only match if the reader visits its members in
    // this order. A dotted name stands for a member inside a profile.
    const char* const everyMember[] = {
    "weaponId", "displayName", "ammoLabel", "magazineSize", "totalMagazines", "startWithMagazine",
    "chamberLoadedOnStart", "shotsPerRound", "limitShotsPerRound", "fireCooldownSeconds", "mechanicalAccuracyMoa",
    "endOnLastMagazineDiscarded", "ammoTypeId", "weaponWeightKg", "resourceRoot", "legacyResourceRoot",
    "gunPrefabResourcePath", "gunLocalPosition", "gunLocalEuler", "gunLocalScale", "gunModelTrueScale",
    "fallbackMuzzleLocalPosition", "ballistics.projectileResourcePath", "ballistics.environmentResourcePath",
    "ballistics.simulationConfigResourcePath", "ballistics.fallbackMuzzleVelocity",
    "ballistics.fallbackBallisticCoefficient", "ballistics.fallbackCrossSectionalArea",
    "ballistics.fallbackProjectileMass", "ballistics.fallbackBulletDiameterMeters",
    "ballistics.projectileVisualPrefabResourcePath", "ballistics.projectileVisualScale", "audio.shotClipResourcePath",
    "audio.dryFireClipResourcePath", "audio.rackClipResourcePath", "audio.reloadClipResourcePath",
    "audio.slideReleaseClipResourcePath", "audio.magazineEjectClipResourcePath", "audio.casingImpactClipResourcePath",
    "effects.muzzleFlashPrefabResourcePath", "effects.casingPrefabResourcePath",
    "effects.liveRoundPrefabResourcePath", "effects.magazinePrefabResourcePath",
    "effects.magazineFullPrefabResourcePath", "effects.forceFullMagazineVisual",
    "effects.showAllRoundsInFullMagazine", "effects.hideLooseAmmoInGun", "hotspots.slideReleaseAnchorOffset",
    "hotspots.magazineReleaseAnchorOffset", "hotspots.slideReleaseHotspotSize", "hotspots.magazineReleaseHotspotSize",
    "hotspots.slideReleaseRightTrimFraction", "recoil.bulletMassGrains", "recoil.powderMassGrains",
    "recoil.gasVelocityFactor", "recoil.pistolMassKg", "recoil.boreAxisHeightMeters", "recoil.pitchInertiaKgM2",
    "recoil.yawInertiaKgM2", "recoil.tipVelocityScale", "recoil.rightHandYawBias", "recoil.rightHandYawJitter",
    "haptics.enableShotHaptics", "haptics.shotHapticIntensity", "haptics.minimumShotIntervalMs", "menuTitle",
    "menuCapacityText",
    };
    nlohmann::json asset = nlohmann::json::object();
    std::string expected;
    for (const std::string member : everyMember) {
        // A name such as recoil.pistolMassKg is split at the dot and stored as a member of the
        // recoil object, which is created on first use. Null serves as the wrong value because it
        // fits none of these members, whatever their type.
        const auto dot = member.find('.');
        if (dot == std::string::npos)
            asset[member] = nullptr;
        else
            asset[member.substr(0, dot)][member.substr(dot + 1)] = nullptr;
        // Builds the log text along with the file: the first entry has no comma, each later one is
        // joined with a comma and repeats the words.
        expected += (expected.empty() ? "wrong type for " : ", wrong type for ") + member;
    }
    Warnings warnings;
    const auto d = LoadText(asset.dump());
    ASSERT_TRUE(d);
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(warnings.lines[0], "[WeaponDefinition] Weapon asset Weapons/test0: " + expected + "; defaults apply there.");
    // Comparing with a freshly built definition instead of fixed numbers lets a default change
    // without touching this test.
    const WeaponDefinition defaults;
    EXPECT_EQ(d->weaponId, defaults.weaponId);
    EXPECT_EQ(d->gunLocalPosition, defaults.gunLocalPosition);
    EXPECT_EQ(d->gunModelTrueScale, defaults.gunModelTrueScale);
    ASSERT_TRUE(d->recoil && d->hotspots);
    EXPECT_FLOAT_EQ(d->recoil->pistolMassKg, defaults.recoil->pistolMassKg);
    EXPECT_EQ(d->hotspots->magazineReleaseHotspotSize, defaults.hotspots->magazineReleaseHotspotSize);
    EXPECT_EQ(d->menuCapacityText, defaults.menuCapacityText);
}

TEST_F(WeaponAssetTest, SeveralProblemsShareOneLine)
{
    Warnings warnings;
    // Two wrong types and one unknown member are mixed, and both kinds have to share the line.
    // Only their presence is checked, not their order.
    LoadText(R"({"magazineSize": "x", "weaponWeightKg": [], "extra": 1})");
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("weaponWeightKg"), std::string::npos);
    EXPECT_NE(warnings.lines[0].find("extra"), std::string::npos);
}

TEST_F(WeaponAssetTest, NullProfileIsAbsent)
{
    // Null for a whole profile is a valid way to say there is none, unlike null for a plain
    // member. Code that uses a profile therefore has to expect an empty pointer, while profiles
    // not mentioned still get their defaults.
    const auto d = LoadText(R"({"hotspots": null})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->hotspots, nullptr);
    EXPECT_NE(d->recoil, nullptr);
}

TEST_F(WeaponAssetTest, MissingAssetIsAbsent)
{
    Warnings warnings;
    // A file that is not there gives null, in contrast to a broken one, which still gives a
    // definition. A path that leads out of the asset folder is treated as missing too.
    EXPECT_EQ(WeaponDefinition::Load("Weapons/nothing"), nullptr);
    EXPECT_EQ(WeaponDefinition::Load("../outside"), nullptr);
}

TEST_F(WeaponAssetTest, SamePathWhileHeldIsTheSameDefinition)
{
    ASSERT_TRUE(vk::files::WriteAtomic(root / "Weapons/a.json", R"({"weaponId": "a"})"));
    // Held in a variable because sharing lasts only as long as someone owns the definition; the
    // second load then has to return the same pointer, not an equal copy.
    auto first = WeaponDefinition::Load("Weapons/a");
    EXPECT_EQ(WeaponDefinition::Load("Weapons/a"), first);
    // Drops the last owner, so the next load has to read the file again and not hand back an
    // expired entry.
    first.reset();
    auto again = WeaponDefinition::Load("Weapons/a");
    ASSERT_TRUE(again) << "a released definition is read again";
    EXPECT_EQ(again->weaponId, "a");
}

} // namespace
} // namespace velkaro
