/*
 * Counts how often each call stack reaches RecordAllocationSite while a scope is active, and
 * prints the most frequent ones to stderr when that scope ends. The scope's constructor clears the
 * site table and switches recording on. Between BeginFrame and EndFrame stacks wait in a separate
 * buffer, and EndFrame either adds them to the table or drops them. Turning addresses into names
 * needs heap memory and a child process, so it is left until recording is off.
 */
#include "AllocationSiteScope.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <map>
#include <string>
#include <vector>

namespace {

// The site table lives in static storage: recording runs inside operator new and must not allocate.
constexpr int MaxDepth = 32;
constexpr int SkippedFrames = 2; // RecordAllocationSite and operator new
// Must stay a power of two: AddSite uses TableSize - 1 as a bit mask.
constexpr std::size_t TableSize = 1 << 13;

// One distinct stack and its count. Only the first depth entries of frames are filled, innermost
// call first.
struct Site {
    std::uint64_t hash = 0;
    std::uint64_t count = 0;
    int depth = 0;
    void* frames[MaxDepth];
};

Site sites[TableSize];
// Counts allocations, not sites, that found the table or the holding buffer full.
std::uint64_t lostSites = 0;
// The stacks of the current frame while a benchmark decides whether to keep them.
constexpr std::size_t MaxHeld = 1 << 12;
struct HeldStack {
    int depth = 0;
    void* frames[MaxDepth];
};
HeldStack held[MaxHeld];
std::size_t heldCount = 0;
bool holding = false;
bool recording = false;
// Set while a stack is being taken, so that an allocation made by backtrace itself does not
// recurse into recording.
bool insideRecord = false;
// Either 0 or 1, because a scope opened inside an active one does not register.
int scopes = 0;

// Unset gives 0, which turns the scopes off. A positive number is how many sites to print; other
// values, such as "yes" or "0", give 10.
int SitesWanted()
{
    const char* value = std::getenv("VELKARO_ALLOC_SITES");
    if (!value)
        return 0;
    const int n = std::atoi(value);
    return n > 0 ? n : 10;
}

void AddSite(void* const* frames, int depth)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i)
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(frames[i])) * 1099511628211ull;
    hash |= 1; // zero marks a free slot
    // Linear probing that visits each slot at most once and wraps at the end: if slot 8191 is
    // taken, the next is 8192 & 8191 = 0.
    for (std::size_t probe = 0; probe < TableSize; ++probe) {
        Site& s = sites[(hash + probe) & (TableSize - 1)];
        // A newly claimed slot also passes the match below, so its count starts at 1.
        if (s.hash == 0) {
            s.hash = hash;
            s.depth = depth;
            std::memcpy(s.frames, frames, sizeof(void*) * static_cast<std::size_t>(depth));
        }
        if (s.hash == hash) {
            ++s.count;
            return;
        }
    }
    ++lostSites;
}

} // namespace

namespace velkaro::bench {

void RecordAllocationSite()
{
    if (!recording || insideRecord)
        return;
    insideRecord = true;
    void* frames[MaxDepth + SkippedFrames];
    const int got = backtrace(frames, MaxDepth + SkippedFrames);
    // A backtrace of 20 frames leaves 18; one shorter than the skipped frames leaves 0, not a
    // negative depth.
    const int depth = std::max(0, got - SkippedFrames);
    if (!holding) {
        AddSite(frames + SkippedFrames, depth);
    } else if (heldCount < MaxHeld) {
        // The stack is copied because the local array ends with this call.
        HeldStack& h = held[heldCount++];
        h.depth = depth;
        std::memcpy(h.frames, frames + SkippedFrames, sizeof(void*) * static_cast<std::size_t>(depth));
    } else {
        ++lostSites;
    }
    insideRecord = false;
}

} // namespace velkaro::bench

namespace {

// "function at file:line" for each address, with the functions inlined there, through addr2line.
std::map<void*, std::vector<std::string>> Symbolize(const std::vector<void*>& addresses)
{
    // addr2line reads one binary per run, so addresses are grouped by module and turned into
    // offsets from its load address: 0x5010 in a module loaded at 0x4000 becomes 0x100f.
    std::map<std::string, std::vector<std::pair<void*, std::uintptr_t>>> byModule;
    std::map<void*, std::vector<std::string>> out;
    for (void* a : addresses) {
        Dl_info info{};
        // A return address points after the call; one byte back names the calling line.
        if (dladdr(static_cast<char*>(a) - 1, &info) && info.dli_fname)
            byModule[info.dli_fname].push_back(
                {a, reinterpret_cast<std::uintptr_t>(a) - 1 - reinterpret_cast<std::uintptr_t>(info.dli_fbase)});
        else
            out[a] = {"??"};
    }
    for (auto& [module, entries] : byModule) {
        std::string command = "addr2line -Cfpi -e '" + module + "'";
        for (const auto& e : entries) {
            char hex[32];
            std::snprintf(hex, sizeof hex, " 0x%jx", static_cast<std::uintmax_t>(e.second));
            command += hex;
        }
        // Addresses that get no output stay out of the map, and Report skips them.
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            continue;
        char line[1024];
        std::size_t index = 0;
        while (std::fgets(line, sizeof line, pipe)) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n')
                text.pop_back();
            // Only a line without this prefix moves on to the next address. For two addresses, the
            // lines "a", " (inlined by) b", "c" give a and b to the first and c to the second. The
            // prefix is 14 characters long.
            const bool inlinedBy = text.rfind(" (inlined by) ", 0) == 0;
            if (!inlinedBy)
                ++index;
            if (index == 0 || index > entries.size())
                continue;
            out[entries[index - 1].first].push_back(inlinedBy ? text.substr(14) : text);
        }
        pclose(pipe);
    }
    return out;
}

