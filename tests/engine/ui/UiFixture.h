#pragma once
// A 1080 x 1920 screen with a canvas at its reference resolution: one unit is one pixel.
#include "support/TestWorld.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

#include <gtest/gtest.h>

namespace vk::test {

struct UiFixture : ::testing::Test {
    TestWorld world;
    Canvas* canvas = nullptr;
    void SetUp() override
    {
        world.input().SetScreen(1080, 1920);
        world.Step();
        canvas = ui::CreateCanvas(world.scene(), "Canvas", nullptr, {1080, 1920}, 0.5f);
    }
    RectTransform* Element(const char* name, SceneObject* parent = nullptr)
    {
        return ui::CreateElement(world.scene(), name, parent ? parent : canvas->gameObject());
    }
};

} // namespace vk::test
