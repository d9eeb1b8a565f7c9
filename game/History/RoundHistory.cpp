/*
 * Keeps the round history as a JSON file, newest entry first and limited in length, beside a
 * folder of snapshot pictures. Recording a round builds an entry from its results and the active
 * weapon and drill, reads the present history, puts the entry in front, saves, and then removes
 * pictures that dropped entries leave behind. Reading sorts the file into a shape, and the shape
 * decides whether it may be replaced and what is set aside first. A copy in memory, guarded by a
 * mutex, spares repeated reads. The functions ending in Now and StoreRoundHistoryEntry do not wait
 * for a pending save; their callers in this code do so first.
 */
#include "History/RoundHistory.h"

#include "Content/DrillCatalog.h"
#include "Content/IdText.h"
#include "Content/RangeLevelDefinition.h"
#include "Content/TargetDefinition.h"
#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "History/RoundHistorySave.h"
#include "History/RoundHistoryShots.h"
#include "History/RoundHistorySnapshot.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <set>

namespace velkaro::RuntimeBootstrap {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* Tag = "MenuHistory";

// The parameter is unsigned char because tolower is undefined for negative char values, which
// bytes outside ASCII can be.
std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A null pointer and a blank text both give the fallback, so callers can pass a field of an object
// that may be absent.
std::string TrimmedOr(const std::string* value, std::string_view fallback)
{
    std::string trimmed = value ? TrimText(*value) : std::string();
    return trimmed.empty() ? std::string(fallback) : trimmed;
}

// Reads the members of one stored entry. A missing member is its zero value (older files lack the newer
// members); a member of another type reads as its zero value too, and a member of a name the game does
// not write is ignored, but both make the read irregular.
class EntryReader {
public:
    // Both arguments are held by reference and must outlive the reader. The counter is added to,
    // never reset, so one counter sums the faults of a whole file.
    EntryReader(const Json& entry, int& badValues) : entry_(entry), badValues_(badValues) {}

