/*
 * Tests how player preferences are loaded, changed, stored and applied. Values pass between the
 * settings store, RuntimeBootstrap's shared state, and the platform or aim solver that uses them.
 * Loading turns odd stored numbers into usable values, while saving, cycling and toggling also
 * write to the store's file. Each test starts from a reset state and a test world of its own, and
 * a second store opened on the same file shows what a restart would find. Graphics quality also
 * depends on the device figures, which the tests override.
 */
#include "support/TestWorld.h"

#include "Content/Preferences.h"
#include "Input/AimSolver.h"
#include "Session/RuntimeBootstrapState.h"

#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

#include <optional>

namespace velkaro {
namespace {

namespace rb = RuntimeBootstrap;

// The phone of the first-run example: 8 GB, 2 GB graphics memory, 8 cores at 2.8 GHz, 1080 x 2400.
vk::DeviceInfo ExamplePhone()
{
    vk::DeviceInfo d;
    d.systemMemoryMb = 8192;
    d.graphicsMemoryMb = 2048;
    d.processorCount = 8;
    d.processorFrequencyMhz = 2800;
    d.screenWidth = 1080;
    d.screenHeight = 2400;
    d.mobilePlatform = true;
    return d;
}

// Shared state and the device override outlive a test object, so both are cleared on the way out.
// The world is a member, so it exists before the constructor body runs and is still there during
// the destructor body.
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() { rb::ResetState(); }
    ~PreferencesTest() override
    {
        rb::ResetState();
        vk::DeviceInfo::Override(std::nullopt);
    }
    vk::SettingsStore& store() { return world.engine().settings(); }
    // What a later run would read from disk.
    vk::SettingsStore Reread() { return vk::SettingsStore(store().file()); }

