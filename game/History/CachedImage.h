#pragma once
// A decoded round-history snapshot (rows bottom up): the full picture for the preview, or a thumbnail
// of a history card.
#include <vector>

namespace velkaro {

struct CachedImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

} // namespace velkaro