    std::int64_t Int64(const char* key)
    {
        const Json* v = Find(key);
        if (!v)
            return 0;
        // Unsigned comes before the general integer test, which is also true for unsigned values;
        // one above the signed 64-bit maximum would otherwise read as negative.
        if (v->is_number_unsigned())
            return static_cast<std::int64_t>(std::min<std::uint64_t>(v->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
        if (v->is_number_integer())
            return v->get<std::int64_t>();
        // A float counts as a fault even though its value is used: 25.0 reads as 25 but makes the
        // file irregular. The 9.2e18 bound lies just inside the 64-bit range, so the cast stays
        // defined.
        ++badValues_;
        // A whole number written as a float still says what it meant, within range.
        if (v->is_number_float() && std::isfinite(v->get<double>()))
            return static_cast<std::int64_t>(std::clamp(v->get<double>(), -9.2e18, 9.2e18));
        return 0;
    }
    int Int(const char* key)
    {
        // Saturating here is not counted as a fault: 3000000000 reads as 2147483647 and the file
        // can still be regular.
        return static_cast<int>(std::clamp<std::int64_t>(Int64(key), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    float Float(const char* key)
    {
        const Json* v = Find(key);
        if (!v)
            return 0;
        if (v->is_number() && std::isfinite(v->get<double>()) && std::fabs(v->get<double>()) <= std::numeric_limits<float>::max())
            return static_cast<float>(v->get<double>());
        // A finite number too large for a float is a fault but keeps its sign and size as far as
        // it can: 1e300 becomes 3.0e38. Other types give 0.
        ++badValues_;
        return v->is_number() && std::isfinite(v->get<double>()) ? static_cast<float>(std::clamp(v->get<double>(), -3.0e38, 3.0e38)) : 0.0f;
    }
    bool Bool(const char* key)
    {
        const Json* v = Find(key);
        if (!v)
            return false;
        if (v->is_boolean())
            return v->get<bool>();
        ++badValues_;
        return false;
    }
    std::string String(const char* key)
    {
        const Json* v = Find(key);
        if (!v)
            return {};
        if (v->is_string())
            return v->get<std::string>();
        ++badValues_;
        return {};
    }
    // A member read by its own reader; none when absent.
    const Json* Member(const char* key) { return Find(key); }
    // Members that none of the reads above asked for.
    int UnknownMembers() const { return static_cast<int>(entry_.size()) - known_; }

private:
    const Json* Find(const char* key)
    {
        const auto it = entry_.find(key);
        if (it == entry_.end())
            return nullptr;
        // Counts each member found, whatever its type. UnknownMembers subtracts this from the
        // entry's size, so each key must be looked up once only: with 21 members of which 19 were
        // asked for, 2 are unknown. A second lookup of the same key would hide an unknown member.
        ++known_;
        return &*it; // null is a value of the wrong type like any other
    }
    const Json& entry_;
    int& badValues_;
    int known_ = 0;
};

// Each name written here must also be read in EntryFromJson. One that is not asked for there
// counts as an unknown member, and the game's own file would then be irregular at its next read.
Json EntryToJson(const RoundHistoryEntryData& e)
{
    Json j;
    j["timestampUnixSeconds"] = e.timestampUnixSeconds;
    j["score"] = e.score;
    j["xCount"] = e.xCount;
    j["groupInches"] = e.groupInches;
    j["hasGroup"] = e.hasGroup;
    j["yards"] = e.yards;
    j["targetSnapshotFile"] = e.targetSnapshotFile;
    j["levelId"] = e.levelId;
    j["levelName"] = e.levelName;
    j["targetId"] = e.targetId;
    j["targetName"] = e.targetName;
    j["roundMode"] = e.roundMode;
    j["targetCount"] = e.targetCount;
    j["timeLimitSeconds"] = e.timeLimitSeconds;
    j["timeProfileLabel"] = e.timeProfileLabel;
    j["completionSeconds"] = e.completionSeconds;
    j["plinkingSummary"] = e.plinkingSummary;
    j["weaponId"] = e.weaponId;
    j["weaponName"] = e.weaponName;
    // Drill members and shots are left out when empty. The reader takes a missing member as empty
    // without counting a fault, so such an entry still reads back the same.
    if (!e.drillId.empty()) {
        j["drillId"] = e.drillId;
        j["drillName"] = e.drillName;
    }
    if (!e.shots.empty())
        j["shots"] = RoundHistoryShots::ToJson(e.shots);
    return j;
}

RoundHistoryEntryData EntryFromJson(const Json& j, int& badValues, int& unknownMembers)
{
    // Both counters are raised, not set, so the caller can pass the same two for all entries.
    // UnknownMembers has to be asked last, after all lookups are done.
    EntryReader r(j, badValues);
    RoundHistoryEntryData e;
    e.timestampUnixSeconds = r.Int64("timestampUnixSeconds");
    e.score = r.Int("score");
    e.xCount = r.Int("xCount");
    e.groupInches = r.Float("groupInches");
    e.hasGroup = r.Bool("hasGroup");
    e.yards = r.Int("yards");
    e.targetSnapshotFile = r.String("targetSnapshotFile");
    e.levelId = r.String("levelId");
    e.levelName = r.String("levelName");
    e.targetId = r.String("targetId");
    e.targetName = r.String("targetName");
    e.roundMode = r.String("roundMode");
    e.targetCount = r.Int("targetCount");
    e.timeLimitSeconds = r.Float("timeLimitSeconds");
    e.timeProfileLabel = r.String("timeProfileLabel");
    e.completionSeconds = r.Float("completionSeconds");
    e.plinkingSummary = r.String("plinkingSummary");
    e.weaponId = r.String("weaponId");
    e.weaponName = r.String("weaponName");
    e.drillId = r.String("drillId");
    e.drillName = r.String("drillName");
    if (const Json* shots = r.Member("shots"))
        e.shots = RoundHistoryShots::FromJson(*shots, badValues);
    unknownMembers += r.UnknownMembers();
    return e;
}

using Shape = RoundHistoryRead::Shape;

bool OwnsDataDirectory()
{
    const vk::Engine* engine = vk::Engine::Current();
    return engine && engine->dataDirectoryWritable();
}

void ReportRemovedCopies(const vk::files::SetAsideResult& aside)
{
    if (aside.removedOlder > 0)
        vk::Log::Warning(Tag, "Only the newest " + std::to_string(vk::files::SetAsideCopiesKept) +
                                  " set-aside round histories are kept; removed " + std::to_string(aside.removedOlder) + " older.");
}

// The history as this program last read or wrote it, so that opening History, a drill's personal best
// or the next round's save read no file. Only the program holding the data directory writes the file,
// so it changes only through this program's own saves, which update the copy; the file's stamp is
// still compared at each use, so a file changed by hand is read again.
struct KeptHistory {
    fs::path file;
    vk::files::FileStamp stamp;
    Shape shape = Shape::Missing; // what reading the file again would find
    std::vector<RoundHistoryEntryData> entries;
};

// Guards the kept copy; each function that touches it takes this lock itself, so none of them may
// be called with the lock held.
std::mutex keptMutex;
std::optional<KeptHistory> kept;

// Returns false and leaves `read` untouched when there is no copy, or when its path or stamp no
// longer matches. On success the entries are copied out, so the caller may change or move them
// without harming the kept ones.
bool TakeKept(const fs::path& file, RoundHistoryRead& read)
{
    std::lock_guard lock(keptMutex);
    if (!kept || kept->file != file || kept->stamp != vk::files::StampOf(file))
        return false;
    read.shape = kept->shape;
    read.entries = kept->entries;
    read.problem.clear();
    return true;
}

// The stamp is taken at this call, so it belongs right after the read or write whose result it
// describes.
void Keep(const fs::path& file, Shape shape, const std::vector<RoundHistoryEntryData>& entries)
{
    std::lock_guard lock(keptMutex);
    kept = KeptHistory{file, vk::files::StampOf(file), shape, entries};
}

// Reads the history for a change of it: a damaged file is moved aside and an irregular one copied aside
// first, so that writing the history can never lose what the file held. False when the file must not
// be replaced (it could not be read or kept); `read` then holds no entries.
bool ReadForUpdate(RoundHistoryRead& read)
{
    const fs::path file = GetRoundHistoryFilePath();
    // A kept copy skips all handling of faults below. That is sound because a copy is stored only
    // once nothing stands in the way of replacing the file: an unreadable file or a failed setting
    // aside returns false without keeping anything, and the next call looks at the file again.
    if (TakeKept(file, read))
        return true;
    read = ReadRoundHistoryFileNow();
    switch (read.shape) {
    case Shape::Missing:
    case Shape::Regular:
        Keep(file, read.shape, read.entries);
        return true;
    case Shape::Unreadable:
        vk::Log::Warning(Tag, "Failed to load round history: " + read.problem);
        return false;
    // Moving the file away leaves none in its place, hence the kept shape Missing. `read.shape`
    // itself stays Damaged and its entries are empty, so StoreRoundHistoryEntry starts a new list
    // but removes no pictures, which the moved file may still name.
    case Shape::Damaged: {
        vk::Log::Warning(Tag, "Failed to load round history: " + read.problem);
        const vk::files::SetAsideResult aside = vk::files::MoveAside(file);
        if (aside.path.empty()) {
            vk::Log::Warning(Tag, "The unreadable round history could not be set aside; it is left as it is.");
            return false;
        }
        vk::Log::Warning(Tag, "Kept the unreadable round history as '" + aside.path.filename().string() + "'.");
        ReportRemovedCopies(aside);
        Keep(file, Shape::Missing, {});
        return true;
    }
    case Shape::Irregular: {
        const vk::files::SetAsideResult aside = vk::files::CopyAside(file);
        if (aside.path.empty()) {
            vk::Log::Warning(Tag, "The round history has faults (" + read.problem + ") and could not be copied aside; it is left as it is.");
            // Without a copy of the original, its readable entries must not go on to a save, which
            // would drop the faulty parts for good. Callers get an empty list together with false.
            read.entries.clear();
            return false;
        }
        vk::Log::Warning(Tag, "The round history has faults (" + read.problem + "); read what it holds and kept the original as '" +
                                  aside.path.filename().string() + "'.");
        ReportRemovedCopies(aside);
        // The faults are kept aside once: until the file is written in the regular shape, the copy
        // stands for it.
        Keep(file, Shape::Irregular, read.entries);
        return true;
    }
    }
    return false;
}

// More than 4 characters are required, so a bare ".png" does not count, while "a.png" does.
bool HasPngExtension(const std::string& name) { return name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".png"; }

std::string Describe(int count, const char* what)
{
    return std::to_string(count) + " " + what;
}

} // namespace

fs::path GetRoundHistoryFilePath()
{
    // Without an engine the path is the bare file name, relative to the working directory.
    const vk::Engine* engine = vk::Engine::Current();
    return (engine ? engine->dataDirectory() : fs::path()) / RoundHistoryFileName;
}

fs::path GetRoundHistoryImagesDirectoryPath()
{
    const vk::Engine* engine = vk::Engine::Current();
    return (engine ? engine->dataDirectory() : fs::path()) / RoundHistoryImagesDirectoryName;
}

std::string SerializeRoundHistory(const std::vector<RoundHistoryEntryData>& entries, bool pretty)
{
    Json list = Json::array();
    for (const RoundHistoryEntryData& e : entries)
        list.push_back(EntryToJson(e));
    Json root;
    root["entries"] = std::move(list);
    // Names come from assets and the file; bad UTF-8 in one must not make the history unwritable.
    return root.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

RoundHistoryRead ParseRoundHistory(std::string_view text)
{
    RoundHistoryRead read;
    // Damaged is assumed from the start, so each early return below needs to give only the
    // problem. Just a parse that reaches the end changes the shape.
    read.shape = Shape::Damaged;
    if (IsBlankText(text)) {
        read.problem = "the file is empty";
        return read;
    }
    // Entries past the limit are skipped while parsing, so a huge list costs no memory.
    std::string rootKey;
    int listed = 0;
    bool tooMany = false;
    const Json::parser_callback_t keepKept = [&](int depth, Json::parse_event_t event, Json& parsed) {
        // Depth 1 keys are the root's own members. Remembering the latest one tells whether the
        // depth 2 items that follow belong to "entries" or to some other member.
        if (depth == 1 && event == Json::parse_event_t::key)
            rootKey = parsed.is_string() ? parsed.get<std::string>() : std::string();
        // Only the start of an object or array and plain values are counted, so an item counts
        // once and its end event does not add to it. The increment stands last in the condition,
        // so nothing outside the list raises it. Returning false makes the parser discard the
        // item; the first items, which are the newest, are the ones that stay.
        if (depth == 2 && rootKey == "entries" &&
            (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start ||
             event == Json::parse_event_t::value) &&
            ++listed > MaxRoundHistoryEntries) {
            tooMany = true;
            return false;
        }
        return true;
    };
    Json root;
    try {
        root = Json::parse(text, keepKept);
    } catch (const Json::exception& e) {
        read.problem = e.what();
        return read;
    }
    if (!root.is_object()) {
        read.problem = "the history is not a JSON object";
        return read;
    }
    const auto list = root.find("entries");
    if (list == root.end()) {
        read.problem = "the history has no \"entries\" list";
        return read;
    }
    if (!list->is_array()) {
        read.problem = "\"entries\" is not a list";
        return read;
    }
    // Faults are counted over the whole file and reported once per kind. None of them stops the
    // reading, so an entry with one bad value still arrives with its other values.
    int badValues = 0, unknownMembers = 0, notEntries = 0, foreignNames = 0;
    for (const Json& item : *list) {
        if (!item.is_object()) {
            ++notEntries;
            continue;
        }
        RoundHistoryEntryData entry = EntryFromJson(item, badValues, unknownMembers);
        // A name that is not one the game gives can never show a picture (and must not reach outside
        // the images folder); the original text keeps it.
        if (!entry.targetSnapshotFile.empty() && !IsRoundHistorySnapshotFileName(entry.targetSnapshotFile)) {
            entry.targetSnapshotFile.clear();
            ++foreignNames;
        }
        read.entries.push_back(std::move(entry));
    }
    std::vector<std::string> faults;
    if (tooMany)
        faults.push_back("more than " + std::to_string(MaxRoundHistoryEntries) + " entries");
    // "entries" is known to exist by now, so any member beyond one is unknown.
    if (root.size() > 1)
        faults.push_back(Describe(static_cast<int>(root.size()) - 1, "unknown top-level member(s)"));
    if (notEntries > 0)
        faults.push_back(Describe(notEntries, "list item(s) that are not entries"));
    if (badValues > 0)
        faults.push_back(Describe(badValues, "value(s) of the wrong type"));
    if (unknownMembers > 0)
        faults.push_back(Describe(unknownMembers, "unknown member(s)"));
    if (foreignNames > 0)
        faults.push_back(Describe(foreignNames, "snapshot name(s) not of the game's form"));
    // A single fault is enough for Irregular, which makes ReadForUpdate copy the original before
    // anything is written. The problem text joins the faults, as in "2 value(s) of the wrong type,
    // 1 unknown member(s)".
    read.shape = faults.empty() ? Shape::Regular : Shape::Irregular;
    for (const std::string& fault : faults)
        read.problem += (read.problem.empty() ? "" : ", ") + fault;
    return read;
}

RoundHistoryRead ReadRoundHistoryFile()
{
    WaitForRoundHistorySave();
    return ReadRoundHistoryFileNow();
}

RoundHistoryRead ReadRoundHistoryFileNow()
{
    RoundHistoryRead read;
    const fs::path path = GetRoundHistoryFilePath();
    if (!vk::files::Exists(path))
        return read;
    std::error_code ec;
    // An oversized file is Damaged without being read. If its size cannot be found, this test is
    // passed over and the same limit given to ReadBytes below still applies.
    if (const std::uintmax_t size = fs::file_size(path, ec); !ec && size > MaxRoundHistoryFileBytes) {
        read.shape = Shape::Damaged;
        read.problem = "the file is larger than a history can be (" + std::to_string(size) + " bytes)";
        return read;
    }
    std::string error;
    const auto bytes = vk::files::ReadBytes(path, &error, MaxRoundHistoryFileBytes);
    if (!bytes) {
        // A folder or an unreadable file in its place is not damage this program can set right.
        read.shape = vk::files::IsDirectory(path) ? Shape::Damaged : Shape::Unreadable;
        read.problem = error;
        return read;
    }
    return ParseRoundHistory(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::vector<RoundHistoryEntryData> LoadRoundHistory()
{
    WaitForRoundHistorySave();
    if (!OwnsDataDirectory()) {
        // Another program owns the folder: read, and leave every fault for it to handle.
        RoundHistoryRead read = ReadRoundHistoryFileNow();
        if (read.shape == Shape::Damaged || read.shape == Shape::Unreadable)
            vk::Log::Warning(Tag, "Failed to load round history: " + read.problem);
        return std::move(read.entries);
    }
    RoundHistoryRead read;
    // When this is false the entries are empty, so the caller sees an empty history while the file
    // stays as it was. If the rewrite of an irregular file fails, the kept copy remains Irregular
    // and the next load tries the write again without setting aside a second copy.
    const bool replaceable = ReadForUpdate(read);
    // The faults are kept aside now; the file itself is written in the regular shape, so that the next
    // read does not keep the same faults a second time.
    if (replaceable && read.shape == Shape::Irregular)
        SaveRoundHistoryNow(read.entries);
    // The move is needed because a member of a local object is not moved by a plain return; the
    // whole list would be copied.
    return std::move(read.entries);
}

bool SaveRoundHistory(const std::vector<RoundHistoryEntryData>& entries)
{
    WaitForRoundHistorySave();
    return SaveRoundHistoryNow(entries);
}

bool SaveRoundHistoryNow(const std::vector<RoundHistoryEntryData>& entries)
{
    if (!OwnsDataDirectory()) {
        vk::Log::Warning(Tag, "Failed to save round history: another program is using the data folder.");
        return false;
    }
    // Entries past the limit are cut from the back, which in a newest-first list are the oldest.
    // The same shortened list goes to the file and to the kept copy, so both agree.
    const std::size_t count = std::min<std::size_t>(entries.size(), MaxRoundHistoryEntries);
    const std::vector<RoundHistoryEntryData> written(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(count));
    std::string error;
    const fs::path path = GetRoundHistoryFilePath();
    if (!vk::files::CreateDirectories(path.parent_path(), &error) ||
        !vk::files::WriteAtomic(path, SerializeRoundHistory(written), &error)) {
        vk::Log::Warning(Tag, "Failed to save round history: " + error);
        return false;
    }
    // Reached only after a successful write. A failed save leaves the kept copy as it was, not
    // showing entries that were never stored.
    Keep(path, Shape::Regular, written);
    return true;
}

void ForgetKeptRoundHistory()
{
    // Waiting comes before the reset, since a save that ends later would fill the copy again
    // through Keep.
    WaitForRoundHistorySave();
    std::lock_guard lock(keptMutex);
    kept.reset();
}

// The parameter `kept` hides the copy in memory of the same name, so no lock is needed here.
void PruneRoundHistorySnapshots(const std::vector<RoundHistoryEntryData>& dropped, const std::vector<RoundHistoryEntryData>& kept)
{
    const fs::path folder = GetRoundHistoryImagesDirectoryPath();
    if (dropped.empty() || !vk::files::IsDirectory(folder))
        return;
    // Names are compared in lower case on both sides, so "A.PNG" in one entry protects "a.png" of
    // another. A picture that any kept entry still names is spared.
    std::set<std::string> named;
    for (const RoundHistoryEntryData& e : kept)
        if (!e.targetSnapshotFile.empty())
            named.insert(Lower(e.targetSnapshotFile));
    std::set<std::string> doomed;
    for (const RoundHistoryEntryData& e : dropped)
        if (IsRoundHistorySnapshotFileName(e.targetSnapshotFile) && !named.count(Lower(e.targetSnapshotFile)))
            doomed.insert(Lower(e.targetSnapshotFile));
    if (doomed.empty())
        return;
    // Files are taken from the folder's listing, not built from stored names, so each is removed
    // under its real spelling and only from this folder.
    for (const std::string& name : vk::files::List(folder)) {
        if (!HasPngExtension(name) || !doomed.count(Lower(name)) || vk::files::IsDirectory(folder / name))
            continue;
        std::string error;
        if (!vk::files::Remove(folder / name, &error)) {
            vk::Log::Warning(Tag, "Failed to prune snapshot '" + name + "': " + error);
            // If removal fails, the picture still exists, so its thumbnails are left alone and the
            // loop goes on with the next.
            continue;
        }
        ForgetRoundHistoryThumbnails(name);
    }
}

void RecordRoundHistory(int score, int xCount, bool hasGroup, int yards, const std::string& snapshotFile,
                        const RangeLevelDefinition* level, const TargetDefinition* target, int targetCount,
                        float groupInches, float timeLimitSeconds, float completionSeconds, bool timedPlinking,
                        const std::string& timeProfileLabel, const std::string& plinkingSummary,
                        std::vector<ShotRecord> shots)
{
    // A negative score records nothing at all, neither an entry nor a warning.
    if (score < 0)
        return;
    WaitForRoundHistorySave();
    StoreRoundHistoryEntry(MakeRoundHistoryEntry(score, xCount, hasGroup, yards, snapshotFile, level, target, targetCount,
                                                 groupInches, timeLimitSeconds, completionSeconds, timedPlinking,
                                                 timeProfileLabel, plinkingSummary, std::move(shots)));
}

// Touches no file. The weapon and drill are read as they are active at this moment, so it must be
// called before either changes. Missing levels, targets and labels get fixed fallbacks.
RoundHistoryEntryData MakeRoundHistoryEntry(int score, int xCount, bool hasGroup, int yards, const std::string& snapshotFile,
                                            const RangeLevelDefinition* level, const TargetDefinition* target, int targetCount,
                                            float groupInches, float timeLimitSeconds, float completionSeconds,
                                            bool timedPlinking, const std::string& timeProfileLabel,
                                            const std::string& plinkingSummary, std::vector<ShotRecord> shots)
{
    RoundHistoryEntryData e;
    e.timestampUnixSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    e.score = score;
    e.xCount = std::max(xCount, 0);
    e.hasGroup = hasGroup && !timedPlinking;
    // Finiteness is tested first because std::max(NaN, 0.0f) returns NaN. JSON has no NaN and the
    // library writes it as null, which would read back as a wrong type and make the file
    // irregular.
    e.groupInches = std::isfinite(groupInches) ? std::max(groupInches, 0.0f) : 0.0f;
    // Distances are held between 10 and 50: 7 is stored as 10 and 60 as 50.
    e.yards = std::clamp(yards, 10, 50);
    e.targetSnapshotFile = snapshotFile;
    e.levelId = TrimmedOr(level ? &level->levelId : nullptr, "indoor_range");
    e.levelName = TrimmedOr(level ? &level->displayName : nullptr, "Indoor Range");
    e.targetId = TrimmedOr(target ? &target->targetId : nullptr, "b6");
    e.targetName = TrimmedOr(target ? &target->displayName : nullptr, "B6 Bullseye");
    e.roundMode = std::string(timedPlinking ? HistoryModePlinking : HistoryModeBullseye);
    // Outside timed plinking the count is 1 whatever was passed in, and in it 0 or less also
    // becomes 1.
    e.targetCount = timedPlinking && targetCount > 1 ? targetCount : 1;
    e.timeLimitSeconds = std::isfinite(timeLimitSeconds) ? std::max(timeLimitSeconds, 0.0f) : 0.0f;
    e.timeProfileLabel = TrimmedOr(&timeProfileLabel, "No timer");
    e.completionSeconds = !timedPlinking && std::isfinite(completionSeconds) ? std::max(completionSeconds, 0.0f) : 0.0f;
    e.plinkingSummary = timedPlinking ? plinkingSummary : std::string();

    const auto weapon = GetActiveWeaponDefinition();
    e.weaponId = weapon ? TrimText(weapon->weaponId) : std::string();
    e.weaponName = weapon ? GetActiveWeaponDisplayLabel() : std::string();
    e.shots = std::move(shots);
    // A timed plinking round never carries a drill, even with one active. For a drill round the
    // label set above is replaced by the drill's own name and par.
    if (const auto drill = GetActiveDrill(); drill && !timedPlinking) {
        e.drillId = TrimText(drill->drillId);
        e.drillName = TrimText(drill->displayName);
        e.timeProfileLabel = GetMenuDrillLabel(*drill) + ", " + GetMenuDrillParLabel(*drill);
    }
    return e;
}

// The caller must have waited for any pending save, as RecordRoundHistory does, because the list
// is read, changed and written back as a whole.
void StoreRoundHistoryEntry(RoundHistoryEntryData e)
{
    if (!OwnsDataDirectory()) {
        vk::Log::Warning(Tag, "Failed to save round history: another program is using the data folder; this round is not recorded.");
        return;
    }
    RoundHistoryRead read;
    if (!ReadForUpdate(read)) {
        vk::Log::Warning(Tag, "Failed to save round history: the existing file could not be read or set aside.");
        return;
    }
    // Only the entries are moved out; read.shape is still needed after the save.
    std::vector<RoundHistoryEntryData> entries = std::move(read.entries);
    entries.insert(entries.begin(), std::move(e));
    // Dropped entries are collected before the save, but their pictures are removed only after it
    // succeeds. Removing them first would leave a file that still names missing pictures if the
    // write failed.
    std::vector<RoundHistoryEntryData> dropped;
    if (entries.size() > static_cast<std::size_t>(MaxRoundHistoryEntries)) {
        // With the list already full, the new entry makes it one too long and the single oldest
        // entry moves to `dropped`.
        dropped.assign(std::make_move_iterator(entries.begin() + MaxRoundHistoryEntries), std::make_move_iterator(entries.end()));
        entries.resize(MaxRoundHistoryEntries);
    }
    // Only a history read whole says which pictures its dropped entries leave behind.
    if (SaveRoundHistoryNow(entries) && read.shape == Shape::Regular)
        PruneRoundHistorySnapshots(dropped, entries);
}

} // namespace velkaro::RuntimeBootstrap
