/*
 * Checks which Android calls a shot leads to, and how strong, long and frequent its pulses are.
 * The fixture installs a scripted bridge in the engine and puts the controller and the haptics on
 * one object. A shot is an invocation of the controller's ShotFired, the haptics answer it through
 * the bridge, and the bridge logs calls as strings that the tests count. The object ids tie the
 * log together: 10 is the activity, 20 the vibrator manager, 30 the vibrator and 40 a created
 * effect.
 */
#include "support/TestWorld.h"

#include "Content/WeaponDefinition.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponHaptics.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace velkaro {
namespace {

// An Android side described by a few facts; records every call so the fallback chain can be checked.
class ScriptedAndroid : public vk::NativeBridge {
public:
    // The defaults describe a device where everything works, so a test changes just the one fact
    // it is about.
    int sdk = 33;
    bool hasActivity = true, hasManager = true, hasVibratorObject = true, motor = true, amplitudes = true;
    // Fails every static call, so an effect cannot be created while the vibrator itself is still
    // found.
    bool failEffect = false;
    std::vector<std::string> calls;
    // Overwritten by each static and object call, so it holds the arguments of the latest one;
    // field and activity lookups leave it alone.
    std::vector<vk::NativeValue> lastArgs;
    // Counted apart from the call log, so a test can tell the last resort from a vibration through
    // the vibrator object.
    int handheld = 0;

    vk::NativeResult CallStatic(std::string_view cls, std::string_view method, const std::vector<vk::NativeValue>& args) override
    {
        // The argument count is part of the key: it tells createWaveform/3, with amplitudes, from
        // createWaveform/2, the on/off form.
        calls.push_back(std::string(cls) + "." + std::string(method) + "/" + std::to_string(args.size()));
        lastArgs = args;
        if (failEffect)
            return {false, {}, "boom"};
        return Ok(vk::NativeObject{40});
    }
    vk::NativeResult GetStaticField(std::string_view cls, std::string_view field) override
    {
        calls.push_back(std::string(cls) + "." + std::string(field));
        if (field == "SDK_INT")
            return Ok(static_cast<long long>(sdk));
        // The returned name comes back as the argument of getSystemService, where it decides
        // between manager and vibrator.
        return Ok(std::string(field == "VIBRATOR_SERVICE" ? "vibrator" : "vibrator_manager"));
    }
    vk::NativeResult CallMethod(vk::NativeObject target, std::string_view method, const std::vector<vk::NativeValue>& args) override
    {
        // Object calls are logged by target id and without an argument count, as in "30.vibrate".
        calls.push_back(std::to_string(target.id) + "." + std::string(method));
        lastArgs = args;
        if (method == "getSystemService") {
            const bool manager = std::get<std::string>(args.at(0)) == "vibrator_manager";
            // A missing service is a successful call with an empty object, the way Java returns
            // null, and not a failed result.
            if (manager)
                return Ok(hasManager ? vk::NativeObject{20} : vk::NativeObject{});
            return Ok(hasVibratorObject ? vk::NativeObject{30} : vk::NativeObject{});
        }
        // Both routes end at id 30, so "30.vibrate" counts pulses whichever way the vibrator was
        // found.
        if (method == "getDefaultVibrator")
            return Ok(hasVibratorObject ? vk::NativeObject{30} : vk::NativeObject{});
        if (method == "hasVibrator")
            return Ok(motor);
        if (method == "hasAmplitudeControl")
            return Ok(amplitudes);
        return Ok(std::monostate{});
    }
    vk::NativeResult GetCurrentActivity() override
    {
        // Unlike a missing service this is a failed result, and the request is not logged in
        // calls.
        return hasActivity ? Ok(vk::NativeObject{10}) : vk::NativeResult{false, {}, "no activity"};
    }
    void Release(vk::NativeObject) override {}
    bool VibrateHandheld() override
    {
        ++handheld;
        return true;
    }

private:
    static vk::NativeResult Ok(vk::NativeValue v) { return {true, std::move(v), {}}; }
};

class WeaponHapticsTest : public ::testing::Test {
protected:
    WeaponHapticsTest()
    {
        auto bridge = std::make_unique<ScriptedAndroid>();
        // The raw pointer is taken before the move hands ownership to the engine; it stays usable
        // because world lives as long as the fixture.
        android = bridge.get();
        world.engine().SetBridge(std::move(bridge));
        vk::SceneObject* root = world.scene().CreateObject("Root");
        controller = root->AddComponent<WeaponController>();
        haptics = root->AddComponent<WeaponHaptics>();
        haptics->Configure(controller);
    }
    void Shot() { controller->ShotFired.Invoke({0, 0, 0}, {0, 0, 1}); }
    // Compares whole strings, so a key without its "/3" or its id prefix counts zero.
    int Count(const std::string& call) const { return static_cast<int>(std::count(android->calls.begin(), android->calls.end(), call)); }

