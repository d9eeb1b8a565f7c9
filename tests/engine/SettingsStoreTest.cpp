/*
 * Checks how the engine keeps files: settings sorted by kind in a JSON file, atomic replacement,
 * ownership of the data directory, and resource lookup below a root. The tests plant files in
 * temporary folders made by a TestWorld, run the code, and then look at the disk and the captured
 * log. A settings store reads its file when it is constructed and writes it on Save, so a second
 * store on the same path shows what really reached the disk.
 */
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "engine/platform/Files.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace vk {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
protected:
    // The placeholder text keeps a file that cannot be read apart from one that is empty.
    std::string Read(const fs::path& p) { return files::ReadText(p).value_or("<missing>"); }
    // Writes directly rather than through files::WriteAtomic, so a test can plant damaged content.
    // Binary mode keeps the bytes exactly as given.
    void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

    test::TestWorld world;
    // Members are initialised in the order they are declared: dir needs world, and file needs dir.
    fs::path dir = world.MakeTempDir("settings");
    fs::path file = dir / "settings.json";
};

TEST_F(SettingsStoreTest, ValuesSurviveASaveAndKeepTheirKind)
{
    {
        SettingsStore store(file);
        store.SetInt("LastLevel", 3);
        store.SetFloat("Sensitivity", 0.1f);
        store.SetString("LastWeapon", "glock19 \"ü\"");
        // The lowest int is written as a subtraction because 2147483648 does not fit an int, so
        // negating that literal would give a wider type.
        store.SetInt("Negative", -2147483647 - 1);
        // JSON has no way to write infinity. The store keeps 0 instead, and the default of 5 used
        // below proves that the key exists and was not just missing.
        store.SetFloat("Bad", std::numeric_limits<float>::infinity());
        EXPECT_TRUE(store.Save());
    }
    SettingsStore store(file);
    EXPECT_EQ(store.GetInt("LastLevel"), 3);
    EXPECT_EQ(store.GetFloat("Sensitivity"), 0.1f);
    EXPECT_EQ(store.GetString("LastWeapon"), "glock19 \"ü\"");
    EXPECT_EQ(store.GetInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(store.GetFloat("Bad", 5), 0.0f) << "a non-finite value is stored as 0";
    EXPECT_EQ(store.GetFloat("LastLevel", 7.5f), 7.5f) << "an int is not read as a float";
    EXPECT_EQ(store.GetString("Missing", "none"), "none");
    EXPECT_EQ(files::List(dir), (std::vector<std::string>{"settings.json"})) << "no temporary left";
}

TEST_F(SettingsStoreTest, SaveReplacesTheFileAtomically)
{
    Write(file, R"({"ints": {"Old": 1}})");
    SettingsStore store(file);
    // A leftover temporary from an interrupted save must not get in the way (the start-up removes it).
    Write(file.string() + ".1-0.tmp", "garbage");
    store.SetInt("New", 2);
    ASSERT_TRUE(store.Save());
    // The planted leftover is still there and no new temporary is, so Save neither trips over
    // another writer's temporary nor removes it.
    EXPECT_EQ(files::List(dir), (std::vector<std::string>{"settings.json", "settings.json.1-0.tmp"}));
    SettingsStore reread(file);
    // The store read the old content when it was constructed, so Save writes the old keys together
    // with the new one.
    EXPECT_EQ(reread.GetInt("Old"), 1);
    EXPECT_EQ(reread.GetInt("New"), 2);

    // A save that cannot be written leaves the old file as it was and says so.
    test::LogCapture capture;
    // Constructed while nothing exists at this path. The folder made next takes the file's place,
    // and because it is not empty, a rename cannot replace it.
    SettingsStore blocked(dir / "missing-dir-file" / "x.json");
    fs::create_directories(dir / "missing-dir-file" / "x.json" / "inside"); // a folder where the file goes
    blocked.SetInt("A", 1);
    EXPECT_FALSE(blocked.Save());
    EXPECT_EQ(capture.Count("[Settings] Failed to save settings"), 1);
}

TEST_F(SettingsStoreTest, CorruptFileReadsEmptyIsLoggedAndKeptAside)
{
    const std::string corrupt = R"({"ints": {"LastLevel": 3)"; // cut off mid-write
    Write(file, corrupt);
    test::LogCapture capture;
    SettingsStore store(file);
    // The text breaks off after the 3, yet nothing is taken from it: a file that does not parse
    // gives no values at all.
    EXPECT_FALSE(store.HasKey("LastLevel"));
    EXPECT_EQ(capture.Count("[Settings] Settings file"), 1);
    EXPECT_EQ(Read(file.string() + ".corrupt-1"), corrupt);
    store.SetInt("LastLevel", 4);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Read(file.string() + ".corrupt-1"), corrupt) << "the next save does not overwrite it";

    // A second corrupt file is kept beside the first, not over it.
    Write(file, "[1, 2]");
    // "[1, 2]" is valid JSON but not an object, so it counts as corrupt too. Since .corrupt-1 is
    // taken, the copy gets the next number.
    SettingsStore again(file);
    EXPECT_EQ(Read(file.string() + ".corrupt-1"), corrupt);
    EXPECT_EQ(Read(file.string() + ".corrupt-2"), "[1, 2]");
}