// Matches the start of the text only; "void std::" covers templates printed with their return
// type.
bool IsLibraryFrame(const std::string& frame)
{
    for (const char* prefix : {"std::", "operator new", "__gnu_cxx::", "void std::", "??", "__"})
        if (frame.rfind(prefix, 0) == 0)
            return true;
    return false;
}

void Report(const char* label, std::int64_t frames, int wanted)
{
    std::vector<const Site*> found;
    std::uint64_t total = 0;
    for (const Site& s : sites)
        if (s.hash) {
            found.push_back(&s);
            // Summed before the list is cut, so the heading's total covers the sites that are not
            // printed too.
            total += s.count;
        }
    std::sort(found.begin(), found.end(), [](const Site* a, const Site* b) { return a->count > b->count; });
    if (found.size() > static_cast<std::size_t>(wanted))
        found.resize(static_cast<std::size_t>(wanted));
    std::vector<void*> addresses;
    for (const Site* s : found)
        addresses.insert(addresses.end(), s->frames, s->frames + s->depth);
    std::sort(addresses.begin(), addresses.end());
    // Symbolize appends names per entry, so an address passed twice would get its names twice.
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    const auto names = Symbolize(addresses);
    const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0.0;
    std::fprintf(stderr, "== allocation sites of %s: %llu allocations over %lld frames (%.2f per frame)%s\n", label,
                 static_cast<unsigned long long>(total), static_cast<long long>(frames), static_cast<double>(total) * perFrame,
                 lostSites ? ", table full: some not recorded" : "");
    for (const Site* s : found) {
        std::fprintf(stderr, "-- %.2f per frame (%llu)\n", static_cast<double>(s->count) * perFrame,
                     static_cast<unsigned long long>(s->count));
        int shown = 0;
        const std::string* previous = nullptr;
        for (int i = 0; i < s->depth && shown < 16; ++i) {
            const auto it = names.find(s->frames[i]);
            if (it == names.end())
                continue;
            // One address can bring several inlined functions, so the limit of 16 lines is tested
            // here as well. A name equal to the last one printed is skipped.
            for (const std::string& frame : it->second)
                if (!IsLibraryFrame(frame) && shown < 16 && (!previous || *previous != frame)) {
                    std::fprintf(stderr, "     %s\n", frame.c_str());
                    previous = &frame;
                    ++shown;
                }
        }
    }
}

} // namespace

namespace velkaro::bench {

AllocationSiteScope::AllocationSiteScope(const char* label, const std::int64_t& frames) : label_(label), frames_(frames)
{
    // Returning before the table is cleared keeps the outer scope's counts intact.
    if (SitesWanted() == 0 || scopes > 0)
        return;
    active_ = true;
    ++scopes;
    for (Site& s : sites)
        s = Site{};
    lostSites = 0;
    // The unwinder loads itself on first use; do that outside the recording.
    void* warm[2];
    backtrace(warm, 2);
    recording = true;
}

AllocationSiteScope::~AllocationSiteScope()
{
    if (!active_)
        return;
    // Report allocates memory itself; with recording still on, it would change the table it is
    // reading.
    recording = false;
    --scopes;
    Report(label_, frames_, SitesWanted());
}

void AllocationSiteScope::Pause() { recording = false; }
// Pauses do not nest: one Resume ends them all, and without an active scope recording stays off.
void AllocationSiteScope::Resume() { recording = scopes > 0; }

void AllocationSiteScope::BeginFrame()
{
    holding = true;
    heldCount = 0;
}

// With keep false the held stacks are forgotten and do not reach the report. Allocations outside a
// frame go straight to the table.
void AllocationSiteScope::EndFrame(bool keep)
{
    holding = false;
    if (keep)
        for (std::size_t i = 0; i < heldCount; ++i)
            AddSite(held[i].frames, held[i].depth);
    heldCount = 0;
}

} // namespace velkaro::bench
