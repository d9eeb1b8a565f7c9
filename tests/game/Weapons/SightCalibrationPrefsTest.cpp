/*
 * Checks how a sight calibration record is keyed, saved and read back through the settings store.
 * One test covers plain string work, from a free-form scope to a full key. The others run against
 * a TestWorld's store and compare raw keys with what TryLoad returns, so the key layout and the
 * values are both pinned. Renaming a key breaks these tests, just as it would orphan records
 * already on disk.
 */
#include "support/TestWorld.h"

#include "Weapons/SightCalibrationPrefs.h"
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(SightCalibrationPrefsTest, ScopesNormaliseToSafeKeyParts)
{
    // In " Glock 19! " the letters are lowered, the inner space becomes an underscore and the
    // edges are stripped, giving "glock_19". "!!!" has nothing left after stripping, so it ends up
    // equal to no scope.
    struct Case {
        const char* scope;
        const char* normalized;
    } cases[] = {
        {"", ""},          {"   ", ""},           {" Glock 19! ", "glock_19"}, {"M1911", "m1911"},
        {"__a__", "a"},    {"a-b_c", "a-b_c"},    {"!!!", ""},                 {"Sig\tP226.x", "sig_p226_x"},
        {"\xC3\xA9t\xC3\xA9", "t"}, // bytes outside ASCII are replaced one by one, edges stripped
    };
    for (const Case& c : cases)
        EXPECT_EQ(SightCalibrationPrefs::NormalizeScope(c.scope), c.normalized) << '"' << c.scope << '"';

    // A blank scope drops the "scope.<name>." part of the key. BuildKey normalises by itself, so
    // callers may pass the scope in raw form.
    EXPECT_EQ(SightCalibrationPrefs::BuildKey("", "active"), "gyro.calibration.active");
    EXPECT_EQ(SightCalibrationPrefs::BuildKey("  ", "offset.x"), "gyro.calibration.offset.x");
    EXPECT_EQ(SightCalibrationPrefs::BuildKey("glock19", "rot.x"), "gyro.calibration.scope.glock19.rot.x");
    EXPECT_EQ(SightCalibrationPrefs::BuildKey(" Glock 19! ", "corr.w"), "gyro.calibration.scope.glock_19.corr.w");
}

class SightCalibrationStoreTest : public ::testing::Test {
protected:
    vk::SettingsStore& Store() { return world.engine().settings(); }
    vk::test::TestWorld world;
};

TEST_F(SightCalibrationStoreTest, ARecordRoundTripsThroughTheFileUnderItsOwnScopeOnly)
{
    SightCalibrationRecord saved{{0.001f, 0.004f}, {-0.5f, 0.2f, 0.1f}, vk::math::Euler(0.3f, -0.2f, 0)};
    SightCalibrationPrefs::Save("M1911", saved);
    Store().Reload(); // what was saved is on disk, not only in memory

    EXPECT_EQ(Store().GetInt("gyro.calibration.scope.m1911.active"), 1);
    SightCalibrationRecord loaded;
    ASSERT_TRUE(SightCalibrationPrefs::TryLoad(" m1911 ", loaded));
    EXPECT_FLOAT_EQ(loaded.offset.y, 0.004f);
    EXPECT_FLOAT_EQ(loaded.rotation.x, -0.5f);
    EXPECT_FLOAT_EQ(loaded.rotation.z, 0.1f);
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(std::abs(glm::dot(loaded.correction, saved.correction)), 1.0f, 1e-6f);

    // Filled with odd values to prove that a failed load resets the record instead of leaving it
    // as it was.
    SightCalibrationRecord other{{9, 9}, {9, 9, 9}, {0, 1, 0, 0}};
    EXPECT_FALSE(SightCalibrationPrefs::TryLoad("glock19", other));
    EXPECT_EQ(other.offset, vk::Vec2(0, 0));
    EXPECT_EQ(other.rotation, vk::Vec3(0, 0, 0));
    EXPECT_EQ(other.correction, vk::math::Identity());
    EXPECT_FALSE(Store().HasKey("gyro.calibration.scope.glock19.active"));
}