    vk::test::TestWorld world;
};

TEST_F(PreferencesTest, StoredOrientationAndSensitivityFallBackWhenOutOfRange)
{
    struct Case {
        std::optional<int> stored;
        GameplayScreenOrientationMode orientation;
        AimSensitivityMode sensitivity;
    };
    // The two settings treat odd numbers differently. Orientation reads 0 or a missing key as
    // Normal and any other number here, even -1, as Inverted. Sensitivity accepts 0 to 3 and falls
    // back to Medium for the rest.
    const Case cases[] = {
        {std::nullopt, GameplayScreenOrientationMode::Normal, AimSensitivityMode::Medium},
        {0, GameplayScreenOrientationMode::Normal, AimSensitivityMode::Low},
        {1, GameplayScreenOrientationMode::Inverted, AimSensitivityMode::Medium},
        {2, GameplayScreenOrientationMode::Inverted, AimSensitivityMode::High},
        {3, GameplayScreenOrientationMode::Inverted, AimSensitivityMode::ExtraHigh},
        {7, GameplayScreenOrientationMode::Inverted, AimSensitivityMode::Medium},
        {-1, GameplayScreenOrientationMode::Inverted, AimSensitivityMode::Medium},
    };
    for (const Case& c : cases) {
        // Without this the case with nothing stored could read a key left by another case.
        store().DeleteAll();
        if (c.stored) {
            store().SetInt(rb::ScreenOrientationModeKey, *c.stored);
            store().SetInt(rb::AimSensitivityModeKey, *c.stored);
        }
        // Starts from a value that most cases do not expect, so a load that left the state
        // untouched would be noticed.
        rb::state.preferences.aimSensitivityMode = AimSensitivityMode::ExtraHigh;
        rb::LoadGameplayScreenOrientationPreference();
        rb::LoadAimSensitivityPreference();
        EXPECT_EQ(rb::state.preferences.gameplayScreenOrientationMode, c.orientation) << c.stored.value_or(-99);
        EXPECT_EQ(rb::state.preferences.aimSensitivityMode, c.sensitivity) << c.stored.value_or(-99);
    }
}

TEST_F(PreferencesTest, SavesAreFlushedAndSensitivityReachesTheSolver)
{
    vk::SceneObject* root = world.scene().CreateObject("Root");
    AimSolver* aim = root->AddComponent<AimSolver>();

    rb::SaveGameplayScreenOrientationPreference(GameplayScreenOrientationMode::Inverted);
    rb::SaveAimSensitivityPreference(AimSensitivityMode::ExtraHigh);
    // Passing the solver once is enough: the later cycle call takes no solver and still changes
    // this one's multiplier.
    rb::ApplyAimSensitivityPreference(aim); // the session's solver, from now on the one it follows
    EXPECT_FLOAT_EQ(aim->gyroSensitivityMultiplier, 1.75f);
    EXPECT_EQ(Reread().GetInt(rb::ScreenOrientationModeKey, -1), 1);
    EXPECT_EQ(Reread().GetInt(rb::AimSensitivityModeKey, -1), 3);

    rb::CycleAimSensitivityPreference(); // ExtraHigh wraps to Low and applies at once
    EXPECT_EQ(rb::state.preferences.aimSensitivityMode, AimSensitivityMode::Low);
    EXPECT_FLOAT_EQ(aim->gyroSensitivityMultiplier, 0.7f);
    EXPECT_EQ(Reread().GetInt(rb::AimSensitivityModeKey, -1), 0);

    // Flips Inverted to Normal and saves it, so the stored 1 becomes 0.
    rb::ToggleGameplayScreenOrientation();
    EXPECT_EQ(rb::state.preferences.gameplayScreenOrientationMode, GameplayScreenOrientationMode::Normal);
    EXPECT_EQ(Reread().GetInt(rb::ScreenOrientationModeKey, -1), 0);

    // The last pair is no named mode and gets the neutral multiplier of Medium.
    const std::pair<AimSensitivityMode, float> multipliers[] = {{AimSensitivityMode::Low, 0.7f},
                                                                {AimSensitivityMode::Medium, 1.0f},
                                                                {AimSensitivityMode::High, 1.35f},
                                                                {AimSensitivityMode::ExtraHigh, 1.75f},
                                                                {static_cast<AimSensitivityMode>(9), 1.0f}};
    for (auto [mode, multiplier] : multipliers)
        EXPECT_FLOAT_EQ(rb::GetAimSensitivityMultiplier(mode), multiplier);
}

TEST_F(PreferencesTest, GraphicsQualityIsDetectedUntilThePlayerChooses)
{
    // Must come before the load, which detects from the device figures whenever the player has
    // made no choice.
    vk::DeviceInfo::Override(ExamplePhone());
    rb::LoadGraphicsQualityPreference();
    EXPECT_EQ(rb::state.preferences.graphicsQualityMode, GraphicsQualityMode::High);
    EXPECT_FALSE(rb::state.preferences.graphicsQualityUserOverride);
    EXPECT_EQ(rb::GetGraphicsQualityLabel(rb::state.preferences.graphicsQualityMode),
              "Graphics Quality: <b>High</b> (Auto)\nSharper image with full-quality rendering");
    EXPECT_FALSE(store().HasKey(rb::GraphicsQualityModeKey)) << "the detected preset is not stored";

    // Saving records the mode together with a flag that marks it as the player's choice. Only with
    // that flag does a later load prefer the stored mode to detection.
    rb::SaveGraphicsQualityPreference(GraphicsQualityMode::Medium);
    EXPECT_EQ(Reread().GetInt(rb::GraphicsQualityUserOverrideKey, 0), 1);
    // Clears the mode held in memory, so Medium can only come back from the store.
    rb::ResetState();
    vk::DeviceInfo d = ExamplePhone();
    d.systemMemoryMb = 16000; // detection would now say ExtraHigh
    d.graphicsMemoryMb = 6000;
    vk::DeviceInfo::Override(d);
    rb::LoadGraphicsQualityPreference();
    EXPECT_EQ(rb::state.preferences.graphicsQualityMode, GraphicsQualityMode::Medium);
    EXPECT_TRUE(rb::state.preferences.graphicsQualityUserOverride);
    EXPECT_EQ(rb::GetGraphicsQualityLabel(GraphicsQualityMode::Medium),
              "Graphics Quality: <b>Medium</b>\nBalanced render scale and magnifier detail");

    // The flag is still 1 here, so the load does use the stored 9 and has to replace it.
    store().SetInt(rb::GraphicsQualityModeKey, 9);
    rb::LoadGraphicsQualityPreference();
    EXPECT_EQ(rb::state.preferences.graphicsQualityMode, GraphicsQualityMode::High) << "out of range reads High";

    // The stored 0 would mean Low. With the flag at 0 it is passed over, and the stronger device
    // set above is detected as ExtraHigh.
    store().SetInt(rb::GraphicsQualityModeKey, 0);
    store().SetInt(rb::GraphicsQualityUserOverrideKey, 0);
    rb::LoadGraphicsQualityPreference();
    EXPECT_FALSE(rb::state.preferences.graphicsQualityUserOverride) << "a stored mode without the flag does not count";
    EXPECT_EQ(rb::state.preferences.graphicsQualityMode, GraphicsQualityMode::ExtraHigh);
}

TEST_F(PreferencesTest, DetectionScoresTheDevice)
{
    struct Case {
        int memory, graphics, processors, mhz, width, height;
        bool mobile;
        GraphicsQualityMode expected;
    };
    // The sums in the margin run memory, graphics memory, processors, clock, screen, mobile. A
    // score of 10 or more gives ExtraHigh, 7 to 9 High, 2 and 3 Medium, and 0 or below Low. The
    // cases at 10, 9, 7 and 2 sit at or beside a limit, so a change of one point in any part can
    // move them. The last two rows differ by the one point taken off for a mobile platform, which
    // turns 10 into 9.
    const Case cases[] = {
        {8192, 2048, 8, 2800, 1080, 2400, true, GraphicsQualityMode::High},         // 3+2+2+2+0-1 = 8
        {12000, 6000, 16, 3000, 1920, 1080, false, GraphicsQualityMode::ExtraHigh}, // 12
        {16000, 3000, 8, 2600, 1920, 1080, true, GraphicsQualityMode::ExtraHigh},   // 4+3+2+2-1 = 10
        {8000, 1500, 6, 2000, 1080, 2400, false, GraphicsQualityMode::High},        // 3+2+1+1 = 7
        {6000, 0, 5, 0, 1, 1, false, GraphicsQualityMode::Medium},                  // exactly 2
        {4000, 768, 6, 2000, 1080, 2400, true, GraphicsQualityMode::Medium},        // 1+1+1+1-1 = 3
        {0, 0, 5, 0, 1, 1, false, GraphicsQualityMode::Low},                        // not reported: 0
        {-5, -1, 0, -3, 0, 0, false, GraphicsQualityMode::Low},                     // -1 (one processor)
        {2000, 512, 4, 1400, 1440, 3200, true, GraphicsQualityMode::Low},           // -2-2-1-1-1-1
        {12000, 6000, 8, 2600, 2560, 2000, false, GraphicsQualityMode::ExtraHigh},  // 12-2 = 10
        {12000, 6000, 8, 2600, 3000, 2000, true, GraphicsQualityMode::High},        // 12-2-1 = 9
    };
    for (const Case& c : cases) {
        vk::DeviceInfo d;
        d.systemMemoryMb = c.memory;
        d.graphicsMemoryMb = c.graphics;
        d.processorCount = c.processors;
        d.processorFrequencyMhz = c.mhz;
        d.screenWidth = c.width;
        d.screenHeight = c.height;
        d.mobilePlatform = c.mobile;
        EXPECT_EQ(rb::DetectRecommendedGraphicsQuality(d), c.expected) << rb::BuildGraphicsQualityDeviceSummary(d);
    }

    // The summary lifts impossible figures to the least sensible value: memory to 0, processors to
    // 1 and each screen side to 1.
    vk::DeviceInfo odd;
    odd.systemMemoryMb = -5;
    odd.processorCount = 0;
    odd.screenWidth = 0;
    EXPECT_EQ(rb::BuildGraphicsQualityDeviceSummary(odd), "0 MB RAM, 0 MB GPU RAM, 1 CPU cores @ 0 MHz, 1x1 display");
    EXPECT_EQ(rb::BuildGraphicsQualityDeviceSummary(ExamplePhone()),
              "8192 MB RAM, 2048 MB GPU RAM, 8 CPU cores @ 2800 MHz, 1080x2400 display");
}

TEST_F(PreferencesTest, QualityLevelIsFoundByNameOrFallsBackToModePlusOne)
{
    vk::PlatformState& p = world.engine().platform();
    // ExtraHigh takes Ultra at 5 although Very High also exists at 4, so the names tried for a
    // mode have an order of preference.
    p.qualityLevelNames = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    EXPECT_EQ(rb::GetPlatformQualityLevelIndex(GraphicsQualityMode::Low), 1);
    EXPECT_EQ(rb::GetPlatformQualityLevelIndex(GraphicsQualityMode::Medium), 2);
    EXPECT_EQ(rb::GetPlatformQualityLevelIndex(GraphicsQualityMode::High), 3);
    EXPECT_EQ(rb::GetPlatformQualityLevelIndex(GraphicsQualityMode::ExtraHigh), 5);

    // With no Ultra in the list, ExtraHigh settles for "very high" at 2. The index returned is the
    // place in the platform's list, whatever the usual ranking.
    p.qualityLevelNames = {"fast", "HIGH", "very high"};
    EXPECT_EQ(rb::GetPlatformQualityLevelIndex(GraphicsQualityMode::ExtraHigh), 2) << "case is ignored, order counts";
    EXPECT_EQ(rb::GetPlatformQualityLevelIndex(GraphicsQualityMode::High), 1);

    // No name matches, so the index is the mode's number plus one: ExtraHigh is 3 and gives 4, Low
    // is 0 and gives 1.
    p.qualityLevelNames = {"A", "B", "C", "D", "E"};
    EXPECT_EQ(rb::GetPlatformQualityLevelIndex(GraphicsQualityMode::ExtraHigh), 4);
    EXPECT_EQ(rb::GetPlatformQualityLevelIndex(GraphicsQualityMode::Low), 1);
    // The fallback is held to the last level, so ExtraHigh gives 1 rather than 4. An empty list
    // gives 0.
    p.qualityLevelNames = {"A", "B"};
    EXPECT_EQ(rb::GetPlatformQualityLevelIndex(GraphicsQualityMode::ExtraHigh), 1);
    p.qualityLevelNames.clear();
    EXPECT_EQ(rb::GetPlatformQualityLevelIndex(GraphicsQualityMode::High), 0);
}

TEST_F(PreferencesTest, PresetsSetThePlatformAndRenderSizes)
{
    struct Case {
        int mode;
        float scale;
        int lights;
        bool hdr;
        int samples, magnifier, showcase, compactShowcase;
    };
    // Mode 7 is not a named preset. It gets the scale, light count and render sizes of mode 2, but
    // no HDR and a single sample.
    const Case cases[] = {
        {0, 0.72f, 12, false, 1, 512, 576, 640},   {1, 0.86f, 20, false, 1, 768, 768, 832},
        {2, 1.0f, 28, true, 2, 1024, 896, 1024},   {3, 1.0f, 36, true, 4, 1280, 1152, 1280},
        {7, 1.0f, 28, false, 1, 1024, 896, 1024},
    };
    const vk::PlatformState& p = world.engine().platform();
    for (const Case& c : cases) {
        // Sets the mode in memory without saving, so only the apply step is tested. The platform
        // reference taken above shows each change because it refers to the engine's own object.
        rb::state.preferences.graphicsQualityMode = static_cast<GraphicsQualityMode>(c.mode);
        rb::ApplyGraphicsQualityPreference();
        EXPECT_FLOAT_EQ(p.resolutionScale, c.scale) << c.mode;
        EXPECT_EQ(p.pixelLightCount, c.lights) << c.mode;
        EXPECT_EQ(p.cameraHdrAllowed, c.hdr) << c.mode;
        // Camera multisampling is expected to be allowed exactly where HDR is, so one column
        // serves both checks.
        EXPECT_EQ(p.cameraMsaaAllowed, c.hdr) << c.mode;
        EXPECT_EQ(p.renderTextureAntiAliasing, c.samples) << c.mode;
        EXPECT_EQ(rb::GetGraphicsMagnifierRenderHeight(), c.magnifier) << c.mode;
        EXPECT_EQ(rb::GetGraphicsShowcaseRenderSide(false), c.showcase) << c.mode;
        EXPECT_EQ(rb::GetGraphicsShowcaseRenderSide(true), c.compactShowcase) << c.mode;
    }

    // Cycling wraps from the last preset to the first. It counts as the player's choice, so it
    // also sets the override flag and saves the mode.
    rb::state.preferences.graphicsQualityMode = GraphicsQualityMode::ExtraHigh;
    rb::CycleGraphicsQualityPreference();
    EXPECT_EQ(rb::state.preferences.graphicsQualityMode, GraphicsQualityMode::Low);
    EXPECT_TRUE(rb::state.preferences.graphicsQualityUserOverride);
    EXPECT_FLOAT_EQ(p.resolutionScale, 0.72f) << "applied at once";
    EXPECT_EQ(Reread().GetInt(rb::GraphicsQualityModeKey, -1), 0);
}

TEST_F(PreferencesTest, PlayerHeightIsClampedAndGivesTheEyeLevel)
{
    EXPECT_EQ(rb::GetDefaultPlayerHeightInches(), 69);
    struct Case {
        std::optional<int> stored;
        int inches;
        float eye;
    };
    // Heights are held to 60 through 84 inches. The eye level is the height in metres less 0.12:
    // 69 * 0.0254 = 1.7526, which gives 1.6326. A stored 90 is first cut to 84 and so gives
    // 2.0136.
    const Case cases[] = {{std::nullopt, 69, 1.6326f}, {90, 84, 2.0136f}, {50, 60, 1.404f}, {72, 72, 1.7088f}};
    for (const Case& c : cases) {
        store().DeleteAll();
        if (c.stored)
            store().SetInt(rb::PlayerHeightInchesKey, *c.stored);
        EXPECT_EQ(rb::LoadPlayerHeightPreference(), c.inches);
        EXPECT_NEAR(rb::state.preferences.playerEyeLevelMeters, c.eye, 1e-4f);
        EXPECT_EQ(rb::GetPlayerHeightInches(), c.inches);
        // The out-of-range 90 and 50 stay in the store as they are, since the clamp applies only
        // to the value in use.
        EXPECT_EQ(store().GetInt(rb::PlayerHeightInchesKey, -1), c.stored.value_or(-1)) << "loading does not store";
    }

    // Feet are rounded to one decimal, so 69 / 12 = 5.75 shows as 5.8. Inches are clamped before
    // the division, which is why 30 gives 5.0.
    EXPECT_FLOAT_EQ(rb::GetPlayerHeightFeet(69), 5.8f);
    EXPECT_FLOAT_EQ(rb::GetPlayerHeightFeet(84), 7.0f);
    EXPECT_FLOAT_EQ(rb::GetPlayerHeightFeet(30), 5.0f);
    EXPECT_EQ(rb::ConvertPlayerHeightFeetToInches(6.0f), 72);
    // 9 feet would be 108 inches and is cut to the upper limit of 84.
    EXPECT_EQ(rb::ConvertPlayerHeightFeetToInches(9.0f), 84);
    // The second argument asks for the height to be stored as well, which the reread then
    // confirms.
    rb::ApplyPlayerHeightInches(rb::ConvertPlayerHeightFeetToInches(6.0f), true);
    EXPECT_EQ(Reread().GetInt(rb::PlayerHeightInchesKey, -1), 72);
}

// Dry fire and its re-cock are off for a new player, stored apart from each other and kept over restarts.
TEST_F(PreferencesTest, DryFireSwitchesAreOffUntilChosenAndStoredApart)
{
    EXPECT_FALSE(rb::IsDryFireEnabled());
    EXPECT_FALSE(rb::IsDryFireRecockEnabled());
    // Turned on before dry fire itself, to show that neither switch drags the other along.
    rb::ToggleDryFireRecock();
    EXPECT_FALSE(rb::IsDryFireEnabled()) << "the re-cock option alone does not turn dry fire on";
    rb::ToggleDryFire();
    EXPECT_EQ(Reread().GetInt(rb::DryFireEnabledKey, -1), 1);
    EXPECT_EQ(Reread().GetInt(rb::DryFireRecockKey, -1), 1);
    rb::ToggleDryFire();
    EXPECT_FALSE(rb::IsDryFireEnabled());
    EXPECT_TRUE(rb::IsDryFireRecockEnabled()) << "kept while dry fire is off";
    store().SetInt(rb::DryFireEnabledKey, 7);
    EXPECT_FALSE(rb::IsDryFireEnabled()) << "only 1 means on";
    // A search from the end that may start no later than position 0 can match only at the front,
    // so this checks the beginning of the label and leaves the rest of its text open.
    EXPECT_EQ(rb::GetDryFireLabel(true).rfind("Dry Fire: <b>On</b>", 0), 0u);
    EXPECT_EQ(rb::GetDryFireRecockLabel(false).rfind("Dry Fire Re-cock: <b>Rack</b>", 0), 0u);
}

TEST_F(PreferencesTest, TutorialSwitchAndLabels)
{
    // The tutorial is on for a new player, unlike the dry fire switches.
    EXPECT_TRUE(rb::IsGameplayTutorialEnabled());
    rb::ToggleGameplayTutorial();
    EXPECT_FALSE(rb::IsGameplayTutorialEnabled());
    EXPECT_EQ(Reread().GetInt(rb::GameplayTutorialEnabledKey, -1), 0);
    store().SetInt(rb::GameplayTutorialEnabledKey, 5);
    EXPECT_FALSE(rb::IsGameplayTutorialEnabled()) << "only 1 means enabled";
    rb::SetGameplayTutorialEnabled(true);
    EXPECT_EQ(rb::GetGameplayTutorialLabel(rb::IsGameplayTutorialEnabled()), "Show Tutorial: Enabled");

    EXPECT_EQ(rb::GetGameplayScreenOrientationLabel(GameplayScreenOrientationMode::Inverted),
              "Screen Orientation: <b>Inverted</b>\nVolume buttons are on the right side");
    // A mode outside the enumeration is labelled Normal. Loading differs, as it turns a stored
    // number other than 0 into Inverted.
    EXPECT_EQ(rb::GetGameplayScreenOrientationLabel(static_cast<GameplayScreenOrientationMode>(4)),
              "Screen Orientation: <b>Normal</b>\nVolume buttons are on the left side");
    EXPECT_EQ(rb::GetAimSensitivityLabel(AimSensitivityMode::ExtraHigh),
              "Aim Sensitivity: <b>Extra High</b>\nChanges how strongly gyro movement steers the weapon");
    // The second argument swaps the phone wording for text that fits a mouse and an upright
    // screen; the mode name stays the same.
    EXPECT_EQ(rb::GetGameplayScreenOrientationLabel(GameplayScreenOrientationMode::Inverted, true),
              "Screen Orientation: <b>Inverted</b>\nThe range is drawn upside down");
    EXPECT_EQ(rb::GetAimSensitivityLabel(AimSensitivityMode::ExtraHigh, true),
              "Aim Sensitivity: <b>Extra High</b>\nChanges how strongly the mouse steers the weapon");
    // Unknown modes are named after their setting's fallback, Medium for sensitivity and High for
    // graphics.
    EXPECT_EQ(rb::GetAimSensitivityOptionLabel(static_cast<AimSensitivityMode>(-1)), "Medium");
    EXPECT_EQ(rb::GetGraphicsQualityOptionLabel(static_cast<GraphicsQualityMode>(8)), "High");
    // The label reads this flag from the shared state rather than from its argument. Without it
    // the text would carry the "(Auto)" mark.
    rb::state.preferences.graphicsQualityUserOverride = true;
    EXPECT_EQ(rb::GetGraphicsQualityLabel(GraphicsQualityMode::Low),
              "Graphics Quality: <b>Low</b>\nLower render detail for older or hot-running devices");
    EXPECT_EQ(rb::GetGraphicsQualityLabel(static_cast<GraphicsQualityMode>(8)),
              "Graphics Quality: <b>High</b>\nSharper image with full-quality rendering");
}

} // namespace
} // namespace velkaro