TEST_F(SettingsStoreTest, WrongTypedEntriesAreSkippedAndLogged)
{
    // Each group mixes good entries with bad ones. Huge is above the int maximum of 2147483647,
    // while Small is exactly the minimum and must be accepted. TooBig is far above the float
    // maximum of about 3.4e38. WholeNumber has no decimal point but is still a valid float.
    Write(file, R"({
        "ints": {"GoodInt": 5, "Text": "five", "Fraction": 2.5, "Huge": 99999999999, "Unsigned": 18446744073709551615,
                 "Small": -2147483648},
        "floats": {"GoodFloat": 1.5, "WholeNumber": 2, "Text": "x", "TooBig": 1e300},
        "strings": {"GoodString": "yes", "Number": 3},
        "unknown": 1
    })");
    test::LogCapture capture;
    SettingsStore store(file);
    EXPECT_EQ(store.GetInt("GoodInt"), 5);
    EXPECT_EQ(store.GetInt("Small"), -2147483647 - 1);
    for (const char* key : {"Text", "Fraction", "Huge", "Unsigned"})
        EXPECT_EQ(store.GetInt(key, -1), -1) << key;
    EXPECT_EQ(store.GetFloat("GoodFloat"), 1.5f);
    EXPECT_EQ(store.GetFloat("WholeNumber"), 2.0f);
    EXPECT_FALSE(store.HasKey("TooBig")) << "out of float range is skipped, not read as infinity";
    EXPECT_EQ(store.GetString("GoodString"), "yes");
    EXPECT_FALSE(store.HasKey("Number"));
    // One message covers the whole file, however many entries were skipped.
    EXPECT_EQ(capture.Count("[Settings] Ignored malformed entries"), 1);
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1")) << "a readable file with bad entries stays where it is";
}

TEST_F(SettingsStoreTest, MembersOutsideTheThreeKindsAreLoggedNotRead)
{
    // The stray member is valid JSON, so the file is not treated as corrupt: the good int beside
    // it is still read.
    Write(file, R"({"gameplayTutorialEnabled": false, "ints": {"GoodInt": 5}})");
    test::LogCapture capture;
    SettingsStore store(file);
    EXPECT_EQ(store.GetInt("GoodInt"), 5);
    EXPECT_FALSE(store.HasKey("gameplayTutorialEnabled"));
    EXPECT_EQ(capture.Count("[Settings] Ignored malformed entries"), 1);
}

TEST_F(SettingsStoreTest, EngineKeepsSettingsInTheDataDirectory)
{
    world.engine().settings().SetInt("k", 1);
    ASSERT_TRUE(world.engine().settings().Save());
    EXPECT_TRUE(fs::exists(world.dataDirectory() / "settings.json"));
}

