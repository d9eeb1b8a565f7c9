/*
 * Checks how the list of weapons is built, how one of them becomes active, and how its files and
 * menu texts are found. A config's list comes first, then the weapon files in the asset folder,
 * then a built-in pistol. Resolving fills the shared catalog and selection state; selecting then
 * moves the index and writes the chosen id back to the active config. Resource lookups try the
 * weapon's own folder before the common one, and the menu statistics prefer a projectile file over
 * the numbers in the weapon's profile.
 */
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "Content/GameConfig.h"
#include "Content/WeaponCatalog.h"
#include "Session/RuntimeBootstrapState.h"
#include "engine/audio/WavCodec.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

namespace rb = RuntimeBootstrap;

std::shared_ptr<WeaponDefinition> Weapon(const std::string& id)
{
    auto d = std::make_shared<WeaponDefinition>();
    d->weaponId = id;
    return d;
}

// An engine over an empty asset folder that a test fills as it needs.
class WeaponCatalogTest : public ::testing::Test {
protected:
    // The members are built in the order they are declared: the folder needs the first world, and
    // the second world needs the folder. Changing that order would use members before they exist.
    WeaponCatalogTest() : root(probe.MakeTempDir("assets")), world(root) { rb::ResetState(); }
    ~WeaponCatalogTest() override { rb::ResetState(); }
    void WriteAsset(const std::string& file, const std::string& text)
    {
        // A failed assertion here leaves only this helper, so the calling test would carry on
        // without its file.
        ASSERT_TRUE(vk::files::WriteAtomic(root / file, text));
    }

    vk::test::TestWorld probe; // only lends its temporary directories
    std::filesystem::path root;
    vk::test::TestWorld world;
    vk::test::LogCapture log;
};

TEST_F(WeaponCatalogTest, ConfigListKeepsOrderAndSkipsRepeatsAndGaps)
{
    GameConfig config;
    auto a = Weapon("a"), b = Weapon("b");
    // The empty slot and the second mention of the first weapon drop out, leaving two entries in
    // the order they were first listed.
    config.weaponDefinitions = {a, nullptr, b, a};
    rb::ResolveWeaponCatalog(&config);
    ASSERT_EQ(rb::state.catalog.availableWeapons.size(), 2u);
    EXPECT_EQ(rb::state.catalog.availableWeapons[0], a);
    EXPECT_EQ(rb::state.catalog.availableWeapons[1], b);
    EXPECT_EQ(rb::state.selection.activeWeaponIndex, 0);
    EXPECT_EQ(rb::GetActiveWeaponDefinition(), a);
}

TEST_F(WeaponCatalogTest, SelectedIdIsTrimmedAndCaseBlind)
{
    GameConfig config;
    // The entry with the blank id is kept and takes up index 1, which is why the match below is at
    // 2.
    config.weaponDefinitions = {Weapon("m1911"), Weapon("  "), Weapon("glock19")};
    config.selectedWeaponId = "  GLOCK19 ";
    rb::ResolveWeaponCatalog(&config);
    EXPECT_EQ(rb::state.selection.activeWeaponIndex, 2);
    EXPECT_EQ(rb::GetActiveWeaponDefinition()->weaponId, "glock19");

    // The index stood at 2 from the previous resolve, so this also shows that a failed match goes
    // back to 0 instead of keeping the old choice.
    config.selectedWeaponId = "nope";
    rb::ResolveWeaponCatalog(&config);
    EXPECT_EQ(rb::state.selection.activeWeaponIndex, 0) << "an unknown id leaves the first entry active";

    EXPECT_EQ(rb::FindWeaponDefinitionById(" M1911"), config.weaponDefinitions[0]);
    EXPECT_EQ(rb::FindWeaponDefinitionById("   "), nullptr) << "blank ids never match, not even a blank entry";
    EXPECT_EQ(rb::FindWeaponDefinitionById("p226"), nullptr);
}