    vk::test::TestWorld world;
    ScriptedAndroid* android = nullptr;
    WeaponController* controller = nullptr;
    WeaponHaptics* haptics = nullptr;
};

TEST(WeaponHapticsPatternTest, ScaledAmplitudesAndDuration)
{
    // The full-strength pulses are 255, 228 and 176, as the 3.0 case shows. Half of them is 127.5,
    // rounded up to 128, then 114 and 88; the zeros between are pauses and stay zero.
    EXPECT_EQ(WeaponHaptics::BuildScaledAmplitudes(0.5f), (std::vector<int>{0, 128, 0, 114, 0, 88, 0}));
    // Zero intensity still gives pulses of 1, because an amplitude of 0 means off to Android.
    EXPECT_EQ(WeaponHaptics::BuildScaledAmplitudes(0.0f), (std::vector<int>{0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(WeaponHaptics::BuildScaledAmplitudes(3.0f), (std::vector<int>{0, 255, 0, 228, 0, 176, 0}));
    EXPECT_EQ(WeaponHaptics::GetPatternDurationMs(), 103);
}

TEST_F(WeaponHapticsTest, ProfileIsClamped)
{
    WeaponDefinition def;
    def.haptics->shotHapticIntensity = 1.7f;
    def.haptics->minimumShotIntervalMs = -5;
    haptics->ApplyWeaponDefinition(&def);
    EXPECT_FLOAT_EQ(haptics->shotHapticIntensity, 1.0f);
    EXPECT_FLOAT_EQ(haptics->minimumShotIntervalMs, 0.0f);
    // Applying a definition again replaces the earlier values, here 1.0 by the lower bound.
    def.haptics->shotHapticIntensity = -0.2f;
    haptics->ApplyWeaponDefinition(&def);
    EXPECT_FLOAT_EQ(haptics->shotHapticIntensity, 0.0f);
}

TEST_F(WeaponHapticsTest, ShotSpacing)
{
    struct Case {
        float intervalMs;
        float gapSeconds;
        int pulses;
    };
    // With a 55 ms interval a second shot after 40 ms is swallowed and one after 60 ms is felt; an
    // interval of 0 lets even two shots at the same moment through.
    for (const Case c : {Case{55, 0.04f, 1}, Case{55, 0.06f, 2}, Case{0, 0.0f, 2}}) {
        haptics->minimumShotIntervalMs = c.intervalMs;
        // The haptics object is shared by the cases, so the time left by the previous case must
        // not block this one's first shot.
        haptics->nextAllowedShotTime = 0;
        android->calls.clear();
        world.Step(1, 1.0f);
        Shot();
        world.Step(1, c.gapSeconds);
        Shot();
        EXPECT_EQ(Count("30.vibrate"), c.pulses) << c.intervalMs << " ms, gap " << c.gapSeconds;
    }
}

TEST_F(WeaponHapticsTest, WaveformWithAmplitudesOnModernAndroid)
{
    haptics->shotHapticIntensity = 0.5f;
    Shot();
    // One service request is enough: once the manager answers, the older vibrator service is not
    // asked.
    EXPECT_EQ(Count("10.getSystemService"), 1);
    EXPECT_EQ(Count("20.getDefaultVibrator"), 1);
    EXPECT_EQ(Count("android.os.VibrationEffect.createWaveform/3"), 1);
    EXPECT_EQ(Count("30.vibrate"), 1);
    EXPECT_EQ(android->handheld, 0);
}

TEST_F(WeaponHapticsTest, FallbackChain)
{
    struct Case {
        const char* name;
        // A lambda without captures converts to this plain function pointer, so the setups must
        // not capture.
        void (*setup)(ScriptedAndroid&);
        const char* expectedCall; // nullptr: only the handheld vibration
    };
    const Case cases[] = {
        {"API 25 uses the timed vibration", [](ScriptedAndroid& a) { a.sdk = 25; }, "30.vibrate"},
        {"no amplitude control: on/off waveform", [](ScriptedAndroid& a) { a.amplitudes = false; },
         "android.os.VibrationEffect.createWaveform/2"},
        {"API 31 without a manager", [](ScriptedAndroid& a) { a.hasManager = false; }, nullptr},
        {"no vibrator motor", [](ScriptedAndroid& a) { a.motor = false; }, nullptr},
        {"no activity", [](ScriptedAndroid& a) { a.hasActivity = false; }, nullptr},
        {"API 30 uses the vibrator service", [](ScriptedAndroid& a) { a.sdk = 30; }, "android.os.VibrationEffect.createWaveform/3"},
        {"failing effect", [](ScriptedAndroid& a) { a.failEffect = true; }, nullptr},
    };
    // Each case needs a fresh world and component, because the haptics keep what they looked up on
    // the first shot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vk::test::TestWorld w;
        auto bridge = std::make_unique<ScriptedAndroid>();
        ScriptedAndroid& a = *bridge;
        // The facts are set before the haptics exist, so the first lookup already sees them.
        c.setup(a);
        w.engine().SetBridge(std::move(bridge));
        vk::SceneObject* root = w.scene().CreateObject("Root");
        auto* ctrl = root->AddComponent<WeaponController>();
        auto* h = root->AddComponent<WeaponHaptics>();
        h->Configure(ctrl);
        // Both shots below come at the same moment; with a longer interval the second would be
        // dropped and the counts of 2 would fail.
        h->minimumShotIntervalMs = 0;
        ctrl->ShotFired.Invoke({}, {0, 0, 1});
        ctrl->ShotFired.Invoke({}, {0, 0, 1});
        if (c.expectedCall) {
            EXPECT_EQ(std::count(a.calls.begin(), a.calls.end(), c.expectedCall), 2);
            EXPECT_EQ(a.handheld, 0);
        } else {
            EXPECT_EQ(a.handheld, 2) << "every shot falls back to the handheld vibration";
        }
        // Two shots share one version lookup, also in the cases that end in the handheld
        // vibration.
        EXPECT_EQ(std::count(a.calls.begin(), a.calls.end(), "android.os.Build$VERSION.SDK_INT"), 1) << "looked up once";
        if (c.expectedCall && std::string(c.expectedCall) == "30.vibrate") {
            ASSERT_EQ(a.lastArgs.size(), 1u);
            // The last call of the second shot is the timed vibrate, whose single argument is the
            // whole pattern's length in milliseconds.
            EXPECT_EQ(std::get<long long>(a.lastArgs[0]), 103);
        }
    }
}

TEST_F(WeaponHapticsTest, DisablingDetachesTheHandler)
{
    haptics->SetEnabled(false);
    Shot();
    // An empty log also shows that configuring the haptics makes no logged bridge call: the
    // lookups wait for the first shot.
    EXPECT_TRUE(android->calls.empty());
    haptics->SetEnabled(true);
    Shot();
    EXPECT_FALSE(android->calls.empty());
}

} // namespace
} // namespace velkaro
