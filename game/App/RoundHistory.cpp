/*
 * Keeps finished rounds as one JSON list in the engine's data directory, newest first, with their
 * pictures in a separate folder. RecordRoundHistory normalises a round, loads the stored list,
 * puts the round in front and saves the whole list again. Saving cuts off the tail and, when
 * asked, deletes pictures that no kept round names. A file that cannot be read is moved aside
 * before a new one is written, and if that fails the round is not recorded.
 */
#include "App/RoundHistory.h"

#include "App/RoundHistorySnapshot.h"
#include "App/RuntimeBootstrapState.h"
#include "Content/IdText.h"
#include "Content/RangeLevelDefinition.h"
#include "Content/TargetDefinition.h"
#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>

namespace velkaro::RuntimeBootstrap {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* Tag = "MenuHistory";

std::string Lower(std::string_view text)
{
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values that
    // bytes above 127 can have as plain char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A null pointer, an empty text and one of only blanks all give the fallback.
std::string TrimmedOr(const std::string* value, std::string_view fallback)
{
    std::string trimmed = value ? TrimText(*value) : std::string();
    return trimmed.empty() ? std::string(fallback) : trimmed;
}

// Reads one member of a stored entry; a missing member is its zero value, one of another type too
// (counted so that the load can say so once).
class EntryReader {
public:
    // Both arguments are held by reference, so the entry must outlive the reader, and even the
    // const getters can raise the caller's counter.
    EntryReader(const Json& entry, int& badMembers) : entry_(entry), badMembers_(badMembers) {}

    std::int64_t Int64(const char* key) const
    {
        const Json* v = Find(key);
        if (!v)
            return 0;
        // Unsigned values are tested first because is_number_integer is true for them too, and a
        // value above the signed range would wrap to a negative one. Here 18446744073709551615
        // becomes 9223372036854775807.
        if (v->is_number_unsigned())
            return static_cast<std::int64_t>(std::min<std::uint64_t>(v->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
        if (v->is_number_integer())
            return v->get<std::int64_t>();
        // The fraction is dropped, so 12.9 reads as 12. The limit of 9.2e18 lies just inside the
        // 64-bit range, about 9.223e18, because casting a larger double would be undefined.
        if (v->is_number_float() && std::isfinite(v->get<double>()))
            return static_cast<std::int64_t>(std::clamp(v->get<double>(), -9.2e18, 9.2e18));
        ++badMembers_;
        return 0;
    }
    int Int(const char* key) const
    {
        // Values outside int stop at its ends instead of wrapping: 5000000000 reads as 2147483647.
        return static_cast<int>(std::clamp<std::int64_t>(Int64(key), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    float Float(const char* key) const
    {
        const Json* v = Find(key);
        if (!v)
            return 0;
        // The limit stays below the largest float, about 3.4e38, so a stored 1e300 becomes 3.0e38
        // and not infinity.
        if (v->is_number() && std::isfinite(v->get<double>()))
            return static_cast<float>(std::clamp(v->get<double>(), -3.0e38, 3.0e38));
        ++badMembers_;
        return 0;
    }
    bool Bool(const char* key) const
    {
        const Json* v = Find(key);
        if (!v)
            return false;
        if (v->is_boolean())
            return v->get<bool>();
        ++badMembers_;
        return false;
    }
    std::string String(const char* key) const
    {
        const Json* v = Find(key);
        if (!v)
            return {};
        if (v->is_string())
            return v->get<std::string>();
        ++badMembers_;
        return {};
    }

private:
    const Json* Find(const char* key) const
    {
        // An explicit null counts as missing, so it gives the zero value without raising the bad
        // member count.
        const auto it = entry_.find(key);
        return it == entry_.end() || it->is_null() ? nullptr : &*it;
    }
    const Json& entry_;
    int& badMembers_;
};

// The keys must match those in EntryFromJson. Each recorded round rewrites the whole file, so a
// field handled on one side only is lost from older rounds at the next save.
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
    return j;
}

RoundHistoryEntryData EntryFromJson(const Json& j, int& badMembers)
{
    const EntryReader r(j, badMembers);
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
    return e;
}

enum class LoadOutcome {
    Loaded,   // the entries are the file's (none when it is missing or blank)
    SetAside, // the file could not be read and now lies beside it as "<name>.corrupt-<n>"
    Stuck,    // the file could not be read and could not be moved either: it must not be replaced
};

LoadOutcome LoadForUpdate(std::vector<RoundHistoryEntryData>& entries)
{
    std::string error;
    if (ReadRoundHistoryFile(entries, error))
        return LoadOutcome::Loaded;
    entries.clear();
    vk::Log::Warning(Tag, "Failed to load round history: " + error);
    // Moving the bad file frees its name, so the next save cannot overwrite the only copy of the
    // old rounds.
    const fs::path aside = vk::files::MoveAside(GetRoundHistoryFilePath());
    if (aside.empty()) {
        vk::Log::Warning(Tag, "The unreadable round history could not be set aside; it is left as it is.");
        return LoadOutcome::Stuck;
    }
    vk::Log::Warning(Tag, "Kept the unreadable round history as '" + aside.filename().string() + "'.");
    return LoadOutcome::SetAside;
}

// Snapshot names that set-aside history files still mention. Such a file may be truncated or damaged,
// so it is searched as text rather than parsed; its rounds can then still be recovered with their
// pictures.
std::set<std::string> SnapshotNamesInSetAsideHistories()
{
    std::set<std::string> names;
    const fs::path file = GetRoundHistoryFilePath();
    const std::string prefix = file.filename().string() + ".corrupt-";
    for (const std::string& name : vk::files::List(file.parent_path())) {
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for the prefix.
        if (name.rfind(prefix, 0) != 0)
            continue;
        // A file set aside for its size is searched only as far as a history could reach.
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(file.parent_path() / name, ec);
        std::ifstream in(file.parent_path() / name, std::ios::binary);
        if (ec || !in)
            continue;
        std::string text(static_cast<std::size_t>(std::min(size, MaxRoundHistoryFileBytes)), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A read may return fewer bytes than asked for, so the text is cut to what arrived and the
        // zero padding is not searched.
        text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        const std::string lower = Lower(text);
        for (std::size_t at = lower.find("round_"); at != std::string::npos; at = lower.find("round_", at + 1)) {
            // The 6 is the length of "round_". For "round_17.png" the digits end at offset 8,
            // where ".png" must follow; "round_17.jpg" is passed over.
            std::size_t end = at + 6;
            while (end < lower.size() && std::isdigit(static_cast<unsigned char>(lower[end])))
                ++end;
            const std::string candidate = lower.substr(at, end - at) + ".png";
            // Names go in as lower case, the form in which PruneRoundHistorySnapshots looks them
            // up.
            if (lower.compare(end, 4, ".png") == 0 && IsRoundHistorySnapshotFileName(candidate))
                names.insert(candidate);
        }
    }
    return names;
}

bool HasPngExtension(const std::string& name) { return name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".png"; }

} // namespace

fs::path GetRoundHistoryFilePath()
{
    const vk::Engine* engine = vk::Engine::Current();
    // With no current engine the path is relative, so it resolves against the working directory.
    return (engine ? engine->dataDirectory() : fs::path()) / RoundHistoryFileName;
}

fs::path GetRoundHistoryImagesDirectoryPath()
{
    const vk::Engine* engine = vk::Engine::Current();
    return (engine ? engine->dataDirectory() : fs::path()) / RoundHistoryImagesDirectoryName;
}

std::string SerializeRoundHistory(const std::vector<RoundHistoryEntryData>& entries, bool pretty)
{
    // Starting from an explicit array makes an empty history write "entries" as [] and not as
    // null.
    Json list = Json::array();
    for (const RoundHistoryEntryData& e : entries)
        list.push_back(EntryToJson(e));
    Json root;
    root["entries"] = std::move(list);
    // Names come from assets and the file; bad UTF-8 in one must not make the history unwritable.
    return root.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

// Replaces the contents of entries. Blank text, a JSON null and an object whose "entries" is
// absent or null all succeed as an empty history; false means that the structure is wrong, with
// the reason in error.
bool ParseRoundHistory(std::string_view text, std::vector<RoundHistoryEntryData>& entries, std::string& error)
{
    entries.clear();
    if (IsBlankText(text))
        return true;
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        error = e.what();
        return false;
    }
    if (root.is_null())
        return true;
    if (!root.is_object()) {
        error = "the history is not a JSON object";
        return false;
    }
    const auto list = root.find("entries");
    if (list == root.end() || list->is_null())
        return true;
    if (!list->is_array()) {
        error = "\"entries\" is not an array";
        return false;
    }
    int badMembers = 0;
    for (const Json& item : *list) {
        if (!item.is_object()) {
            // One entry of the wrong kind rejects the whole text, including entries already read.
            // LoadForUpdate then sets the file aside, where a partial list would be saved over it
            // and lose the rest.
            entries.clear();
            error = "an entry is not a JSON object";
            return false;
        }
        entries.push_back(EntryFromJson(item, badMembers));
    }
    if (badMembers > 0)
        vk::Log::Warning(Tag, std::to_string(badMembers) + " round history value(s) of the wrong type were read as empty.");
    return true;
}

bool ReadRoundHistoryFile(std::vector<RoundHistoryEntryData>& entries, std::string& error)
{
    entries.clear();
    const fs::path path = GetRoundHistoryFilePath();
    // A missing file is the normal state before the first round, so it is an empty history and not
    // an error.
    if (!vk::files::Exists(path))
        return true;
    const auto bytes = vk::files::ReadBytes(path, &error, MaxRoundHistoryFileBytes);
    if (!bytes)
        return false;
    return ParseRoundHistory(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), entries, error);
}

std::vector<RoundHistoryEntryData> LoadRoundHistory()
{
    std::vector<RoundHistoryEntryData> entries;
    // The outcome can be ignored here because entries is empty after a failure. Even this plain
    // load may rename an unreadable file on disk.
    LoadForUpdate(entries);
    return entries;
}

bool SaveRoundHistory(const std::vector<RoundHistoryEntryData>& entries, bool pruneSnapshots)
{
    // The front of the list is kept, and as new rounds are inserted there, the oldest ones drop
    // out.
    const std::size_t count = std::min<std::size_t>(entries.size(), MaxRoundHistoryEntries);
    const std::vector<RoundHistoryEntryData> kept(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(count));
    std::string error;
    const fs::path path = GetRoundHistoryFilePath();
    if (!vk::files::CreateDirectories(path.parent_path(), &error) ||
        !vk::files::WriteAtomic(path, SerializeRoundHistory(kept), &error)) {
        vk::Log::Warning(Tag, "Failed to save round history: " + error);
        return false;
    }
    // Pruning comes after the write has succeeded: after a failed save the old file still names
    // its pictures. Passing the shortened list lets the pictures of dropped rounds go too.
    if (pruneSnapshots)
        PruneRoundHistorySnapshots(kept);
    return true;
}

void PruneRoundHistorySnapshots(const std::vector<RoundHistoryEntryData>& entries)
{
    const fs::path folder = GetRoundHistoryImagesDirectoryPath();
    if (!vk::files::IsDirectory(folder))
        return;
    std::set<std::string> keep = SnapshotNamesInSetAsideHistories();
    for (const RoundHistoryEntryData& e : entries)
        if (!e.targetSnapshotFile.empty())
            keep.insert(Lower(e.targetSnapshotFile));
    for (const std::string& name : vk::files::List(folder)) {
        // Names are compared in lower case, so "Round_3.PNG" on disk is kept for an entry that
        // says "round_3.png". Files without a .png ending and folders are left alone.
        if (!HasPngExtension(name) || keep.count(Lower(name)) || vk::files::IsDirectory(folder / name))
            continue;
        std::string error;
        if (!vk::files::Remove(folder / name, &error)) {
            vk::Log::Warning(Tag, "Failed to prune snapshot '" + name + "': " + error);
            continue;
        }
        auto& cache = state.roundHistoryTextureCache;
        // Erasing invalidates the iterator, so the loop steps on either through the one erase
        // returns or through std::next. Matching entries go so that the cache holds no picture
        // whose file was deleted.
        for (auto it = cache.begin(); it != cache.end();)
            it = IdsMatch(it->first, name) ? cache.erase(it) : std::next(it);
    }
}

void RecordRoundHistory(int score, int xCount, bool hasGroup, int yards, const std::string& snapshotFile,
                        const RangeLevelDefinition* level, const TargetDefinition* target, int targetCount,
                        float groupInches, float timeLimitSeconds, float completionSeconds, bool timedPlinking,
                        const std::string& timeProfileLabel, const std::string& plinkingSummary)
{
    // A negative score stands for no result, so nothing is stored and the file is not touched.
    if (score < 0)
        return;
    RoundHistoryEntryData e;
    e.timestampUnixSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    e.score = score;
    e.xCount = std::max(xCount, 0);
    e.hasGroup = hasGroup && !timedPlinking;
    // The finite test has to come first, because std::max would return a NaN given as its first
    // argument. A size of -2 is stored as 0.
    e.groupInches = std::isfinite(groupInches) ? std::max(groupInches, 0.0f) : 0.0f;
    // Distances are forced into 10 to 50, so 5 is stored as 10 and 75 as 50.
    e.yards = std::clamp(yards, 10, 50);
    e.targetSnapshotFile = snapshotFile;
    e.levelId = TrimmedOr(level ? &level->levelId : nullptr, "indoor_range");
    e.levelName = TrimmedOr(level ? &level->displayName : nullptr, "Indoor Range");
    e.targetId = TrimmedOr(target ? &target->targetId : nullptr, "b6");
    e.targetName = TrimmedOr(target ? &target->displayName : nullptr, "B6 Bullseye");
    e.roundMode = std::string(timedPlinking ? HistoryModePlinking : HistoryModeBullseye);
    // A timed plinking round with 6 targets stores 6; the same count in a bullseye round stores 1,
    // as does any count below 2.
    e.targetCount = timedPlinking && targetCount > 1 ? targetCount : 1;
    e.timeLimitSeconds = std::isfinite(timeLimitSeconds) ? std::max(timeLimitSeconds, 0.0f) : 0.0f;
    e.timeProfileLabel = TrimmedOr(&timeProfileLabel, "No timer");
    e.completionSeconds = !timedPlinking && std::isfinite(completionSeconds) ? std::max(completionSeconds, 0.0f) : 0.0f;
    e.plinkingSummary = timedPlinking ? plinkingSummary : std::string();

    std::vector<RoundHistoryEntryData> entries;
    const LoadOutcome outcome = LoadForUpdate(entries);
    // The unreadable file still holds the name, so saving now would destroy it; losing this one
    // round is the smaller harm.
    if (outcome == LoadOutcome::Stuck) {
        vk::Log::Warning(Tag, "Failed to save round history: the existing file could not be read or set aside.");
        return;
    }
    // Putting the round in front keeps the list newest first, which SaveRoundHistory relies on
    // when it cuts the tail.
    entries.insert(entries.begin(), std::move(e));
    // The snapshots of a history that failed to load are still named only by its set-aside copy.
    SaveRoundHistory(entries, outcome == LoadOutcome::Loaded);
}

} // namespace velkaro::RuntimeBootstrap