TEST_F(SightCalibrationStoreTest, CorrectionsAreStoredAndReadNormalised)
{
    // A zero quaternion has no direction to normalise and becomes the identity. (0, 0, 3, 4) has
    // length 5, hence 0.6 and 0.8.
    struct Case {
        vk::Quat stored; // (w, x, y, z)
        vk::Quat expected;
    } cases[] = {
        {{0, 0, 0, 0}, {1, 0, 0, 0}},
        {{2, 0, 0, 0}, {1, 0, 0, 0}},
        {{0, 0, 3, 4}, {0, 0, 0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        SightCalibrationPrefs::Save("m1911", {{0, 0}, {0, 0, 0}, c.stored});
        // Save has already normalised; the raw values written next make TryLoad do it too.
        EXPECT_FLOAT_EQ(Store().GetFloat("gyro.calibration.scope.m1911.corr.w"), c.expected.w);
        // A hand-edited or older file may hold an unnormalised value.
        Store().SetFloat("gyro.calibration.scope.m1911.corr.w", c.stored.w);
        // x needs no rewrite, being zero in each case.
        Store().SetFloat("gyro.calibration.scope.m1911.corr.y", c.stored.y);
        Store().SetFloat("gyro.calibration.scope.m1911.corr.z", c.stored.z);
        SightCalibrationRecord loaded;
        ASSERT_TRUE(SightCalibrationPrefs::TryLoad("m1911", loaded));
        EXPECT_FLOAT_EQ(loaded.correction.w, c.expected.w);
        EXPECT_FLOAT_EQ(loaded.correction.y, c.expected.y);
        EXPECT_FLOAT_EQ(loaded.correction.z, c.expected.z);
    }
}

TEST_F(SightCalibrationStoreTest, AnOldUnscopedRecordIsCopiedToTheWeaponsScopeOnFirstLoad)
{
    Store().SetInt("gyro.calibration.active", 1);
    Store().SetFloat("gyro.calibration.offset.y", 0.003f);
    Store().SetFloat("gyro.calibration.rot.x", -0.7f);
    // Missing fields read as their defaults (the correction's w as 1).
    SightCalibrationRecord loaded;
    ASSERT_TRUE(SightCalibrationPrefs::TryLoad("glock19", loaded));
    EXPECT_FLOAT_EQ(loaded.offset.y, 0.003f);
    EXPECT_FLOAT_EQ(loaded.rotation.x, -0.7f);
    EXPECT_EQ(loaded.correction, vk::math::Identity());
    // The load itself wrote the scoped copy, including defaults the old record lacked, such as
    // corr.w.
    EXPECT_EQ(Store().GetInt("gyro.calibration.scope.glock19.active"), 1);
    EXPECT_FLOAT_EQ(Store().GetFloat("gyro.calibration.scope.glock19.rot.x"), -0.7f);
    EXPECT_FLOAT_EQ(Store().GetFloat("gyro.calibration.scope.glock19.corr.w"), 1.0f);

    // Without a scope the unscoped record itself is read and written.
    SightCalibrationPrefs::Save("", {{0, 0.001f}, {0, 0, 0}, vk::math::Identity()});
    EXPECT_FLOAT_EQ(Store().GetFloat("gyro.calibration.offset.y"), 0.001f);
    ASSERT_TRUE(SightCalibrationPrefs::TryLoad("  ", loaded));
    EXPECT_FLOAT_EQ(loaded.offset.y, 0.001f);
    // The weapon keeps the copy it took.
    ASSERT_TRUE(SightCalibrationPrefs::TryLoad("glock19", loaded));
    // Reading 0.003 and not 0.001 shows that the scoped record wins once it exists.
    EXPECT_FLOAT_EQ(loaded.offset.y, 0.003f);
}

} // namespace
} // namespace velkaro
