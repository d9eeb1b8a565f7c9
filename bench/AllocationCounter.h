#pragma once
// Counts heap allocations made by this program, so a benchmark can report allocations per frame
// (AllocationSiteScope tells where they come from).
#include <cstdint>

namespace velkaro::bench {

std::uint64_t AllocationCount();

} // namespace velkaro::bench