TEST_F(WeaponCatalogTest, EmptyConfigListFallsBackToWeaponsFolderThenBuiltIn)
{
    GameConfig config;
    // The built-in pistol takes its cooldown from the config. Without a config it is 0.25, and a
    // negative value is raised to 0.
    config.fireCooldownSeconds = 0.4f;
    rb::ResolveWeaponCatalog(&config);
    EXPECT_EQ(log.Count("[WeaponCatalog] No weapon definitions found"), 1);
    ASSERT_EQ(rb::state.catalog.availableWeapons.size(), 1u);
    const auto fallback = rb::state.catalog.availableWeapons[0];
    EXPECT_EQ(fallback->weaponId, "m1911");
    EXPECT_EQ(fallback->menuTitle, "M1911 Competition");
    EXPECT_EQ(fallback->resourceRoot, "Weapons/m1911");
    EXPECT_FLOAT_EQ(fallback->fireCooldownSeconds, 0.4f);
    EXPECT_FLOAT_EQ(rb::CreateFallbackWeaponDefinition(nullptr)->fireCooldownSeconds, 0.25f);
    config.fireCooldownSeconds = -1;
    EXPECT_FLOAT_EQ(rb::CreateFallbackWeaponDefinition(&config)->fireCooldownSeconds, 0);

    // Written in reverse order on purpose: the folder's weapons have to come out sorted by name,
    // so that indices do not depend on when a file was written. Files in the folder also take the
    // place of the built-in pistol.
    WriteAsset("Weapons/zeta.json", R"({"weaponId": "zeta"})");
    WriteAsset("Weapons/alpha.json", R"({"weaponId": "alpha"})");
    rb::ResolveWeaponCatalog(&config);
    ASSERT_EQ(rb::state.catalog.availableWeapons.size(), 2u);
    EXPECT_EQ(rb::state.catalog.availableWeapons[0]->weaponId, "alpha");
    EXPECT_EQ(rb::state.catalog.availableWeapons[1]->weaponId, "zeta");
}

TEST_F(WeaponCatalogTest, ConfigListingOneAssetTwiceGivesOneEntry)
{
    WriteAsset("Weapons/m1911.json", R"({"weaponId": "m1911"})");
    // The repeat arrives as two equal paths in a file, not as two pointers set up by the test. If
    // it were kept, cycling would stop at the same weapon twice.
    WriteAsset("GameConfig.json", R"({"weaponDefinitions": ["Weapons/m1911", "Weapons/m1911"]})");
    const auto config = GameConfig::Load("GameConfig");
    ASSERT_TRUE(config);
    rb::ResolveWeaponCatalog(config.get());
    EXPECT_EQ(rb::state.catalog.availableWeapons.size(), 1u);
}

TEST_F(WeaponCatalogTest, ActiveDefinitionIsClampedCachedOrFallback)
{
    // Nothing has been resolved yet and the asset folder is empty, so the call itself has to come
    // up with the built-in definition.
    EXPECT_EQ(rb::GetActiveWeaponDefinition()->weaponId, "m1911") << "never absent";
    EXPECT_EQ(rb::GetActiveWeaponDefinition(), rb::GetActiveWeaponDefinition()) << "cached";

    // The calls above cached a definition. Without the reset the next lookup would return it and
    // never look at the index.
    rb::ResetState();
    rb::state.catalog.availableWeapons = {Weapon("a"), Weapon("b")};
    // With two weapons an index of 9 is clamped to the last one, not wrapped around.
    rb::state.selection.activeWeaponIndex = 9;
    EXPECT_EQ(rb::GetActiveWeaponDefinition()->weaponId, "b");
}