TEST(FilesTest, WriteAtomicCreatesFoldersAndReplacesContent)
{
    test::TestWorld world;
    const fs::path target = world.MakeTempDir("files") / "a" / "b" / "out.txt";
    std::string error;
    // Neither a nor b exists yet, so the first write has to create both folders.
    ASSERT_TRUE(files::WriteAtomic(target, "first", &error)) << error;
    ASSERT_TRUE(files::WriteAtomic(target, "second", &error)) << error;
    EXPECT_EQ(files::ReadText(target).value_or(""), "second");
    EXPECT_EQ(files::List(target.parent_path()), (std::vector<std::string>{"out.txt"})) << "no temporary left";
    ASSERT_TRUE(files::WriteAtomic(target, "", &error));
    // The fallback "x" tells an empty file from a failed read, which "" could not do.
    EXPECT_EQ(files::ReadText(target).value_or("x"), "");

    EXPECT_FALSE(files::WriteAtomic(target.parent_path(), "x", &error)) << "a directory is not replaced";
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(files::ReadText(target.parent_path() / "none.txt", &error));
    EXPECT_FALSE(error.empty());
}

// The web page saves its folder to IndexedDB from this observer: a change it misses is a lost round, a
// failure it hears of would be saved as if it had happened.
std::vector<fs::path> observedChanges;

TEST(FilesTest, ChangeObserverHearsOfEveryChangeMadeAndOfNoFailure)
{
    test::TestWorld world;
    const fs::path dir = world.MakeTempDir("observed");
    observedChanges.clear();
    // The lambda captures nothing and records into the namespace-level vector, which is why that
    // vector is cleared first.
    files::SetChangeObserver([](const fs::path& changed) { observedChanges.push_back(changed); });
    std::string error;
    EXPECT_TRUE(files::WriteAtomic(dir / "history.json", "{}", &error)) << error;
    EXPECT_TRUE(files::Rename(dir / "history.json", dir / "kept.json", &error)) << error;
    const fs::path aside = files::MoveAside(dir / "kept.json").path;
    EXPECT_TRUE(files::Remove(aside, &error)) << error;
    EXPECT_FALSE(files::WriteAtomic(dir, "not over a folder", &error));
    EXPECT_FALSE(files::Rename(dir / "missing.json", dir / "other.json", &error));
    // The observer is set for the whole process, so it is removed here. The write that follows
    // checks that it no longer hears anything.
    files::SetChangeObserver(nullptr);
    EXPECT_TRUE(files::WriteAtomic(dir / "unheard.json", "{}", &error));
    // A rename reports only the new name. The moved file appears twice, once for MoveAside and
    // once for Remove. The two failed calls and the write after the observer was removed leave no
    // entry.
    EXPECT_EQ(observedChanges, (std::vector<fs::path>{dir / "history.json", dir / "kept.json", aside, aside}));
}

TEST(FilesTest, WritersOfOneFileNeverShareATemporary)
{
    test::TestWorld world;
    const fs::path target = world.MakeTempDir("writers") / "settings.json";
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    // w is captured by value, because the loop goes on changing it while the threads run. If two
    // writers shared a temporary, one could rename it away under the other, and a write would
    // fail.
    for (int w = 0; w < 6; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < 40; ++i)
                if (!files::WriteAtomic(target, "writer " + std::to_string(w)))
                    ++failures;
        });
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(failures, 0);
    // Any writer may come last, so only the start of the text is fixed.
    EXPECT_EQ(files::ReadText(target).value_or("").rfind("writer ", 0), 0u);
    EXPECT_EQ(files::List(target.parent_path()), (std::vector<std::string>{"settings.json"}));
}

