// The printed range face: the committed picture is what its recipe draws today, so a change to the
// recipe or to what it draws with (the font and its atlas) shows up here until the file is regenerated.
#include "support/TestWorld.h"

#include "Models/TargetModels.h"
#include "engine/platform/Resources.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace velkaro {
namespace {

TEST(TargetModelsTest, CommittedRangeFaceIsTheRecipesOutput)
{
    vk::test::TestWorld world; // its resources are the source tree's assets; the font comes with it
    const auto bytes = world.engine().resources().LoadBytes("Targets/RangeTarget", ".png");
    ASSERT_TRUE(bytes) << "run velkaro-models";
    const auto stored = vk::image::Decode(*bytes);
    ASSERT_TRUE(stored);
    const vk::Image built = BuildRangeTargetFace();
    ASSERT_EQ(stored->width, built.width);
    ASSERT_EQ(stored->height, built.height);
    size_t differing = 0;
    for (size_t i = 0; i < built.rgba.size(); i += 4)
        differing += !std::equal(built.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                                 built.rgba.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                                 stored->rgba.begin() + static_cast<std::ptrdiff_t>(i));
    EXPECT_EQ(differing, 0u) << "pixels of Targets/RangeTarget.png are stale: run velkaro-models";
}

} // namespace
} // namespace velkaro