TEST_F(WeaponCatalogTest, CyclingWrapsAndWritesSelectedIdInMemory)
{
    // The config has to be the active one, since selecting a weapon writes the new id there.
    rb::state.catalog.activeConfig = std::make_shared<GameConfig>();
    rb::state.catalog.activeConfig->weaponDefinitions = {Weapon(" a "), Weapon("b"), Weapon("c")};
    rb::ResolveWeaponCatalog(rb::state.catalog.activeConfig.get());

    EXPECT_TRUE(rb::TrySelectActiveWeaponRelative(-1));
    EXPECT_EQ(rb::state.selection.activeWeaponIndex, 2) << "back from the first is the last";
    EXPECT_EQ(rb::GetActiveWeaponDefinition()->weaponId, "c");
    EXPECT_EQ(rb::state.catalog.activeConfig->selectedWeaponId, "c");
    EXPECT_TRUE(rb::TrySelectActiveWeaponRelative(1));
    EXPECT_EQ(rb::state.catalog.activeConfig->selectedWeaponId, "a") << "trimmed";
    // Steps larger than the list wrap as often as needed: from 0, 7 steps among three weapons end
    // at 1, and 8 steps back from there give -7, which wraps to 2.
    EXPECT_TRUE(rb::TrySelectActiveWeaponRelative(7));
    EXPECT_EQ(rb::state.selection.activeWeaponIndex, 1);
    EXPECT_TRUE(rb::TrySelectActiveWeaponRelative(-8));
    EXPECT_EQ(rb::state.selection.activeWeaponIndex, 2);
    // A step of 0 changes nothing and reports false, so callers can take true as a real change of
    // weapon.
    EXPECT_FALSE(rb::TrySelectActiveWeaponRelative(0));
    EXPECT_EQ(rb::state.selection.activeWeaponIndex, 2);

    // Shrinking the list leaves the index and the cached definition on the third weapon, so both
    // are put back by hand before the single-weapon case.
    rb::state.catalog.availableWeapons.resize(1);
    rb::state.selection.activeWeaponIndex = 0;
    rb::state.selection.activeWeaponDefinition = rb::state.catalog.availableWeapons[0];
    EXPECT_FALSE(rb::TrySelectActiveWeaponRelative(1)) << "one weapon: nothing to cycle";
    EXPECT_EQ(rb::state.selection.activeWeaponIndex, 0);
}

TEST_F(WeaponCatalogTest, SelectingByIdMatchesLikeTheConfigAndWritesSelectedId)
{
    rb::state.catalog.activeConfig = std::make_shared<GameConfig>();
    rb::state.catalog.activeConfig->weaponDefinitions = {Weapon("m1911"), Weapon(" Glock19 ")};
    rb::ResolveWeaponCatalog(rb::state.catalog.activeConfig.get());

    EXPECT_TRUE(rb::TrySelectActiveWeaponById("GLOCK19"));
    EXPECT_EQ(rb::state.selection.activeWeaponIndex, 1);
    EXPECT_EQ(rb::GetActiveWeaponDefinition(), rb::state.catalog.availableWeapons[1]);
    // What gets written is the definition's own id, trimmed but with its capitals, not the text
    // the caller searched for.
    EXPECT_EQ(rb::state.catalog.activeConfig->selectedWeaponId, "Glock19");
    // By now the second weapon is active, so a failed search that fell back to the first entry
    // would show up as index 0.
    for (const char* id : {"p226", "  ", ""}) {
        EXPECT_FALSE(rb::TrySelectActiveWeaponById(id)) << '"' << id << '"';
        EXPECT_EQ(rb::state.selection.activeWeaponIndex, 1) << "an unknown id changes nothing";
        EXPECT_EQ(rb::state.catalog.activeConfig->selectedWeaponId, "Glock19");
    }
}

TEST_F(WeaponCatalogTest, LabelsFallBackThroughTheirFields)
{
    struct Case {
        const char *menuTitle, *displayName, *weaponId, *title, *label;
    };
    // The title goes from menu title to display name to "Weapon" and never shows the id. The label
    // goes from display name to id to "Pistol". A field of spaces counts as empty, and what is
    // shown is trimmed.
    const Case cases[] = {
        {" Competition ", "M1911", "m1911", "Competition", "M1911"},
        {"  ", " Glock 19 ", "glock19", "Glock 19", "Glock 19"},
        {"", "", " p226 ", "Weapon", "p226"},
        {"", "", "", "Weapon", "Pistol"},
    };
    for (const Case& c : cases) {
        auto d = Weapon(c.weaponId);
        d->menuTitle = c.menuTitle;
        d->displayName = c.displayName;
        // Setting the cached definition directly skips the catalog, so the labels can be tested
        // without resolving a list.
        rb::state.selection.activeWeaponDefinition = d;
        EXPECT_EQ(rb::GetActiveWeaponTitle(), c.title);
        EXPECT_EQ(rb::GetActiveWeaponDisplayLabel(), c.label);
    }
}

