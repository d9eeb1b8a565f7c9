#pragma once
// Where a benchmark's measured frames allocate. With VELKARO_ALLOC_SITES set (to how many sites to
// print, 10 when empty or not a number), every allocation made while an AllocationSiteScope is alive
// records its call stack, and the scope prints the most frequent stacks to stderr when it ends
// (Google Benchmark runs a benchmark function more than once: the last report is the measured run).
// Only one scope records at a time; one made while another is alive stays silent.
#include <cstdint>

namespace velkaro::bench {

class AllocationSiteScope {
public:
    // label heads the report; frames is where the benchmark keeps its count of measured frames, read
    // when the report is printed so sites can be given per frame.
    AllocationSiteScope(const char* label, const std::int64_t& frames);
    ~AllocationSiteScope();
    AllocationSiteScope(const AllocationSiteScope&) = delete;
    AllocationSiteScope& operator=(const AllocationSiteScope&) = delete;

    // Recording pauses for work between measured frames (resetting the world, a reload).
    static void Pause();
    static void Resume();
    // Between these, sites are held back and then kept or dropped, for benchmarks that report only
    // some of their frames.
    static void BeginFrame();
    static void EndFrame(bool keep);

private:
    const char* label_;
    const std::int64_t& frames_;
    bool active_ = false;
};

// Called by the replaced operator new for every allocation; records it when a scope is recording.
__attribute__((noinline)) void RecordAllocationSite();

} // namespace velkaro::bench