TEST(EngineDataDirectoryTest, OneProgramAtATimeWritesAndCleansUpAfterAKill)
{
    test::TestWorld world;
    const fs::path data = world.MakeTempDir("shared");
    fs::create_directories(data / "round_history_images");
    // One leftover lies in the root and one in a subfolder, and their names follow different
    // patterns. Both must go, while notes.txt, which is no temporary, must stay.
    for (const fs::path& stale : {data / "settings.json.4242-0.tmp", data / "round_history_images" / "round_5.png.tmp"})
        std::ofstream(stale) << "cut off";
    std::ofstream(data / "notes.txt") << "kept";
    EngineOptions options;
    options.dataDirectory = data;
    test::LogCapture capture;
    // Held by pointer so that the first engine can be ended in the middle of the test, which frees
    // the folder for the third.
    auto first = std::make_unique<Engine>(options);
    EXPECT_TRUE(first->dataDirectoryWritable());
    EXPECT_EQ(capture.Count("[Engine] Removed 2 unfinished temporary file(s)"), 1);
    EXPECT_FALSE(fs::exists(data / "round_history_images" / "round_5.png.tmp"));
    EXPECT_TRUE(fs::exists(data / "notes.txt"));

    // A second program runs without writing, and removes nothing of the first one's.
    std::ofstream(data / "settings.json.77-1.tmp") << "being written";
    {
        Engine second(options);
        EXPECT_FALSE(second.dataDirectoryWritable());
        // The new temporary could belong to a write in progress, so an engine that does not own
        // the folder must leave it alone.
        EXPECT_TRUE(fs::exists(data / "settings.json.77-1.tmp"));
        EXPECT_EQ(capture.Count("[Engine] Running read-only: another program is using " + data.string()), 1);
    }
    // Once the first has gone, the next one owns the folder.
    first.reset();
    Engine third(options);
    EXPECT_TRUE(third.dataDirectoryWritable());
    // The same file is now a leftover, and the new owner clears it at start-up.
    EXPECT_FALSE(fs::exists(data / "settings.json.77-1.tmp"));
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = world.MakeTempDir("assets");
        fs::create_directories(root / "Weapons" / "Nested");
        files::WriteAtomic(root / "GameConfig.json", R"({"a": 1})");
        files::WriteAtomic(root / "Weapons" / "m1911.json", "{}");
        files::WriteAtomic(root / "Weapons" / "glock19.json", "{}");
        files::WriteAtomic(root / "Weapons" / "notes.txt", "x");
        files::WriteAtomic(root / "Weapons" / "Nested" / "deep.json", "{}");
        // A folder whose name looks like a resource file: a listing that went by the extension
        // alone would include it.
        fs::create_directories(root / "Weapons" / "folder.json");
        // Placed beside the root, not in it, as a real target for the paths that try to climb out.
        files::WriteAtomic(root.parent_path() / (root.filename().string() + "-secret.json"), "secret");
    }
    test::TestWorld world;
    fs::path root;
};

TEST_F(ResourcesTest, LoadsAndListsByResourcePath)
{
    Resources resources(root);
    EXPECT_EQ(resources.LoadText("GameConfig").value_or(""), R"({"a": 1})");
    EXPECT_EQ(resources.LoadText("Weapons/m1911").value_or(""), "{}");
    EXPECT_FALSE(resources.LoadText("Weapons/missing"));
    EXPECT_FALSE(resources.LoadText("Weapons/Nested")) << "a folder is not a resource";
    EXPECT_EQ(resources.List("Weapons"), (std::vector<std::string>{"Weapons/glock19", "Weapons/m1911"}))
        << "files of the kind directly under the folder, sorted";
    // The empty path lists the root itself. Weapons is missing from the result because it is a
    // folder.
    EXPECT_EQ(resources.List(""), (std::vector<std::string>{"GameConfig"}));
    EXPECT_TRUE(resources.List("Missing").empty());
}

TEST_F(ResourcesTest, RefusesPathsOutsideTheRoot)
{
    Resources resources(root / "Weapons");
    // The root here is Weapons, so two steps up lead to the folder that holds the assets folder,
    // where the "-secret" file lies.
    const std::string outside = "../../" + root.filename().string() + "-secret";
    ASSERT_TRUE(fs::exists(root / "Weapons" / (outside + ".json"))) << "the path would reach a real file";
    // "Nested/../m1911" would end inside the root and is refused all the same. The last entry
    // needs its explicit length of 7, because a plain C string would end at the zero byte after
    // "m1911".
    for (const std::string& path : {outside, std::string("../GameConfig"), std::string("Nested/../m1911"),
                                    (root / "GameConfig").string(), std::string("..\\GameConfig"), std::string(""),
                                    std::string("m1911\0x", 7)}) {
        EXPECT_FALSE(resources.LoadText(path)) << path;
        EXPECT_FALSE(resources.LoadBytes(path, ".json")) << path;
        EXPECT_TRUE(resources.Locate(path, {".json"}).empty()) << path;
    }
    EXPECT_TRUE(resources.List("..").empty());
    EXPECT_TRUE(resources.List(root.string()).empty());
    EXPECT_EQ(resources.LoadText("Nested/deep").value_or(""), "{}") << "plain nested paths still load";
}

} // namespace
} // namespace vk