TEST(ResourcePathTest, NormalizeAndCombine)
{
    EXPECT_EQ(rb::NormalizeResourcePath("  Prefabs\\Gun\\Slide \t"), "Prefabs/Gun/Slide");
    EXPECT_EQ(rb::NormalizeResourcePath("   "), "");
    // Extra slashes on either side of the joint become a single one.
    EXPECT_EQ(rb::CombineResourcePath("Weapons/m1911//", "//Prefabs/Gun"), "Weapons/m1911/Prefabs/Gun");
    EXPECT_EQ(rb::CombineResourcePath(" Weapons\\m1911 ", "Audio\\shot"), "Weapons/m1911/Audio/shot");
    // If either part is blank the result is empty rather than the other part alone, so a missing
    // root cannot pass for a path of its own.
    EXPECT_EQ(rb::CombineResourcePath("", "Prefabs/Gun"), "");
    EXPECT_EQ(rb::CombineResourcePath("Weapons", " "), "");
}

TEST(ResourcePathTest, CandidatesRootThenLegacyThenPlain)
{
    WeaponDefinition d;
    d.resourceRoot = "Weapons/m1911";
    d.legacyResourceRoot = "Legacy/M1911";
    // The order is the priority: the weapon's own folder, then the legacy one, then the path as
    // given. The request is normalised before it is combined.
    EXPECT_EQ(rb::BuildWeaponResourceCandidates(&d, " Prefabs\\Gun "),
              (std::vector<std::string>{"Weapons/m1911/Prefabs/Gun", "Legacy/M1911/Prefabs/Gun", "Prefabs/Gun"}));
    d.legacyResourceRoot = "";
    EXPECT_EQ(rb::BuildWeaponResourceCandidates(&d, "Prefabs/Gun"),
              (std::vector<std::string>{"Weapons/m1911/Prefabs/Gun", "Prefabs/Gun"}));
    // The trailing slash disappears when the parts are joined, so both roots give the same path
    // and it is listed once.
    d.legacyResourceRoot = "Weapons/m1911/";
    EXPECT_EQ(rb::BuildWeaponResourceCandidates(&d, "Prefabs/Gun").size(), 2u) << "duplicates are skipped";
    EXPECT_TRUE(rb::BuildWeaponResourceCandidates(&d, "  ").empty());
    EXPECT_EQ(rb::BuildWeaponResourceCandidates(nullptr, "Prefabs/Gun"), (std::vector<std::string>{"Prefabs/Gun"}));
}

TEST(ResourcePathTest, ResolveTriesRequestedThenFallbackCandidates)
{
    WeaponDefinition d;
    std::vector<std::string> tried;
    // Builds a check that accepts one path and records each path it is asked about, so the tests
    // see the order as well as the result. The wanted path is copied into the inner function
    // because the parameter is gone by the time that function runs.
    auto accept = [&](std::string wanted) {
        return [&tried, wanted](const std::string& p) {
            tried.push_back(p);
            return p == wanted;
        };
    };
    EXPECT_EQ(rb::ResolveWeaponResourcePath(&d, " Prefabs\\Gun ", "Prefabs/Default", accept("Prefabs/Gun")), "Prefabs/Gun");
    EXPECT_EQ(tried, (std::vector<std::string>{"Weapons/m1911/Prefabs/Gun", "Prefabs/Gun"}));

    tried.clear();
    EXPECT_EQ(rb::ResolveWeaponResourcePath(&d, "Prefabs/Gun", "Prefabs/Default", accept("Weapons/m1911/Prefabs/Default")),
              "Weapons/m1911/Prefabs/Default");
    // Both candidates of the requested path fail first, then the fallback under the weapon's
    // folder is accepted. The plain fallback is never tried, so the count stays at 3.
    EXPECT_EQ(tried.size(), 3u);

    EXPECT_EQ(rb::ResolveWeaponResourcePath(&d, " Prefabs\\Gun", "Prefabs/Default", accept("x")), "Prefabs/Gun")
        << "nothing loads: the normalised requested path";
    // A blank request leaves no candidates of its own, so when nothing loads the normalised
    // fallback comes back instead of an empty string.
    EXPECT_EQ(rb::ResolveWeaponResourcePath(&d, " ", "Prefabs\\Default ", accept("x")), "Prefabs/Default");
}

TEST_F(WeaponCatalogTest, ResolveByKindLooksForThatKindOfFile)
{
    // A few bytes are enough because resolving only looks for a file with a fitting extension and
    // does not read it. Returned paths carry no extension.
    WriteAsset("Weapons/m1911/Prefabs/M1911 Handgun_Black_Shooting.glb", "glTF");
    WriteAsset("Audio/handgun shot.wav", "RIFF");
    WeaponDefinition d;
    EXPECT_EQ(rb::GetWeaponPrefabPath(&d), "Weapons/m1911/Prefabs/M1911 Handgun_Black_Shooting");
    EXPECT_EQ(rb::GetWeaponPrefabPath(nullptr), "Prefabs/M1911 Handgun_Black_Shooting");
    EXPECT_EQ(rb::ResolveWeaponResourcePath(&d, d.audio->shotClipResourcePath, "", rb::WeaponResourceKind::SoundClip),
              "Audio/handgun shot");
    EXPECT_EQ(rb::ResolveWeaponResourcePath(&d, "Audio/handgun shot", "", rb::WeaponResourceKind::ModelTemplate),
              "Audio/handgun shot")
        << "a sound is no model: unresolved, the requested path comes back";

    WriteAsset("Prefabs/45ACP Bullet_Casing.gltf", "{}");
    // The weapon names a casing that does not exist, so the default one is used. The member
    // pointer tells the call which field of the effects profile to read.
    d.effects->casingPrefabResourcePath = "Prefabs/Missing";
    EXPECT_EQ(rb::GetWeaponEffectResourcePath(&d, &WeaponEffectsProfile::casingPrefabResourcePath,
                                              rb::DefaultCasingPrefabResource),
              "Prefabs/45ACP Bullet_Casing");
    // Without an effects profile there is no field to read, so the given default is returned, even
    // though no such file exists.
    d.effects.reset();
    EXPECT_EQ(rb::GetWeaponEffectResourcePath(&d, &WeaponEffectsProfile::casingPrefabResourcePath, "Prefabs/X"),
              "Prefabs/X");
}

TEST_F(WeaponCatalogTest, AudioClipsLoadFromTheWeaponFolderFirst)
{
    vk::AudioData tone{1, 8000, std::vector<float>(800, 0.25f)};
    WriteAsset("Weapons/m1911/Audio/handgun shot.wav", vk::wav::Encode16(tone));
    // The two clips differ in length, so the sample count tells which file was loaded: 800 from
    // the weapon's folder, 400 from the common one.
    tone.samples.resize(400);
    WriteAsset("Audio/handgun click.wav", vk::wav::Encode16(tone));
    WeaponDefinition d;

    const auto shot = rb::LoadWeaponAudioClip(&d, &WeaponAudioProfile::shotClipResourcePath, rb::DefaultShotAudioResource);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->samples(), 800);
    d.audio->dryFireClipResourcePath = "Audio/missing";
    const auto dry = rb::LoadWeaponAudioClip(&d, &WeaponAudioProfile::dryFireClipResourcePath, rb::DefaultDryAudioResource);
    ASSERT_TRUE(dry) << "the fallback clip when the weapon's own is missing";
    EXPECT_EQ(dry->samples(), 400);
    EXPECT_EQ(rb::LoadWeaponAudioClip(&d, &WeaponAudioProfile::reloadClipResourcePath, ""), nullptr)
        << "no clip of its own and no fallback";
    EXPECT_EQ(rb::LoadWeaponAudioClip(&d, &WeaponAudioProfile::rackClipResourcePath, rb::DefaultRackAudioResource), nullptr)
        << "nothing on disk";
}

// The figures are derived, not stored as text: 0.0149 kg is about 230 grains, 260 m/s is 853 feet
// per second, and half of 0.0149 x 260 x 260 gives 504 J.
const char* const DefaultStats = "Dispersion: 3.5 MOA\n"
                                 "Ammo: .45 ACP (230gr / 14.9g)\n"
                                 "Velocity: 260 m/s (853 fps)\n"
                                 "Energy: 504 J\n"
                                 "BC (G1): 0.14\n"
                                 "Weight: 1.10 kg (38.8 oz)\n"
                                 "Capacity: 7+1 rounds";

TEST_F(WeaponCatalogTest, StatisticsWithoutProjectileAssetUseTheDefaults)
{
    EXPECT_EQ(rb::BuildMenuWeaponStats(), DefaultStats);
    auto d = Weapon("bare");
    // Without a ballistics profile there is nothing to read the fallback numbers from, and the
    // menu must still show the same text.
    d->ballistics.reset();
    rb::state.selection.activeWeaponDefinition = d;
    EXPECT_EQ(rb::BuildMenuWeaponStats(), DefaultStats) << "no profile: the menu's own fallback values";
}

TEST_F(WeaponCatalogTest, StatisticsUseProfileFallbacksAndCapacityRule)
{
    // Odd values are replaced or limited: the blank ammo label reads .45 ACP, accuracy and
    // coefficient stop at 0, and the weight is raised to 0.10 kg. An empty capacity text is built
    // from the magazine size plus one. The projectile path names no file here, so the profile's
    // numbers count: half of 0.0075 x 350 x 350 is about 459 J.
    auto d = Weapon("glock19");
    d->ammoLabel = " ";
    d->mechanicalAccuracyMoa = -2;
    d->weaponWeightKg = 0.05f;
    d->magazineSize = 15;
    d->menuCapacityText = "";
    d->ballistics->projectileResourcePath = "Ballistics/Projectile_9mm";
    d->ballistics->fallbackMuzzleVelocity = 350;
    d->ballistics->fallbackProjectileMass = 0.0075f;
    d->ballistics->fallbackBallisticCoefficient = -0.3f;
    rb::state.selection.activeWeaponDefinition = d;
    EXPECT_EQ(rb::BuildMenuWeaponStats(), "Dispersion: 0.0 MOA\n"
                                          "Ammo: .45 ACP (116gr / 7.5g)\n"
                                          "Velocity: 350 m/s (1148 fps)\n"
                                          "Energy: 459 J\n"
                                          "BC (G1): 0.00\n"
                                          "Weight: 0.10 kg (3.5 oz)\n"
                                          "Capacity: 15+1 rounds");
}

TEST_F(WeaponCatalogTest, StatisticsPreferTheProjectileAsset)
{
    // The solver's coefficient (1.5) is no G1 figure: the menu shows the load's published one, else the
    // profile's G1 fallback.
    struct Case {
        const char* asset;
        const char* coefficient;
    };
    for (const Case c : {Case{R"({"projectile": {"MuzzleVelocity": 253, "BallisticCoefficient": 1.5, "ProjectileMass": 0.0149,
                                   "PublishedG1BallisticCoefficient": 0.21}})",
                              "BC (G1): 0.21\n"},
                         Case{R"({"projectile": {"MuzzleVelocity": 253, "BallisticCoefficient": 1.5, "ProjectileMass": 0.0149}})",
                              "BC (G1): 0.14\n"}}) {
        // Both cases write the same path, so the second one also needs the file to be read anew; a
        // kept copy would still show 0.21.
        WriteAsset("Ballistics/Projectile_45ACP.json", c.asset);
        const std::string stats = rb::BuildMenuWeaponStats();
        EXPECT_NE(stats.find("Velocity: 253 m/s (830 fps)\n"), std::string::npos) << stats;
        EXPECT_NE(stats.find(c.coefficient), std::string::npos) << stats;
    }
}

} // namespace
} // namespace velkaro
